#include "Progress.h"
#include "Json.h"

#include "model/Testo1252.h"
#include "platform/cFileSystem.h"
#include "stats/ModAndamento.h"

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <utility>

namespace banca {
namespace {

void ScriviPeriodo(const char* nome, const PeriodoAndamento& periodo, std::ostream& uscita)
{
    uscita << '"' << nome << "\": {\"answers\": " << periodo.risposte << ", \"right\": " << periodo.esatte << '}';
}

int Percentuale(const PeriodoAndamento& periodo)
{
    return periodo.risposte > 0 ? static_cast<int>((periodo.esatte * 100 + periodo.risposte / 2) / periodo.risposte)
                                : 0;
}

} // namespace

void ScriviJsonAndamento(const Andamento& andamento, std::ostream& uscita)
{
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
    uscita << "},\n\"skipped_lines\": " << andamento.righeScartate << "}\n";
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
    const std::string percorsoLog = log.empty() ? FileSystem().PercorsoLog(fileBanca) : log;
    const std::string percorsoRec = rec.empty() ? FileSystem().PercorsoStatistiche(fileBanca) : rec;

    Andamento andamento;
    const Esito esito = CaricaAndamento(fileBanca, percorsoRec, percorsoLog, OggiAndamento(), andamento);
    if (!esito) {
        errori << "progress: " << esito.Descrizione() << '\n';
        return 1;
    }
    if (json) {
        ScriviJsonAndamento(andamento, uscita);
        return 0;
    }
    uscita << "giorni con risposte: " << andamento.giorniConRisposte << "\nserie attuale: " << andamento.serie
           << "\nultimi 7 giorni: " << andamento.ultimi7.risposte << " risposte, " << Percentuale(andamento.ultimi7)
           << "% esatte\nultimi 30 giorni: " << andamento.ultimi30.risposte << " risposte, "
           << Percentuale(andamento.ultimi30) << "% esatte\nin tutto: " << andamento.tutti.risposte << " risposte, "
           << Percentuale(andamento.tutti) << "% esatte\nrighe del registro scartate: " << andamento.righeScartate
           << '\n';
    return 0;
}

} // namespace banca
