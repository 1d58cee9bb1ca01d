#include "import/QtLettoreMoodle.h"

#include "import/TestoImportato.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

namespace importa {
namespace {

struct TestoFormattato {
    QString testo;
    QString formato;
};

// The <text> of the element just opened (questiontext, answer, category, name),
// its other children skipped. Leaves the reader at the element's end.
TestoFormattato LeggiTesto(QXmlStreamReader& xml)
{
    TestoFormattato t;
    t.formato = xml.attributes().value(QLatin1String("format")).toString();
    const QString fine = xml.name().toString();
    int profondita = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (profondita == 0 && xml.name() == u"text") {
                t.testo = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                continue;
            }
            ++profondita;
        } else if (xml.isEndElement()) {
            if (profondita == 0 && xml.name() == fine)
                break;
            --profondita;
        }
    }
    return t;
}

std::string Semplice(const TestoFormattato& t)
{
    const std::string testo = t.testo.toStdString();
    if (t.formato == u"html" || t.formato.isEmpty())
        return RiduciHtml(testo);
    return std::string(Rifila(testo));
}

std::string NomeCategoria(const QString& percorso)
{
    QString p = percorso.trimmed();
    while (p.endsWith(u'/'))
        p.chop(1);
    return p.mid(p.lastIndexOf(u'/') + 1).trimmed().toStdString();
}

bool Cento(QStringView frazione)
{
    bool ok = false;
    const double valore = frazione.trimmed().toDouble(&ok);
    return ok && valore > 99.999 && valore < 100.001;
}

} // namespace

Lettura LeggiMoodle(std::string_view byte)
{
    Lettura lettura;
    QXmlStreamReader xml(QByteArray::fromRawData(byte.data(), static_cast<qsizetype>(byte.size())));
    std::string argomento;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"question")
            continue;
        const int riga = static_cast<int>(xml.lineNumber());
        const QString tipo = xml.attributes().value(QLatin1String("type")).toString();
        QuesitoImportato q;
        q.riga = riga;
        q.argomento = argomento;
        int giuste = 0;
        bool singola = true;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == u"question")
                break;
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"category") {
                argomento = NomeCategoria(LeggiTesto(xml).testo);
            } else if (xml.name() == u"questiontext") {
                q.domanda = Semplice(LeggiTesto(xml));
            } else if (xml.name() == u"answer") {
                const bool giusta = Cento(xml.attributes().value(QLatin1String("fraction")));
                q.risposte.push_back(Semplice(LeggiTesto(xml)));
                if (giusta) {
                    ++giuste;
                    q.corretta = std::to_string(q.risposte.size());
                }
            } else if (xml.name() == u"single") {
                singola = xml.readElementText().trimmed() != u"false";
            } else {
                xml.skipCurrentElement();
            }
        }
        if (xml.hasError())
            break;
        if (tipo == u"category")
            continue;
        if (tipo != u"multichoice") {
            lettura.avvisi.push_back({ riga, "quesito di tipo \"" + tipo.toStdString() + "\": saltato" });
            continue;
        }
        if (giuste != 1) {
            lettura.errori.push_back({ riga,
                giuste == 0
                    ? "nessuna risposta con punteggio 100"
                    : (singola ? "più di una risposta con punteggio 100" : "risposte multiple con punteggio 100") });
            continue;
        }
        lettura.quesiti.push_back(std::move(q));
    }
    if (xml.hasError()) {
        lettura.quesiti.clear();
        lettura.errori = { { 0,
            "XML non valido alla riga " + std::to_string(xml.lineNumber()) + " (" + xml.errorString().toStdString()
                + ")" } };
    }
    return lettura;
}

} // namespace importa
