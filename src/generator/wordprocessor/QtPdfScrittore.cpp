#include "generator/wordprocessor/QtPdfScrittore.h"

#include "generator/wordprocessor/QtDocxScrittore.h"
#include "platform/QtTesto.h"

#include <QBuffer>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Device units per point: fine enough that glyph positions need no rounding.
constexpr int kDpi = 1200;
constexpr double kScala = kDpi / 72.0;
// Word's own cell margins when a table sets none (108 twips), and its default
// tab stops (708 twips).
constexpr double kMargineCellaPredefinito = 5.4;
constexpr double kTabulazione = 35.4;

double U(double punti)
{
    return punti * kScala;
}

// A bank text may hold control codes, which no font can show.
QString Stampabile(const std::string& testo)
{
    QString s = TestoParagrafo(testo);
    for (QChar& c : s)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return s;
}

Qt::Alignment Allineamento(int32_t a)
{
    switch (a) {
    case word::wdAlignParagraphCenter:
        return Qt::AlignHCenter;
    case word::wdAlignParagraphRight:
        return Qt::AlignRight;
    case word::wdAlignParagraphJustify:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

QColor Colore(int32_t colore)
{
    if (colore == word::wdColorAutomatic)
        return Qt::black;
    // The word processor's colours are 0x00BBGGRR.
    return QColor(colore & 0xFF, (colore >> 8) & 0xFF, (colore >> 16) & 0xFF);
}

// What a paragraph's style gives it, in device units. Styles of our own are
// based on the normal style: what they leave unset comes from it.
struct Formato {
    QFont font;
    Qt::Alignment allineamento = Qt::AlignLeft;
    double rientro = 0;
    double primaRiga = 0;
    double prima = 0;
    double dopo = 0;
};

// One paragraph laid out in a given width; its lines stand at their offsets from
// the paragraph's top.
struct Blocco {
    std::shared_ptr<QTextLayout> layout;
    double prima = 0;
    double altezza = 0; // space before, lines and space after
};

struct Cella {
    Blocco testo;
    double altezza = 0; // with the cell margins
};

struct Riga {
    std::vector<Cella> celle;
    double altezza = 0;
};

// One thing drawn on a page: a line of a laid-out text, or a border segment.
// Pages are drawn only once all are laid out, so each footer knows how many
// there are.
struct Tratto {
    std::shared_ptr<QTextLayout> layout; // empty for a border
    int riga = 0;
    QPointF punto;
    docx::Bordo bordo;
    QPointF a;
};

class Impaginatore {
public:
    Impaginatore(const docx::Documento& d, QPdfWriter& writer, QPainter& painter)
        : d_(d)
        , writer_(writer)
        , painter_(painter)
    {
        const auto& pg = d.pagina;
        sinistra_ = U(pg.margineSinistro + pg.rilegatura);
        larghezza_ = std::max(U(pg.larghezza - pg.margineSinistro - pg.margineDestro - pg.rilegatura), U(36));
        alto_ = U(pg.margineAlto);
        basso_ = std::max(U(pg.altezza - pg.margineBasso), alto_ + U(36));
        for (size_t i = 0; i < d.stili.size(); ++i)
            formati_.push_back(FormatoStile(static_cast<int32_t>(i)));
        if (d.numeriPagina) {
            // The footer stands above the footer distance; the text ends above it.
            fontPiede_ = QFont(QStringLiteral("Arial"));
            fontPiede_.setPointSizeF(8);
            fontPiede_.setHintingPreference(QFont::PreferNoHinting);
            altezzaPiede_ = QFontMetricsF(fontPiede_, &writer_).height();
            basso_ = std::max(std::min(basso_, U(pg.altezza - pg.distanzaPiede) - altezzaPiede_ - U(2)), alto_ + U(36));
        }
        y_ = alto_;
    }

    // Lays out every block of the document, page after page.
    void Impagina()
    {
        const auto& blocchi = d_.blocchi;
        for (size_t i = 0; i < blocchi.size(); ++i) {
            if (const auto* p = std::get_if<docx::Paragrafo>(&blocchi[i])) {
                if (p->conSuccessivo && !cima_)
                    TieniInsieme(i);
                Paragrafo(*p, i);
            } else {
                Tabella(*std::get<std::shared_ptr<docx::Tabella>>(blocchi[i]));
            }
        }
    }

    // Draws the pages laid out, each with its footer.
    void Disegna()
    {
        for (size_t n = 0; n < pagine_.size(); ++n) {
            if (n > 0)
                writer_.newPage();
            for (const Tratto& t : pagine_[n]) {
                if (t.layout)
                    t.layout->lineAt(t.riga).draw(&painter_, t.punto);
                else
                    Linea(t.bordo, t.punto, t.a);
            }
            if (d_.numeriPagina) {
                const QString testo = Stampabile(d_.numeriPagina->prima) + QString::number(n + 1)
                    + Stampabile(d_.numeriPagina->tra) + QString::number(pagine_.size());
                painter_.setFont(fontPiede_);
                painter_.setPen(Qt::black);
                const double cima = U(d_.pagina.altezza - d_.pagina.distanzaPiede) - altezzaPiede_;
                painter_.drawText(
                    QRectF(sinistra_, cima, larghezza_, altezzaPiede_), Qt::AlignHCenter | Qt::AlignTop, testo);
            }
        }
    }

    void Paragrafo(const docx::Paragrafo& p, size_t indice)
    {
        // A paragraph that holds only a page break: its mark stays with the break.
        if (p.interruzionePagina && p.testo.empty()) {
            NuovaPagina();
            return;
        }
        const Blocco b = Composto(indice);
        pronti_.erase(indice);
        // Space before a paragraph is dropped at the top of a page the text
        // flowed onto, as word processors do; the document's start and a page
        // after a break keep it.
        y_ += cima_ && dopoFlusso_ ? 0 : b.prima;
        for (int i = 0; i < b.layout->lineCount(); ++i) {
            const QTextLine riga = b.layout->lineAt(i);
            if (!cima_ && y_ + riga.height() > basso_)
                NuovaPagina(true);
            Testo(b.layout, i, QPointF(sinistra_, y_ - riga.y()));
            y_ += riga.height();
            cima_ = false;
        }
        if (p.interruzionePagina) {
            NuovaPagina();
            return;
        }
        y_ += FormatoDi(p).dopo;
    }

    void Tabella(const docx::Tabella& t)
    {
        if (t.righe.empty() || t.colonne <= 0)
            return;
        t_ = &t;
        larghezze_ = LarghezzeColonne(t);
        margini_ = Margini(t);

        std::vector<Riga> righe;
        righe.reserve(t.righe.size());
        for (const auto& riga : t.righe)
            righe.push_back(ComponiRiga(riga));
        const bool intestazione = docx::IntestazioneRipetuta(t);
        intestazione_ = intestazione ? &righe.front() : nullptr;

        for (size_t r = 0; r < righe.size(); ++r) {
            const Riga& riga = righe[r];
            const bool ultima = r + 1 == righe.size();
            const double paginaUtile = basso_ - alto_ - (intestazione_ && r > 0 ? intestazione_->altezza : 0);
            if (riga.altezza <= basso_ - y_) {
                DisegnaRiga(riga, 0, riga.altezza, r == 0 || cima_ || cimaTabella_, ultima);
                continue;
            }
            if (!t.righeDivisibili && !cima_ && !cimaTabella_ && riga.altezza <= paginaUtile) {
                NuovaPaginaTabella(r > 0);
                DisegnaRiga(riga, 0, riga.altezza, true, ultima);
                continue;
            }
            // A row that may break, or that no page could hold: line by line.
            double da = 0;
            while (da < riga.altezza) {
                if (basso_ - y_ < U(1))
                    NuovaPaginaTabella(r > 0);
                double fino = Taglio(riga, da, basso_ - y_);
                if (fino <= da) {
                    if (!cimaTabella_) {
                        NuovaPaginaTabella(r > 0);
                        continue;
                    }
                    fino = std::min(riga.altezza, da + (basso_ - y_)); // a line taller than a page
                }
                DisegnaRiga(riga, da, fino, r == 0 || cima_ || cimaTabella_, ultima && fino >= riga.altezza);
                da = fino;
                if (da < riga.altezza)
                    NuovaPaginaTabella(r > 0);
            }
        }
        t_ = nullptr;
        intestazione_ = nullptr;
    }

private:
    static std::array<double, 4> Margini(const docx::Tabella& t)
    {
        return { U(t.margini[0].value_or(0)), U(t.margini[1].value_or(0)),
            U(t.margini[2].value_or(kMargineCellaPredefinito)), U(t.margini[3].value_or(kMargineCellaPredefinito)) };
    }

    // The paragraph at `indice` laid out in the text width, once.
    const Blocco& Composto(size_t indice)
    {
        auto trovato = pronti_.find(indice);
        if (trovato == pronti_.end())
            trovato = pronti_.emplace(indice, Componi(std::get<docx::Paragrafo>(d_.blocchi[indice]), larghezza_)).first;
        return trovato->second;
    }

    // A paragraph that keeps to the next one starts a run of blocks that go on
    // one page: the paragraphs up to the first that does not keep to the next,
    // or a table's first row. When the run does not fit in what is left of the
    // page but fits on a page, the page ends here (a question never leaves its
    // answers on the next page, a heading never its table).
    void TieniInsieme(size_t inizio)
    {
        double altezza = 0;
        for (size_t k = inizio; k < d_.blocchi.size(); ++k) {
            if (const auto* p = std::get_if<docx::Paragrafo>(&d_.blocchi[k])) {
                if (p->interruzionePagina)
                    break; // what follows starts a page anyway
                altezza += Composto(k).altezza;
                if (!p->conSuccessivo)
                    break;
            } else {
                altezza += AltezzaPrimaRiga(*std::get<std::shared_ptr<docx::Tabella>>(d_.blocchi[k]));
                break;
            }
        }
        if (y_ + altezza > basso_ && altezza <= basso_ - alto_)
            NuovaPagina(true);
    }

    double AltezzaPrimaRiga(const docx::Tabella& t)
    {
        if (t.righe.empty() || t.colonne <= 0)
            return 0;
        const auto larghezze = std::exchange(larghezze_, LarghezzeColonne(t));
        const auto margini = std::exchange(margini_, Margini(t));
        const double altezza = ComponiRiga(t.righe.front()).altezza;
        larghezze_ = larghezze;
        margini_ = margini;
        return altezza;
    }

    void Testo(const std::shared_ptr<QTextLayout>& layout, int riga, QPointF punto)
    {
        pagine_.back().push_back(Tratto { layout, riga, punto, {}, {} });
    }

    Formato FormatoStile(int32_t indice) const
    {
        const docx::Stile& s = d_.stili[static_cast<size_t>(indice)];
        const docx::Stile& normale = d_.stili.front();
        Formato f;
        const std::string famiglia = s.font.value_or(normale.font.value_or("Times New Roman"));
        f.font = QFont(DaCp1252(famiglia));
        f.font.setPointSizeF(s.dimensione.value_or(normale.dimensione.value_or(12)));
        f.font.setBold(s.grassetto.value_or(normale.grassetto.value_or(false)));
        f.font.setItalic(s.corsivo.value_or(normale.corsivo.value_or(false)));
        f.font.setHintingPreference(QFont::PreferNoHinting);
        f.allineamento = Allineamento(s.allineamento.value_or(normale.allineamento.value_or(0)));
        f.rientro = U(s.rientroSinistro.value_or(normale.rientroSinistro.value_or(0)));
        f.primaRiga = U(s.primaRiga.value_or(normale.primaRiga.value_or(0)));
        f.prima = U(s.spazioPrima.value_or(normale.spazioPrima.value_or(0)));
        f.dopo = U(s.spazioDopo.value_or(normale.spazioDopo.value_or(0)));
        return f;
    }

    const Formato& FormatoDi(const docx::Paragrafo& p) const
    {
        const size_t i
            = p.stile >= 0 && static_cast<size_t>(p.stile) < formati_.size() ? static_cast<size_t>(p.stile) : 0;
        return formati_[i];
    }

    // The paragraph's lines in `larghezza`: the left indent for every line, the
    // first line moved by its own indent (a negative one hangs to the left).
    Blocco Componi(const docx::Paragrafo& p, double larghezza) const
    {
        const Formato& f = FormatoDi(p);
        Blocco b;
        const QString testo = Stampabile(p.testo);
        QFont font = f.font;
        // The word joiner has no glyph in the document's fonts: without this Qt
        // would embed a whole other font to draw nothing. Every other character
        // of a Windows-1252 text is in them.
        if (testo.contains(QChar(0x2060)))
            font.setStyleStrategy(QFont::NoFontMerging);
        b.layout = std::make_shared<QTextLayout>(testo, font, &writer_);
        QTextOption opzioni(p.allineamento ? Allineamento(*p.allineamento) : f.allineamento);
        opzioni.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        opzioni.setTabStopDistance(U(kTabulazione));
        b.layout->setTextOption(opzioni);
        b.layout->setCacheEnabled(true);
        b.layout->beginLayout();
        double y = 0;
        for (bool prima = true;; prima = false) {
            QTextLine riga = b.layout->createLine();
            if (!riga.isValid())
                break;
            const double x = std::clamp(f.rientro + (prima ? f.primaRiga : 0), 0.0, larghezza - U(12));
            riga.setLineWidth(std::max(larghezza - x, U(12)));
            riga.setPosition(QPointF(x, y));
            y += riga.height();
        }
        b.layout->endLayout();
        b.prima = f.prima;
        b.altezza = f.prima + y + f.dopo;
        return b;
    }

    // Column widths in device units. Fixed columns keep their width; the others
    // share the text width: a table fitted to its content gets every column its
    // longest word and then the room left in proportion to what its longest
    // line still lacks (the same rule as the .docx, with the fonts measured).
    std::vector<double> LarghezzeColonne(const docx::Tabella& t) const
    {
        const size_t colonne = static_cast<size_t>(t.colonne);
        std::vector<double> larghezze(colonne, 0);
        const bool contenuto = t.adattamentoConsentito && t.adattamento == word::wdAutoFitContent;
        if (!contenuto && t.adattamento != word::wdAutoFitWindow) {
            for (size_t c = 0; c < colonne; ++c) {
                const auto fissa = t.larghezze.find(static_cast<int32_t>(c + 1));
                larghezze[c] = fissa != t.larghezze.end() ? U(fissa->second) : larghezza_ / t.colonne;
            }
            return larghezze;
        }

        const double margini
            = U(t.margini[2].value_or(kMargineCellaPredefinito)) + U(t.margini[3].value_or(kMargineCellaPredefinito));
        std::vector<double> minimo(colonne, 0), massimo(colonne, 0);
        // Bank texts repeat their words a great deal: each is measured once per style.
        std::map<int32_t, std::pair<QFontMetricsF, QHash<QString, double>>> misure;
        for (const auto& riga : t.righe)
            for (size_t c = 0; c < colonne && c < riga.size(); ++c) {
                const Formato& f = FormatoDi(riga[c]);
                auto [voce, nuova]
                    = misure.try_emplace(riga[c].stile, QFontMetricsF(f.font, &writer_), QHash<QString, double> {});
                auto& [metriche, parole] = voce->second;
                const double spazio = metriche.horizontalAdvance(QLatin1Char(' '));
                double parola = 0;
                double riga1 = 0; // the whole text on one line
                for (const QString& p : Stampabile(riga[c].testo).split(QLatin1Char(' '))) {
                    auto larghezza = parole.constFind(p);
                    if (larghezza == parole.cend())
                        larghezza = parole.insert(p, metriche.horizontalAdvance(p));
                    parola = std::max(parola, *larghezza);
                    riga1 += *larghezza + spazio;
                }
                const double rientro = std::max(0.0, f.rientro);
                minimo[c] = std::max(minimo[c], parola + margini + rientro);
                massimo[c] = std::max(massimo[c], riga1 + margini + rientro);
            }
        double sommaMin = 0, sommaMax = 0;
        for (size_t c = 0; c < colonne; ++c) {
            massimo[c] += U(1); // room for rounding: a line that just fits must not wrap
            sommaMin += minimo[c];
            sommaMax += massimo[c];
        }
        for (size_t c = 0; c < colonne; ++c) {
            double l = 0;
            if (!contenuto)
                l = sommaMax > 0 ? massimo[c] * larghezza_ / sommaMax : larghezza_ / t.colonne;
            else if (sommaMax <= larghezza_)
                l = massimo[c];
            else if (sommaMin >= larghezza_)
                l = minimo[c] * larghezza_ / sommaMin; // even the words do not fit: share the page
            else
                l = minimo[c] + (massimo[c] - minimo[c]) * (larghezza_ - sommaMin) / (sommaMax - sommaMin);
            larghezze[c] = std::max(l, margini + U(1));
        }
        return larghezze;
    }

    Riga ComponiRiga(const std::vector<docx::Paragrafo>& celle) const
    {
        Riga riga;
        riga.celle.reserve(celle.size());
        for (size_t c = 0; c < celle.size() && c < larghezze_.size(); ++c) {
            Cella cella;
            cella.testo = Componi(celle[c], std::max(larghezze_[c] - margini_[2] - margini_[3], U(1)));
            cella.altezza = margini_[0] + cella.testo.altezza + margini_[1];
            riga.altezza = std::max(riga.altezza, cella.altezza);
            riga.celle.push_back(std::move(cella));
        }
        return riga;
    }

    // Where a row drawn from `da` must stop to fit in `spazio` without cutting
    // a line of any cell in two.
    double Taglio(const Riga& riga, double da, double spazio) const
    {
        double fino = std::min(riga.altezza, da + spazio);
        if (fino >= riga.altezza)
            return fino;
        for (bool cambiato = true; cambiato;) {
            cambiato = false;
            for (const Cella& cella : riga.celle) {
                const double base = margini_[0] + cella.testo.prima;
                for (int i = 0; i < cella.testo.layout->lineCount(); ++i) {
                    const QTextLine l = cella.testo.layout->lineAt(i);
                    const double inizio = base + l.y();
                    if (inizio < fino && inizio + l.height() > fino && inizio >= da) {
                        fino = inizio;
                        cambiato = true;
                    }
                }
            }
        }
        return fino;
    }

    // The part of a row between `da` and `fino` (offsets from its top) at the
    // current position, with its borders.
    void DisegnaRiga(const Riga& riga, double da, double fino, bool primaSullaPagina, bool ultima)
    {
        double x = sinistra_;
        for (size_t c = 0; c < riga.celle.size(); ++c) {
            const Cella& cella = riga.celle[c];
            const double base = margini_[0] + cella.testo.prima;
            for (int i = 0; i < cella.testo.layout->lineCount(); ++i) {
                const QTextLine l = cella.testo.layout->lineAt(i);
                const double inizio = base + l.y();
                if (inizio < da || inizio >= fino || (inizio + l.height() > fino && fino < riga.altezza))
                    continue;
                Testo(cella.testo.layout, i, QPointF(x + margini_[2], y_ + base - da));
            }
            x += larghezze_[c];
        }
        const double alto = y_;
        const double basso = y_ + (fino - da);
        const auto& bordi = t_->bordi;
        Bordo(bordi[primaSullaPagina ? 0 : 4], QPointF(sinistra_, alto), QPointF(x, alto));
        Bordo(bordi[ultima ? 2 : 4], QPointF(sinistra_, basso), QPointF(x, basso));
        double bordoX = sinistra_;
        for (size_t c = 0; c <= riga.celle.size(); ++c) {
            const docx::Bordo& b = c == 0 ? bordi[1] : (c == riga.celle.size() ? bordi[3] : bordi[5]);
            Bordo(b, QPointF(bordoX, alto), QPointF(bordoX, basso));
            if (c < riga.celle.size()) {
                const double destra = bordoX + larghezze_[c];
                Bordo(bordi[6], QPointF(bordoX, alto), QPointF(destra, basso));
                Bordo(bordi[7], QPointF(bordoX, basso), QPointF(destra, alto));
                bordoX = destra;
            }
        }
        y_ = basso;
        cima_ = false;
        cimaTabella_ = false;
    }

    void Bordo(const docx::Bordo& b, QPointF da, QPointF a)
    {
        if (b.stile != word::wdLineStyleNone)
            pagine_.back().push_back(Tratto { nullptr, 0, da, b, a });
    }

    void Linea(const docx::Bordo& b, QPointF da, QPointF a)
    {
        if (b.stile == word::wdLineStyleNone)
            return;
        QPen penna(Colore(b.colore));
        penna.setWidthF(U(b.spessore / 8.0));
        penna.setCapStyle(Qt::SquareCap);
        if (b.stile == 2)
            penna.setStyle(Qt::DotLine);
        else if (b.stile >= 3 && b.stile <= 6)
            penna.setStyle(Qt::DashLine);
        painter_.setPen(penna);
        painter_.drawLine(da, a);
        painter_.setPen(Qt::black);
    }

    void NuovaPagina(bool flusso = false)
    {
        pagine_.emplace_back();
        y_ = alto_;
        cima_ = true;
        dopoFlusso_ = flusso;
    }

    // A table goes on over a new page, under its header row when it has one.
    void NuovaPaginaTabella(bool conIntestazione)
    {
        NuovaPagina();
        if (conIntestazione && intestazione_)
            DisegnaRiga(*intestazione_, 0, intestazione_->altezza, true, false);
        cimaTabella_ = true;
    }

    const docx::Documento& d_;
    QPdfWriter& writer_;
    QPainter& painter_;
    std::vector<Formato> formati_;
    double sinistra_ = 0, larghezza_ = 0, alto_ = 0, basso_ = 0;
    double y_ = 0;
    bool cima_ = true; // nothing drawn on this page yet
    bool dopoFlusso_ = false; // this page began because the text ran over the last one
    bool cimaTabella_ = false; // only the repeated header drawn on this page yet

    const docx::Tabella* t_ = nullptr;
    std::vector<double> larghezze_;
    std::array<double, 4> margini_ {}; // top, bottom, left, right
    const Riga* intestazione_ = nullptr;

    std::vector<std::vector<Tratto>> pagine_ = std::vector<std::vector<Tratto>>(1);
    std::map<size_t, Blocco> pronti_; // paragraphs laid out ahead, by block
    QFont fontPiede_;
    double altezzaPiede_ = 0;
};

// A PDF text string: UTF-16 with its byte-order mark, in hexadecimal, so any
// character (accents included) passes unescaped.
QByteArray TestoPdf(const QString& testo)
{
    QByteArray esadecimale("<FEFF");
    for (QChar c : testo)
        esadecimale += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    return esadecimale + '>';
}

// The document information dictionary of Qt's PDF writer holds the title and
// the creator only. The author and the subject join them through an
// incremental update, as the format allows: a new copy of that object, a cross
// reference for it and a trailer pointing back at the old one. Nothing is
// changed when the file's trailer is not the one expected.
void AggiungiProprieta(QByteArray& pdf, const docx::Documento& d)
{
    static const QRegularExpression trailer(QStringLiteral("trailer\\s*<<(.*?)>>\\s*startxref\\s*(\\d+)\\s*%%EOF\\s*$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = trailer.match(QString::fromLatin1(pdf.right(512)));
    if (!m.hasMatch())
        return;
    const QString corpo = m.captured(1);
    const QRegularExpressionMatch info = QRegularExpression(QStringLiteral("/Info\\s+(\\d+)\\s+0\\s+R")).match(corpo);
    const QRegularExpressionMatch radice = QRegularExpression(QStringLiteral("/Root\\s+(\\d+)\\s+0\\s+R")).match(corpo);
    const QRegularExpressionMatch dimensione = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(corpo);
    if (!info.hasMatch() || !radice.hasMatch() || !dimensione.hasMatch())
        return;

    auto proprieta = [&](const char* nome) {
        const auto i = d.proprieta.find(nome);
        return i == d.proprieta.end() ? QString() : DaCp1252(i->second);
    };
    QByteArray oggetto = info.captured(1).toLatin1() + " 0 obj\n<<\n";
    const std::pair<const char*, const char*> voci[]
        = { { "/Title", "Title" }, { "/Author", "Author" }, { "/Subject", "Subject" }, { "/Keywords", "Keywords" } };
    for (const auto& [chiave, nome] : voci)
        if (const QString valore = proprieta(nome); !valore.isEmpty())
            oggetto += QByteArray(chiave) + ' ' + TestoPdf(valore) + '\n';
    oggetto += "/Creator " + TestoPdf(QStringLiteral("Lastrafo")) + "\n/Producer " + TestoPdf(QStringLiteral("Qt"))
        + "\n/CreationDate (D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1()
        + "Z)\n>>\nendobj\n";

    if (!pdf.endsWith('\n'))
        pdf += '\n';
    const qsizetype posizioneOggetto = pdf.size();
    pdf += oggetto;
    const qsizetype posizioneXref = pdf.size();
    pdf += "xref\n" + info.captured(1).toLatin1() + " 1\n"
        + QByteArray::number(posizioneOggetto).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<<\n/Size " + dimensione.captured(1).toLatin1() + "\n/Root " + radice.captured(1).toLatin1()
        + " 0 R\n/Info " + info.captured(1).toLatin1() + " 0 R\n/Prev " + m.captured(2).toLatin1() + "\n>>\nstartxref\n"
        + QByteArray::number(posizioneXref) + "\n%%EOF\n";
}

} // namespace

Esito PacchettoPdf(const docx::Documento& documento, QByteArray& pdf)
{
    pdf.clear();
    // Room for a test of some hundred questions at once: growing the buffer
    // step by step costs more than the writing itself.
    pdf.reserve(1 << 22);
    QBuffer buffer(&pdf);
    if (!buffer.open(QIODevice::WriteOnly))
        return Esito::Fallito("impossibile preparare il PDF in memoria");
    {
        QPdfWriter writer(&buffer);
        const auto& pg = documento.pagina;
        writer.setResolution(kDpi);
        writer.setCreator(QStringLiteral("Lastrafo"));
        const auto titolo = documento.proprieta.find("Title");
        if (titolo != documento.proprieta.end())
            writer.setTitle(DaCp1252(titolo->second));
        const bool orizzontale = pg.orientamento == word::wdOrientLandscape;
        const QSizeF dimensioni = orizzontale
            ? QSizeF(std::max(pg.larghezza, pg.altezza), std::min(pg.larghezza, pg.altezza))
            : QSizeF(pg.larghezza, pg.altezza);
        writer.setPageLayout(QPageLayout(QPageSize(dimensioni, QPageSize::Point, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));

        QPainter painter;
        if (!painter.begin(&writer))
            return Esito::Fallito("impossibile avviare la scrittura del PDF");
        painter.setPen(Qt::black);
        Impaginatore impaginatore(documento, writer, painter);
        impaginatore.Impagina();
        impaginatore.Disegna();
        if (!painter.end())
            return Esito::Fallito("impossibile completare il PDF");
    }
    buffer.close();
    if (pdf.isEmpty())
        return Esito::Fallito("il PDF è vuoto");
    AggiungiProprieta(pdf, documento);
    return Esito::Ok();
}
