#pragma once

#include <string>

// The trainer's start: fills the competition catalogue, installs the openers
// of the set-up and quiz windows and shows the competition window. The program
// then runs as long as one of its windows is open.
void Main();
// The same start, but straight to the rules of the simulated exam of the
// competition `codice` ("--simulazione CODE"; empty: the one chosen last); the
// set-up window follows when the user cancels, the competition window when no
// competition has that code.
void MainSimulazione(const std::string& codice);
