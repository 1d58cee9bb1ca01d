#include "import/QtLettoreXlsx.h"

#include <QString>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>
#include <optional>

namespace importa {
namespace {

// More than any real question list; a bigger entry is a damaged or hostile file.
constexpr zip_uint64_t kMassimoVoce = 256u * 1024u * 1024u;
constexpr int kMassimoColonne = 1024;

struct ChiudiZip {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, ChiudiZip>;

std::optional<QByteArray> LeggiVoce(zip_t* zip, const std::string& nome)
{
    zip_file_t* file = zip_fopen(zip, nome.c_str(), ZIP_FL_NOCASE);
    if (!file)
        return std::nullopt;
    QByteArray dati;
    char blocco[65536];
    bool ok = true;
    for (;;) {
        const zip_int64_t letti = zip_fread(file, blocco, sizeof blocco);
        if (letti < 0) {
            ok = false;
            break;
        }
        if (letti == 0)
            break;
        if (static_cast<zip_uint64_t>(dati.size()) + static_cast<zip_uint64_t>(letti) > kMassimoVoce) {
            ok = false;
            break;
        }
        dati.append(blocco, static_cast<qsizetype>(letti));
    }
    zip_fclose(file);
    if (!ok)
        return std::nullopt;
    return dati;
}

// "BC12" -> column 54 (0-based), or -1.
int ColonnaDiRiferimento(QStringView riferimento)
{
    int colonna = 0;
    int lettere = 0;
    for (const QChar c : riferimento) {
        const char16_t u = c.toUpper().unicode();
        if (u < 'A' || u > 'Z')
            break;
        colonna = colonna * 26 + (u - 'A' + 1);
        if (++lettere > 3)
            return -1;
    }
    return lettere == 0 ? -1 : colonna - 1;
}

int RigaDiRiferimento(QStringView riferimento)
{
    qsizetype k = 0;
    while (k < riferimento.size() && riferimento[k].isLetter())
        ++k;
    bool ok = false;
    const int riga = riferimento.mid(k).toInt(&ok);
    return ok && riga > 0 ? riga : -1;
}

// Excel writes characters XML cannot carry (above all the CR of a line break)
// as "_xHHHH_"; "_x005F_" escapes a literal underscore.
QString SciogliEscape(const QString& testo)
{
    if (!testo.contains(QLatin1String("_x")))
        return testo;
    QString r;
    r.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo[i] == u'_' && i + 6 < testo.size() && testo[i + 1] == u'x' && testo[i + 6] == u'_') {
            bool ok = false;
            const ushort codice = testo.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                // CR LF becomes the LF of a line break, a CR alone a line break too.
                if (codice != 0x0D)
                    r += QChar(codice);
                else if (i + 7 >= testo.size() || testo[i + 7] != u'\n')
                    r += u'\n';
                i += 6;
                continue;
            }
        }
        r += testo[i];
    }
    return r;
}

// The text of a string item (<si> or <is>): its <t> runs, phonetic hints left out.
QString TestoStringa(QXmlStreamReader& xml)
{
    QString testo;
    const QString fine = xml.name().toString();
    int fonetica = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh")
                ++fonetica;
            else if (xml.name() == u"t" && fonetica == 0)
                testo += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh")
                --fonetica;
            else if (xml.name() == fine)
                break;
        }
    }
    return SciogliEscape(testo);
}

QString Errore(const QXmlStreamReader& xml, const char* parte)
{
    return QString::fromLatin1(parte) + QStringLiteral(": XML non valido alla riga ")
        + QString::number(xml.lineNumber()) + QStringLiteral(" (") + xml.errorString() + QStringLiteral(")");
}

// The worksheet the workbook lists first, through the workbook's relations.
std::string PrimoFoglio(zip_t* zip)
{
    const std::string predefinito = "xl/worksheets/sheet1.xml";
    const auto cartella = LeggiVoce(zip, "xl/workbook.xml");
    const auto relazioni = LeggiVoce(zip, "xl/_rels/workbook.xml.rels");
    if (!cartella || !relazioni)
        return predefinito;
    QString id;
    QXmlStreamReader xml(*cartella);
    while (!xml.atEnd() && id.isEmpty())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet")
            for (const auto& attributo : xml.attributes())
                if (attributo.name() == u"id")
                    id = attributo.value().toString();
    if (id.isEmpty())
        return predefinito;
    QXmlStreamReader rel(*relazioni);
    while (!rel.atEnd())
        if (rel.readNext() == QXmlStreamReader::StartElement && rel.name() == u"Relationship"
            && rel.attributes().value(QLatin1String("Id")) == id) {
            QString bersaglio = rel.attributes().value(QLatin1String("Target")).toString();
            if (bersaglio.startsWith(u'/'))
                bersaglio.remove(0, 1);
            else
                bersaglio.prepend(QStringLiteral("xl/"));
            return bersaglio.toStdString();
        }
    return predefinito;
}

} // namespace

Tabella LeggiXlsx(std::string_view byte)
{
    Tabella tabella;
    auto fallisci = [&](const QString& motivo) {
        tabella.righe.clear();
        tabella.errori = { { 0, motivo.toStdString() } };
        return tabella;
    };
    zip_error_t errore;
    zip_error_init(&errore);
    zip_source_t* sorgente = zip_source_buffer_create(byte.data(), byte.size(), 0, &errore);
    if (!sorgente) {
        zip_error_fini(&errore);
        return fallisci(QStringLiteral("il file non è una cartella di lavoro XLSX"));
    }
    Zip zip(zip_open_from_source(sorgente, ZIP_RDONLY, &errore));
    zip_error_fini(&errore);
    if (!zip) {
        zip_source_free(sorgente);
        return fallisci(QStringLiteral("il file non è una cartella di lavoro XLSX"));
    }

    std::vector<std::string> condivise; // converted once, copied into every cell that uses them
    if (const auto stringhe = LeggiVoce(zip.get(), "xl/sharedStrings.xml")) {
        QXmlStreamReader xml(*stringhe);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
                condivise.push_back(TestoStringa(xml).toStdString());
        if (xml.hasError())
            return fallisci(Errore(xml, "xl/sharedStrings.xml"));
    }

    const std::string nomeFoglio = PrimoFoglio(zip.get());
    const auto foglio = LeggiVoce(zip.get(), nomeFoglio);
    if (!foglio)
        return fallisci(QStringLiteral("la cartella di lavoro non ha un primo foglio leggibile"));
    QXmlStreamReader xml(*foglio);
    RigaTabella riga;
    bool inRiga = false;
    int ultimaRiga = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"row") {
            const int numero = RigaDiRiferimento(xml.attributes().value(QLatin1String("r")));
            riga = RigaTabella {};
            riga.numero = numero > 0 ? numero : ultimaRiga + 1;
            ultimaRiga = riga.numero;
            inRiga = true;
        } else if (xml.isEndElement() && xml.name() == u"row" && inRiga) {
            tabella.righe.push_back(std::move(riga));
            riga = RigaTabella {};
            inRiga = false;
        } else if (xml.isStartElement() && xml.name() == u"c" && inRiga) {
            const auto attributi = xml.attributes();
            const QString tipo = attributi.value(QLatin1String("t")).toString();
            int colonna = ColonnaDiRiferimento(attributi.value(QLatin1String("r")));
            if (colonna < 0)
                colonna = static_cast<int>(riga.celle.size());
            QString valore;
            QString inLinea;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"v")
                    valore = xml.readElementText(QXmlStreamReader::SkipChildElements);
                else if (xml.isStartElement() && xml.name() == u"is")
                    inLinea = TestoStringa(xml);
                else if (xml.isEndElement() && xml.name() == u"c")
                    break;
            }
            if (colonna >= kMassimoColonne)
                continue; // far beyond any question list's columns
            std::string testo;
            if (tipo == u"s") {
                bool ok = false;
                const qlonglong indice = valore.trimmed().toLongLong(&ok);
                if (ok && indice >= 0 && static_cast<size_t>(indice) < condivise.size())
                    testo = condivise[static_cast<size_t>(indice)];
            } else if (tipo == u"inlineStr") {
                testo = inLinea.toStdString();
            } else {
                testo = valore.toStdString(); // numbers, formula results, booleans: as stored
            }
            if (static_cast<size_t>(colonna) >= riga.celle.size())
                riga.celle.resize(static_cast<size_t>(colonna) + 1);
            riga.celle[static_cast<size_t>(colonna)] = std::move(testo);
        }
    }
    if (xml.hasError())
        return fallisci(Errore(xml, nomeFoglio.c_str()));
    return tabella;
}

} // namespace importa
