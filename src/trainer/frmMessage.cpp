#include "trainer/frmMessage.h"

#include "platform/QtAspetto.h"
#include "platform/QtTesto.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

std::function<void(frmMessage&)>& AllaApertura()
{
    static std::function<void(frmMessage&)> osservatore;
    return osservatore;
}

void ImpostaColoreSfondo(QWidget* controllo, const QColor& colore)
{
    QPalette p = controllo->palette();
    p.setColor(QPalette::Window, colore);
    controllo->setPalette(p);
}

} // namespace

frmMessage::frmMessage(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(QStringLiteral("Esito risposta"));
    setFixedSize(Twips(2595), Twips(1575));
    setModal(true);

    picBand_ = new QWidget(this);
    picBand_->setObjectName(QStringLiteral("picBand"));
    picBand_->setAutoFillBackground(true);
    picBand_->setGeometry(Twips(-390), Twips(150), Twips(5295), Twips(495));

    lbRiga1_ = new QLabel(picBand_);
    lbRiga1_->setObjectName(QStringLiteral("lbRiga1"));
    lbRiga1_->setTextFormat(Qt::PlainText);
    lbRiga1_->setFont(Carattere("Tahoma", 14.25, true));
    lbRiga1_->move(Twips(540), Twips(60));

    lbRiga2_ = new QLabel(this);
    lbRiga2_->setObjectName(QStringLiteral("lbRiga2"));
    lbRiga2_->setTextFormat(Qt::PlainText);
    lbRiga2_->setFont(Carattere("Tahoma", 8.25, true));
    lbRiga2_->move(Twips(90), Twips(750));

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setGeometry(Twips(600), Twips(1110), Twips(1365), Twips(345));
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
    // Esc and the close box reject the dialog, which closes it just the same.
}

void frmMessage::Carica()
{
    if (MainForm) {
        const QPoint origine = MainForm->frameGeometry().topLeft();
        move(origine.x() + Twips(100), origine.y() + Twips(3200));
    }

    if (RispostaData == RispostaCorretta) {
        ImpostaColoreSfondo(picBand_, QColor(192, 255, 192));
        lbRiga1_->setText(QStringLiteral("Risposta esatta!"));
        lbRiga2_->clear();
    } else {
        ImpostaColoreSfondo(picBand_, QColor(255, 32, 32));
        lbRiga1_->setText(QStringLiteral("Risposta errata!"));
        const QString lettera = RispostaCorretta >= 1 && RispostaCorretta <= std::min(NumeroRisposte, 26)
            ? QString(QChar(u'A' + RispostaCorretta - 1))
            : QStringLiteral("?");
        lbRiga2_->setText(QStringLiteral("La risposta corretta è la '") + lettera + QStringLiteral("'"));
    }
    // The band's text starts 150 twips into the window; the second line at 90.
    AdattaAllaLarghezza(lbRiga1_, width() - Twips(150) - 4);
    AdattaAllaLarghezza(lbRiga2_, width() - Twips(90) - 4);
}

void frmMessage::MostraModale()
{
    Carica();
    if (AllaApertura()) {
        const auto osservatore = AllaApertura();
        QTimer::singleShot(0, this, [this, osservatore] { osservatore(*this); });
    }
    exec();
}

void frmMessage::ImpostaAllaApertura(std::function<void(frmMessage&)> osservatore)
{
    AllaApertura() = std::move(osservatore);
}

void frmMessage::done(int esito)
{
    MainForm.clear();
    QDialog::done(esito);
}
