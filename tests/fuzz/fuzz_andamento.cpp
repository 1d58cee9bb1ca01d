// The usage log reader and the progress figures over any bytes: every line is
// an answer, a test or a skipped line, and the figures add up whatever the log
// holds (days out of order, dates far apart, codes at the edges of the bank).
// The review's replay of the same log keeps every memory within the model's
// bounds and plans every answered question.

#include "FuzzFile.h"

#include "model/FileTesto.h"
#include "model/cDocumento.h"
#include "ripasso/ModRipasso.h"
#include "ripasso/cRipasso.h"
#include "stats/ModAndamento.h"
#include "stats/cLogUso.h"

#include <algorithm>
#include <vector>

namespace {

// Seven questions over three topics, the sixth annulled.
const cDocumento& Banca()
{
    static const cDocumento banca = [] {
        const char testo[] = "AM:Uno\r\nAM:Due\r\nAM:Tre\r\n"
                             "QI:1,1,1,1\r\nQI:2,1,1,1\r\nQI:3,2,1,1\r\nQI:4,2,1,1\r\n"
                             "QI:5,3,1,1\r\nQI:6,3,9,1\r\nQI:7,3,1,1\r\n";
        const std::string percorso
            = ScriviFileFuzz("fuzz.dat", reinterpret_cast<const uint8_t*>(testo), sizeof testo - 1);
        cDocumento d;
        d.LoadFromText(percorso);
        return d;
    }();
    return banca;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione)
{
    const cDocumento& banca = Banca();
    const int32_t quesiti = banca.Quesiti()->Count();
    if (quesiti != 7)
        __builtin_trap();

    // Read as a stream from the file, line by line.
    const std::string percorso = ScriviFileFuzz("fuzz.log", dati, dimensione);
    cLogUso log(quesiti);
    std::vector<cLogUso::Risposta> lette;
    int64_t test = 0, righeLette = 0;
    const bool caricato = log.Carica(percorso, [&](cLogUso::TipoRiga tipo) {
        ++righeLette;
        if (tipo == cLogUso::TipoRiga::Risposta)
            lette.push_back(log.UltimaRisposta());
        else if (tipo == cLogUso::TipoRiga::Test)
            ++test;
    }).ok();
    if (!caricato)
        __builtin_trap();

    const std::string_view testo(reinterpret_cast<const char*>(dati), dimensione);
    int64_t righe = 0;
    PerOgniRiga(testo, [&](std::string_view) { ++righe; });
    if (righeLette != righe || static_cast<int64_t>(lette.size()) + test + log.RigheScartate() != righe)
        __builtin_trap();
    for (const auto& r : lette) {
        if (r.codice < 1 || r.codice > quesiti || r.quando.secondi < 0 || r.quando.secondi >= 86400)
            __builtin_trap();
        cLogUso::Istante istante;
        if (!cLogUso::LeggiIstante(DataIso(r.quando.giorno).substr(8, 2) + "/" + DataIso(r.quando.giorno).substr(5, 2)
                    + "/" + DataIso(r.quando.giorno).substr(0, 4) + " 00:00",
                istante)
            || istante.giorno != r.quando.giorno)
            __builtin_trap();
    }

    // Today: the last day of the log when there is one, so the periods see some of it.
    const int32_t oggi = lette.empty() ? 20000 : lette.back().quando.giorno;
    const std::vector<cRecordSpec> record(static_cast<size_t>(dimensione % 9)); // shorter and longer than the bank
    const Andamento a = CalcolaAndamento(banca, record, testo, oggi);
    // A log whose days go back is read again to count each day's questions: one day
    // per reading must give the same counts as all days at once.
    const Andamento perGiorno = CalcolaAndamento(banca, record, testo, oggi, 1);
    if (perGiorno.giorni.size() != a.giorni.size() || a.tutti.risposte != static_cast<int64_t>(lette.size()))
        __builtin_trap();
    for (size_t i = 0; i < a.giorni.size(); ++i)
        if (perGiorno.giorni[i].quesiti != a.giorni[i].quesiti)
            __builtin_trap();

    int64_t risposte = 0, esatte = 0, conRisposte = 0;
    for (size_t i = 0; i < a.giorni.size(); ++i) {
        const GiornoAndamento& g = a.giorni[i];
        if ((i > 0 && a.giorni[i - 1].giorno >= g.giorno) || g.esatte > g.risposte || g.quesiti > g.risposte
            || g.quesiti > quesiti || (g.risposte > 0 && g.quesiti < 1) || (g.risposte == 0 && g.test == 0))
            __builtin_trap();
        risposte += g.risposte;
        esatte += g.esatte;
        conRisposte += g.risposte > 0 ? 1 : 0;
    }
    if (risposte != a.tutti.risposte || esatte != a.tutti.esatte || conRisposte != a.giorniConRisposte
        || a.serie > a.giorniConRisposte || a.ultimi7.risposte > a.ultimi30.risposte
        || a.ultimi30.risposte > a.tutti.risposte || a.ultimi7.esatte > a.ultimi7.risposte
        || a.righeScartate != log.RigheScartate() || a.argomenti.size() != 3)
        __builtin_trap();
    int32_t inArgomenti = 0;
    for (const auto& t : a.argomenti) {
        if (t.visti + t.maiVisti != t.quesiti || t.esatteUltima > t.quesiti || t.marcati > t.quesiti
            || t.pila.esatteUltima + t.pila.errateUltima + t.pila.vistiSenzaLog + t.pila.maiVisti != t.quesiti
            || t.pila.esatteUltima != t.esatteUltima || t.pila.vistiSenzaLog > t.visti)
            __builtin_trap();
        inArgomenti += t.quesiti;
    }
    if (inArgomenti != quesiti - 1)
        __builtin_trap();

    // The replay, from the file and from the bytes alike.
    cRipasso ripasso(banca);
    if (!ripasso.Carica(percorso) || ripasso.RigheScartate() != log.RigheScartate())
        __builtin_trap();
    cRipasso inMemoria(banca);
    inMemoria.LeggiTesto(testo);
    int64_t contate = 0;
    for (int32_t codice = 1; codice <= quesiti; ++codice) {
        const auto& q = ripasso.Stato(codice);
        const auto& m = inMemoria.Stato(codice);
        if (q.risposte != m.risposte || q.memoria.stabilita != m.memoria.stabilita || q.ultimo != m.ultimo)
            __builtin_trap();
        contate += q.risposte;
        if (q.risposte == 0)
            continue;
        if (codice == 6 || !(q.memoria.stabilita >= fsrs::kStabilitaMinima)
            || !(q.memoria.stabilita <= fsrs::kStabilitaMassima) || !(q.memoria.difficolta >= 1)
            || !(q.memoria.difficolta <= 10) || q.lapsus >= q.risposte || q.primo > q.ultimo
            || ripasso.Scadenza(codice, 0.7) <= q.ultimo)
            __builtin_trap();
        const double r = ripasso.Richiamo(codice, oggi);
        if (!(r > 0 && r <= 1))
            __builtin_trap();
    }
    const int64_t annullate = std::count_if(lette.begin(), lette.end(), [](const auto& r) { return r.codice == 6; });
    if (contate != static_cast<int64_t>(lette.size()) - annullate)
        __builtin_trap();
    const auto codici = CodiciRipasso(ripasso);
    ImpostazioniRipasso impostazioni;
    impostazioni.dataEsame = oggi + static_cast<int32_t>(dimensione % 20);
    const auto piano = Riepiloga(ripasso, impostazioni, oggi, codici);
    const auto scelti = SelezionaRipasso(ripasso, impostazioni, oggi, codici, 0);
    if (static_cast<int32_t>(scelti.size()) != piano.daRipassare + piano.nuovi)
        __builtin_trap();
    return 0;
}
