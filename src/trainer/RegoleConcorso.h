#pragma once

#include "model/Esito.h"
#include "quiz/cRegoleProva.h"

#include <string>

class cConcorso;

// Where each competition keeps its exam rules. A built-in competition starts
// from its edition's exam (its questions and time, +1 / 0 / 0, no pass mark)
// and keeps the user's changes in the settings, one key per value
// ("EsameDomande_C1", "EsameMinuti_C1", "EsamePuntiEsatta_C1",
// "EsamePuntiErrata_C1", "EsamePuntiOmessa_C1", "EsameSoglia_C1"; points with
// "."; an empty pass mark is none). A user's competition keeps them in its
// catalogue entry. A stored value that does not read keeps the default.

cRegoleProva RegoleConcorso(const cConcorso& concorso);
// Stores the rules where the competition keeps them. Fails, changing nothing,
// on rules that cannot be used or a catalogue that cannot be written.
Esito SalvaRegoleConcorso(const cConcorso& concorso, const cRegoleProva& regole);

// The competition of that code (letter case ignored) in Concorsi; nullptr when none.
const cConcorso* TrovaConcorso(const std::string& codice);
// The competition whose bank is the current test's (TestCorrente.FileConcorso).
const cConcorso* ConcorsoCorrente();

// The rules, in one line each, as "tessalio-banca rules" and the dialog show them.
std::string DescriviRegole(const cRegoleProva& regole);
