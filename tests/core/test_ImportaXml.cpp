// The XML readers (XLSX workbooks and Moodle XML) against what real and hostile
// files hold: deep nesting, DTDs, damaged parts, several sheets, formatted cells,
// question kinds a bank cannot hold.

#include "Import.h"

#include "import/Anteprima.h"
#include "import/ImportaBanca.h"
#include "import/QtLettoreMoodle.h"
#include "import/QtLettoreXlsx.h"
#include "import/QtLettoreXml.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <cstdio>
#include <sstream>

namespace {

using importa::Lettura;

// An in-memory zip of `parti` (name, content); stored rather than deflated when `comprimi` is off.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& parti, bool comprimi = true)
{
    zip_error_t errore;
    zip_error_init(&errore);
    zip_source_t* memoria = zip_source_buffer_create(nullptr, 0, 0, &errore);
    zip_t* zip = zip_open_from_source(memoria, ZIP_TRUNCATE, &errore);
    zip_error_fini(&errore);
    zip_source_keep(memoria);
    for (const auto& [nome, dati] : parti) {
        zip_source_t* voce = zip_source_buffer(zip, dati.data(), dati.size(), 0);
        const zip_int64_t indice = zip_file_add(zip, nome.c_str(), voce, ZIP_FL_OVERWRITE);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(indice), comprimi ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    std::string risultato;
    EXPECT_EQ(zip_close(zip), 0);
    zip_source_open(memoria);
    zip_source_seek(memoria, 0, SEEK_END);
    risultato.resize(static_cast<size_t>(zip_source_tell(memoria)));
    zip_source_seek(memoria, 0, SEEK_SET);
    zip_source_read(memoria, risultato.data(), risultato.size());
    zip_source_close(memoria);
    zip_source_free(memoria);
    return risultato;
}

const std::string kXml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const std::string kNs = " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

std::string Foglio(const std::string& righe)
{
    return kXml + "<worksheet" + kNs + "><sheetData>" + righe + "</sheetData></worksheet>";
}

// A row of inline strings from column A on; an empty text leaves its cell out.
std::string Riga(int n, const std::vector<std::string>& testi)
{
    std::string r = "<row r=\"" + std::to_string(n) + "\">";
    for (size_t k = 0; k < testi.size(); ++k)
        if (!testi[k].empty())
            r += "<c r=\"" + std::string(1, static_cast<char>('A' + k)) + std::to_string(n)
                + "\" t=\"inlineStr\"><is><t>" + testi[k] + "</t></is></c>";
    return r + "</row>";
}

struct FoglioDiProva {
    std::string nome;
    std::string righe;
};

// A workbook of `fogli` in that order, with optional shared strings and styles parts.
std::string Cartella(const std::vector<FoglioDiProva>& fogli, const std::string& condivise = {},
    const std::string& stili = {}, const std::string& proprieta = {})
{
    std::string elenco;
    std::string relazioni;
    std::vector<std::pair<std::string, std::string>> parti;
    for (size_t k = 0; k < fogli.size(); ++k) {
        const std::string n = std::to_string(k + 1);
        elenco += "<sheet name=\"" + fogli[k].nome + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        relazioni += "<Relationship Id=\"rId" + n
            + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
              "Target=\"worksheets/sheet"
            + n + ".xml\"/>";
        parti.emplace_back("xl/worksheets/sheet" + n + ".xml", Foglio(fogli[k].righe));
    }
    parti.emplace_back("xl/workbook.xml",
        kXml + "<workbook" + kNs + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            + proprieta + "<sheets>" + elenco + "</sheets></workbook>");
    parti.emplace_back("xl/_rels/workbook.xml.rels",
        kXml + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + relazioni
            + "</Relationships>");
    if (!condivise.empty())
        parti.emplace_back("xl/sharedStrings.xml", kXml + "<sst" + kNs + ">" + condivise + "</sst>");
    if (!stili.empty())
        parti.emplace_back("xl/styles.xml", kXml + "<styleSheet" + kNs + ">" + stili + "</styleSheet>");
    return Zip(parti);
}

std::string Elenco(const std::vector<importa::Segnalazione>& s)
{
    std::string r;
    for (const auto& x : s)
        r += std::to_string(x.riga) + ": " + x.motivo + "\n";
    return r;
}

std::string Ripeti(const std::string& s, int volte)
{
    std::string r;
    r.reserve(s.size() * static_cast<size_t>(volte));
    for (int i = 0; i < volte; ++i)
        r += s;
    return r;
}

const std::string kIntestazione = Riga(1, { "Domanda", "A", "B", "Esatta" });

// Elements nested 100 000 deep inside a text, or a DTD, in every place a reader
// looks: no stack overflow, no entity expansion; the DTD is refused by name.
TEST(ImportaXml, AnnidamentoProfondoEDtd)
{
    const std::string profondo = Ripeti("<b>", 100000) + "fondo" + Ripeti("</b>", 100000);
    const std::string moodle = "<quiz><question type=\"multichoice\"><questiontext format=\"html\"><text>" + profondo
        + "</text></questiontext><answer fraction=\"100\"><text><b><i>s</i>ì</b></text></answer>"
          "<answer fraction=\"0\"><text>no</text></answer></question></quiz>";
    const Lettura m = importa::LeggiMoodle(moodle);
    ASSERT_EQ(m.quesiti.size(), 1u) << Elenco(m.errori);
    EXPECT_EQ(m.quesiti[0].domanda, "fondo");
    EXPECT_EQ(m.quesiti[0].risposte[0], "sì");

    const std::string inLinea = "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>" + profondo
        + "</t></is></c><c r=\"B2\" t=\"s\"><v>0</v></c><c r=\"C2\" t=\"inlineStr\"><is><t>y</t></is></c>"
          "<c r=\"D2\"><v><x>1</x></v></c></row>";
    const Lettura x
        = importa::LeggiXlsx(Cartella({ { "Foglio1", kIntestazione + inLinea } }, "<si><t>" + profondo + "</t></si>"));
    ASSERT_EQ(x.quesiti.size(), 1u) << Elenco(x.errori);
    EXPECT_EQ(x.quesiti[0].domanda, "fondo");
    EXPECT_EQ(x.quesiti[0].risposte[0], "fondo");

    const std::string dtd = "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
                            "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n<quiz>&b;</quiz>";
    const Lettura d = importa::LeggiMoodle(dtd);
    ASSERT_EQ(d.errori.size(), 1u);
    EXPECT_EQ(d.errori[0].motivo, "il documento dichiara una DTD (<!DOCTYPE>), che non è ammessa");
    EXPECT_TRUE(d.quesiti.empty());

    // Deeper than any file: refused before Qt's reader fills the memory with open elements.
    const Lettura abisso = importa::LeggiMoodle("<quiz>" + Ripeti("<b>", 250001));
    EXPECT_EQ(Elenco(abisso.errori), "0: elementi annidati oltre 250000 livelli\n");

    const std::string foglioDtd = Zip({ { "xl/worksheets/sheet1.xml",
        "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"x\">]><worksheet><sheetData/></worksheet>" } });
    const Lettura f = importa::LeggiXlsx(foglioDtd);
    ASSERT_EQ(f.errori.size(), 1u);
    EXPECT_EQ(
        f.errori[0].motivo, "xl/worksheets/sheet1.xml: il documento dichiara una DTD (<!DOCTYPE>), che non è ammessa");
}

// The text a document may give is capped; a shared string counts once for every
// cell that shows it, so a small workbook cannot multiply one long text.
TEST(ImportaXml, TestoLimitato)
{
    QXmlStreamReader xml(QByteArray("<a><b>0123456789</b><b>0123456789</b></a>"));
    qsizetype restante = 15;
    importa::LettoreXml lettore(xml, restante);
    std::vector<QString> testi;
    while (!xml.atEnd())
        if (lettore.Avanti() == QXmlStreamReader::StartElement && xml.name() == u"b")
            testi.push_back(lettore.Testo());
    EXPECT_TRUE(xml.hasError());
    EXPECT_EQ(xml.errorString(), "il testo supera il limite di 64 MiB");
    ASSERT_FALSE(testi.empty());
    EXPECT_EQ(testi[0], "0123456789");

    // 1 MiB shown by 70 cells: 70 MiB of text from a file of a few kilobytes.
    std::string righe = kIntestazione;
    for (int r = 2; r < 72; ++r)
        righe += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\" t=\"s\"><v>0</v></c></row>";
    const Lettura l
        = importa::LeggiXlsx(Cartella({ { "Foglio1", righe } }, "<si><t>" + std::string(1 << 20, 'x') + "</t></si>"));
    EXPECT_TRUE(l.quesiti.empty());
    EXPECT_EQ(Elenco(l.errori), "0: xl/worksheets/sheet1.xml: il testo delle celle supera il limite di 64 MiB\n");
}

// A damaged part is an error naming it, never a silent "Generale" for every topic.
TEST(ImportaXml, PartiDanneggiate)
{
    const std::string righe = Riga(1, { "Domanda", "A", "B", "Esatta", "Argomento" })
        + "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Uno?</t></is></c><c r=\"B2\" t=\"inlineStr\"><is><t>x</t>"
          "</is></c><c r=\"C2\" t=\"inlineStr\"><is><t>y</t></is></c><c r=\"D2\"><v>1</v></c><c r=\"E2\" "
          "t=\"s\"><v>0</v></c></row>";
    const std::string sano = Zip({ { "xl/worksheets/sheet1.xml", Foglio(righe) },
                                     { "xl/sharedStrings.xml", kXml + "<sst><si><t>ARGOMENTOUNICO</t></si></sst>" } },
        false);
    ASSERT_EQ(importa::LeggiXlsx(sano).quesiti.at(0).argomento, "ARGOMENTOUNICO");
    std::string crc = sano;
    crc[crc.find("ARGOMENTOUNICO")] = 'B'; // stored data changed, its CRC not

    std::string senzaFoglio = Zip({ { "xl/workbook.xml",
                                        kXml + "<workbook" + kNs
                                            + " xmlns:r=\"r\"><sheets><sheet name=\"Quesiti\" sheetId=\"1\" "
                                              "r:id=\"rId1\"/></sheets></workbook>" },
        { "xl/_rels/workbook.xml.rels",
            kXml + "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/manca.xml\"/></Relationships>" } });

    const std::pair<std::string, std::string> casi[] = {
        { crc, "xl/sharedStrings.xml: parte danneggiata (CRC error)" },
        { Zip({ { "xl/worksheets/sheet1.xml", Foglio(righe) },
              { "xl/workbook.xml", kXml + "<workbook>" + std::string(17 << 20, ' ') + "</workbook>" } }),
            "xl/workbook.xml: la parte supera 16 MiB una volta decompressa" },
        { senzaFoglio, "xl/worksheets/manca.xml: il foglio non c'è" },
        { Zip({ { "xl/worksheets/sheet1.xml", Foglio(righe) }, { "xl/styles.xml", "<styleSheet><numFmts>" } }),
            "xl/styles.xml: XML non valido alla riga 1 (Premature end of document.)" },
    };
    for (const auto& [file, errore] : casi) {
        const Lettura l = importa::LeggiXlsx(file);
        EXPECT_TRUE(l.quesiti.empty()) << errore;
        EXPECT_EQ(Elenco(l.errori), "0: " + errore + "\n");
    }
}

// The preview of a workbook shows the columns of the first sheet it reads, from
// its sparse rows: a sheet of notes before it is passed over, a lone cell far
// to the right does not widen the choice past the columns offered, and a sheet
// left out is told without counting as a question skipped.
TEST(ImportaXml, AnteprimaDelPrimoFoglioLetto)
{
    const std::string lontana = "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>Tre?</t></is></c>"
                                "<c r=\"C4\" t=\"inlineStr\"><is><t>z</t></is></c>"
                                "<c r=\"XFD4\" t=\"inlineStr\"><is><t>nota</t></is></c></row>";
    const std::string cartella = Cartella({
        { "Istruzioni", Riga(1, { "Compilare le colonne" }) },
        { "Quesiti",
            Riga(1, { "Elenco ufficiale" }) + Riga(2, { "Domanda", "A", "B", "Esatta" })
                + Riga(3, { "Uno?", "x", "", "A" }) + lontana },
    });
    importa::Anteprima a = importa::PreparaAnteprima("q.xlsx", cartella, importa::Opzioni {});
    EXPECT_EQ(a.errore, "");
    EXPECT_EQ(a.formato, importa::Formato::Xlsx);
    EXPECT_EQ(a.rigaIntestazione, 2);
    ASSERT_EQ(a.intestazione.size(), 64u);
    EXPECT_EQ(std::vector<std::string>(a.intestazione.begin(), a.intestazione.begin() + 5),
        (std::vector<std::string> { "Domanda", "A", "B", "Esatta", "" }));
    EXPECT_EQ(a.colonne.size(), 64u);
    EXPECT_EQ(std::vector<std::string>(a.colonne.begin(), a.colonne.begin() + 5),
        (std::vector<std::string> { "domanda", "a", "b", "esatta", "-" }));
    ASSERT_EQ(a.esempi.size(), 2u);
    EXPECT_EQ(a.esempi[0], (std::vector<std::string> { "Uno?", "x", "", "A" }));
    EXPECT_EQ(a.esempi[1].size(), 64u);
    EXPECT_EQ(a.esempi[1][2], "z");
    EXPECT_EQ(a.saltate, 2); // a single answer each: open questions
    ASSERT_EQ(a.avvisi.size(), 3u);
    EXPECT_EQ(a.avvisi[0].motivo, "foglio \"Istruzioni\" tralasciato: nessuna intestazione riconosciuta");

    // No sheet with a known header: the first sheet's rows are shown with the
    // columns guessed from them, which the user may name otherwise.
    const std::string senza
        = Cartella({ { "Foglio1", Riga(1, { "Uno?", "x", "y" }) + Riga(2, { "Due?", "p", "q" }) } });
    a = importa::PreparaAnteprima("q.xlsx", senza, importa::Opzioni {});
    EXPECT_FALSE(a.bloccante);
    EXPECT_EQ(a.corrette, 2);
    EXPECT_EQ(a.rigaIntestazione, 0);
    EXPECT_EQ(a.colonne, (std::vector<std::string> { "domanda", "a", "b" }));
    ASSERT_EQ(a.esempi.size(), 2u);
    EXPECT_EQ(a.esempi[1], (std::vector<std::string> { "Due?", "p", "q" }));
    importa::Opzioni opzioni;
    opzioni.colonne = { "domanda", "a", "b" };
    a = importa::PreparaAnteprima("q.xlsx", senza, opzioni);
    EXPECT_FALSE(a.bloccante);
    EXPECT_EQ(a.corrette, 2);
    EXPECT_EQ(a.colonne, (std::vector<std::string> { "domanda", "a", "b" }));
}

// The first ten thousand rows reported are kept over the whole workbook, not
// sheet by sheet: two sheets of six thousand questions left out each keep ten
// thousand messages and count the rest.
TEST(ImportaXml, SegnalazioniContateSulleCartelle)
{
    std::string righe = kIntestazione + Riga(2, { "Buona?", "x", "y", "A" });
    for (int n = 3; n < 6003; ++n)
        righe += Riga(n, { "Aperta?", "x", "", "A" });
    const Lettura l = importa::LeggiXlsx(Cartella({ { "Uno", righe }, { "Due", righe } }));
    EXPECT_EQ(l.quesiti.size(), 2u);
    EXPECT_EQ(l.avvisi.size(), importa::kSegnalazioniElencate);
    EXPECT_EQ(l.avvisiOltre, 2000u);
    EXPECT_EQ(l.avvisi.back().nomeFoglio, "Due");
}

// Every sheet with a known header is read, each sheet's name the topic when there
// is no topic column; a sheet of notes is named in a warning; --sheet reads one.
TEST(ImportaXml, FogliDiLavoro)
{
    const std::string cartella = Cartella({
        { "Diritto", kIntestazione + Riga(2, { "Art. 1?", "x", "y", "A" }) + Riga(3, { "Art. 2?", "x", "y", "B" }) },
        { "Istruzioni", Riga(1, { "Compilare le colonne" }) + Riga(2, { "Una domanda per riga" }) },
        { "Vuoto", "" },
        { "Misto",
            Riga(1, { "Domanda", "A", "B", "Esatta", "Materia" }) + Riga(2, { "Storia?", "x", "y", "A", "Storia" })
                + Riga(3, { "Senza?", "x", "y", "A" }) },
    });
    const Lettura tutti = importa::LeggiXlsx(cartella);
    EXPECT_EQ(Elenco(tutti.errori), "");
    ASSERT_EQ(tutti.quesiti.size(), 4u);
    const std::pair<std::string, std::string> attesi[]
        = { { "Art. 1?", "Diritto" }, { "Art. 2?", "Diritto" }, { "Storia?", "Storia" }, { "Senza?", "" } };
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(tutti.quesiti[k].domanda, attesi[k].first);
        EXPECT_EQ(tutti.quesiti[k].argomento, attesi[k].second);
    }
    EXPECT_EQ(Elenco(tutti.avvisi), "");
    EXPECT_EQ(Elenco(tutti.note),
        "0: foglio \"Istruzioni\" tralasciato: nessuna intestazione riconosciuta\n"
        "0: foglio \"Vuoto\" tralasciato: è vuoto\n");

    // --columns: a sheet where no row has a question and two answers is left out.
    const Lettura colonne = importa::LeggiXlsx(cartella, { "question", "a", "b", "correct" });
    EXPECT_EQ(colonne.quesiti.size(), 4u); // a known header is still no question
    EXPECT_NE(Elenco(colonne.note).find("foglio \"Istruzioni\" tralasciato: non ha quesiti"), std::string::npos);

    struct Caso {
        std::string foglio;
        size_t quesiti;
        std::string errore;
    } casi[] = {
        { "misto", 2, "" },
        { "1", 2, "" },
        { "4", 2, "" },
        { "Istruzioni", 0, "intestazione non riconosciuta" },
        { "5", 0, "il foglio \"5\" non c'è (fogli: \"Diritto\", \"Istruzioni\", \"Vuoto\", \"Misto\")" },
        { "Nessuno", 0, "il foglio \"Nessuno\" non c'è" },
    };
    for (const auto& c : casi) {
        const Lettura l = importa::LeggiXlsx(cartella, {}, c.foglio);
        EXPECT_EQ(l.quesiti.size(), c.quesiti) << c.foglio;
        EXPECT_TRUE(l.avvisi.empty()) << c.foglio;
        if (c.errore.empty())
            EXPECT_TRUE(l.errori.empty()) << c.foglio << Elenco(l.errori);
        else
            EXPECT_NE(Elenco(l.errori).find(c.errore), std::string::npos) << c.foglio << Elenco(l.errori);
    }
    EXPECT_EQ(importa::LeggiXlsx(cartella, {}, "Diritto").quesiti.at(0).argomento, "Diritto");

    // The bank tool: the sheet left out is said, and not counted as a question of another kind.
    TempDir dir;
    dir.Scrivi("fogli.xlsx", cartella);
    std::ostringstream uscita, errori;
    EXPECT_EQ(banca::Import({ dir.File("fogli.xlsx"), dir.File("b.dat") }, uscita, errori), 0) << errori.str();
    EXPECT_EQ(uscita.str(), dir.File("b.dat") + ": 4 quesiti, 3 argomenti, 2 risposte per quesito\n");
    EXPECT_NE(errori.str().find(dir.File("fogli.xlsx") + ": foglio \"Istruzioni\" tralasciato"), std::string::npos);
    std::ostringstream u2, e2;
    EXPECT_EQ(banca::Import({ dir.File("fogli.xlsx"), dir.File("c.dat"), "--sheet", "Misto" }, u2, e2), 0) << e2.str();
    EXPECT_EQ(u2.str(), dir.File("c.dat") + ": 2 quesiti, 2 argomenti, 2 risposte per quesito\n");
    std::ostringstream u3, e3;
    EXPECT_EQ(banca::Import({ dir.File("fogli.xlsx"), dir.File("d.dat"), "--sheet" }, u3, e3), 1);
    EXPECT_NE(e3.str().find("manca il valore di --sheet"), std::string::npos) << e3.str();
}

// Rows of different sheets share their numbers: the preview judges each question
// by itself, not by a row number another sheet also has, and messages name the
// sheet. The same holds for a Moodle export on one line, where every question
// starts on line 1.
TEST(ImportaXml, RigheDiFogliDiversi)
{
    const std::string cartella = Cartella({
        { "Uno", kIntestazione + Riga(2, { "Sola?", "x", "y", "F" }) + Riga(3, { "Tre?", "x", "y", "B" }) },
        { "Due", kIntestazione + Riga(2, { "Due?", "x", "y", "A" }) + Riga(3, { "Oltre?", "x", "y", "C" }) },
    });
    importa::Anteprima a = importa::PreparaAnteprima("q.xlsx", cartella, importa::Opzioni {});
    EXPECT_EQ(a.corrette, 2);
    EXPECT_EQ(a.errate, 2);
    std::string giudizi;
    for (const auto& r : a.righe)
        giudizi += r.quesito.nomeFoglio + ":" + std::to_string(r.quesito.riga) + (r.motivo.empty() ? "+ " : "- ");
    EXPECT_EQ(giudizi, "Uno:2- Uno:3+ Due:2+ Due:3- ");

    TempDir dir;
    dir.Scrivi("fogli.xlsx", cartella);
    std::ostringstream uscita, errori;
    EXPECT_EQ(banca::Import({ dir.File("fogli.xlsx"), dir.File("b.dat"), "--skip-bad" }, uscita, errori), 0)
        << errori.str();
    const std::string testo = errori.str();
    const size_t uno = testo.find(dir.File("fogli.xlsx") + ": foglio \"Uno\", riga 2: ");
    const size_t due = testo.find(dir.File("fogli.xlsx") + ": foglio \"Due\", riga 3: ");
    EXPECT_NE(uno, std::string::npos) << testo;
    EXPECT_NE(due, std::string::npos) << testo;
    EXPECT_LT(uno, due) << testo;

    const std::string domanda = "<question type=\"multichoice\"><questiontext><text>%</text></questiontext>"
                                "<single>true</single><answer fraction=\"100\"><text>x</text></answer>";
    const auto quesito = [&](const std::string& testoDomanda, bool seconda) {
        std::string q = domanda;
        q.replace(q.find('%'), 1, testoDomanda);
        return q + (seconda ? "<answer fraction=\"0\"><text>y</text></answer>" : "") + "</question>";
    };
    const std::string moodle = "<?xml version=\"1.0\"?><quiz>" + quesito("Sola?", false) + quesito("Buona?", true)
        + "</quiz>";
    a = importa::PreparaAnteprima("q.xml", moodle, importa::Opzioni {});
    EXPECT_EQ(a.corrette, 1);
    ASSERT_EQ(a.righe.size(), 2u);
    EXPECT_FALSE(a.righe[0].motivo.empty());
    EXPECT_TRUE(a.righe[1].motivo.empty());
}

// A workbook's sparse rows get the reading rules of a text table: another
// program's header below a title, the correct answer as text or "B)", a type
// column, missing numbers after the largest, a header found with --columns.
TEST(ImportaXml, RegoleDelleTabelle)
{
    const std::string cartella = Cartella({ { "Foglio1",
        Riga(1, { "Esportazione del 2026" })
            + Riga(3, { "ID", "Question Text", "Option_A", "Option B:", "Tipo", "Correct Answer" })
            + Riga(4, { "7", "Capitale?", "Roma", "Milano", "", "roma" })
            + Riga(5, { "", "Fiume?", "Po", "Tevere", "scelta multipla", "B)" })
            + Riga(6, { "3", "Vero?", "vero", "falso", "vero/falso", "A" }) } });
    const Lettura l = importa::LeggiXlsx(cartella);
    EXPECT_EQ(Elenco(l.errori), "");
    EXPECT_EQ(Elenco(l.avvisi), "6: quesito di tipo \"vero/falso\": saltato\n");
    ASSERT_EQ(l.quesiti.size(), 2u);
    EXPECT_EQ(l.quesiti[0].corretta, "1");
    EXPECT_EQ(l.quesiti[1].corretta, "2");
    EXPECT_EQ(l.quesiti[1].numero, "8");
    EXPECT_EQ(l.quesiti[1].risposte, (std::vector<std::string> { "Po", "Tevere" }));

    // --columns passes over a first row whose question cell names the question.
    const std::string senzaIntestazione = Cartella({ { "Foglio1",
        Riga(1, { "Cod", "Testo", "Prima", "Seconda", "Giusta" }) + Riga(2, { "1", "Uno?", "a", "b", "b" }) } });
    const Lettura c = importa::LeggiXlsx(senzaIntestazione, { "id", "question", "a", "b", "correct" });
    EXPECT_EQ(Elenco(c.errori), "");
    ASSERT_EQ(c.quesiti.size(), 1u);
    EXPECT_EQ(c.quesiti[0].domanda, "Uno?");
    EXPECT_EQ(c.quesiti[0].corretta, "2");
}

// Rows keep only the cells that hold something: a cell at the last column Excel
// has, cells out of order or repeated, a row beyond Excel's last.
TEST(ImportaXml, RigheSparse)
{
    std::string righe = kIntestazione;
    for (int r = 2; r < 2002; ++r) {
        const std::string n = std::to_string(r);
        righe += "<row r=\"" + n + "\"><c r=\"XFD" + n + "\"><v>7</v></c><c r=\"C" + n
            + "\" t=\"inlineStr\"><is><t>y</t></is></c><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>Q" + n
            + "?</t></is></c><c r=\"B" + n + "\" t=\"inlineStr\"><is><t>vecchia</t></is></c><c r=\"B" + n
            + "\" t=\"inlineStr\"><is><t>x</t></is></c><c r=\"D" + n + "\"><v>2</v></c></row>";
    }
    const Lettura l = importa::LeggiXlsx(Cartella({ { "Foglio1", righe } }));
    ASSERT_EQ(l.quesiti.size(), 2000u) << Elenco(l.errori);
    EXPECT_EQ(l.quesiti[0].domanda, "Q2?");
    EXPECT_EQ(l.quesiti[0].risposte, (std::vector<std::string> { "x", "y" }));
    EXPECT_EQ(l.quesiti[0].corretta, "2");
    EXPECT_EQ(l.quesiti[1999].riga, 2001);
}

TEST(ImportaXml, NumeriComeLiMostraExcel)
{
    struct Caso {
        double valore;
        std::string formato;
        std::string atteso;
        bool data1904 = false;
    } casi[] = {
        { 45352, "General", "45352" },
        { 90.51000000000001, "General", "90,51" },
        { 0.1 + 0.2, "General", "0,3" },
        { -2.5, "General", "-2,5" },
        { 1.2345678901234567e19, "General", "1,23457E+19" },
        { 45352, "dd/mm/yyyy", "01/03/2024" },
        { 45352, "m/d/yy", "01/03/2024" },
        { 45352, "[$-410]d\\ mmmm\\ yyyy;@", "01/03/2024" },
        { 45352.75, "dd/mm/yyyy hh:mm", "01/03/2024 18:00" },
        { 60, "dd/mm/yyyy", "29/02/1900" },
        { 59, "dd/mm/yyyy", "28/02/1900" },
        { 61, "dd/mm/yyyy", "01/03/1900" },
        { 0, "dd/mm/yyyy", "01/01/1904", true },
        { 0.5, "h:mm", "12:00" },
        { 1.5, "[h]:mm:ss", "36:00:00" },
        { -1, "dd/mm/yyyy", "-1" },
        { 0.25, "0%", "25%" },
        { 0.12345, "0.00%", "12,35%" },
        { 1234567.891, "#,##0.00", "1.234.567,89" },
        { 1234567.891, "#,##0", "1.234.568" },
        { 0.5, "#.##", ",5" },
        { 1.5, "0.0#", "1,5" },
        { 7, "000", "007" },
        { -5, "#,##0;(#,##0)", "(5)" },
        { -5, "#,##0", "-5" },
        { -0.001, "0", "0" },
        { 0, "0;-0;\"zero\"", "zero" },
        { 1234.5, "[$€-410] #,##0.00", "€ 1.234,50" },
        { 5, "\"N. \"0", "N. 5" },
        { 12, "0\" kg\"", "12 kg" },
        { 0.0015, "0.00E+00", "1,50E-03" },
        { 123456, "##0.0E+0", "1,2E+5" },
        { 3, "@", "3" },
        // Halves away from zero on the digits Excel keeps, as Excel shows them.
        { 2.5, "0", "3" },
        { -2.5, "0", "-3" },
        { 0.125, "0.00", "0,13" },
        { 1.005, "0.00", "1,01" },
        { 0.5, "0", "1" },
        { 0.4999, "0", "0" },
        { 999.995, "#,##0.00", "1.000,00" },
        { 1.25e-5, "0.0E+00", "1,3E-05" },
        // Fractions.
        { 0.5, "# ?/?", "1/2" },
        { 1.25, "# ?/?", "1 1/4" },
        { -1.25, "# ?/?", "-1 1/4" },
        { 0.333333, "# \?\?/\?\?", "1/3" },
        { 0.95, "# ?/?", "1" },
        { 2, "# ?/?", "2" },
        { 0, "# ?/?", "0" },
        { 1.5, "?/?", "3/2" },
        { 0.3, "# ?/4", "1/4" },
    };
    for (const auto& c : casi)
        EXPECT_EQ(importa::NumeroComeExcel(c.valore, c.formato, c.data1904), c.atteso) << c.formato << " " << c.valore;
}

// A workbook's cells in a question's texts as Excel shows them; the number and
// correct-answer columns read the stored value.
TEST(ImportaXml, CelleComeLeMostraExcel)
{
    const std::string stili = "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"000\"/>"
                              "<numFmt numFmtId=\"165\" formatCode=\"#,##0.00\\ &quot;€&quot;\"/></numFmts>"
                              "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
                              "<cellXfs count=\"5\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"10\"/>"
                              "<xf numFmtId=\"164\"/><xf numFmtId=\"165\"/></cellXfs>";
    const std::string righe = Riga(1, { "N.", "Domanda", "A", "B", "C", "D", "E", "Esatta" })
        + "<row r=\"2\"><c r=\"A2\" s=\"3\"><v>7</v></c><c r=\"B2\" s=\"1\"><v>45352</v></c>"
          "<c r=\"C2\" s=\"2\"><v>0.1234</v></c><c r=\"D2\" t=\"b\"><v>1</v></c><c r=\"E2\" t=\"b\"><v>0</v></c>"
          "<c r=\"F2\"><v>90.510000000000005</v></c><c r=\"G2\" s=\"4\"><v>1234.5</v></c>"
          "<c r=\"H2\" s=\"4\"><v>3</v></c></row>";
    const Lettura l = importa::LeggiXlsx(Cartella({ { "Foglio1", righe } }, {}, stili));
    ASSERT_EQ(l.quesiti.size(), 1u) << Elenco(l.errori);
    const auto& q = l.quesiti[0];
    EXPECT_EQ(q.numero, "7");
    EXPECT_EQ(q.domanda, "01/03/2024");
    EXPECT_EQ(q.risposte, (std::vector<std::string> { "12,34%", "VERO", "FALSO", "90,51", "1.234,50 €" }));
    EXPECT_EQ(q.corretta, "3");

    // The 1904 date system, and a date stored as text in ISO form.
    const std::string data = Riga(1, { "Domanda", "A", "B" })
        + "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>0</v></c><c r=\"B2\" t=\"d\"><v>2024-03-01T00:00:00</v></c>"
          "<c r=\"C2\" t=\"e\"><v>#N/A</v></c></row>";
    const Lettura d = importa::LeggiXlsx(Cartella({ { "Foglio1", data } }, {}, stili, "<workbookPr date1904=\"1\"/>"));
    ASSERT_EQ(d.quesiti.size(), 1u) << Elenco(d.errori);
    EXPECT_EQ(d.quesiti[0].domanda, "01/01/1904");
    EXPECT_EQ(d.quesiti[0].risposte, (std::vector<std::string> { "01/03/2024", "#N/A" }));
}

// Questions that are not single-answer multiple choice are left out with one
// warning each and never block the import; partial credit beside one right
// answer is dropped with a warning; images and formulas are counted once.
TEST(ImportaXml, MoodleTipiEImmagini)
{
    auto domanda = [](const std::string& tipo, const std::string& risposte, const std::string& altro = {}) {
        return "<question type=\"" + tipo + "\"><questiontext format=\"html\"><text>Testo?</text></questiontext>"
            + risposte + altro + "</question>\n";
    };
    auto risposta = [](const std::string& frazione, const std::string& testo = "r") {
        return "<answer fraction=\"" + frazione + "\" format=\"html\"><text>" + testo + "</text></answer>";
    };
    const std::string quiz = "<?xml version=\"1.0\"?>\n<quiz>\n"
        + domanda("multichoice", risposta("100") + risposta("0")) // 3
        + domanda("multichoice", risposta("50") + risposta("50")) // 4
        + domanda("multichoice", risposta("100") + risposta("100")) // 5
        + domanda("multichoice", risposta("100") + risposta("0"), "<single>false</single>") // 6
        + domanda("truefalse", risposta("100", "true") + risposta("0", "false")) // 7
        + domanda("shortanswer", risposta("100", "Roma")) // 8
        + domanda("numerical", risposta("100", "4")) // 9
        + domanda("matching", "") // 10
        + domanda("essay", "") // 11
        + domanda("multichoice",
            risposta("100", "&lt;img src=\"a.png\"&gt;uno") + risposta("33.3333") + risposta("-50")
                + risposta("0", "&lt;IMG src=\"b.png\"/&gt; &lt;math&gt;&lt;mi&gt;x&lt;/mi&gt;&lt;/math&gt;")) // 12
        + "</quiz>\n";
    const Lettura l = importa::LeggiMoodle(quiz);
    EXPECT_EQ(Elenco(l.errori), "");
    ASSERT_EQ(l.quesiti.size(), 2u);
    EXPECT_EQ(l.quesiti[1].corretta, "1");
    EXPECT_EQ(l.quesiti[1].risposte.size(), 4u);
    EXPECT_EQ(Elenco(l.avvisi),
        "4: quesito con soli punteggi parziali: saltato\n"
        "5: quesito con 2 risposte da 100: saltato\n"
        "6: quesito a risposte multiple (<single>false</single>): saltato\n"
        "7: quesito vero/falso (\"truefalse\"): saltato\n"
        "8: quesito a risposta breve (\"shortanswer\"): saltato\n"
        "9: quesito numerico (\"numerical\"): saltato\n"
        "10: quesito di abbinamento (\"matching\"): saltato\n"
        "11: quesito a risposta aperta (\"essay\"): saltato\n");
    EXPECT_EQ(Elenco(l.note),
        "12: punteggio parziale tralasciato (1 risposta): vale solo la risposta da 100\n"
        "12: 2 immagini e 1 formula non importate (la banca tiene solo testo)\n");

    // The summary counts the questions left out, not the notes on those kept.
    TempDir dir;
    dir.Scrivi("quiz.xml", quiz);
    const auto esito = importa::ImportaBanca(dir.File("quiz.xml"), dir.File("b.dat"), {});
    ASSERT_TRUE(esito.scritto) << (esito.errori.empty() ? "" : esito.errori.front());
    EXPECT_EQ(esito.avvisi.size(), 10u);
    EXPECT_TRUE(esito.riepilogo.ends_with(", 8 quesiti di altro tipo saltati")) << esito.riepilogo;
}

} // namespace
