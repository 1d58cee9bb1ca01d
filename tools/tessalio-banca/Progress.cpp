/*
 * Implements the progress command and its JSON writers. Progress resolves the bank, log and record
 * paths, loads the bank, replays the log through CaricaAndamento into an Andamento and, with
 * --json, also into a cRipasso review, then loads the simulation results and prints a JSON object
 * or a short text summary. ScriviJsonAndamento writes the outer object, using ScriviPeriodo for
 * the totals and ScriviJsonSimulazioni for the simulations, and appends the review's JSON as
 * ready-made text. The review must be started before the log is read and finished after it, since
 * it sees answers only through the callback.
 */
#include "Progress.h"
#include "Json.h"
#include "Ripasso.h"

#include "model/Testo1252.h"
#include "model/cDocumento.h"
#include "platform/cFileSystem.h"
#include "quiz/cRisultatiSimulazione.h"
#include "ripasso/RipassoConcorso.h"
#include "ripasso/cRipasso.h"
#include "stats/ModAndamento.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <utility>

namespace banca {
namespace {

void ScriviPeriodo(const char* nome, const PeriodoAndamento& periodo, std::ostream& uscita)
{
    // Writes one member, such as "last7": {"answers": 12, "right": 9}; the caller supplies the
    // commas around it.
    uscita << '"' << nome << "\": {\"answers\": " << periodo.risposte << ", \"right\": " << periodo.esatte << '}';
}

int Percentuale(const PeriodoAndamento& periodo)
{
    // Rounds half up in whole numbers: 2 right of 3 gives (200 + 1) / 3 = 67; no answers gives 0.
    return periodo.risposte > 0 ? static_cast<int>((periodo.esatte * 100 + periodo.risposte / 2) / periodo.risposte)
                                : 0;
}

} // namespace

void ScriviJsonSimulazioni(const cRisultatiSimulazione& simulazioni, std::ostream& uscita)
{
    // Writes two members of the enclosing object rather than an object, so the caller adds the
    // braces and the comma before it.
    uscita << "\"simulations\": [";
    bool primo = true;
    for (const auto& r : simulazioni.Risultati()) {
        char ora[16];
        // Splits the seconds of the day: 3725 gives 01:02:05.
        std::snprintf(ora, sizeof ora, "%02d:%02d:%02d", r.quando.secondi / 3600, r.quando.secondi / 60 % 60,
            r.quando.secondi % 60);
        uscita << (primo ? "\n" : ",\n") << "{\"date\": \"" << DataIso(r.quando.giorno) << "\", \"time\": \"" << ora
               << "\", \"questions\": " << r.domande << ", \"right\": " << r.esatte << ", \"wrong\": " << r.errate
               << ", \"omitted\": " << r.omesse << ", \"score\": " << TestoPunti(r.punteggio)
               << ", \"max_score\": " << TestoPunti(r.massimo)
               << ", \"pass_mark\": " << (r.soglia ? TestoPunti(*r.soglia) : std::string("null"))
               << ", \"passed\": " << (r.soglia ? (r.Superata() ? "true" : "false") : "null")
               << ", \"seconds\": " << r.secondi << '}';
        primo = false;
    }
    uscita << "],\n\"simulations_skipped_lines\": " << simulazioni.RigheScartate();
}

void ScriviJsonAndamento(const Andamento& andamento, std::ostream& uscita, const cRisultatiSimulazione* simulazioni,
    const std::string& ripasso)
{
    // A comma goes before each element after the first, so no element is followed by a trailing
    // comma.
    uscita << "{\"days\": [";
    bool primo = true;
    for (const auto& g : andamento.giorni) {
        uscita << (primo ? "\n" : ",\n") << "{\"date\": \"" << DataIso(g.giorno) << "\", \"answers\": " << g.risposte
               << ", \"right\": " << g.esatte << ", \"questions\": " << g.quesiti << ", \"tests\": " << g.test << '}';
        primo = false;
    }
    uscita << "],\n\"topics\": [";
    primo = true;
    for (const auto& a : andamento.argomenti) {
        // Topic names are converted from Windows-1252 to UTF-8 first, since Json escapes UTF-8
        // text.
        uscita << (primo ? "\n" : ",\n") << "{\"topic\": " << Json(Utf8DaCp1252(a.nome))
               << ", \"questions\": " << a.quesiti << ", \"seen\": " << a.visti
               << ", \"right_last\": " << a.esatteUltima << ", \"marked\": " << a.marcati
               << ", \"never_seen\": " << a.maiVisti << ", \"stack\": {\"right_last\": " << a.pila.esatteUltima
               << ", \"wrong_last\": " << a.pila.errateUltima << ", \"seen_without_log\": " << a.pila.vistiSenzaLog
               << ", \"never_seen\": " << a.pila.maiVisti << "}}";
        primo = false;
    }
    uscita << "],\n\"totals\": {\"days\": " << andamento.giorniConRisposte << ", \"streak\": " << andamento.serie
           << ", ";
    ScriviPeriodo("last7", andamento.ultimi7, uscita);
    uscita << ", ";
    ScriviPeriodo("last30", andamento.ultimi30, uscita);
    uscita << ", ";
    ScriviPeriodo("all", andamento.tutti, uscita);
    uscita << "},\n\"skipped_lines\": " << andamento.righeScartate;
    if (simulazioni) {
        uscita << ",\n";
        ScriviJsonSimulazioni(*simulazioni, uscita);
    }
    // The review text must already be members of this object; an empty text adds nothing.
    if (!ripasso.empty())
        uscita << ",\n" << ripasso;
    uscita << "}\n";
}

int Progress(const std::string& banca, const std::string& log, const std::string& rec, bool json, std::ostream& uscita,
    std::ostream& errori)
{
    // The bank comes found (TrovaBanca); a whole path keeps the file-system
    // service from taking a relative name for one of the program folder's.
    std::error_code errore;
    std::string fileBanca = std::filesystem::absolute(banca, errore).string();
    if (errore)
        fileBanca = banca; // no current folder: the name as it is
    // A file named outright that is not there is a slip, not an empty history;
    // a folder or a FIFO named by mistake would fail obscurely or block for ever.
    for (const auto& [nome, percorso] : { std::pair { "--log", &log }, std::pair { "--rec", &rec } }) {
        if (percorso->empty())
            continue;
        if (!std::filesystem::exists(*percorso, errore)) {
            errori << "progress: " << nome << " " << *percorso << ": il file non esiste\n";
            return 1;
        }
        if (!std::filesystem::is_regular_file(*percorso, errore)) {
            errori << "progress: " << nome << " " << *percorso << ": non è un file\n";
            return 1;
        }
    }
    // An empty option falls back to the file derived from the bank's absolute path.
    const std::string percorsoLog = log.empty() ? FileSystem().PercorsoLog(fileBanca) : log;
    const std::string percorsoRec = rec.empty() ? FileSystem().PercorsoStatistiche(fileBanca) : rec;

    Andamento andamento;
    const int32_t oggi = OggiAndamento();
    // With --json, the same reading of the log replays the review's memory.
    cDocumento documento;
    documento.LoadFromText(fileBanca);
    std::optional<cRipasso> ripasso;
    // Only with --json is the review built; otherwise the callback passed below is empty.
    if (json) {
        ripasso.emplace(documento);
        ripasso->Inizia();
    }
    // The callback holds ripasso by reference, and both live to the end of the function.
    const Esito esito = CaricaAndamento(documento, fileBanca, percorsoRec, percorsoLog, oggi, andamento,
        ripasso ? std::function<void(const cLogUso::Risposta&)>([&](const cLogUso::Risposta& r) { ripasso->Accoda(r); })
                : std::function<void(const cLogUso::Risposta&)>());
    // A failed Esito stops the command, with its description on the error stream.
    if (!esito) {
        errori << "progress: " << esito.Descrizione() << '\n';
        return 1;
    }
    // The exam simulations' results lie beside the log, as the trainer writes them.
    cRisultatiSimulazione simulazioni;
    // With --log the simulations file takes the log's name with ".sim": "/a/storia.log" gives
    // "/a/storia.sim".
    const std::string percorsoSimulazioni = log.empty()
        ? cRisultatiSimulazione::Percorso(fileBanca)
        : std::filesystem::path(log).replace_extension(".sim").string(); // beside the log given
    // A failed load ends the command with status 1 in either output mode.
    if (!simulazioni.Carica(percorsoSimulazioni)) {
        errori << "progress: impossibile leggere " << percorsoSimulazioni << '\n';
        return 1;
    }
    if (json) {
        // The review is finished with the skipped-line count, then written to a string first so it
        // can sit inside the progress object.
        ripasso->Finisci(andamento.righeScartate);
        std::ostringstream revisione;
        ScriviJsonRipasso(*ripasso, ImpostazioniRipassoConcorso(ConcorsoDellaBanca(fileBanca)), oggi, revisione);
        ScriviJsonAndamento(andamento, uscita, &simulazioni, revisione.str());
        return 0;
    }
    // Percentages here are the rounded whole numbers from Percentuale.
    uscita << "giorni con risposte: " << andamento.giorniConRisposte << "\nserie attuale: " << andamento.serie
           << "\nultimi 7 giorni: " << andamento.ultimi7.risposte << " risposte, " << Percentuale(andamento.ultimi7)
           << "% esatte\nultimi 30 giorni: " << andamento.ultimi30.risposte << " risposte, "
           << Percentuale(andamento.ultimi30) << "% esatte\nin tutto: " << andamento.tutti.risposte << " risposte, "
           << Percentuale(andamento.tutti) << "% esatte\nrighe del registro scartate: " << andamento.righeScartate
           << '\n';
    return 0;
}

} // namespace banca
