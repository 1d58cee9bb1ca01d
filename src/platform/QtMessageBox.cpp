#include "platform/QtMessageBox.h"

#include "platform/QtTesto.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon IconaQt(piattaforma::Icona icona)
{
    switch (icona) {
    case piattaforma::Icona::Informazione:
        return QMessageBox::Information;
    case piattaforma::Icona::Avviso:
        return QMessageBox::Warning;
    case piattaforma::Icona::Errore:
        return QMessageBox::Critical;
    case piattaforma::Icona::Domanda:
        return QMessageBox::Question;
    case piattaforma::Icona::Nessuna:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

piattaforma::Risposta QtMessageBox::Mostra(const std::string& testo, const std::string& titolo,
    piattaforma::Icona icona, piattaforma::Pulsanti pulsanti, piattaforma::Risposta predefinita)
{
    using piattaforma::Risposta;

    // Texts may carry the classic CR LF line breaks; Qt wants LF alone.
    QString corpo = DaUtf8(testo);
    corpo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    // Parented to the window it speaks for, so the box stays on top of it and modal
    // to it: the modal window in front when there is one (a window just opened
    // becomes the active one only when the window manager says so), else the
    // active window.
    QWidget* genitore = QApplication::activeModalWidget();
    if (!genitore)
        genitore = QApplication::activeWindow();
    QMessageBox box(IconaQt(icona), DaUtf8(titolo), corpo, QMessageBox::NoButton, genitore);
    if (pulsanti == piattaforma::Pulsanti::SiNo) {
        QPushButton* si = box.addButton(QStringLiteral("Sì"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
        si->setObjectName(QStringLiteral("cmdSi"));
        no->setObjectName(QStringLiteral("cmdNo"));
        box.setDefaultButton(predefinita == Risposta::Si ? si : no);
        // Esc and the close box answer No, the safe answer to every question the programs ask.
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == si ? Risposta::Si : Risposta::No;
    }
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return Risposta::Ok;
}
