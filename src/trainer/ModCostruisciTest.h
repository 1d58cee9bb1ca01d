#pragma once

#include "ripasso/ModRipasso.h"

#include <cstdint>
#include <optional>
#include <string>

// Why a test is built: a new test; a simulated exam, which makes no missing
// statistics file, since it writes nothing before it is handed in; or the
// selection a suspended test is put back into (the review's selection then
// holds every question of the topic, since the answers already given have
// moved them out of today's review).
enum class Costruzione { Nuovo, Simulazione, Ripresa };

// Turns the options of TestCorrente into a test: loads the bank into Documento,
// opens StatisticheBase, shuffles the answers unless NonMescolare, then selects
// and orders QuesitiTest by Ordine. Never fails: a missing bank or options that
// only a damaged session can bring give an empty or partial test.
void CostruisciTest(Costruzione scopo = Costruzione::Nuovo);

// What the review takes as today, its settings and its log: by default the
// clock's day, the current competition's settings and the bank's own log. The
// bank tool, which works on a copy of the bank, names the original's log, its
// settings and perhaps another day; nothing resets them to the defaults.
void ImpostaGiornoRipasso(std::optional<int32_t> oggi, std::optional<ImpostazioniRipasso> impostazioni,
    std::optional<std::string> percorsoLog = std::nullopt);
