/*
 * Builds the current test from TestCorrente. It loads the bank into Documento, opens the
 * statistics and shuffles answers unless NonMescolare is set. It then narrows the questions to the
 * chosen topic, orders them by TestCorrente.Ordine through one of the helpers, cuts the list to
 * NumeroQuesiti and clears the given answers before storing QuesitiTest. The review order reads
 * three overrides set by ImpostaGiornoRipasso; each unset one falls back to today, the
 * competition's review settings or the bank's own log.
 */
#include "trainer/ModCostruisciTest.h"

#include "model/cMISorter.h"
#include "platform/cFileSystem.h"
#include "quiz/EstrazioneEsame.h"
#include "ripasso/RipassoConcorso.h"
#include "stats/ModAndamento.h"
#include "stats/ModStatistiche.h"
#include "trainer/ModTessalio.h"
#include "trainer/RegoleConcorso.h"

#include <algorithm>
#include <limits>

namespace {

// The stored Ordine numbers that the switch in CostruisciTest matches; any other value falls to
// its default and keeps the bank order.
enum Ordine : int32_t {
    kCasuale = 0,
    kPrimaErrate = 1,
    kMenoProposti = 2,
    kGazzetta = 3,
    kSoloErrate = 4,
    kSimulazioneEsame = 5,
    kRipasso = 6,
};

// The sorter reads StatisticheBase as it stands at the call, so this runs only after
// CostruisciTest has opened the statistics.
std::shared_ptr<cQuesiti> OrdinaPerStatistiche(const cQuesiti& quesiti, bool primaErrate, bool soloErrate)
{
    cMISorter sorter;
    sorter.RecordBase = StatisticheBase.get();
    sorter.PrimaErrate = primaErrate;
    sorter.SoloErrate = soloErrate;
    return quesiti.GetRandomized(&sorter);
}

std::shared_ptr<cQuesiti> OrdineGazzetta(
    const std::shared_ptr<cQuesiti>& quesiti, const std::shared_ptr<cArgomento>& argomento)
{
    // A starting number of 0 or 1 means the whole bank order, less the annulled questions.
    if (TestCorrente.NumeroIniziale <= 1)
        return quesiti->EliminaQuesitiAnnullati();
    if (argomento) {
        int32_t primoID = 0;
        int32_t ultimoID = 0;
        // Example: for a topic spanning codes 120 to 180, a start of 5 becomes 124, while a start
        // of 130 is kept as given. The shifted value is written back into TestCorrente, so a saved
        // parameter line carries it.
        Documento->GetRangePerArgomento(argomento, primoID, ultimoID);
        // A small number counts from the topic's first question.
        if (TestCorrente.NumeroIniziale < primoID)
            TestCorrente.NumeroIniziale = static_cast<int32_t>(std::min<int64_t>(
                int64_t(TestCorrente.NumeroIniziale) + primoID - 1, std::numeric_limits<int32_t>::max()));
    }
    return quesiti->GetRangeGazzetta(TestCorrente.NumeroIniziale, 0);
}

// Set only by ImpostaGiornoRipasso and kept until its next call; nullopt selects the default.
std::optional<int32_t> oggiRipasso;
std::optional<ImpostazioniRipasso> impostazioniRipasso;
std::optional<std::string> logRipasso;

// Today's review: the due questions of the topic, then new ones (see SelezionaRipasso).
std::shared_ptr<cQuesiti> Ripasso(const std::shared_ptr<cQuesiti>& quesiti, Costruzione scopo)
{
    // A resumed test needs every question of the topic, since CaricaAttuale matches the saved
    // codes against this selection.
    if (scopo == Costruzione::Ripresa)
        return quesiti->EliminaQuesitiAnnullati();
    cRipasso memoria(*Documento);
    // A log that cannot be read is an empty history: the review offers new questions.
    (void)memoria.Carica(logRipasso ? *logRipasso : FileSystem().PercorsoLog(TestCorrente.FileBanca));
    std::vector<int32_t> codici;
    for (const auto& q : *quesiti)
        codici.push_back(q->Codice);
    const auto scelti = SelezionaRipasso(memoria,
        impostazioniRipasso ? *impostazioniRipasso : ImpostazioniRipassoConcorso(ConcorsoCorrente()),
        oggiRipasso ? *oggiRipasso : OggiAndamento(), codici, TestCorrente.NumeroQuesiti);
    auto risultato = std::make_shared<cQuesiti>();
    for (const int32_t codice : scelti)
        (void)risultato->AddObject(quesiti->ItemByCodice(codice));
    return risultato;
}

} // namespace

void ImpostaGiornoRipasso(std::optional<int32_t> oggi, std::optional<ImpostazioniRipasso> impostazioni,
    std::optional<std::string> percorsoLog)
{
    oggiRipasso = oggi;
    impostazioniRipasso = impostazioni;
    logRipasso = std::move(percorsoLog);
}

void CostruisciTest(Costruzione scopo)
{
    // Each build replaces Documento, so questions of an earlier test are not reused.
    Documento = std::make_shared<cDocumento>();
    Documento->LoadFromText(FileSystem().PercorsoBanca(TestCorrente.FileBanca));
    // A simulated exam writes nothing before it is handed in: no statistics file is made.
    ApriStatistiche(scopo != Costruzione::Simulazione);
    if (!TestCorrente.NonMescolare)
        Documento->Quesiti()->ShuffleAnswers();

    std::shared_ptr<cQuesiti> quesiti = Documento->Quesiti();
    std::shared_ptr<cArgomento> argomento;
    // The simulated exam ignores the topic: EstraiProvaEsame draws from the whole bank using
    // ElencoSetEsame.
    if (TestCorrente.Ordine != kSimulazioneEsame && TestCorrente.IndiceArgomento > 0) {
        argomento = Documento->Argomenti().Item(TestCorrente.IndiceArgomento);
        // Only a damaged session names a topic the bank does not have: nothing matches.
        quesiti = argomento ? quesiti->FilterByArgomento(argomento) : std::make_shared<cQuesiti>();
    }

    switch (TestCorrente.Ordine) {
    case kCasuale:
        quesiti = quesiti->GetRandomized(nullptr);
        break;
    case kPrimaErrate:
        quesiti = OrdinaPerStatistiche(*quesiti, true, false);
        break;
    case kMenoProposti:
        quesiti = OrdinaPerStatistiche(*quesiti, false, false);
        break;
    case kGazzetta:
        quesiti = OrdineGazzetta(quesiti, argomento);
        break;
    case kSoloErrate:
        quesiti = OrdinaPerStatistiche(*quesiti, true, true);
        break;
    case kSimulazioneEsame:
        quesiti = EstraiProvaEsame(*quesiti, ElencoSetEsame);
        break;
    case kRipasso:
        quesiti = Ripasso(quesiti, scopo);
        break;
    default:
        break; // an order no list offers keeps the bank order
    }

    // The cut comes after ordering, so it keeps the first N of the chosen order; 0 keeps them all.
    if (TestCorrente.NumeroQuesiti > 0)
        quesiti = quesiti->GetFirstN(TestCorrente.NumeroQuesiti);
    // A rebuilt test starts unanswered; a resume restores the saved answers afterwards through
    // ImpostaRisposteDate.
    for (const auto& quesito : *quesiti)
        quesito->RispostaData = 0;
    QuesitiTest = quesiti;
}
