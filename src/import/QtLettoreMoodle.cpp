/*
 * Reads a Moodle XML export in one streaming pass over the bytes, without copying them.
 * LeggiMoodle walks the document with a LettoreXml and, for each <question>, reads its direct
 * children while tracking depth, so unknown elements are skipped whole. LeggiTesto pulls the
 * <text> (and an answer's feedback) of one child, and Semplice reduces it to the bank's form;
 * NonImportati counts the images and formulas that are lost. Category entries set the topic for
 * the questions after them. Each question's kind and answer fractions then decide whether it is
 * kept, skipped with a warning, or made a bad row. An XML error anywhere replaces the whole result
 * with one whole-file error.
 */
#include "import/QtLettoreMoodle.h"

#include "import/QtLettoreXml.h"
#include "import/TestoImportato.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

namespace importa {
namespace {

// A text and its format attribute, kept together so Html can choose how to reduce it.
struct TestoFormattato {
    QString testo;
    QString formato;
};

// The <text> of the element just opened (questiontext, answer, category, name),
// its other children skipped but an answer's <feedback>, which goes to
// `commento` when asked for. Leaves the reader at the element's end.
TestoFormattato LeggiTesto(LettoreXml& lettore, TestoFormattato* commento = nullptr)
{
    auto& xml = lettore.xml();
    TestoFormattato t;
    t.formato = xml.attributes().value(QLatin1String("format")).toString();
    // Depth 1 is the element just opened. A nested LeggiTesto returns at the feedback's end, so
    // taking a <feedback> leaves the depth as it was.
    int profondita = 1;
    while (profondita > 0 && !xml.atEnd()) {
        const auto tipo = lettore.Avanti();
        if (tipo == QXmlStreamReader::StartElement) {
            // Only direct children count: a <text> inside another child only raises the depth and
            // is skipped.
            if (profondita == 1 && xml.name() == u"text")
                t.testo = lettore.Testo();
            else if (profondita == 1 && commento && xml.name() == u"feedback")
                *commento = LeggiTesto(lettore);
            else
                ++profondita;
        } else if (tipo == QXmlStreamReader::EndElement) {
            --profondita;
        }
    }
    return t;
}

bool Html(const TestoFormattato& t)
{
    // A text without a format attribute is treated as HTML, so it goes through RiduciHtml as well.
    return t.formato == u"html" || t.formato.isEmpty();
}

std::string Semplice(const TestoFormattato& t)
{
    const std::string testo = t.testo.toStdString();
    if (Html(t))
        return RiduciHtml(testo);
    return std::string(Rifila(testo));
}

// Images and formulas an HTML text shows: the bank has no place for them.
struct NonImportati {
    int immagini = 0;
    int formule = 0;

    void Conta(const TestoFormattato& t)
    {
        if (!Html(t))
            return;
        // These are plain case-insensitive substring counts: "<IMG src=a><svg>" counts as 2
        // images.
        immagini += static_cast<int>(t.testo.count(QLatin1String("<img"), Qt::CaseInsensitive)
            + t.testo.count(QLatin1String("<svg"), Qt::CaseInsensitive));
        formule += static_cast<int>(t.testo.count(QLatin1String("<math"), Qt::CaseInsensitive));
    }
    void operator+=(const NonImportati& altri)
    {
        immagini += altri.immagini;
        formule += altri.formule;
    }
};

std::string NomeCategoria(const QString& percorso)
{
    QString p = percorso.trimmed();
    // Trailing slashes go first, so "$course$/Algebra/" gives "Algebra". A path without a slash
    // gives the whole trimmed text, since lastIndexOf returns -1 and mid(0) keeps everything.
    while (p.endsWith(u'/'))
        p.chop(1);
    return p.mid(p.lastIndexOf(u'/') + 1).trimmed().toStdString();
}

double Frazione(QStringView frazione)
{
    bool ok = false;
    const double valore = frazione.trimmed().toDouble(&ok);
    // A missing or unreadable fraction counts as 0, the same as a wrong answer.
    return ok ? valore : 0.0;
}

bool Cento(double frazione)
{
    // A tolerance around 100, so "100", "100.0" and "99.9999" all mark the right answer.
    return frazione > 99.999 && frazione < 100.001;
}

// The kinds of question Moodle exports, as a teacher knows them.
std::string NomeTipo(const QString& tipo)
{
    // Unlisted types still get a message, which names the type as written.
    static const std::pair<const char16_t*, const char*> kNomi[] = {
        { u"truefalse", "vero/falso" },
        { u"shortanswer", "a risposta breve" },
        { u"numerical", "numerico" },
        { u"matching", "di abbinamento" },
        { u"essay", "a risposta aperta" },
        { u"description", "descrittivo" },
        { u"cloze", "con risposte incorporate (cloze)" },
        { u"multianswer", "con risposte incorporate (cloze)" },
        { u"calculated", "calcolato" },
        { u"calculatedsimple", "calcolato" },
        { u"calculatedmulti", "calcolato a scelta multipla" },
        { u"ddwtos", "di trascinamento" },
        { u"ddimageortext", "di trascinamento" },
        { u"ddmarker", "di trascinamento" },
        { u"gapselect", "a completamento" },
        { u"randomsamatch", "di abbinamento casuale" },
    };
    for (const auto& [nome, italiano] : kNomi)
        if (tipo == QStringView(nome))
            return std::string("quesito ") + italiano + " (\"" + tipo.toStdString() + "\")";
    return "quesito di tipo \"" + tipo.toStdString() + "\"";
}

} // namespace

Lettura LeggiMoodle(std::string_view byte)
{
    Lettura lettura;
    // fromRawData wraps `byte` without copying, so `byte` must outlive `xml`; it does, as both
    // live only in this call.
    QXmlStreamReader xml(QByteArray::fromRawData(byte.data(), static_cast<qsizetype>(byte.size())));
    // One text budget for the whole document, shared through the LettoreXml.
    qsizetype restante = kMassimoTestoXml;
    LettoreXml lettore(xml, restante);
    std::string argomento;
    NonImportati nonImportati;
    // The row of the first kept question that lost an image or formula; the single summary note
    // points there.
    int primaRigaNonImportata = 0;
    while (!xml.atEnd()) {
        if (lettore.Avanti() != QXmlStreamReader::StartElement || xml.name() != u"question")
            continue;
        const int riga = static_cast<int>(xml.lineNumber());
        const QString tipo = xml.attributes().value(QLatin1String("type")).toString();
        QuesitoImportato q;
        q.riga = riga;
        // The topic is taken before this question's children are read, so a <category> inside it
        // changes the topic only for the questions after it.
        q.argomento = argomento;
        int giuste = 0;
        int parziali = 0; // answers worth part of the mark
        bool singola = true;
        // The general feedback is the reason; the right answer's own only without it.
        std::string commentoGenerale;
        std::string commentoGiusta;
        NonImportati questo;
        bool troppe = false;
        int profondita = 1;
        while (profondita > 0 && !xml.atEnd()) {
            const auto token = lettore.Avanti();
            if (token == QXmlStreamReader::EndElement) {
                --profondita;
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            // Inside an unknown child, every start raises the depth and every end lowers it, until
            // the reader is back at the question's level.
            if (profondita > 1) {
                ++profondita; // inside an element this reader does not know
                continue;
            }
            if (xml.name() == u"category") {
                argomento = NomeCategoria(LeggiTesto(lettore).testo);
            } else if (xml.name() == u"questiontext") {
                const auto testo = LeggiTesto(lettore);
                questo.Conta(testo);
                q.domanda = Semplice(testo);
            } else if (xml.name() == u"generalfeedback") {
                const auto testo = LeggiTesto(lettore);
                questo.Conta(testo);
                commentoGenerale = Semplice(testo);
            } else if (xml.name() == u"answer") {
                // The fraction must be read before LeggiTesto moves the reader off this start
                // element, since its attributes belong to it.
                const double frazione = Frazione(xml.attributes().value(QLatin1String("fraction")));
                TestoFormattato commento;
                const auto testo = LeggiTesto(lettore, &commento);
                questo.Conta(testo);
                questo.Conta(commento);
                // Past the bound the answers are still weighed, but not kept.
                const bool tenuta = q.risposte.size() < kRisposteLette;
                troppe = troppe || !tenuta;
                if (tenuta)
                    q.risposte.push_back(Semplice(testo));
                if (Cento(frazione)) {
                    ++giuste;
                    // The right answer is recorded as its position from 1 among the kept answers:
                    // a third answer worth 100 gives "3".
                    q.corretta = std::to_string(q.risposte.size());
                    if (tenuta)
                        commentoGiusta = Semplice(commento);
                } else if (frazione > 0) {
                    ++parziali;
                }
            } else if (xml.name() == u"single") {
                // Any value other than "false" counts as a single-answer question.
                singola = lettore.Testo().trimmed() != u"false";
            } else {
                ++profondita;
            }
        }
        // The question cut short by the error is dropped; the whole result is replaced below.
        if (xml.hasError())
            break;
        // A type="category" entry only carries the topic: it is neither a question nor reported.
        if (tipo == u"category")
            continue;
        // Kinds a bank cannot hold are left out with a warning each; they never block the import.
        std::string salta;
        // The checks run in order: kind, then single, then how many answers are worth 100. For
        // example, a multichoice with two answers of 100 gives "quesito con 2 risposte da 100:
        // saltato".
        if (tipo != u"multichoice")
            salta = NomeTipo(tipo);
        else if (!singola)
            salta = "quesito a risposte multiple (<single>false</single>)";
        else if (giuste > 1)
            salta = "quesito con " + std::to_string(giuste) + " risposte da 100";
        else if (giuste == 0)
            salta = parziali > 0 ? "quesito con soli punteggi parziali" : "quesito senza risposta da 100";
        if (!salta.empty()) {
            lettura.Avviso({ riga, salta + ": saltato" });
            continue;
        }
        // Too many answers is checked after the kind, so a skipped kind with thousands of answers
        // gets a warning, not a bad row.
        if (troppe) {
            lettura.Errore({ riga, MotivoTroppeRisposte() });
            continue;
        }
        if (parziali > 0) {
            lettura.Nota({ riga,
                (parziali == 1 ? std::string("punteggio parziale tralasciato (1 risposta)")
                               : "punteggi parziali tralasciati (" + std::to_string(parziali) + " risposte)")
                    + ": vale solo la risposta da 100" });
        }
        // The general feedback is preferred; the right answer's own feedback is used only when the
        // general one is empty.
        q.spiegazione = !commentoGenerale.empty() ? std::move(commentoGenerale) : std::move(commentoGiusta);
        // Only kept questions reach this point, so losses in skipped or bad questions are not
        // counted.
        if (questo.immagini + questo.formule > 0 && primaRigaNonImportata == 0)
            primaRigaNonImportata = riga;
        nonImportati += questo;
        lettura.quesiti.push_back(std::move(q));
    }
    if (xml.hasError()) {
        Lettura errore;
        // Row 0: the error concerns the whole file, and every question already read is discarded.
        errore.errori = { { 0, ErroreXml(xml, QString()).toStdString() } };
        return errore;
    }
    if (nonImportati.immagini + nonImportati.formule > 0) {
        auto quante = [](int n, const char* uno, const char* molti) {
            return std::to_string(n) + " " + (n == 1 ? uno : molti);
        };
        std::string cosa;
        if (nonImportati.immagini > 0)
            cosa = quante(nonImportati.immagini, "immagine", "immagini");
        if (nonImportati.formule > 0)
            cosa += (cosa.empty() ? "" : " e ") + quante(nonImportati.formule, "formula", "formule");
        const bool una = nonImportati.immagini + nonImportati.formule == 1;
        lettura.note.push_back({ primaRigaNonImportata,
            cosa + (una ? " non importata" : " non importate") + " (la banca tiene solo testo)" });
    }
    return lettura;
}

} // namespace importa
