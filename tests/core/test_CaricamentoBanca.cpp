// The bank loader that keeps views into the file's bytes, against the loader it
// replaced, which copied every text line into a string of its own: the same
// questions, field by field and display text by display text, for every bank
// the tests hold.

#include "Banca.h"
#include "TempDir.h"

#include "model/FileTesto.h"
#include "model/ModEncoding.h"
#include "model/Numeri.h"
#include "model/cDocumento.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct BancaRigaPerRiga {
    cArgomenti argomenti;
    std::shared_ptr<cQuesiti> quesiti = std::make_shared<cQuesiti>();
    int32_t numRisposte = 4;
};

// The loader as it was: the whole file in a string, each text copied out of it.
BancaRigaPerRiga CaricaRigaPerRiga(const std::string& percorso)
{
    BancaRigaPerRiga banca;
    const auto numRisposte = [&](int32_t n) {
        banca.numRisposte = std::min(n, cQuesito::kMaxRisposte);
        banca.quesiti->ImpostaNumRisposte(banca.numRisposte);
    };
    numRisposte(4);
    std::string contenuto;
    if (!LeggiFile(percorso, contenuto))
        return banca;
    int32_t conteggio = 0;
    cQuesito* corrente = nullptr;
    PerOgniRiga(contenuto, [&](std::string_view riga) {
        if (riga.size() < 3)
            return;
        const std::string_view etichetta = riga.substr(0, 3);
        const std::string valore(riga.substr(3));
        if (etichetta == "QD:") {
            if (corrente)
                corrente->Descrizione.assign(valore);
        } else if (etichetta[0] == 'R' && etichetta[1] >= '1' && etichetta[1] <= '5' && etichetta[2] == ':') {
            if (corrente)
                corrente->ImpostaRisposta(etichetta[1] - '0', valore);
        } else if (etichetta == "QI:") {
            corrente = banca.quesiti->Add(++conteggio).get();
            if (!corrente)
                return;
            std::string_view campi[4];
            size_t numeroCampi = 0;
            size_t inizio = 0;
            const std::string_view tutti(valore);
            while (numeroCampi < 4) {
                const size_t virgola = tutti.find(',', inizio);
                campi[numeroCampi++]
                    = tutti.substr(inizio, virgola == std::string_view::npos ? virgola : virgola - inizio);
                if (virgola == std::string_view::npos)
                    break;
                inizio = virgola + 1;
            }
            if (numeroCampi > 0)
                if (auto n = LeggiIntero(campi[0]))
                    corrente->IDGazzetta = *n;
            if (numeroCampi > 1)
                if (auto n = LeggiIntero(campi[1]))
                    corrente->Argomento = banca.argomenti.Item(*n);
            if (numeroCampi > 2)
                if (auto n = LeggiIntero(campi[2]))
                    corrente->Difficolta = *n;
            if (numeroCampi > 3)
                if (auto n = LeggiIntero(campi[3]))
                    corrente->RispostaCorretta = *n;
        } else if (etichetta == "AM:") {
            banca.argomenti.Add(valore);
        } else if (etichetta == "NR:") {
            if (auto n = LeggiIntero(valore))
                numRisposte(*n);
        }
    });
    const int32_t massimo = banca.numRisposte >= 1 ? banca.numRisposte : cDocumento::kRisposteSenzaNumero;
    for (const auto& q : *banca.quesiti)
        q->LimitaRisposte(massimo);
    return banca;
}

void Confronta(const std::string& percorso)
{
    SCOPED_TRACE(percorso);
    const BancaRigaPerRiga atteso = CaricaRigaPerRiga(percorso);
    cDocumento documento;
    documento.LoadFromText(percorso);

    EXPECT_EQ(documento.NumRisposte(), atteso.numRisposte);
    EXPECT_EQ(documento.Quesiti()->NumRisposte(), atteso.quesiti->NumRisposte());
    ASSERT_EQ(documento.Argomenti().Count(), atteso.argomenti.Count());
    for (int32_t i = 1; i <= atteso.argomenti.Count(); ++i)
        EXPECT_EQ(documento.Argomenti().Item(i)->Descrizione, atteso.argomenti.Item(i)->Descrizione);
    ASSERT_EQ(documento.Quesiti()->Count(), atteso.quesiti->Count());
    for (int32_t i = 1; i <= atteso.quesiti->Count(); ++i) {
        const cQuesito& q = *documento.Quesiti()->Item(i);
        const cQuesito& a = *atteso.quesiti->Item(i);
        SCOPED_TRACE("quesito " + std::to_string(i));
        EXPECT_EQ(q.Serial(), a.Serial()); // code, stored texts, numbers
        EXPECT_EQ(q.NumeroRisposte(), a.NumeroRisposte());
        EXPECT_EQ(q.Argomento ? q.Argomento->Codice : 0, a.Argomento ? a.Argomento->Codice : 0);
        EXPECT_EQ(q.VisualDescrizione(), a.VisualDescrizione());
        for (int32_t k = 0; k <= cQuesito::kMaxRisposte + 1; ++k) {
            EXPECT_EQ(q.Risposta(k), a.Risposta(k)) << k;
            EXPECT_EQ(q.VisualRisposta(k), a.VisualRisposta(k)) << k;
        }
        if (testing::Test::HasFailure())
            return; // one question tells enough
    }
}

TEST(cDocumentoConfronto, OgniBancaDeiTest)
{
    std::vector<std::string> banche;
    for (const auto& voce : fs::directory_iterator(TESSALIO_TEST_DATA))
        if (voce.path().extension() == ".dat")
            banche.push_back(voce.path().string());
    for (const auto& voce : fs::directory_iterator(TESSALIO_TEST_DATA "/../fuzz/corpus/banca"))
        banche.push_back(voce.path().string());
    EXPECT_GT(banche.size(), 100u);
    for (const auto& banca : banche)
        Confronta(banca);
}

TEST(cDocumentoConfronto, BancheDistribuiteEGenerate)
{
    TempDir dir;
    for (const char* nome : { "orvc1", "orvdir", "orvarc" }) {
        std::ostringstream errori;
        const std::string banca = dir.File(std::string(nome) + ".dat");
        ASSERT_EQ(
            banca::Encode(std::string(TESSALIO_TEST_DATA "/../../data/") + nome + ".txt", banca, false, errori), 0)
            << errori.str();
        Confronta(banca);
    }
    // Large enough for the questions to take several blocks and the bytes huge pages.
    {
        std::ofstream file(dir.File("sintetica.dat"), std::ios::binary);
        banca::Synth(3000, 7, 5, file);
    }
    Confronta(dir.File("sintetica.dat"));
    // Many short questions in a small file: more questions than the file's size foretells.
    std::string corte = "NR:2\r\nAM:Uno\r\n";
    for (int i = 1; i <= 5000; ++i)
        corte += "QI:" + std::to_string(i) + ",1,1,2\nQD:" + CodificaTesto(std::to_string(i), false) + "\nR1:A\nR2:\n";
    dir.Scrivi("corte.dat", corte);
    Confronta(dir.File("corte.dat"));
    // Texts that are a small part of the file: they move into a buffer of their own.
    dir.Scrivi("commento.dat",
        "NR:3\r\n" + std::string(1 << 20, '#') + "\r\nQI:1,0,1,1\r\nQD:" + CodificaTesto("Domanda<br>&amp;", true)
            + "\r\nR1:" + CodificaTesto("uno", false) + "\r\nR4:" + CodificaTesto("quattro", false) + "\r\n");
    Confronta(dir.File("commento.dat"));
}

// A question, and any text taken from it, lives on after its document loads
// another bank or goes, though its texts are views into the bank's bytes.
TEST(cDocumentoConfronto, QuesitiETestiSopravvivonoAlDocumento)
{
    TempDir dir;
    dir.Scrivi("a.dat",
        "QI:1,0,1,1\r\nQD:" + CodificaTesto("Prima banca", false) + "\r\nR1:" + CodificaTesto("uno", false) + "\r\n");
    dir.Scrivi("b.dat", "QI:1,0,1,1\r\nQD:" + CodificaTesto("Seconda banca", false) + "\r\n");
    auto documento = std::make_unique<cDocumento>();
    documento->LoadFromText(dir.File("a.dat"));
    const auto quesito = documento->Quesiti()->Item(1);
    const cTesto risposta = quesito->Risposta(1);
    documento->LoadFromText(dir.File("b.dat"));
    EXPECT_EQ(documento->Quesiti()->Item(1)->VisualDescrizione(), "Seconda banca");
    documento.reset();
    dir.Scrivi("a.dat", std::string(4096, 'X')); // the file changing does not reach the loaded texts
    EXPECT_EQ(quesito->VisualDescrizione(), "Prima banca");
    EXPECT_EQ(DecodificaTesto(risposta), "uno");
    EXPECT_EQ(risposta, CodificaTesto("uno", false));
}

} // namespace
