/*
 * Runs an IModalProcess behind a small modal dialog. The constructor takes the caption, the text
 * and whether aborting is allowed from the process, using fixed defaults for empty strings. The
 * first show queues PrimaAttivazione(), which paints the window, calls Execute() synchronously,
 * then accepts. Until Execute() returns, close and Esc are refused, and Annulla only asks the
 * process to stop.
 */
#include "trainer/frmModal.h"

#include "platform/QtTesto.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr const char* kCaptionPredefinita = "Attendere prego.";
constexpr const char* kTestoPredefinito = "Elaborazione in corso...";

} // namespace

frmModal::frmModal(IModalProcess& processo, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , Process(&processo)
{
    setObjectName(QStringLiteral("frmModal"));
    setModal(true);
    setFixedSize(Twips(7110), Twips(450));

    lbText = new QLabel(this);
    lbText->setObjectName(QStringLiteral("lbText"));
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPointSizeF(11.25);
    carattere.setBold(true);
    lbText->setFont(carattere);
    lbText->setGeometry(Twips(90), Twips(90), Twips(5565), Twips(255));

    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdAnnulla->setGeometry(Twips(5790), Twips(30), Twips(1305), Twips(405));
    cmdAnnulla->setAutoDefault(false);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmModal::Annulla);

    const std::string caption = Process->WindowCaption();
    const std::string testo = Process->WindowText();
    setWindowTitle(DaUtf8(caption.empty() ? kCaptionPredefinita : caption));
    lbText->setText(DaUtf8(testo.empty() ? kTestoPredefinito : testo));

    const bool interrompibile = Process->AbortAllowed();
    cmdAnnulla->setVisible(interrompibile);
    cmdAnnulla->setEnabled(interrompibile);
    // When the run cannot be stopped, puntatore_ holds the wait pointer until the process has
    // ended.
    if (!interrompibile) {
        puntatore_ = std::make_unique<cMousePointer>();
        puntatore_->SetWait();
    }
}

frmModal::~frmModal() = default;

void frmModal::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Deferred through a zero timer, so the show completes and exec() is running before the work
    // begins.
    if (primaAttivazione_)
        QTimer::singleShot(0, this, &frmModal::PrimaAttivazione);
}

void frmModal::PrimaAttivazione()
{
    // Ignores a second queued call, for instance if the dialog is shown again.
    if (!primaAttivazione_)
        return;
    primaAttivazione_ = false;

    // The window is drawn before the work starts, however briefly it stays.
    QCoreApplication::processEvents();
    repaint();
    QCoreApplication::processEvents();

    // Blocks until the process returns; Annulla and the close guards act only on events delivered
    // while it runs.
    Process->Execute();

    finito_ = true;
    puntatore_.reset(); // the pointer shown before the run comes back with the window's close
    accept();
}

void frmModal::Annulla()
{
    // Asks the process again rather than relying on the button's state.
    if (Process->AbortAllowed())
        Process->Abort();
}

void frmModal::closeEvent(QCloseEvent* evento)
{
    // Only the end of the process closes the window.
    if (!finito_) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void frmModal::reject()
{
    // Esc does not stop the run; "Annulla" asks the process, which decides.
    if (finito_)
        QDialog::reject();
}

void EseguiModale(IModalProcess& processo)
{
    // Owned on the stack: the dialog and its widgets are destroyed when exec() returns.
    frmModal finestra(processo);
    finestra.exec();
}
