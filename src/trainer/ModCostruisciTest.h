#pragma once

#include "ripasso/ModRipasso.h"

#include <cstdint>
#include <optional>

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

// What the review takes as today and its settings: by default the clock's day
// and the current competition's settings. The bank tool names another day and
// the settings of the bank it prints; nothing resets them to the defaults.
void ImpostaGiornoRipasso(std::optional<int32_t> oggi, std::optional<ImpostazioniRipasso> impostazioni);
