/*
 * Reads, stores, finds and describes each competition's exam rules. RegoleConcorso starts from the
 * competition's own values, and for a built-in competition only, overrides each one with a
 * settings key named value_code when that key reads and fits its range. SalvaRegoleConcorso writes
 * the rules either to the user's catalogue, then copies the written entry into Concorsi, or to the
 * settings as one set. TrovaConcorso looks a competition up by code and ConcorsoCorrente by the
 * current test's bank file. DescriviRegole renders the rules as Italian text lines.
 */
#include "trainer/RegoleConcorso.h"

#include "model/Numeri.h"
#include "platform/Piattaforma.h"
#include "ripasso/ModRipasso.h"
#include "stats/ModAndamento.h"
#include "trainer/ModTessalio.h"
#include "trainer/cCatalogoConcorsi.h"

#include <algorithm>

namespace {

// Builds the settings key for one value of one competition: "EsameDomande" and code "C1" give
// "EsameDomande_C1". The code is used as stored, with no case folding.
std::string Chiave(const char* nome, const cConcorso& concorso)
{
    return std::string(nome) + "_" + concorso.Codice;
}

// Folds ASCII letters only; every other byte, including UTF-8 sequences, is kept, so code
// comparisons ignore case just for a to z.
std::string Maiuscolo(std::string testo)
{
    for (char& c : testo)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return testo;
}

} // namespace

cRegoleProva RegoleConcorso(const cConcorso& concorso)
{
    cRegoleProva regole;
    regole.Domande = concorso.DomandeEsame;
    regole.Minuti = concorso.DurataEsame;
    regole.PuntiEsatta = concorso.PuntiEsatta;
    regole.PuntiErrata = concorso.PuntiErrata;
    regole.PuntiOmessa = concorso.PuntiOmessa;
    regole.Soglia = concorso.Soglia;
    regole.DataEsame = concorso.DataEsame;
    regole.DataEsameIllegibile = concorso.DataEsameIllegibile;
    // A user's competition returns here, because its rules are those already copied from concorso;
    // no settings key is read for it.
    if (concorso.Utente)
        return regole;

    auto& settings = piattaforma::Settings();
    // Overwrites campo only when the stored text reads as an integer in [minimo, massimo] and
    // contains no '.'. Missing, damaged or out-of-range text leaves the competition's value: "30"
    // gives 30, while "30.5" is rejected by the '.' test whatever LeggiIntero makes of it.
    auto intero = [&](const char* nome, int32_t& campo, int32_t minimo, int32_t massimo) {
        const std::string testo = settings.Leggi(Chiave(nome, concorso), "");
        if (const auto n = LeggiIntero(testo);
            n && *n >= minimo && *n <= massimo && testo.find('.') == std::string::npos)
            campo = *n;
    };
    // Points accept any value LeggiPunti reads within plus or minus kMassimoPunti; an unreadable
    // or out-of-range value keeps the default.
    auto punti = [&](const char* nome, int64_t& campo) {
        if (const auto p = LeggiPunti(settings.Leggi(Chiave(nome, concorso), ""));
            p && *p >= -cRegoleProva::kMassimoPunti && *p <= cRegoleProva::kMassimoPunti)
            campo = *p;
    };
    intero("EsameDomande", regole.Domande, 1, cRegoleProva::kMassimoDomande);
    intero("EsameMinuti", regole.Minuti, 0, cRegoleProva::kMassimoMinuti);
    punti("EsamePuntiEsatta", regole.PuntiEsatta);
    punti("EsamePuntiErrata", regole.PuntiErrata);
    punti("EsamePuntiOmessa", regole.PuntiOmessa);
    // The pass mark gets no range check of its own. Instead, Problema() below judges the whole
    // set, and any problem it reports drops the pass mark.
    if (const auto soglia = LeggiPunti(settings.Leggi(Chiave("EsameSoglia", concorso), "")))
        regole.Soglia = soglia;
    if (!regole.Problema().empty())
        regole.Soglia.reset(); // a hand-edited pass mark beyond any score is no pass mark
    // A value Qt would not read as text ("@Invalid()", a "@Variant(...)") is no
    // date either: damaged like any other, kept as written and shown.
    const std::string chiaveData = Chiave("EsameData", concorso);
    // NonTesto's value wins over Leggi's when it has one. Unlike the other fields, this stored
    // text replaces the competition's date outright.
    const std::string data = settings.NonTesto(chiaveData).value_or(settings.Leggi(chiaveData, ""));
    regole.DataEsame = LeggiDataIso(data);
    // Only non-blank text that does not parse is kept as illegible; blank text leaves
    // DataEsameIllegibile as it was copied from the competition.
    if (!regole.DataEsame && data.find_first_not_of(" \t") != std::string::npos)
        regole.DataEsameIllegibile = data;
    return regole;
}

Esito SalvaRegoleConcorso(const cConcorso& concorso, const cRegoleProva& regole)
{
    // Validation runs first, so unusable rules change neither the catalogue nor the settings.
    if (const std::string problema = regole.Problema(); !problema.empty())
        return Esito::Fallito(problema);
    if (concorso.Utente) {
        cCatalogoConcorsi catalogo;
        // The catalogue is loaded before ImpostaRegole writes it, and a failed load is returned as
        // it is.
        if (auto letto = catalogo.Carica(); !letto)
            return letto;
        cVoceCatalogo voce;
        voce.DomandeEsame = regole.Domande;
        voce.MinutiEsame = regole.Minuti;
        voce.PuntiEsatta = regole.PuntiEsatta;
        voce.PuntiErrata = regole.PuntiErrata;
        voce.PuntiOmessa = regole.PuntiOmessa;
        voce.Soglia = regole.Soglia;
        voce.DataEsame = regole.DataEsame;
        voce.DataEsameIllegibile = regole.DataEsameIllegibile;
        if (auto salvato = catalogo.ImpostaRegole(concorso.Codice, voce); !salvato)
            return salvato;
        // The trainer read the catalogue when it started: its entry follows what
        // was written, or the next opening would show the old rules and save them back.
        if (const cVoceCatalogo* scritta = catalogo.Trova(concorso.Codice))
            for (cConcorso& c : Concorsi)
                if (c.Utente && Maiuscolo(c.Codice) == Maiuscolo(concorso.Codice))
                    ImpostaRegoleUtente(c, *scritta);
        return Esito::Ok();
    }
    // All seven or none: rules half written would score the exam by neither set.
    std::vector<std::pair<std::string, std::string>> valori {
        { Chiave("EsameDomande", concorso), std::to_string(regole.Domande) },
        { Chiave("EsameMinuti", concorso), std::to_string(regole.Minuti) },
        { Chiave("EsamePuntiEsatta", concorso), TestoPunti(regole.PuntiEsatta) },
        { Chiave("EsamePuntiErrata", concorso), TestoPunti(regole.PuntiErrata) },
        { Chiave("EsamePuntiOmessa", concorso), TestoPunti(regole.PuntiOmessa) },
        { Chiave("EsameSoglia", concorso), regole.Soglia ? TestoPunti(*regole.Soglia) : std::string() },
    };
    // A date that does not read stays as the user wrote it until one replaces it.
    if (regole.DataEsame || regole.DataEsameIllegibile.empty())
        valori.emplace_back(
            Chiave("EsameData", concorso), regole.DataEsame ? DataIso(*regole.DataEsame) : std::string());
    // Six or seven pairs are sent: the date key is left out when the date is only unreadable text,
    // so the text stored earlier survives. An unset pass mark is written as an empty value.
    return piattaforma::Settings().ScriviInsieme(valori);
}

// Linear search over Concorsi where the first match wins, with ASCII-only case folding, so "c1"
// finds "C1". The result points into Concorsi itself.
const cConcorso* TrovaConcorso(const std::string& codice)
{
    const auto trovato = std::find_if(
        Concorsi.begin(), Concorsi.end(), [&](const cConcorso& c) { return Maiuscolo(c.Codice) == Maiuscolo(codice); });
    return trovato == Concorsi.end() ? nullptr : &*trovato;
}

const cConcorso* ConcorsoCorrente()
{
    // An empty FileConcorso matches nothing, so a test with no bank file gives nullptr even if a
    // competition's file name is empty. The first competition with that file name wins.
    const auto trovato = std::find_if(Concorsi.begin(), Concorsi.end(), [](const cConcorso& c) {
        return !TestCorrente.FileConcorso.empty() && c.NomeFile == TestCorrente.FileConcorso;
    });
    return trovato == Concorsi.end() ? nullptr : &*trovato;
}

std::string DescriviRegole(const cRegoleProva& r)
{
    // Shows points with a decimal comma: if TestoPunti yields "0.25", the line shows "0,25".
    auto decimale = [](int64_t p) {
        std::string testo = TestoPunti(p);
        std::replace(testo.begin(), testo.end(), '.', ',');
        return testo;
    };
    // Positive scores get an explicit '+'; zero and negative ones show as TestoPunti writes them.
    // The pass mark uses decimale directly, so it never gets a '+'.
    auto punti = [&](int64_t p) { return p > 0 ? "+" + decimale(p) : decimale(p); };
    std::string testo = "quesiti: " + std::to_string(r.Domande) + "\n";
    // Zero or fewer minutes is shown as no time limit.
    testo += "minuti: " + (r.Minuti > 0 ? std::to_string(r.Minuti) : std::string("nessun limite")) + "\n";
    testo += "risposta esatta: " + punti(r.PuntiEsatta) + "\n";
    testo += "risposta errata: " + punti(r.PuntiErrata) + "\n";
    testo += "risposta omessa: " + punti(r.PuntiOmessa) + "\n";
    testo += "punteggio minimo: " + (r.Soglia ? decimale(*r.Soglia) : std::string("nessuno")) + "\n";
    // A readable date wins; the illegible text is shown, quoted, only when there is no date.
    if (r.DataEsame)
        testo += "data dell'esame: " + DataIso(*r.DataEsame) + "\n";
    else if (!r.DataEsameIllegibile.empty())
        testo += "data dell'esame: illeggibile (\"" + r.DataEsameIllegibile + "\")\n";
    return testo;
}
