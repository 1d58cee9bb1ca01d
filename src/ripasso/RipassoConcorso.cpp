/*
 * Ties the review to a competition and a bank. The settings take their exam date from the
 * competition's rules, and a topic index turns into question codes in bank order. The summary is
 * rendered as Italian UTF-8 text, and DataItaliana formats the next review day that
 * TestoNessunRipasso shows.
 */
#include "ripasso/RipassoConcorso.h"

#include "model/cDocumento.h"
#include "model/cQuesiti.h"
#include "stats/ModAndamento.h"
#include "stats/cLogUso.h"
#include "trainer/ModTessalio.h"
#include "trainer/RegoleConcorso.h"

#include <algorithm>
#include <cstdio>

ImpostazioniRipasso ImpostazioniRipassoConcorso(const cConcorso* concorso)
{
    ImpostazioniRipasso impostazioni = LeggiImpostazioniRipasso();
    if (concorso)
        impostazioni.dataEsame = RegoleConcorso(*concorso).DataEsame;
    return impostazioni;
}

std::vector<int32_t> CodiciArgomento(const cDocumento& banca, int32_t indiceArgomento)
{
    std::vector<int32_t> codici;
    // An index of 0 or less takes every question; a positive index the bank has no topic for
    // yields an empty list.
    const auto argomento = indiceArgomento > 0 ? banca.Argomenti().Item(indiceArgomento) : nullptr;
    if (indiceArgomento > 0 && !argomento)
        return codici; // a topic the bank does not have
    for (const auto& q : *banca.Quesiti())
        if (!argomento || q->Argomento == argomento)
            codici.push_back(q->Codice);
    return codici;
}

std::string DataItaliana(int32_t giorno)
{
    int32_t anno = 0, mese = 0, g = 0;
    // Clamping the day keeps the year at four digits, so the text always fits the buffer.
    cLogUso::DataDaGiorno(std::min(giorno, kUltimoGiornoScrivibile), anno, mese, g);
    char testo[32];
    std::snprintf(testo, sizeof testo, "%02d/%02d/%04d", g, mese, anno);
    return testo;
}

std::string TestoRiepilogoRipasso(const RiepilogoRipasso& r)
{
    std::string testo = "Da ripassare oggi: " + std::to_string(r.daRipassare) + " \xC2\xB7 nuovi: "
        + std::to_string(r.nuovi) + " \xC2\xB7 nei prossimi 7 giorni: " + std::to_string(r.prossimi7);
    if (r.giorniAllEsame)
        testo += *r.giorniAllEsame == 0 ? std::string(" \xC2\xB7 l'esame \xC3\xA8 oggi")
            : *r.giorniAllEsame == 1    ? std::string(" \xC2\xB7 all'esame: 1 giorno")
                                        : " \xC2\xB7 all'esame: " + std::to_string(*r.giorniAllEsame) + " giorni";
    return testo;
}

std::string TestoNessunRipasso(const RiepilogoRipasso& r)
{
    std::string testo = "Nessun quesito da ripassare oggi.";
    // With nothing ahead the text ends after its first sentence.
    if (r.prossimoRipasso)
        testo += " Prossimo ripasso: " + DataItaliana(*r.prossimoRipasso) + " (" + std::to_string(r.prossimoQuanti)
            + " quesiti).";
    return testo;
}
