/*
 * Builds the day's review on top of cRipasso. It reads the review settings and the retention and
 * dates a user types, ranks answered questions by due day and recall, picks today's test topped up
 * with never-answered questions within a daily limit, and sums up counts and a 30-day forecast.
 * Risposto and Nuovo split the in-range, non-excluded questions into answered and never answered,
 * and the public functions build on them. LimiteNuovi feeds NuoviDisponibili, which
 * SelezionaRipasso and Riepiloga both use, and OrdineRipasso feeds SelezionaRipasso. Nothing here
 * keeps state: each call reads only the cRipasso it is given.
 */
#include "ripasso/ModRipasso.h"

#include "model/Numeri.h"
#include "platform/Piattaforma.h"
#include "stats/cLogUso.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr const char* kChiaveRitenzione = "RitenzioneDesiderata";
constexpr const char* kChiaveNuovi = "NuoviAlGiorno";
constexpr int32_t kNuoviMassimi = 100000;
constexpr double kAppreso = 21.0; // days of stability from which a question counts as learned
constexpr int32_t kSettimana = 7;

bool Risposto(const cRipasso& ripasso, int32_t codice)
{
    // The range test must come first: Escluso and Stato index their vectors directly, so code 0 or
    // a code past the bank would read out of range.
    return codice >= 1 && codice <= ripasso.Quesiti() && !ripasso.Escluso(codice) && ripasso.Stato(codice).risposte > 0;
}

bool Nuovo(const cRipasso& ripasso, int32_t codice)
{
    return codice >= 1 && codice <= ripasso.Quesiti() && !ripasso.Escluso(codice)
        && ripasso.Stato(codice).risposte == 0;
}

} // namespace

std::optional<double> LeggiRitenzione(const std::string& testo)
{
    std::string t(TogliSpazi(testo));
    // With the comma swapped, "0,85" reads like "0.85"; the fixed format refuses exponent forms
    // such as "9e-1".
    std::replace(t.begin(), t.end(), ',', '.');
    double valore = 0;
    const auto [fine, errore] = std::from_chars(t.data(), t.data() + t.size(), valore, std::chars_format::fixed);
    // The whole text must be consumed, so "0.85x" is refused rather than read as 0.85.
    if (t.empty() || errore != std::errc() || fine != t.data() + t.size())
        return std::nullopt;
    // A hair of slack, so that "0.97" is not refused for its binary value.
    if (!(valore >= ImpostazioniRipasso::kRitenzioneMinima - 1e-9
            && valore <= ImpostazioniRipasso::kRitenzioneMassima + 1e-9))
        return std::nullopt;
    return valore;
}

std::optional<int32_t> LeggiDataIso(const std::string& testo)
{
    int32_t anno = 0, mese = 0, giorno = 0;
    if (testo.size() != 10 || testo[4] != '-' || testo[7] != '-')
        return std::nullopt;
    const auto numero = [&](size_t da, size_t quanti, int32_t& valore) {
        const char* inizio = testo.data() + da;
        const auto [fine, errore] = std::from_chars(inizio, inizio + quanti, valore);
        // from_chars takes a leading minus, so the digit check is what refuses a field such as
        // "-1" in the month.
        return errore == std::errc() && fine == inizio + quanti
            && std::all_of(inizio, inizio + quanti, [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!numero(0, 4, anno) || !numero(5, 2, mese) || !numero(8, 2, giorno) || anno < 1970 || mese < 1 || mese > 12
        || giorno < 1)
        return std::nullopt;
    // A day past the month's end comes back as another date.
    const int32_t numeroGiorno = cLogUso::GiornoDaData(anno, mese, giorno);
    int32_t a = 0, m = 0, g = 0;
    cLogUso::DataDaGiorno(numeroGiorno, a, m, g);
    // Only a day number that converts back to the same year, month and day is accepted.
    if (a != anno || m != mese || g != giorno)
        return std::nullopt;
    return numeroGiorno;
}

std::optional<int32_t> LeggiDataUtente(const std::string& testo)
{
    const std::string t(TogliSpazi(testo));
    if (const auto iso = LeggiDataIso(t))
        return iso;
    // d/m/yyyy, the form of the log's dates.
    cLogUso::Istante istante;
    // Only a bare date reaches the log's timestamp reader, which is given a midnight time to
    // complete it; a text that already holds a space is refused first.
    if (t.find(' ') != std::string::npos || !cLogUso::LeggiIstante(t + " 0:00", istante))
        return std::nullopt;
    return istante.giorno;
}

ImpostazioniRipasso LeggiImpostazioniRipasso()
{
    ImpostazioniRipasso impostazioni;
    auto& settings = piattaforma::Settings();
    // An unset key gives the empty default, which does not parse, so the retention stays at 0.90.
    if (const auto r = LeggiRitenzione(settings.Leggi(kChiaveRitenzione, "")))
        impostazioni.ritenzione = *r;
    const std::string nuovi = settings.Leggi(kChiaveNuovi, "");
    // The "." and "," test refuses decimal text such as "20.5" whatever LeggiIntero makes of it; 0
    // is allowed and still yields to an exam's larger limit.
    if (const auto n = LeggiIntero(nuovi);
        n && *n >= 0 && *n <= kNuoviMassimi && nuovi.find_first_of(".,") == std::string::npos)
        impostazioni.nuoviAlGiorno = *n;
    return impostazioni;
}

std::vector<VoceRipasso> OrdineRipasso(
    const cRipasso& ripasso, const ImpostazioniRipasso& impostazioni, int32_t oggi, const std::vector<int32_t>& codici)
{
    std::vector<VoceRipasso> voci;
    for (const int32_t codice : codici)
        if (Risposto(ripasso, codice))
            voci.push_back(
                { codice, ripasso.Richiamo(codice, oggi), ripasso.Scadenza(codice, impostazioni.ritenzione, oggi) });
    // Example with oggi = 100: A due 98 with recall 0.6, B due 100 with recall 0.8, C due 103. A
    // and B are due and sort by recall; C follows, so the order is A, B, C. The final tie on
    // codice makes the order total.
    std::stable_sort(voci.begin(), voci.end(), [oggi](const VoceRipasso& a, const VoceRipasso& b) {
        const bool dovutaA = a.scadenza <= oggi, dovutaB = b.scadenza <= oggi;
        if (dovutaA != dovutaB)
            return dovutaA;
        if (dovutaA) {
            if (a.richiamo != b.richiamo)
                return a.richiamo < b.richiamo;
            if (a.scadenza != b.scadenza)
                return a.scadenza < b.scadenza;
        } else {
            if (a.scadenza != b.scadenza)
                return a.scadenza < b.scadenza;
            if (a.richiamo != b.richiamo)
                return a.richiamo < b.richiamo;
        }
        return a.codice < b.codice;
    });
    return voci;
}

int32_t LimiteNuovi(const cRipasso& ripasso, const ImpostazioniRipasso& impostazioni, int32_t oggi)
{
    int32_t limite = impostazioni.nuoviAlGiorno;
    // An exam already behind is no reason to hurry.
    if (impostazioni.dataEsame && *impostazioni.dataEsame >= oggi) {
        int64_t mai = 0;
        for (int32_t codice = 1; codice <= ripasso.Quesiti(); ++codice)
            mai += Nuovo(ripasso, codice) ? 1 : 0;
        // Example: 600 never answered and the exam 37 days ahead gives 37 − 7 = 30 days, and the
        // ceiling (600 + 29) / 30 = 20 replaces a setting of 15. Within the last week the divisor
        // clamps to 1 and the limit becomes every never-answered question.
        const int64_t giorni = std::max<int64_t>(1, int64_t(*impostazioni.dataEsame) - oggi - kSettimana);
        limite = static_cast<int32_t>(std::max<int64_t>(limite, (mai + giorni - 1) / giorni));
    }
    return limite;
}

int32_t NuoviDisponibili(const cRipasso& ripasso, const ImpostazioniRipasso& impostazioni, int32_t oggi)
{
    int32_t oggiNuovi = 0;
    for (int32_t codice = 1; codice <= ripasso.Quesiti(); ++codice)
        oggiNuovi += Risposto(ripasso, codice) && ripasso.Stato(codice).primo == oggi ? 1 : 0;
    return std::max(0, LimiteNuovi(ripasso, impostazioni, oggi) - oggiNuovi);
}

std::vector<int32_t> SelezionaRipasso(const cRipasso& ripasso, const ImpostazioniRipasso& impostazioni, int32_t oggi,
    const std::vector<int32_t>& codici, int32_t numero)
{
    // A `numero` of 0 or less puts no cap on the test.
    const size_t massimo = numero > 0 ? static_cast<size_t>(numero) : SIZE_MAX;
    std::vector<int32_t> scelti;
    for (const auto& voce : OrdineRipasso(ripasso, impostazioni, oggi, codici)) {
        // All due entries come first in the order, so the first one not yet due ends them.
        if (voce.scadenza > oggi || scelti.size() >= massimo)
            break;
        scelti.push_back(voce.codice);
    }
    int32_t nuovi = NuoviDisponibili(ripasso, impostazioni, oggi);
    for (const int32_t codice : codici) {
        // The cap counts the due questions already taken, so new ones only fill the room left.
        if (nuovi <= 0 || scelti.size() >= massimo)
            break;
        if (Nuovo(ripasso, codice)) {
            scelti.push_back(codice);
            --nuovi;
        }
    }
    return scelti;
}

RiepilogoRipasso Riepiloga(
    const cRipasso& ripasso, const ImpostazioniRipasso& impostazioni, int32_t oggi, const std::vector<int32_t>& codici)
{
    RiepilogoRipasso r;
    double somma = 0;
    int32_t mai = 0;
    for (const int32_t codice : codici) {
        if (Nuovo(ripasso, codice))
            ++mai;
        if (!Risposto(ripasso, codice))
            continue;
        ++r.risposti;
        somma += ripasso.Richiamo(codice, oggi);
        if (ripasso.Stato(codice).memoria.stabilita >= kAppreso)
            ++r.appresi;
        const int32_t scadenza = ripasso.Scadenza(codice, impostazioni.ritenzione, oggi);
        // Overdue questions clamp to 0, so they count as due today and land in previsione[0]; 30
        // or more days ahead are left out of the forecast.
        const int64_t fra = std::max<int64_t>(0, int64_t(scadenza) - oggi);
        if (fra == 0)
            ++r.daRipassare;
        else if (fra <= kSettimana)
            ++r.prossimi7;
        if (fra < kGiorniPrevisione)
            ++r.previsione[static_cast<size_t>(fra)];
        if (fra > 0) {
            // A strictly earlier future day restarts the count, which the next line then adds to.
            if (!r.prossimoRipasso || scadenza < *r.prossimoRipasso) {
                r.prossimoRipasso = scadenza;
                r.prossimoQuanti = 0;
            }
            r.prossimoQuanti += scadenza == *r.prossimoRipasso ? 1 : 0;
        }
    }
    if (r.risposti > 0)
        r.richiamoMedio = somma / r.risposti;
    r.nuovi = std::min(mai, NuoviDisponibili(ripasso, impostazioni, oggi));
    // Tomorrow brings a new day's share of new questions too.
    if (const int32_t domani = std::min(mai, LimiteNuovi(ripasso, impostazioni, oggi + 1)); domani > 0) {
        // Future due days are at least oggi + 1, so tomorrow's new questions either join that
        // day's count or take its place when it lies later.
        if (!r.prossimoRipasso || *r.prossimoRipasso > oggi + 1) {
            r.prossimoRipasso = oggi + 1;
            r.prossimoQuanti = 0;
        }
        r.prossimoQuanti += domani;
    }
    // An exam today gives 0 days; one already past gives none.
    if (impostazioni.dataEsame && *impostazioni.dataEsame >= oggi)
        r.giorniAllEsame = *impostazioni.dataEsame - oggi;
    return r;
}

std::vector<int32_t> CodiciRipasso(const cRipasso& ripasso)
{
    std::vector<int32_t> codici;
    for (int32_t codice = 1; codice <= ripasso.Quesiti(); ++codice)
        if (!ripasso.Escluso(codice))
            codici.push_back(codice);
    return codici;
}
