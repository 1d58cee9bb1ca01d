#include "Progress.h"
#include "Json.h"

#include "model/Testo1252.h"
#include "platform/cFileSystem.h"
#include "stats/ModAndamento.h"

#include <cstdio>
#include <ostream>
#include <string_view>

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
    // The trainer names its banks bare and finds them in the program folder; a bare
    // name of a file right here means this one, as for the other commands.
    const std::string fileBanca
        = banca.find('/') == std::string::npos && cFileSystem::Esiste(banca) ? "./" + banca : banca;
    const std::string percorsoLog = log.empty() ? FileSystem().PercorsoLog(fileBanca) : log;
    const std::string percorsoRec = rec.empty() ? FileSystem().PercorsoStatistiche(fileBanca) : rec;

    Andamento andamento;
    const Esito esito
        = CaricaAndamento(FileSystem().PercorsoBanca(fileBanca), percorsoRec, percorsoLog, OggiAndamento(), andamento);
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
