#pragma once

#include <functional>

// How the trainer's windows hand over to each other without knowing each
// other's classes: Main installs the two openers at start-up; tests install
// their own.
namespace finestre {

void ImpostaMostraImpostazioni(std::function<void()> apri);
void ImpostaMostraQuiz(std::function<void()> apri);

// Shows a new set-up window (frmStart) / quiz window (frmMain). Without an
// installed opener nothing happens.
void MostraImpostazioni();
void MostraQuiz();

} // namespace finestre
