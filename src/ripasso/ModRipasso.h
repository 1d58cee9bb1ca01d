#pragma once

#include "ripasso/cRipasso.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The day's review built on the memory of each question (cRipasso): which
// questions are due, in which order the review takes them, how many new ones
// it may add, and the figures the windows and the bank tool show.

struct ImpostazioniRipasso {
    static constexpr double kRitenzione = 0.90;
    static constexpr double kRitenzioneMinima = 0.70;
    static constexpr double kRitenzioneMassima = 0.97;
    static constexpr int32_t kNuoviAlGiorno = 20;

    double ritenzione = kRitenzione; // the chance of recall at which a question falls due
    int32_t nuoviAlGiorno = kNuoviAlGiorno;
    std::optional<int32_t> dataEsame; // days since 1 January 1970
};

// "RitenzioneDesiderata" and "NuoviAlGiorno" from the settings; a value that
// does not read, or lies outside its range, keeps the default. The exam date
// is the competition's (see RegoleConcorso) and is left empty here.
ImpostazioniRipasso LeggiImpostazioniRipasso();
// A retention as the user writes it ("0.85", "0,85"), within 0.70 to 0.97.
std::optional<double> LeggiRitenzione(const std::string& testo);
// "2027-03-15" to days since 1 January 1970: a real calendar date, nothing else.
std::optional<int32_t> LeggiDataIso(const std::string& testo);
// A date as the user types it: "15/03/2027", "15/3/2027" or "2027-03-15".
std::optional<int32_t> LeggiDataUtente(const std::string& testo);

struct VoceRipasso {
    int32_t codice = 0;
    double richiamo = 0; // today
    int32_t scadenza = 0;
};

// The questions among `codici` answered at least once, in the order the review
// takes them: the due ones (due day today or before) lowest recall first, ties
// by earlier due day, then bank order; then the others by due day, lowest recall,
// bank order.
std::vector<VoceRipasso> OrdineRipasso(
    const cRipasso& ripasso, const ImpostazioniRipasso& impostazioni, int32_t oggi, const std::vector<int32_t>& codici);

// The day's limit of new questions: NuoviAlGiorno, or with an exam date still
// ahead the number that shows every question of the bank once a week before
// the exam, when that is larger.
int32_t LimiteNuovi(const cRipasso& ripasso, const ImpostazioniRipasso& impostazioni, int32_t oggi);
// What is left of it today: questions answered for the first time today count against it.
int32_t NuoviDisponibili(const cRipasso& ripasso, const ImpostazioniRipasso& impostazioni, int32_t oggi);

// Today's review test among `codici` (a topic's questions, bank order): the due
// ones in review order, then, while fewer than `numero` (0: no limit), questions
// never answered, in bank order, up to what is left of the day's new ones.
std::vector<int32_t> SelezionaRipasso(const cRipasso& ripasso, const ImpostazioniRipasso& impostazioni, int32_t oggi,
    const std::vector<int32_t>& codici, int32_t numero);

inline constexpr int32_t kGiorniPrevisione = 30;

struct RiepilogoRipasso {
    int32_t daRipassare = 0; // due today, overdue ones included
    int32_t nuovi = 0; // new questions the review may add today
    int32_t prossimi7 = 0; // falling due in the seven days after today
    int32_t appresi = 0; // stability of 21 days or more
    int32_t risposti = 0; // answered at least once
    std::optional<double> richiamoMedio; // over the answered ones; none when none is
    std::optional<int32_t> giorniAllEsame;
    // Due questions per day from today (overdue ones today).
    std::array<int32_t, kGiorniPrevisione> previsione {};
    // The first day after today with questions due, and how many; none when nothing lies ahead.
    std::optional<int32_t> prossimoRipasso;
    int32_t prossimoQuanti = 0;
};

RiepilogoRipasso Riepiloga(
    const cRipasso& ripasso, const ImpostazioniRipasso& impostazioni, int32_t oggi, const std::vector<int32_t>& codici);

// Every question of the bank that takes part (annulled ones left out).
std::vector<int32_t> CodiciRipasso(const cRipasso& ripasso);
