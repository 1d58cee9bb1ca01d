// The quiz engine's rules without a window: the drill's order and recording,
// the simulation's free moves, scoring by a notice's rules, hand-in and abandon.

#include "FakePiattaforma.h"
#include "QuizBanca.h"
#include "TempDir.h"

#include "model/RisposteOfferte.h"
#include "quiz/cCronometro.h"
#include "quiz/cMotoreQuiz.h"
#include "quiz/cRegoleProva.h"
#include "quiz/cRisultatiSimulazione.h"
#include "trainer/ModTessalio.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Each test gets a temporary folder and a fake platform. TearDown calls RilasciaTest so the
// globals QuesitiTest and StatisticheBase, which Motore builds the engine on, do not carry over to
// the next test.
class MotoreQuiz : public ::testing::Test {
protected:
    TempDir cartella_;
    fake::FakePiattaforma p_;

    void TearDown() override { RilasciaTest(); }

    // The engine reads the globals prepared just before it and logs through ScriviLog. Its lines
    // therefore land in quiz_banca.log, which Log() reads back.
    cMotoreQuiz Motore(int32_t domande, cMotoreQuiz::Modo modo, int32_t numRisposte = 4)
    {
        auto quesiti = quiz::Semplici(domande, numRisposte);
        // Questions 1 and 2 on the first topic, the rest on the second.
        for (size_t i = 2; i < quesiti.size(); ++i)
            quesiti[i].argomento = 2;
        quiz::PreparaTest(cartella_, quesiti, numRisposte);
        return cMotoreQuiz(QuesitiTest, StatisticheBase, numRisposte, ScriviLog, modo);
    }
    std::string Log() const { return cartella_.Leggi("quiz_banca.log"); }
    // The expected log line for one answer: the fixed timestamp every test sees, the question
    // code, and 1 for right or 0 for wrong.
    static std::string RigaLog(int32_t codice, bool esatta)
    {
        return "DOM:12/12/2026 21:49:52|" + std::to_string(codice) + "|" + (esatta ? "1" : "0") + "\r\n";
    }
};

// --- The drill ---------------------------------------------------------------

TEST_F(MotoreQuiz, EsercitazioneRinviiTornanoDopoGliAltriEContanoOgniPresentazione)
{
    // 'r' answers right, 'x' wrong, 'd' defers; the positions presented in turn.
    const struct {
        const char* passi;
        std::vector<int32_t> presentati;
        int32_t superati;
    } casi[] = {
        { "rrrr", { 1, 2, 3, 4 }, 3 },
        { "drrrr", { 1, 2, 3, 4, 1 }, 4 },
        { "rdrdrr", { 1, 2, 3, 4, 2, 4 }, 4 },
        { "ddddrrrr", { 1, 2, 3, 4, 1, 2, 3, 4 }, 4 },
        { "xdxdrr", { 1, 2, 3, 4, 2, 4 }, 4 },
    };
    // Wrong answers do not come back. Deferred questions return in the order they were deferred,
    // once the others are done: in "xdxdrr" positions 2 and 4 return as 2, 4. Every presentation
    // adds one to nVisualizzate, so the records' sum equals the number of presentations, repeats
    // included.
    for (const auto& caso : casi) {
        auto motore = Motore(4, cMotoreQuiz::Modo::Esercitazione);
        std::vector<int32_t> presentati;
        for (const char* p = caso.passi; *p; ++p) {
            // Each step advances and then presents. Presenta(false) counts a new presentation,
            // which the record totals check.
            ASSERT_TRUE(motore.Avanza()) << caso.passi;
            (void)motore.Presenta(false);
            presentati.push_back(motore.Posizione());
            const int32_t corretta = motore.Corrente()->RispostaCorretta;
            // Rispondi takes a zero-based index while RispostaCorretta is one-based. So corretta -
            // 1 is right, and corretta % 4 is always another answer: for corretta 4 it gives index
            // 0, for 1 it gives index 1. A 'd' step sends no answer, which defers.
            if (*p == 'r') {
                EXPECT_TRUE(motore.Rispondi(corretta - 1));
            } else if (*p == 'x') {
                EXPECT_FALSE(motore.Rispondi(corretta % 4));
            }
        }
        // Afterwards nothing is left to present, so no deferred question is lost or shown a third
        // time.
        EXPECT_FALSE(motore.Avanza()) << caso.passi;
        EXPECT_EQ(presentati, caso.presentati) << caso.passi;
        EXPECT_EQ(motore.Superati(), caso.superati) << caso.passi;
        int32_t presentazioni = 0;
        for (int32_t codice = 1; codice <= 4; ++codice)
            presentazioni += quiz::Record(cartella_, codice).nVisualizzate;
        EXPECT_EQ(presentazioni, static_cast<int32_t>(caso.presentati.size())) << caso.passi;
        RilasciaTest();
    }
}

TEST_F(MotoreQuiz, EsercitazioneRegistraOgniRispostaSubito)
{
    auto motore = Motore(3, cMotoreQuiz::Modo::Esercitazione);
    // Question 2 already has 7 skips and 3 presentations. Recording the drill's answer must add to
    // these counts, not overwrite them.
    cRecordSpec vecchio;
    vecchio.nTralasciate = 7;
    vecchio.nVisualizzate = 3;
    quiz::ScriviRecord(cartella_, 2, vecchio);

    ASSERT_TRUE(motore.Avanza());
    // Presenta returns the record as it stood before this presentation: 0 for question 1 and 3 for
    // question 2.
    EXPECT_EQ(motore.Presenta(false).nVisualizzate, 0);
    EXPECT_TRUE(motore.Rispondi(0)); // question 1: right answer A
    ASSERT_TRUE(motore.Avanza());
    EXPECT_EQ(motore.Presenta(false).nVisualizzate, 3); // as it was before
    EXPECT_FALSE(motore.Rispondi(0)); // question 2: right answer B
    ASSERT_TRUE(motore.Avanza());
    (void)motore.Presenta(true); // a resumed question does not count
    motore.InvertiMarcatura();
    EXPECT_TRUE(motore.Marcata(*motore.Corrente()));
    motore.InvertiMarcatura();
    EXPECT_FALSE(motore.Marcata(*motore.Corrente()));

    EXPECT_EQ(motore.NumEsatte(), 1);
    // Only answered questions reach the log, each as it is answered, in order.
    EXPECT_EQ(Log(), RigaLog(1, true) + RigaLog(2, false));
    // The wrong answer adds one presentation and one wrong to question 2, leaves its skips alone
    // and sets its last outcome to kMarcata. Question 3, only resumed, keeps 0 presentations.
    const cRecordSpec r2 = quiz::Record(cartella_, 2);
    EXPECT_EQ(r2.nVisualizzate, 4);
    EXPECT_EQ(r2.nTralasciate, 7);
    EXPECT_EQ(r2.nSbagliate, 1);
    EXPECT_EQ(r2.bnUltimoEsito, cRecordSpec::kMarcata);
    EXPECT_EQ(quiz::Record(cartella_, 3).nVisualizzate, 0);
    EXPECT_EQ(quiz::Record(cartella_, 3).bnUltimoEsito, 1);
}

TEST_F(MotoreQuiz, RipresaDaSessioneDanneggiataRestaNelTest)
{
    auto motore = Motore(3, cMotoreQuiz::Modo::Esercitazione);
    QuesitiTest->Item(1)->RispostaData = 1;
    // Riprendi clamps the saved position to the test, 99 to 3 and -4 to 0. The saved right-answer
    // count is not taken as given either: 50 comes back as 1 and -1 as 0.
    motore.Riprendi(99, 50);
    EXPECT_EQ(motore.Posizione(), 3);
    EXPECT_EQ(motore.NumEsatte(), 1);
    motore.Riprendi(-4, -1);
    EXPECT_EQ(motore.Posizione(), 0);
    EXPECT_EQ(motore.NumEsatte(), 0);
}

TEST_F(MotoreQuiz, RisposteOfferteDallaBanca)
{
    const struct {
        int32_t nr;
        int32_t offerte;
    } casi[] = { { 4, 4 }, { 5, 5 }, { 2, 2 }, { 0, 3 }, { -1, 3 }, { 9, 5 } };
    cQuesito q;
    for (const auto& caso : casi) {
        EXPECT_EQ(RisposteOfferte(q, caso.nr), caso.offerte) << caso.nr;
        // The engine's NumRisposte must agree with RisposteOfferte even when built with no
        // questions, store or log sink.
        EXPECT_EQ(cMotoreQuiz(nullptr, nullptr, caso.nr, nullptr).NumRisposte(q), caso.offerte) << caso.nr;
    }

    // A question's own answers, capped by the bank's count.
    const struct {
        int32_t proprie;
        int32_t nr;
        int32_t offerte;
    } proprie[] = { { 2, 4, 2 }, { 3, 5, 3 }, { 5, 4, 4 }, { 5, 5, 5 }, { 4, 0, 3 } };
    for (const auto& caso : proprie) {
        cQuesito mista;
        for (int32_t lettera = 1; lettera <= caso.proprie; ++lettera)
            ASSERT_TRUE(mista.ImpostaRisposta(lettera, "r"));
        ASSERT_EQ(mista.NumeroRisposte(), caso.proprie);
        EXPECT_EQ(RisposteOfferte(mista, caso.nr), caso.offerte) << caso.proprie << " " << caso.nr;
        EXPECT_EQ(cMotoreQuiz(nullptr, nullptr, caso.nr, nullptr).NumRisposte(mista), caso.offerte)
            << caso.proprie << " " << caso.nr;
    }
}

// --- The simulation ----------------------------------------------------------

TEST_F(MotoreQuiz, SimulazioneMuoveScegliCambiaCancellaESegna)
{
    auto motore = Motore(3, cMotoreQuiz::Modo::Simulazione, 4);
    // A simulation starts on position 1 and cannot step back from there.
    EXPECT_EQ(motore.Posizione(), 1);
    EXPECT_FALSE(motore.Indietro());
    // Scegli takes a zero-based letter and stores it one-based in RispostaData, so 2 becomes 3.
    // Indices outside the bank's answers (4, -1) leave the cleared answer at 0.
    motore.Scegli(2);
    EXPECT_EQ(motore.Corrente()->RispostaData, 3);
    motore.Scegli(1); // changed
    EXPECT_EQ(motore.Corrente()->RispostaData, 2);
    motore.Scegli(1); // the same letter again clears it
    EXPECT_EQ(motore.Corrente()->RispostaData, 0);
    motore.Scegli(4); // no answer E in a four-answer bank
    motore.Scegli(-1);
    EXPECT_EQ(motore.Corrente()->RispostaData, 0);
    // DaRivedere takes a one-based position: 1 is the current question, while 0 and 4 fall outside
    // the three.
    motore.InvertiDaRivedere();
    EXPECT_TRUE(motore.DaRivedere(1));
    EXPECT_FALSE(motore.DaRivedere(0));
    EXPECT_FALSE(motore.DaRivedere(4));
    // Avanti returns false at the last question without moving. VaiA clamps, sending 0 to 1 and 42
    // to 3.
    EXPECT_TRUE(motore.Avanti());
    EXPECT_TRUE(motore.Avanti());
    EXPECT_FALSE(motore.Avanti());
    EXPECT_EQ(motore.Posizione(), 3);
    motore.VaiA(0);
    EXPECT_EQ(motore.Posizione(), 1);
    motore.VaiA(42);
    EXPECT_EQ(motore.Posizione(), 3);
    // All three are blank: the only choice made was cleared again.
    EXPECT_EQ(motore.Omesse(), 3);
    // Nothing is written while the test is taken.
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(quiz::Record(cartella_, 1).nVisualizzate, 0);
}

TEST_F(MotoreQuiz, PunteggioSecondoLeRegole)
{
    // 30 questions: 22 right, 5 wrong, 3 blank.
    const struct {
        const char* esatta;
        const char* errata;
        const char* omessa;
        std::optional<const char*> soglia;
        const char* punteggio;
        const char* massimo;
        bool superata;
    } casi[] = {
        { "1", "0", "0", std::nullopt, "22", "30", false },
        { "1", "-0,33", "0", std::nullopt, "20,35", "30", false },
        { "1", "-0.35", "-0,15", "21", "19,8", "30", false },
        { "2", "0", "0", "44", "44", "60", true },
        { "2", "0", "0", "44,01", "44", "60", false },
        { "0,5", "-1", "0", std::nullopt, "6", "15", false },
        { "1", "-1", "-1", std::nullopt, "14", "30", false },
        { "1", "-3", "0", std::nullopt, "7", "30", false },
        { "1", "-5", "0", "-3", "-3", "30", true },
    };
    // Points are fixed-point in ten-thousandths. With 1, -0,33 and 0 the score is 22 - 5 × 0,33 =
    // 20,35. With 1, -0.35 and -0,15 it is 22 - 1,75 - 0,45 = 19,8, below the mark of 21. With -5
    // a wrong answer the score is 22 - 25 = -3, exactly the mark of -3, which passes, while 44
    // against 44,01 fails.
    for (const auto& caso : casi) {
        cRegoleProva regole;
        regole.PuntiEsatta = *LeggiPunti(caso.esatta);
        regole.PuntiErrata = *LeggiPunti(caso.errata);
        regole.PuntiOmessa = *LeggiPunti(caso.omessa);
        if (caso.soglia)
            regole.Soglia = *LeggiPunti(*caso.soglia);
        // The counts are right, wrong and blank, in that order. Massimo(30) is 30 times the points
        // for a right answer: 60 for 2, 15 for 0,5.
        const int64_t punteggio = regole.Punteggio(22, 5, 3);
        EXPECT_EQ(TestoPunteggio(punteggio), caso.punteggio) << caso.esatta << " " << caso.errata;
        EXPECT_EQ(TestoPunteggio(regole.Massimo(30)), caso.massimo);
        cRisultatoSimulazione r;
        r.punteggio = punteggio;
        // With no Soglia set Superata is false whatever the score, as the first case's 22 out of
        // 30 shows.
        r.soglia = regole.Soglia;
        EXPECT_EQ(r.Superata(), caso.superata) << caso.esatta << " " << caso.errata;
    }
}

// The score shown beside the pass mark and the verdict never disagree: where
// rounding to two decimals would carry the score across the mark, it is shown
// with its every decimal. The verdict is on the exact score.
TEST_F(MotoreQuiz, PunteggioMostratoEGiudizioConcordano)
{
    const struct {
        int64_t punteggio;
        std::optional<int64_t> soglia;
        const char* mostrato;
        bool superata;
    } casi[] = {
        { 209998, 210000, "20,9998", false }, // 22 right, 3 wrong at -0,3334: not "21"
        { 209950, 210000, "20,995", false },
        { 209949, 210000, "20,99", false },
        { 210000, 210000, "21", true },
        { 210040, 210040, "21,004", true }, // "21,00" would look below "21,004"
        { 210049, 210000, "21", true },
        { 209998, std::nullopt, "21", false }, // no pass mark, nothing to contradict
        { -49, 0, "-0,0049", false },
        { 226700, 210000, "22,67", true },
    };
    for (const auto& caso : casi) {
        cRisultatoSimulazione r;
        r.punteggio = caso.punteggio;
        r.soglia = caso.soglia;
        // 209998 is 20,9998. Rounded to two decimals it would read "21" beside a mark of 21 it
        // fails, so every decimal is shown. 209949 rounds to 20,99, still below, so two decimals
        // suffice.
        EXPECT_EQ(TestoPunteggio(caso.punteggio, caso.soglia), caso.mostrato) << caso.punteggio;
        EXPECT_EQ(r.Superata(), caso.superata) << caso.punteggio;
    }
    // TestoPuntiEsatti never rounds: it shows all four decimals, dropping trailing zeros.
    EXPECT_EQ(TestoPuntiEsatti(209950), "20,995");
    EXPECT_EQ(TestoPuntiEsatti(-3300), "-0,33");

    // The case as a candidate meets it: 30 questions, -0,3334 a wrong answer.
    cRegoleProva regole;
    regole.PuntiErrata = *LeggiPunti("-0,3334");
    regole.Soglia = *LeggiPunti("21");
    // 22 × 10000 - 3 × 3334 = 209998, the score in the first row above. The 5 blanks score
    // nothing.
    EXPECT_EQ(TestoPunteggio(regole.Punteggio(22, 3, 5), regole.Soglia), "20,9998");
    cRisultatoSimulazione letto;
    letto.data = "12/12/2026 21:49:52";
    letto.punteggio = regole.Punteggio(22, 3, 5);
    // Riga writes the score with a dot and unrounded, so a saved result gives back the same
    // verdict.
    EXPECT_NE(cRisultatiSimulazione::Riga(letto).find("|20.9998|"), std::string::npos); // the file keeps it exact
}

TEST_F(MotoreQuiz, PuntiComeLiScriveLUtente)
{
    const struct {
        const char* testo;
        std::optional<int64_t> punti;
    } casi[] = {
        { "0,33", 3300 },
        { "0.33", 3300 },
        { "-0,33", -3300 },
        { "+1", 10000 },
        { "2", 20000 },
        { " 1 ", 10000 },
        { "0,3333", 3333 },
        { ".5", 5000 },
        { "-0", 0 },
        { "1000", 10000000 },
        { "0,33333", std::nullopt },
        { "1,", std::nullopt },
        { "", std::nullopt },
        { "-", std::nullopt },
        { "1,2,3", std::nullopt },
        { "abc", std::nullopt },
        { "1e3", std::nullopt },
        { "--1", std::nullopt },
        { "99999999999999999999", std::nullopt },
    };
    // LeggiPunti accepts a comma or dot, one sign, surrounding blanks, up to four decimals and no
    // integer part (".5" is 5000). It gives nullopt for a trailing separator, a fifth decimal, an
    // exponent, a doubled sign, or a value too large.
    for (const auto& caso : casi)
        EXPECT_EQ(LeggiPunti(caso.testo), caso.punti) << caso.testo;
    // TestoPunti writes with a dot, and LeggiPunti reads every one of these values back unchanged.
    for (const int64_t p : { 0, 10000, -3300, 3333, 5, -10000000 })
        EXPECT_EQ(LeggiPunti(TestoPunti(p)), p) << TestoPunti(p);
    EXPECT_EQ(TestoPunti(-3300), "-0.33");
    EXPECT_EQ(TestoPunteggio(226700), "22,67");
    EXPECT_EQ(TestoPunteggio(-40), "0"); // rounds to nothing: no "-0"
    EXPECT_EQ(TestoPunteggio(-15000), "-1,5");
}

TEST_F(MotoreQuiz, ConsegnaRegistraComeLEsercitazioneUnaVoltaSola)
{
    auto motore = Motore(4, cMotoreQuiz::Modo::Simulazione);
    cRecordSpec vecchio;
    vecchio.nTralasciate = 5;
    vecchio.nEsatte = 2;
    quiz::ScriviRecord(cartella_, 3, vecchio);
    // Scegli takes a zero-based letter, so 0 is A.
    motore.Scegli(0); // question 1, right A: right
    motore.Avanti();
    motore.Scegli(3); // question 2, right B: changed to wrong, then right
    motore.Scegli(1);
    motore.Avanti();
    motore.Avanti();
    motore.Scegli(0); // question 4, right D: wrong
    // question 3 blank

    cRegoleProva regole;
    // Two right, one wrong at -0,33 and one blank give 20000 - 3300 = 16700. That is above the
    // mark of 10000, so it passes.
    regole.Domande = 4;
    regole.PuntiErrata = -3300;
    regole.Soglia = 10000;
    const std::string sim = cartella_.File("quiz_banca.sim");
    // Besides the rules, Consegna takes the 95 that reappears in the results line, the header line
    // for the log and the results file's path.
    const auto esito = motore.Consegna(regole, 95, "DOM:riga del test", sim);
    EXPECT_TRUE(esito.registrato);
    EXPECT_EQ(esito.risultato.esatte, 2);
    EXPECT_EQ(esito.risultato.errate, 1);
    EXPECT_EQ(esito.risultato.omesse, 1);
    EXPECT_EQ(esito.risultato.punteggio, 16700);
    EXPECT_TRUE(esito.risultato.Superata());
    // Results are split by topic. The first topic, questions 1 and 2, holds both right answers;
    // the second holds the wrong and the blank.
    ASSERT_EQ(esito.perArgomento.size(), 2u);
    EXPECT_EQ(esito.perArgomento[0].esatte, 2);
    EXPECT_EQ(esito.perArgomento[1].errate, 1);
    EXPECT_EQ(esito.perArgomento[1].omesse, 1);

    // The header comes first, then one line for each answered question in position order. Blank
    // question 3 gets none.
    EXPECT_EQ(Log(), "DOM:riga del test\r\n" + RigaLog(1, true) + RigaLog(2, true) + RigaLog(4, false));
    const cRecordSpec r3 = quiz::Record(cartella_, 3); // blank: one presentation, nothing else
    EXPECT_EQ(r3.nVisualizzate, 1);
    EXPECT_EQ(r3.nTralasciate, 5);
    EXPECT_EQ(r3.nEsatte, 2);
    EXPECT_EQ(r3.nSbagliate, 0);
    EXPECT_EQ(r3.bnUltimoEsito, 0);
    // A wrong answer sets the last outcome to kMarcata, as in the drill.
    EXPECT_EQ(quiz::Record(cartella_, 4).bnUltimoEsito, cRecordSpec::kMarcata);
    EXPECT_EQ(quiz::Record(cartella_, 1).nVisualizzate, 1);
    // The line ends in CRLF and holds the date, the counts, the score as 1.67 with a dot, the 95
    // passed in and the rules' -0.33.
    EXPECT_EQ(cartella_.Leggi("quiz_banca.sim"), "12/12/2026 21:49:52|4|2|1|1|1.67|4|1|95|4|60|1|-0.33|0\r\n");

    // A second hand-in (a time-out racing the key) writes nothing more.
    motore.Scegli(2);
    (void)motore.Consegna(regole, 99, "DOM:riga del test", sim);
    // Neither the statistics nor the results file change on the second hand-in.
    EXPECT_EQ(quiz::Record(cartella_, 1).nVisualizzate, 1);
    EXPECT_EQ(cartella_.Leggi("quiz_banca.sim"), "12/12/2026 21:49:52|4|2|1|1|1.67|4|1|95|4|60|1|-0.33|0\r\n");
}

TEST_F(MotoreQuiz, SimulazioneAbbandonataNonScriveNulla)
{
    {
        auto motore = Motore(3, cMotoreQuiz::Modo::Simulazione);
        motore.Scegli(0);
        motore.Avanti();
        motore.Scegli(2);
        // Releasing without a hand-in writes no log and no results file and counts no
        // presentation, although two answers were chosen.
        motore.Rilascia();
    }
    EXPECT_FALSE(cFileSystem::Esiste(cartella_.File("quiz_banca.log")));
    EXPECT_FALSE(cFileSystem::Esiste(cartella_.File("quiz_banca.sim")));
    EXPECT_EQ(quiz::Record(cartella_, 1).nVisualizzate, 0);
}

// The engine writes its log lines to the sink it is given, and nowhere else;
// a simulation begun without statistics writes them into the store it gets at
// hand-in, the only moment its file is made.
TEST_F(MotoreQuiz, ScriveDoveLeSiDice)
{
    quiz::PreparaTest(cartella_, quiz::Semplici(2));
    std::vector<std::string> righe;
    // The sink collects lines in memory. The check that quiz_banca.log never appears shows the
    // engine writes nowhere else.
    auto registro = [&](const std::string& riga) { righe.push_back(riga); };

    cMotoreQuiz esercizio(QuesitiTest, StatisticheBase, 4, registro);
    ASSERT_TRUE(esercizio.Avanza());
    EXPECT_TRUE(esercizio.Rispondi(0));
    EXPECT_EQ(righe, std::vector<std::string> { "DOM:12/12/2026 21:49:52|1|1" });

    righe.clear();
    QuesitiTest->Item(1)->RispostaData = 0;
    // Built without a store, the simulation records nothing while answers are chosen. The store
    // passed as Consegna's last argument receives the records.
    cMotoreQuiz prova(QuesitiTest, nullptr, 4, registro, cMotoreQuiz::Modo::Simulazione);
    prova.Scegli(1); // question 1: wrong
    EXPECT_TRUE(righe.empty());
    (void)prova.Consegna(cRegoleProva(), 1, "DOM:riga del test", "", StatisticheBase);
    EXPECT_EQ(righe, (std::vector<std::string> { "DOM:riga del test", "DOM:12/12/2026 21:49:52|1|0" }));
    EXPECT_EQ(quiz::Record(cartella_, 1).nSbagliate, 1);
    // Blank question 2 still counts one presentation.
    EXPECT_EQ(quiz::Record(cartella_, 2).nVisualizzate, 1);
    EXPECT_FALSE(cFileSystem::Esiste(cartella_.File("quiz_banca.log")));
}

TEST_F(MotoreQuiz, RisultatiInUnaCartellaChiusaOUnaFifoNonBloccano)
{
    auto motore = Motore(1, cMotoreQuiz::Modo::Simulazione);
    const std::string fifo = cartella_.File("quiz_banca.sim");
    // A FIFO stands where the results file goes. Consegna must not wait on it: it reports
    // registrato false, yet the statistics are still written.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto esito = motore.Consegna(cRegoleProva(), 1, "", fifo);
    EXPECT_FALSE(esito.registrato);
    // The statistics and the log are written all the same.
    EXPECT_EQ(quiz::Record(cartella_, 1).nVisualizzate, 1);
}

TEST(Cronometro, ScadeAZeroENonScendeOltre)
{
    const struct {
        int32_t ore;
        int32_t minuti;
        int scatti;
        const char* testo;
        bool scaduto;
    } casi[] = {
        { 0, 1, 59, "00:00:01", false },
        { 0, 1, 60, "00:00:00", true },
        { 1, 5, 0, "01:05:00", false },
        { 1, 0, 1, "00:59:59", false },
        { 0, 0, 1, "00:59:59", false },
        { -1, 0, 1, "00:59:59", false },
        { 0, -3, 0, "00:-03:00", false },
        { 0, 0, 3600, "00:00:00", true },
    };
    for (const auto& caso : casi) {
        cCronometro c;
        // Imposta takes hours and minutes, and each Scatta counts down one second. A minute after
        // 59 ticks shows 00:00:01 and after 60 it is 00:00:00 and expired. Starting at 0:00 or
        // -1:00 behaves like an hour, showing 00:59:59 after one tick. Trascorsi counts every
        // tick.
        c.Imposta(caso.ore, caso.minuti);
        bool scaduto = false;
        for (int i = 0; i < caso.scatti; ++i)
            scaduto = c.Scatta();
        EXPECT_EQ(c.Testo(), caso.testo) << caso.ore << ":" << caso.minuti << " " << caso.scatti;
        EXPECT_EQ(scaduto && caso.scatti > 0, caso.scaduto);
        EXPECT_EQ(c.Trascorsi(), caso.scatti);
    }
}

TEST(RisultatiSimulazione, RigheBuoneEDanneggiate)
{
    const std::string buona = "12/12/2026 21:49:52|4|2|1|1|1.67|4|1|95|4|60|1|-0.33|0";
    const struct {
        std::string riga;
        bool buona;
    } casi[] = {
        { buona, true },
        { "13/12/2026 9:05|30|30|0|0|30|30||1800|30|30|1|0|0", true },
        { "12/12/2026 21:49:52|4|2|1|1|1.67|4|1|95|4|60|1|-0.33", false }, // cut short
        { buona + "|7", false },
        { "32/12/2026 21:49:52|4|2|1|1|1.67|4|1|95|4|60|1|-0.33|0", false },
        { "12/12/2026 21:49:52|4|2|1|2|1.67|4|1|95|4|60|1|-0.33|0", false }, // counts do not add up
        { "12/12/2026 21:49:52|0|0|0|0|0|0||0|4|60|1|0|0", false },
        { "12/12/2026 21:49:52|4|2|1|1|1,67|4|1|95|4|60|1|-0.33|0", false },
        { "12/12/2026 21:49:52|4|2|1|1|1.67|4|1|-95|4|60|1|-0.33|0", false },
        { "12/12/2026 21:49:52|4|2|1|1|1.67|4|x|95|4|60|1|-0.33|0", false },
        { std::string(500, '1'), false },
    };
    // A good line has 14 fields. Cutting one or adding one is refused, as are day 32, counts that
    // do not add up (2 + 1 + 2 against 4), zero questions, a comma decimal, a negative value where
    // 95 stands and a non-number. A time without seconds and an empty field are accepted. An
    // accepted line written back by Riga gives the same text, and each refusal counts once in
    // RigheScartate.
    for (const auto& caso : casi) {
        cRisultatiSimulazione r;
        EXPECT_EQ(r.LeggiRiga(caso.riga), caso.buona) << caso.riga;
        EXPECT_EQ(r.RigheScartate(), caso.buona ? 0 : 1);
        if (caso.buona) {
            EXPECT_EQ(cRisultatiSimulazione::Riga(r.Risultati().at(0)), caso.riga);
        }
    }
    cRisultatiSimulazione file;
    // Both "\r\n" and "\n" end a line and the blank line is not counted. "rotta" and the cut tail
    // are the two discards.
    file.LeggiTesto(buona + "\r\n\r\nrotta\r\n" + buona + "\n" + buona.substr(0, 20));
    EXPECT_EQ(file.Risultati().size(), 2u);
    EXPECT_EQ(file.RigheScartate(), 2);
    EXPECT_TRUE(file.Risultati()[0].Superata());
    EXPECT_EQ(file.Risultati()[0].regole.PuntiErrata, -3300);
}

} // namespace

namespace {

// The results file is read line by line: a line swollen to megabytes by damage
// is one damaged line, the good ones around it are kept, and a file that is
// not a regular one is refused rather than waited on.
TEST(RisultatiSimulazione, FileLettoRigaPerRiga)
{
    TempDir dir;
    const std::string buona = "12/12/2026 21:49:52|4|2|1|1|1.67|4|1|95|4|60|1|-0.33|0";
    // The 3 MiB run of '7' between two good lines counts as a single discarded line.
    dir.Scrivi("b.sim", buona + "\r\n" + std::string(3 << 20, '7') + "\r\n" + buona + "\r\n");
    cRisultatiSimulazione file;
    ASSERT_TRUE(file.Carica(dir.File("b.sim")));
    EXPECT_EQ(file.Risultati().size(), 2u);
    EXPECT_EQ(file.RigheScartate(), 1);

    cRisultatiSimulazione mancante;
    // A missing file is not an error: Carica succeeds with no results. A FIFO and an empty name
    // are refused.
    EXPECT_TRUE(mancante.Carica(dir.File("nessuno.sim")));
    EXPECT_TRUE(mancante.Risultati().empty());
    ASSERT_EQ(mkfifo(dir.File("fifo.sim").c_str(), 0600), 0);
    for (const char* nome : { "fifo.sim", "" }) {
        cRisultatiSimulazione altro;
        EXPECT_FALSE(altro.Carica(dir.File(nome))) << nome;
    }
}

} // namespace
