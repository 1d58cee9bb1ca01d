/*
 * Offers the two print layouts as drawn previews: rows, stored as 1 in the settings, and columns,
 * stored as 2. A click on a preview or on its caption reaches eventFilter, which passes the index
 * to picFormat_Click; that highlights the chosen pair, greys the other and stores Formato.
 * Validate refuses while Formato is 0, and for the rows layout with many questions it asks before
 * going on. The constructor paints the previews once, using the static Anteprima functions and the
 * helpers of the anonymous namespace.
 */
#include "generator/ucsFormato.h"

#include "generator/CLastrafo.h"
#include "generator/ModGlobalLF.h"
#include "platform/Piattaforma.h"
#include "platform/QtAspetto.h"
#include "platform/QtTesto.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace lastrafo {

namespace {

// At this many questions the rows layout takes long enough to ask first.
constexpr int32_t kQuesitiLenti = 500;

const QColor kColoreDidascalia(255, 255, 192);

// A blank page, portrait, centred in the picture; returns its inner writing area.
QRectF DisegnaPagina(QPainter& pittore, QSize dimensione)
{
    // The page fills the height less 8 units above and below, with its width at the 1:1.414 ratio
    // of the A paper sizes. For a picture 200 tall the page is 184 tall and about 130 wide,
    // centred horizontally.
    const double altezza = dimensione.height() - 16.0;
    const double larghezza = altezza / 1.414;
    const QRectF pagina((dimensione.width() - larghezza) / 2.0, 8.0, larghezza, altezza);
    pittore.setPen(Qt::NoPen);
    pittore.setBrush(QColor(0, 0, 0, 60));
    // A translucent copy offset by 2,2 is drawn first, so it shows as a shadow below and to the
    // right of the page.
    pittore.drawRect(pagina.translated(2.0, 2.0));
    pittore.setBrush(Qt::white);
    pittore.setPen(QPen(QColor(150, 150, 150), 0.0));
    pittore.drawRect(pagina);
    // Margins of 8 horizontally and 9 vertically give the writing area that the previews fill.
    return pagina.adjusted(8.0, 9.0, -8.0, -9.0);
}

// A line of text, drawn as a bar the way a page looks from a distance.
void Riga(QPainter& pittore, double x, double y, double larghezza, const QColor& colore, double spessore = 1.6)
{
    pittore.setPen(Qt::NoPen);
    pittore.setBrush(colore);
    pittore.drawRect(QRectF(x, y, larghezza, spessore));
}

QPixmap NuovaAnteprima(QSize dimensione)
{
    QPixmap immagine(dimensione);
    // The transparent fill lets the label's background colour show around the page;
    // picFormat_Click changes that colour to mark the choice.
    immagine.fill(Qt::transparent);
    return immagine;
}

} // namespace

ucsFormato::ucsFormato(QWidget* parent)
    : ucsPasso(parent)
{
    AggiungiTitolo("lbTop", "In quale formato vuoi stampare i quiz?", 420, 240);

    const char* didascalie[2] = { "Su più righe", "Su più colonne" };
    const int sinistra[2] = { 420, 3840 };
    const QSize dimensione(Twips(3255), Twips(2655));
    for (int i = 0; i < 2; ++i) {
        auto* etichetta = new QLabel(DaUtf8(didascalie[i]), this);
        etichetta->setObjectName(QStringLiteral("lbHeaderFormato%1").arg(i));
        etichetta->setFont(Carattere("Arial", 11.25));
        ColoreTesto(etichetta, kColoreDidascalia);
        etichetta->setCursor(Qt::UpArrowCursor);
        etichetta->move(Twips(sinistra[i]), Twips(690));
        etichetta->adjustSize();
        // Both the caption and the picture route their mouse events through eventFilter.
        etichetta->installEventFilter(this);
        lbHeaderFormato[i] = etichetta;

        auto* immagine = new QLabel(this);
        immagine->setObjectName(QStringLiteral("picFormat%1").arg(i));
        immagine->setGeometry(Twips(sinistra[i]), Twips(990), dimensione.width(), dimensione.height());
        immagine->setAlignment(Qt::AlignCenter);
        immagine->setPixmap(i == 0 ? AnteprimaRighe(dimensione) : AnteprimaColonne(dimensione));
        ColoreSfondo(immagine, QApplication::palette().color(QPalette::Base));
        immagine->setCursor(Qt::UpArrowCursor);
        immagine->installEventFilter(this);
        picFormat[i] = immagine;
    }
}

std::string ucsFormato::AHeader() const
{
    return "Formato di stampa";
}

std::string ucsFormato::ADescription() const
{
    return "Selezionare il formato di stampa dei quesiti";
}

void ucsFormato::Initialize()
{
    // The middle flag stays off here, so forward is unavailable until picFormat_Click passes true
    // for it.
    ModGlobalLF::AbilitaPulsanti(true, false, true);
}

void ucsFormato::Enter()
{
    // The frame turns "Avanti" on whenever a step is shown; coming back here
    // before any layout was chosen must not let the wizard build a document
    // without questions.
    if (ModGlobalLF::ImpostazioniStampa.Formato == 0)
        ModGlobalLF::AbilitaPulsanti(true, false, true);
}

bool ucsFormato::Validate()
{
    if (ModGlobalLF::ImpostazioniStampa.Formato == 0)
        return false;
    const int32_t quesiti = ModGlobalLF::Generatore ? ModGlobalLF::Generatore->Quesiti().Count() : 0;
    // The question is asked only for the rows layout (Formato 1) with 500 questions or more. With
    // no builder the count is 0, so no question comes up.
    if (quesiti < kQuesitiLenti || ModGlobalLF::ImpostazioniStampa.Formato != 1)
        return true;
    const auto risposta = piattaforma::MessageBox().Mostra(
        "Per il formato selezionato e il numero di quesiti da stampare, l'operazione potrebbe richiedere alcuni "
        "minuti.\r\nSi vuole proseguire?",
        "Attenzione!", piattaforma::Icona::Avviso, piattaforma::Pulsanti::SiNo, piattaforma::Risposta::No);
    // The default button is No, so only an explicit Yes lets the wizard move on.
    return risposta == piattaforma::Risposta::Si;
}

bool ucsFormato::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Only a left-button release counts. That event is consumed, so the label does not handle it
    // further; every other event goes to the base filter.
    if (evento->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        for (int i = 0; i < 2; ++i) {
            if (oggetto == picFormat[i] || oggetto == lbHeaderFormato[i]) {
                picFormat_Click(i);
                return true;
            }
        }
    }
    return ucsPasso::eventFilter(oggetto, evento);
}

void ucsFormato::picFormat_Click(int indice)
{
    const int altro = 1 - indice;
    ColoreSfondo(picFormat[indice], QColor(128, 255, 160));
    ColoreSfondo(picFormat[altro], QColor(128, 128, 128));

    QFont carattere = lbHeaderFormato[indice]->font();
    carattere.setBold(true);
    lbHeaderFormato[indice]->setFont(carattere);
    ColoreTesto(lbHeaderFormato[indice], QColor(160, 255, 160));
    lbHeaderFormato[indice]->adjustSize();
    carattere.setBold(false);
    lbHeaderFormato[altro]->setFont(carattere);
    ColoreTesto(lbHeaderFormato[altro], QColor(160, 160, 160));
    lbHeaderFormato[altro]->adjustSize();

    ModGlobalLF::AbilitaPulsanti(true, true, true);
    // Index 0 is the rows preview, stored as 1, and index 1 is the columns preview, stored as 2,
    // so 0 keeps meaning no choice.
    ModGlobalLF::ImpostazioniStampa.Formato = indice == 0 ? 1 : 2;
}

QPixmap ucsFormato::AnteprimaRighe(QSize dimensione)
{
    QPixmap immagine = NuovaAnteprima(dimensione);
    QPainter pittore(&immagine);
    pittore.setRenderHint(QPainter::Antialiasing);
    const QRectF area = DisegnaPagina(pittore, dimensione);
    const QColor domanda(40, 40, 40);
    const QColor risposta(140, 140, 140);
    double y = area.top();
    // Each question: a bold paragraph (one or two lines) and three hanging answers.
    for (int n = 0; y + 22.0 < area.bottom(); ++n) {
        Riga(pittore, area.left(), y, area.width(), domanda, 2.0);
        y += 4.0;
        if (n % 2 == 0) {
            Riga(pittore, area.left(), y, area.width() * 0.55, domanda, 2.0);
            y += 4.0;
        }
        y += 1.5;
        const double lunghezze[3] = { 0.62, 0.48, 0.70 };
        for (double lunghezza : lunghezze) {
            // Each answer is a 2-unit mark as its bullet, followed by a bar 8 units in from the
            // left.
            Riga(pittore, area.left() + 4.0, y, 2.0, risposta);
            Riga(pittore, area.left() + 8.0, y, (area.width() - 8.0) * lunghezza, risposta);
            y += 3.5;
        }
        y += 3.5;
    }
    return immagine;
}

QPixmap ucsFormato::AnteprimaColonne(QSize dimensione)
{
    QPixmap immagine = NuovaAnteprima(dimensione);
    QPainter pittore(&immagine);
    pittore.setRenderHint(QPainter::Antialiasing);
    const QRectF area = DisegnaPagina(pittore, dimensione);

    // Columns N., Domanda, A, B, C; the question column takes the room left.
    const double larghezze[5] = { 0.09, 0.37, 0.18, 0.18, 0.18 };
    // The loop fills the remaining edges. The fractions add up to 1, so the last edge lands on the
    // area's right side.
    double bordi[6] = { area.left() };
    for (int c = 0; c < 5; ++c)
        bordi[c + 1] = bordi[c] + area.width() * larghezze[c];
    const double altezzaIntestazione = 7.0;
    const double altezzaRiga = 11.0;
    // Rows are whole: an area 166 tall holds (166 - 7) / 11 = 14 rows, and fondo lies 7 + 154
    // below the top, so the grid may end short of the area.
    const int righe = static_cast<int>((area.height() - altezzaIntestazione) / altezzaRiga);
    const double fondo = area.top() + altezzaIntestazione + righe * altezzaRiga;

    pittore.setPen(Qt::NoPen);
    pittore.setBrush(QColor(215, 215, 215));
    pittore.drawRect(QRectF(area.left(), area.top(), area.width(), altezzaIntestazione));
    for (int c = 0; c < 5; ++c)
        Riga(pittore, bordi[c] + 2.0, area.top() + 2.7, (bordi[c + 1] - bordi[c]) * 0.5, QColor(40, 40, 40));
    for (int r = 0; r < righe; ++r) {
        const double y = area.top() + altezzaIntestazione + r * altezzaRiga;
        Riga(pittore, bordi[0] + 2.0, y + 2.5, 3.0, QColor(90, 90, 90));
        Riga(pittore, bordi[1] + 2.0, y + 2.5, bordi[2] - bordi[1] - 4.0, QColor(60, 60, 60));
        Riga(pittore, bordi[1] + 2.0, y + 6.0, (bordi[2] - bordi[1]) * 0.5, QColor(60, 60, 60));
        // The answer bars vary with (r + c) % 3 among 45, 55 and 65 percent of the column width,
        // so the grid does not look uniform.
        for (int c = 2; c < 5; ++c)
            Riga(pittore, bordi[c] + 2.0, y + 2.5, (bordi[c + 1] - bordi[c]) * (0.45 + 0.1 * ((r + c) % 3)),
                QColor(140, 140, 140));
    }
    pittore.setPen(QPen(QColor(70, 70, 70), 0.6));
    pittore.setBrush(Qt::NoBrush);
    for (double bordo : bordi)
        pittore.drawLine(QPointF(bordo, area.top()), QPointF(bordo, fondo));
    // This draws righe + 2 lines: r 0 is the area's top, r 1 is the header's bottom, and r righe +
    // 1 falls on fondo.
    for (int r = 0; r <= righe + 1; ++r) {
        const double y = r == 0 ? area.top() : area.top() + altezzaIntestazione + (r - 1) * altezzaRiga;
        pittore.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    return immagine;
}

} // namespace lastrafo
