#include "FakePiattaforma.h"

#include "model/cDocumento.h"
#include "ripasso/Fsrs.h"
#include "ripasso/ModRipasso.h"
#include "ripasso/cRipasso.h"
#include "stats/cLogUso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

struct Risposta {
    int32_t giorno;
    bool esatta;
};

// A fresh memory of ten questions, with question 9 annulled.
cRipasso Memoria()
{
    std::vector<bool> esclusi(11, false);
    esclusi[9] = true;
    return cRipasso(10, esclusi);
}

// The expected values below were worked out from the model's formulas by hand
// (to six decimals), one answer after another.
TEST(Fsrs, StoriaDiUnQuesitoSecondoLeFormule)
{
    struct Caso {
        const char* nome;
        std::vector<Risposta> storia;
        double stabilita;
        double difficolta;
        int32_t ultimo;
        int32_t lapsus;
    };
    const Caso casi[] = {
        // the published values
        { "errata, errata il giorno dopo", { { 0, false }, { 1, false } }, 0.100886, 8.806304, 1, 0 },
        { "esatta, esatta il giorno dopo", { { 0, true }, { 1, true } }, 7.315301, 2.111214, 1, 0 },
        { "errata, esatta tre giorni dopo", { { 0, false }, { 3, true } }, 2.760965, 6.402115, 3, 0 },
        // a long history with two lapses and a same-day repeat
        { "storia lunga",
            { { 0, true }, { 1, true }, { 4, true }, { 12, false }, { 13, true }, { 13, true }, { 30, true },
                { 31, false }, { 40, true }, { 80, true } },
            18.164181, 9.087591, 80, 2 },
        // the same day: a right answer never lowers S, a wrong one does
        { "tre esatte lo stesso giorno", { { 5, true }, { 5, true }, { 5, true } }, 2.3065, 2.104331, 5, 0 },
        { "due errate lo stesso giorno", { { 5, false }, { 5, false } }, 0.083357, 8.806304, 5, 0 },
        // the clock put back: day 8 after day 10 counts as day 10
        { "data che torna indietro", { { 10, true }, { 8, false }, { 11, true } }, 2.649498, 7.382337, 11, 1 },
    };
    for (const auto& caso : casi) {
        cRipasso memoria = Memoria();
        for (const auto& r : caso.storia)
            memoria.Risposta(3, r.giorno, r.esatta);
        const auto& q = memoria.Stato(3);
        EXPECT_NEAR(q.memoria.stabilita, caso.stabilita, 1e-5) << caso.nome;
        EXPECT_NEAR(q.memoria.difficolta, caso.difficolta, 1e-5) << caso.nome;
        EXPECT_EQ(q.ultimo, caso.ultimo) << caso.nome;
        EXPECT_EQ(q.primo, caso.storia.front().giorno) << caso.nome;
        EXPECT_EQ(q.risposte, static_cast<int32_t>(caso.storia.size())) << caso.nome;
        EXPECT_EQ(q.lapsus, caso.lapsus) << caso.nome;
    }
}

TEST(Fsrs, RichiamoEIntervallo)
{
    struct Caso {
        double giorni, stabilita, richiamo;
    };
    for (const auto& c : { Caso { 5, 2, 0.826136 }, Caso { 0, 3, 1.0 }, Caso { 10, 10, 0.9 } })
        EXPECT_NEAR(fsrs::Richiamo(c.giorni, c.stabilita), c.richiamo, 1e-6) << c.giorni << " " << c.stabilita;
    struct Intervallo {
        double stabilita, ritenzione, giorni;
    };
    for (const auto& c :
        { Intervallo { 10, 0.9, 10.0 }, Intervallo { 2.3065, 0.97, 0.513815 }, Intervallo { 0.212, 0.7, 1.969037 } })
        EXPECT_NEAR(fsrs::Intervallo(c.stabilita, c.ritenzione), c.giorni, 1e-5) << c.stabilita;
}

TEST(Fsrs, StabilitaEDifficoltaRestanoNeiLimiti)
{
    // Many wrong answers drive D to its ceiling and S towards its floor; many
    // right ones years apart drive S to its ceiling.
    fsrs::Memoria m = fsrs::Prima(false);
    for (int i = 0; i < 200; ++i)
        m = fsrs::Dopo(m, 0, false);
    EXPECT_GE(m.stabilita, fsrs::kStabilitaMinima);
    EXPECT_LE(m.difficolta, 10.0);
    m = fsrs::Prima(true);
    for (int i = 0; i < 60; ++i)
        m = fsrs::Dopo(m, 36500, true);
    EXPECT_EQ(m.stabilita, fsrs::kStabilitaMassima);
    EXPECT_GE(m.difficolta, 1.0);
}

// The model's formulas as written, with the C library's pow and exp: the
// replay's own arithmetic must agree with them to a few units in the last place
// of the inputs.
fsrs::Memoria DopoSecondoLeFormule(const fsrs::Memoria& m, int32_t t, bool esatta)
{
    const auto& w = fsrs::kPesi;
    const double g = esatta ? 3 : 1, s = m.stabilita, d = m.difficolta;
    const double f = std::pow(0.9, -1.0 / w[20]) - 1.0;
    double nuova;
    if (t == 0)
        nuova = std::max(s * std::exp(w[17] * (g - 3 + w[18])) * std::pow(s, -w[19]), esatta ? s : 0.0);
    else {
        const double r = std::pow(1 + f * t / s, -w[20]);
        nuova = esatta
            ? s * (1 + std::exp(w[8]) * (11 - d) * std::pow(s, -w[9]) * (std::exp(w[10] * (1 - r)) - 1))
            : std::min(w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) * std::exp(w[14] * (1 - r)),
                s / std::exp(w[17] * w[18]));
    }
    const double d0Facile = w[4] - std::exp(w[5] * 3) + 1;
    const double d1 = d - w[6] * (g - 3) * (10 - d) / 9;
    return { std::clamp(nuova, fsrs::kStabilitaMinima, fsrs::kStabilitaMassima),
        std::clamp(w[7] * d0Facile + (1 - w[7]) * d1, 1.0, 10.0) };
}

TEST(Fsrs, CalcoloInBloccoComeLeFormule)
{
    // States over the whole range the model reaches, every kind of answer, and
    // gaps from the same day to a century.
    std::mt19937_64 caso(11);
    std::uniform_real_distribution<double> logS(std::log(fsrs::kStabilitaMinima), std::log(fsrs::kStabilitaMassima));
    std::uniform_real_distribution<double> dd(1.0, 10.0);
    const int32_t giorni[] = { 0, 1, 2, 7, 30, 365, 36500 };
    fsrs::Blocco blocco;
    std::vector<fsrs::Memoria> attese, soli;
    double peggiore = 0;
    const auto calcola = [&] {
        blocco.Calcola([](int32_t) { return 0.0; },
            [&](int32_t chi, double s) {
                const auto i = static_cast<size_t>(chi);
                peggiore = std::max(peggiore, std::abs(s / attese[i].stabilita - 1));
                // One answer alone gives the same bits as in a block.
                EXPECT_EQ(s, soli[i].stabilita) << chi;
            });
    };
    for (int k = 0; k < 20000; ++k) {
        const fsrs::Memoria m { std::exp(logS(caso)), dd(caso) };
        const int32_t t = giorni[caso() % std::size(giorni)];
        const bool esatta = caso() % 2;
        blocco.Aggiungi(0, m, t, esatta, k);
        attese.push_back(DopoSecondoLeFormule(m, t, esatta));
        soli.push_back(fsrs::Dopo(m, t, esatta));
        EXPECT_NEAR(soli.back().difficolta, attese.back().difficolta, 1e-13);
        if (blocco.Pieno() || k == 19999)
            calcola();
    }
    // A wrong answer at S near 0.001 subtracts 1 from (S + 1)^w13, which is
    // barely above 1: one unit in the last place there is 1e-13 of the result,
    // for the C library's pow as for ours.
    EXPECT_LT(peggiore, 1e-12);
}

TEST(Ripasso, IlRegistroInBloccoComeRispostaPerRisposta)
{
    // Questions that come back within a block, same-day repeats and a clock
    // put back: the replay of the text gives the bits of one answer at a time,
    // and those of the model's own Prima and Dopo one after another.
    struct Caso {
        const char* nome;
        int32_t (*codice)(int k, std::mt19937& caso);
    };
    const Caso casi[] = {
        { "a caso, poi tre quesiti",
            [](int k, std::mt19937& caso) { return 1 + static_cast<int32_t>(caso() % (k < 1500 ? 40 : 3)); } },
        // Twice in a row: 256 questions fill the block exactly on a second answer.
        { "a coppie", [](int k, std::mt19937&) { return 1 + (k / 2) % 300; } },
        // A third answer empties the block first; the threes straddle the reads of 256.
        { "a terne", [](int k, std::mt19937&) { return 1 + (k / 3) % 300; } },
        { "sempre lo stesso", [](int, std::mt19937&) { return 7; } },
        // More questions than the block holds, each once per round.
        { "in giro", [](int k, std::mt19937&) { return 1 + k % 520; } },
    };
    for (const auto& c : casi) {
        std::mt19937 caso(3);
        std::string log;
        std::vector<bool> esclusi(601, false);
        esclusi[5] = true;
        cRipasso unaAllaVolta(600, esclusi);
        std::vector<fsrs::Memoria> modello(601);
        std::vector<int32_t> ultimo(601, 0), risposte(601, 0);
        int32_t giorno = cLogUso::GiornoDaData(2026, 1, 1);
        for (int k = 0; k < 3000; ++k) {
            if (caso() % 50 == 0)
                giorno += caso() % 5 == 0 ? -2 : 1 + static_cast<int32_t>(caso() % 4);
            const int32_t codice = c.codice(k, caso);
            const bool esatta = caso() % 3 != 0;
            int32_t anno, mese, gg;
            cLogUso::DataDaGiorno(giorno, anno, mese, gg);
            char riga[64];
            std::snprintf(riga, sizeof riga, "DOM:%02d/%02d/%04d 10:00:00|%d|%d\r\n", gg, mese, anno, codice, esatta);
            log += riga;
            unaAllaVolta.Risposta(codice, giorno, esatta);
            const auto i = static_cast<size_t>(codice);
            if (esclusi[i])
                continue;
            const int32_t trascorsi = std::max(0, giorno - ultimo[i]);
            modello[i] = risposte[i]++ == 0 ? fsrs::Prima(esatta) : fsrs::Dopo(modello[i], trascorsi, esatta);
            ultimo[i] = risposte[i] == 1 ? giorno : ultimo[i] + trascorsi;
        }
        cRipasso inBlocco(600, esclusi);
        inBlocco.LeggiTesto(log);
        for (int32_t q = 1; q <= 600; ++q) {
            const auto &a = inBlocco.Stato(q), &b = unaAllaVolta.Stato(q);
            const auto i = static_cast<size_t>(q);
            EXPECT_EQ(a.memoria.stabilita, b.memoria.stabilita) << c.nome << " " << q;
            EXPECT_EQ(a.memoria.difficolta, b.memoria.difficolta) << c.nome << " " << q;
            EXPECT_EQ(a.memoria.stabilita, modello[i].stabilita) << c.nome << " " << q;
            EXPECT_EQ(a.memoria.difficolta, modello[i].difficolta) << c.nome << " " << q;
            EXPECT_EQ(a.ultimo, b.ultimo) << c.nome << " " << q;
            EXPECT_EQ(a.ultimo, ultimo[i]) << c.nome << " " << q;
            EXPECT_EQ(a.risposte, risposte[i]) << c.nome << " " << q;
            EXPECT_EQ(a.lapsus, b.lapsus) << c.nome << " " << q;
        }
    }
}

TEST(Ripasso, ScadenzaERichiamoDiOggi)
{
    cRipasso memoria = Memoria();
    memoria.Risposta(1, 100, true); // S = 2.3065: due after round(I) days
    memoria.Risposta(2, 100, false); // S = 0.212: due the next day at least
    EXPECT_EQ(memoria.Scadenza(1, 0.90), 102);
    EXPECT_EQ(memoria.Scadenza(1, 0.80), 100 + 8); // I = 7.6483
    EXPECT_EQ(memoria.Scadenza(2, 0.90), 101);
    EXPECT_EQ(memoria.Scadenza(2, 0.70), 102); // I = 1.969
    EXPECT_NEAR(memoria.Richiamo(1, 100), 1.0, 1e-12);
    EXPECT_NEAR(memoria.Richiamo(1, 98), 1.0, 1e-12); // a today before the last answer
    EXPECT_NEAR(memoria.Richiamo(1, 105), fsrs::Richiamo(5, 2.3065), 1e-12);

    // An answer dated in year 9999 (the clock ahead, a damaged line): due as if
    // given today, in the day's order too, not put off for thousands of years.
    memoria.Risposta(3, cLogUso::GiornoDaData(9999, 12, 12), true);
    EXPECT_EQ(memoria.Scadenza(3, 0.90, 100), 102);
    EXPECT_EQ(memoria.Scadenza(1, 0.90, 105), 102);
    const auto voci = OrdineRipasso(memoria, ImpostazioniRipasso {}, 103, { 1, 2, 3 });
    ASSERT_EQ(voci.size(), 3u);
    EXPECT_EQ(voci[2].codice, 3);
    EXPECT_EQ(voci[2].scadenza, 105);
}

TEST(Ripasso, IlRegistroSiRiproduceSoloConLeRisposteBuone)
{
    const std::string log = "DOM:10/12/2026 21:00|0|b.dat|6|30|False|True|0|0|1\r\n"
                            "DOM:10/12/2026 21:00:10|1|1\r\n"
                            "DOM:10/12/2026 21:00:20|9|1\r\n" // annulled
                            "DOM:10/12/2026 21:00:30|11|0\r\n" // outside the bank
                            "DOM:10/12/2026 21:00:40|2|\r\n" // cut short
                            "DOM:31/11/2026 21:00:50|2|1\r\n" // no such date
                            "rubbish\r\n"
                            "DOM:11/12/2026 08:00:00|1|1\r\n"
                            "DOM:09/12/2026 08:00:00|1|0"; // the clock put back, no line end
    cRipasso memoria = Memoria();
    memoria.LeggiTesto(log);
    const int32_t dieci = cLogUso::GiornoDaData(2026, 12, 10);
    const auto& q = memoria.Stato(1);
    EXPECT_EQ(q.risposte, 3);
    EXPECT_EQ(q.lapsus, 1);
    EXPECT_EQ(q.primo, dieci);
    EXPECT_EQ(q.ultimo, dieci + 1);
    fsrs::Memoria atteso = fsrs::Dopo(fsrs::Dopo(fsrs::Prima(true), 1, true), 0, false);
    EXPECT_DOUBLE_EQ(q.memoria.stabilita, atteso.stabilita);
    EXPECT_EQ(memoria.Stato(2).risposte, 0);
    EXPECT_EQ(memoria.Stato(9).risposte, 0);
    EXPECT_EQ(memoria.RigheScartate(), 4);

    // A reading starts from nothing; a missing file is an empty history.
    EXPECT_TRUE(memoria.Carica("/nonexistent/b.log"));
    EXPECT_EQ(memoria.Stato(1).risposte, 0);
}

// Questions 1 to 10 (9 annulled). Today is day 100.
//   1: right on day 90, S 2.3, due day 92, recall lowest of the due ones
//   2: right on day 95, due 97
//   3: right on day 97, due 99
//   4: right twice (day 60, 61), S 7.3, due 68
//   5: right on day 100, due 102 (not due)
//   6: right on day 98, due 100: due today
//   7, 8, 10: never answered
// Question 5 was first answered today: it counts against the day's new ones.
cRipasso Storia()
{
    cRipasso m = Memoria();
    m.Risposta(1, 90, true);
    m.Risposta(2, 95, true);
    m.Risposta(3, 97, true);
    m.Risposta(4, 60, true);
    m.Risposta(4, 61, true);
    m.Risposta(5, 100, true);
    m.Risposta(6, 98, true);
    m.Risposta(9, 90, false); // annulled: no part
    return m;
}

TEST(Ripasso, SelezioneDelGiorno)
{
    const cRipasso m = Storia();
    const std::vector<int32_t> tutti = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    ImpostazioniRipasso imp;
    imp.nuoviAlGiorno = 3;
    struct Caso {
        const char* nome;
        std::vector<int32_t> codici;
        int32_t numero;
        int32_t nuoviAlGiorno;
        std::vector<int32_t> attesi;
    };
    const Caso casi[] = {
        // due lowest recall first (4: 39 days at S 7.3, R 0.754; 1: 10 days at S 2.3, R 0.774; then
        // 2, 3, 6), then new ones in bank order up to the day's limit less question 5
        { "tutti", tutti, 0, 3, { 4, 1, 2, 3, 6, 7, 8 } },
        { "al massimo 3", tutti, 3, 3, { 4, 1, 2 } },
        { "al massimo 6", tutti, 6, 3, { 4, 1, 2, 3, 6, 7 } },
        { "un argomento", { 2, 5, 8, 9, 10 }, 0, 3, { 2, 8, 10 } },
        { "nessun nuovo rimasto", tutti, 0, 1, { 4, 1, 2, 3, 6 } },
        { "limite zero", { 5, 7 }, 0, 0, {} },
    };
    for (const auto& c : casi) {
        imp.nuoviAlGiorno = c.nuoviAlGiorno;
        EXPECT_EQ(SelezionaRipasso(m, imp, 100, c.codici, c.numero), c.attesi) << c.nome;
    }
}

TEST(Ripasso, OrdineConPariRichiamoEFuturi)
{
    // Lowest recall first (5: 0.694, 4: 0.766, 2 and 3: 0.774 each, in bank
    // order); a question not yet due after all of them.
    cRipasso m = Memoria();
    m.Risposta(3, 90, true);
    m.Risposta(2, 90, true);
    m.Risposta(1, 99, true); // due 101
    m.Risposta(4, 99, false); // due 100
    m.Risposta(5, 98, false);
    m.Risposta(5, 99, false); // due 100
    const auto voci = OrdineRipasso(m, {}, 100, { 1, 2, 3, 4, 5 });
    std::vector<int32_t> codici;
    for (const auto& v : voci)
        codici.push_back(v.codice);
    EXPECT_EQ(codici, (std::vector<int32_t> { 5, 4, 2, 3, 1 }));
    EXPECT_EQ(voci.back().scadenza, 101);
}

TEST(Ripasso, LaDataDellEsameAlzaIlLimiteDeiNuovi)
{
    const cRipasso m = Storia(); // 3 of 9 questions never answered
    ImpostazioniRipasso imp;
    imp.nuoviAlGiorno = 1;
    struct Caso {
        std::optional<int32_t> esame;
        int32_t limite;
    };
    const Caso casi[] = {
        { std::nullopt, 1 }, { 100 + 7 + 3, 1 }, // ceil(3 / 3)
        { 100 + 7 + 2, 2 }, // ceil(3 / 2)
        { 100 + 8, 3 }, // a week or less before the exam: all of them
        { 100, 3 }, { 99, 1 }, // an exam behind is none
    };
    for (const auto& c : casi) {
        imp.dataEsame = c.esame;
        EXPECT_EQ(LimiteNuovi(m, imp, 100), c.limite) << (c.esame ? *c.esame : -1);
    }
    imp.dataEsame = 100 + 8;
    EXPECT_EQ(NuoviDisponibili(m, imp, 100), 2); // question 5 came new today
}

TEST(Ripasso, RiepilogoEPrevisione)
{
    const cRipasso m = Storia();
    ImpostazioniRipasso imp;
    imp.nuoviAlGiorno = 20;
    imp.dataEsame = 130;
    const auto r = Riepiloga(m, imp, 100, CodiciRipasso(m));
    EXPECT_EQ(r.daRipassare, 5);
    EXPECT_EQ(r.nuovi, 3);
    EXPECT_EQ(r.prossimi7, 1); // question 5 on day 102
    EXPECT_EQ(r.appresi, 0);
    EXPECT_EQ(r.risposti, 6);
    EXPECT_EQ(r.giorniAllEsame, 30);
    EXPECT_EQ(r.previsione[0], 5);
    EXPECT_EQ(r.previsione[2], 1);
    int32_t somma = 0;
    for (const int32_t n : r.previsione)
        somma += n;
    EXPECT_EQ(somma, 6);
    ASSERT_TRUE(r.richiamoMedio.has_value());
    double atteso = 0;
    for (const int32_t codice : { 1, 2, 3, 4, 5, 6 })
        atteso += m.Richiamo(codice, 100);
    EXPECT_NEAR(*r.richiamoMedio, atteso / 6, 1e-12);
    // Nothing answered: no mean; tomorrow's new ones are the next review.
    const cRipasso vuota = Memoria();
    imp.nuoviAlGiorno = 0;
    imp.dataEsame.reset();
    const auto niente = Riepiloga(vuota, imp, 100, CodiciRipasso(vuota));
    EXPECT_FALSE(niente.richiamoMedio.has_value());
    EXPECT_FALSE(niente.prossimoRipasso.has_value());
}

TEST(Ripasso, ImpostazioniLetteConIlorLimiti)
{
    fake::FakePiattaforma piattaforma;
    struct Caso {
        const char* ritenzione;
        const char* nuovi;
        double attesaR;
        int32_t attesiN;
    };
    const Caso casi[] = {
        { "0.85", "30", 0.85, 30 },
        { "0,97", "0", 0.97, 0 },
        { "0.70", " 5 ", 0.70, 5 },
        { "0.69", "-1", 0.90, 20 },
        { "0.98", "2.5", 0.90, 20 },
        { "abc", "", 0.90, 20 },
        { "0.9x", "x", 0.90, 20 },
    };
    for (const auto& c : casi) {
        piattaforma.settings.valori["RitenzioneDesiderata"] = c.ritenzione;
        piattaforma.settings.valori["NuoviAlGiorno"] = c.nuovi;
        const auto imp = LeggiImpostazioniRipasso();
        EXPECT_DOUBLE_EQ(imp.ritenzione, c.attesaR) << c.ritenzione;
        EXPECT_EQ(imp.nuoviAlGiorno, c.attesiN) << c.nuovi;
    }
    for (const char* data : { "2026-02-29", "2026-13-01", "2026-1-01", "26-01-01", "2026/01/01", "2026-01-0x", "" })
        EXPECT_FALSE(LeggiDataIso(data).has_value()) << data;
    EXPECT_EQ(LeggiDataIso("2028-02-29"), cLogUso::GiornoDaData(2028, 2, 29));
}

} // namespace

// ---- the review in the test builder, the session file and the bank tool

#include "Comandi.h"
#include "ProvaTrainer.h"

#include "ripasso/RipassoConcorso.h"
#include "stats/ModAndamento.h"
#include "trainer/ModCostruisciTest.h"
#include "trainer/ModSessione.h"

#include <regex>
#include <sstream>

namespace {

// Six questions over two topics, the fourth annulled. Today is 12/12/2026 (the
// stand-in clock). In the log: question 1 right on 01/12 (long overdue), 2 right
// on 11/12 (due tomorrow), 5 wrong on 11/12 (due today); 4 (annulled) answered.
class ProvaRipasso : public prova::ProvaTrainer {
protected:
    void SetUp() override
    {
        ProvaTrainer::SetUp();
        ScriviBanca(
            { "Alfa", "Beta" }, { { 10, 1, 1 }, { 11, 1, 1 }, { 12, 1, 1 }, { 13, 2, 9 }, { 14, 2, 1 }, { 15, 2, 1 } });
        dir.Scrivi("prova.log",
            "DOM:01/12/2026 10:00|0|prova.dat|0|30|False|True|0|0|1\r\n"
            "DOM:01/12/2026 10:00:05|1|1\r\n"
            "DOM:11/12/2026 10:00:05|2|1\r\n"
            "DOM:11/12/2026 10:00:06|5|0\r\n"
            "DOM:11/12/2026 10:00:07|4|0\r\n");
        TestCorrente.Ordine = 6;
    }
};

TEST_F(ProvaRipasso, IlCostruttoreDaIDovutiPoiINuovi)
{
    struct Caso {
        int32_t argomento;
        int32_t numero;
        const char* nuovi; // NuoviAlGiorno
        std::vector<int32_t> attesi;
    };
    const Caso casi[] = {
        { 0, 0, "20", { 1, 5, 3, 6 } }, // 1 has the lower recall of the two due
        { 0, 3, "20", { 1, 5, 3 } },
        { 0, 0, "1", { 1, 5, 3 } },
        { 2, 0, "20", { 5, 6 } },
        { 1, 1, "0", { 1 } },
    };
    for (const auto& c : casi) {
        piattaforma.settings.valori["NuoviAlGiorno"] = c.nuovi;
        TestCorrente.IndiceArgomento = c.argomento;
        TestCorrente.NumeroQuesiti = c.numero;
        CostruisciTest();
        EXPECT_EQ(prova::Codici(QuesitiTest.get()), c.attesi) << c.argomento << " " << c.numero << " " << c.nuovi;
    }
}

TEST_F(ProvaRipasso, UnRipassoSospesoSiRiprendeAncheDopoLeRisposte)
{
    TestCorrente.NumeroQuesiti = 30;
    CostruisciTest();
    ASSERT_EQ(prova::Codici(QuesitiTest.get()), (std::vector<int32_t> { 1, 5, 3, 6 }));
    QuesitiTest->Item(1)->RispostaData = QuesitiTest->Item(1)->RispostaCorretta;
    // The quiz logs each answer: question 1 is no longer due today.
    ScriviLog("DOM:12/12/2026 21:49:52|1|1");
    ASSERT_TRUE(SalvaSessione(dir.File("ripasso.test"), 2));
    RilasciaTest();

    piattaforma.fileDialog.nomi.push_back(dir.File("ripasso.test"));
    ASSERT_TRUE(CaricaSessione([](int32_t) { return std::string(); }));
    EXPECT_EQ(TestCorrente.Ordine, 6);
    EXPECT_EQ(prova::Codici(QuesitiTest.get()), (std::vector<int32_t> { 1, 5, 3, 6 }));
    EXPECT_EQ(TestCorrente.RisposteEsatte, 1);
    // And the log line of a test built shows the order's code.
    EXPECT_NE(RigaParametri().find("|prova.dat|6|"), std::string::npos);
}

TEST_F(ProvaRipasso, IlComandoRipassoElencaNellOrdineDelRipasso)
{
    std::ostringstream uscita, errori;
    const std::vector<std::string> parole = { "ripasso", dir.File("prova.dat"), "--date", "2026-12-12", "--json" };
    ASSERT_EQ(banca::Esegui(parole, {}, uscita, errori), 0) << errori.str();
    const std::string json = uscita.str();
    // 1 and 5 due, lowest recall first; 2 due tomorrow; the annulled 4 left out.
    const size_t uno = json.find("\"id\": 1,"), cinque = json.find("\"id\": 5,"), due = json.find("\"id\": 2,");
    ASSERT_NE(uno, std::string::npos);
    EXPECT_LT(uno, cinque);
    EXPECT_LT(cinque, due);
    EXPECT_EQ(json.find("\"id\": 4,"), std::string::npos);
    EXPECT_NE(json.find("{\"code\": 10, \"id\": 1, \"topic\": \"Alfa\", \"answers\": 1, \"lapses\": 0, "
                        "\"stability\": 2.3065, \"difficulty\": 2.1181, \"recall\": 0.7651, \"last\": \"2026-12-01\", "
                        "\"due\": \"2026-12-03\"}"),
        std::string::npos)
        << json;
    EXPECT_NE(json.find("\"date\": \"2026-12-12\", \"retention\": 0.90"), std::string::npos);

    // Another day and another retention; then the table.
    std::ostringstream altra, tabella;
    ASSERT_EQ(banca::Esegui({ "ripasso", dir.File("prova.dat"), "--date=2026-12-11", "--retention", "0,8", "--json" },
                  {}, altra, errori),
        0);
    EXPECT_NE(altra.str().find("\"retention\": 0.80"), std::string::npos);
    EXPECT_NE(altra.str().find("\"recall\": 1.0000, \"last\": \"2026-12-11\""), std::string::npos);
    ASSERT_EQ(banca::Esegui({ "ripasso", dir.File("prova.dat"), "--date", "2026-12-12" }, {}, tabella, errori), 0);
    EXPECT_NE(tabella.str().find("(da ripassare)"), std::string::npos);

    // A topic's name is the bank's, as written: what would be a control on the
    // terminal (ESC, a tab, an undefined Windows-1252 byte read as C1) shows as "?".
    ScriviBanca({ "Al\x1b[2J\tfa\x81\xE8", "Beta" },
        { { 10, 1, 1 }, { 11, 1, 1 }, { 12, 1, 1 }, { 13, 2, 9 }, { 14, 2, 1 }, { 15, 2, 1 } });
    std::ostringstream nomi;
    ASSERT_EQ(banca::Esegui({ "ripasso", dir.File("prova.dat"), "--date", "2026-12-12" }, {}, nomi, errori), 0);
    EXPECT_NE(nomi.str().find("  Al?[2J?fa?\xC3\xA8  (da ripassare)\n"), std::string::npos) << nomi.str();
}

TEST_F(ProvaRipasso, IlComandoRipassoRifiutaCiòCheNonVa)
{
    dir.Scrivi("vuota.dat", "AM:Nulla\r\n");
    std::filesystem::create_directory(dir.File("cartella"));
    const std::string b = dir.File("prova.dat");
    struct Caso {
        std::vector<std::string> parole;
        const char* messaggio;
    };
    const Caso casi[] = {
        { { "ripasso", b, "--date", "2026-02-30" }, "--date" },
        { { "ripasso", b, "--date" }, "--date" },
        { { "ripasso", b, "--retention", "0.99" }, "--retention" },
        { { "ripasso", b, "--retention", "1", "--retention", "0.9" }, "--retention" },
        { { "ripasso", b, "--log", dir.File("manca.log") }, "non esiste" },
        { { "ripasso", b, "--log", dir.File("cartella") }, "cartella" },
        { { "ripasso", dir.File("vuota.dat") }, "non ha domande" },
        { { "ripasso", dir.File("manca.dat") }, "manca.dat" },
        { { "ripasso", b, "--json=1" }, "--json" },
    };
    for (const auto& c : casi) {
        std::ostringstream uscita, errori;
        EXPECT_EQ(banca::Esegui(c.parole, {}, uscita, errori), 1) << c.messaggio;
        const std::string e = errori.str();
        EXPECT_NE(e.find(c.messaggio), std::string::npos) << e;
        EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
        EXPECT_TRUE(uscita.str().empty());
    }
}

TEST_F(ProvaRipasso, ProgressDaIlRipassoEDataDellEsame)
{
    std::ostringstream uscita, errori;
    ASSERT_EQ(banca::Esegui({ "progress", dir.File("prova.dat"), "--json" }, {}, uscita, errori), 0) << errori.str();
    const std::string json = uscita.str();
    EXPECT_NE(json.find("\"review\": {\"retention\": 0.90, \"exam_date\": null, \"due_today\": 2, \"new_today\": 2, "
                        "\"learned\": 0, \"mean_recall\": "),
        std::string::npos)
        << json;
    EXPECT_NE(
        json.find("\"forecast\": [{\"date\": \"2026-12-12\", \"due\": 2}, {\"date\": \"2026-12-13\", \"due\": 1}"),
        std::string::npos);
    EXPECT_NE(json.find("{\"date\": \"2027-01-10\", \"due\": 0}]}}"), std::string::npos) << json;
}

// Near the calendar's end a question answered on the last days falls due
// after 9999-12-31: what the tool prints is still a date it reads back, the due
// day as 9999-12-31 and the forecast stopping on that day.
TEST_F(ProvaRipasso, VersoLaFineDelCalendarioOgniDataSiRilegge)
{
    dir.Scrivi("prova.log",
        "DOM:01/12/2026 10:00|0|prova.dat|0|30|False|True|0|0|1\r\n"
        "DOM:01/12/2026 10:00:05|1|1\r\n"
        "DOM:30/12/9999 10:00:05|2|1\r\n");
    const auto date = [](const std::string& testo) {
        std::vector<std::string> trovate;
        const std::regex data(R"(\d+-\d\d-\d\d)");
        for (auto it = std::sregex_iterator(testo.begin(), testo.end(), data); it != std::sregex_iterator(); ++it)
            trovate.push_back(it->str());
        return trovate;
    };
    const auto rilette = [&](const std::string& testo) {
        for (const auto& data : date(testo))
            EXPECT_TRUE(LeggiDataIso(data).has_value()) << data << " in " << testo;
    };
    const struct {
        const char* oggi;
        size_t giorniPrevisti; // forecast entries
        const char* scadenza; // of the answer of 9999-12-30, two days after it or today
    } casi[] = {
        { "9999-12-31", 1, "9999-12-31" }, // 10000-01-02
        { "9999-12-30", 2, "9999-12-31" }, // 10000-01-01
        { "9999-12-29", 3, "9999-12-31" },
        { "9999-12-03", 29, "9999-12-05" },
        { "9999-12-02", 30, "9999-12-04" },
        { "9990-01-01", 30, "9990-01-03" },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.oggi);
        std::ostringstream tabella, json, errori;
        ASSERT_EQ(banca::Esegui({ "ripasso", dir.File("prova.dat"), "--date", c.oggi }, {}, tabella, errori), 0)
            << errori.str();
        rilette(tabella.str());
        ASSERT_EQ(banca::Esegui({ "ripasso", dir.File("prova.dat"), "--date", c.oggi, "--json" }, {}, json, errori), 0);
        rilette(json.str());
        EXPECT_NE(
            json.str().find("\"id\": 2, \"topic\": \"Alfa\", \"answers\": 1, \"lapses\": 0, "), std::string::npos);
        EXPECT_NE(json.str().find("\"last\": \"9999-12-30\", \"due\": \"" + std::string(c.scadenza) + "\"}"),
            std::string::npos)
            << json.str();

        piattaforma.clock.generale = std::string(c.oggi + 8, 2) + "/" + std::string(c.oggi + 5, 2) + "/"
            + std::string(c.oggi, 4) + " 21:49:52";
        std::ostringstream progress;
        ASSERT_EQ(banca::Esegui({ "progress", dir.File("prova.dat"), "--json" }, {}, progress, errori), 0)
            << errori.str();
        rilette(progress.str());
        const std::string p = progress.str();
        const size_t previsione = p.find("\"forecast\": [");
        ASSERT_NE(previsione, std::string::npos) << p;
        const auto giorni = date(p.substr(previsione, p.find(']', previsione) - previsione));
        ASSERT_EQ(giorni.size(), c.giorniPrevisti);
        EXPECT_EQ(giorni.front(), c.oggi);
        for (size_t i = 1; i < giorni.size(); ++i)
            EXPECT_EQ(*LeggiDataIso(giorni[i]), *LeggiDataIso(giorni[i - 1]) + 1) << giorni[i];
    }
    // The trainer's "Prossimo ripasso" too.
    EXPECT_EQ(kUltimoGiornoScrivibile, cLogUso::GiornoDaData(9999, 12, 31));
    EXPECT_EQ(DataItaliana(kUltimoGiornoScrivibile + 400), "31/12/9999");
    EXPECT_EQ(DataItaliana(kUltimoGiornoScrivibile - 1), "30/12/9999");
}

} // namespace
