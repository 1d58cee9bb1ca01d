#pragma once

// Installs the Qt implementations of the desktop services (message boxes, file
// dialogs, settings, program start, busy pointer) for the rest of the run. The
// clock keeps the system one; a program that opens documents installs its own
// opener. Call it once the QApplication exists.
void InstallaPiattaformaQt();

// Loads Qt's own Italian texts (qtbase_it: "Annulla", "Cerca in:" in the file
// dialogs and message boxes) whatever the system language: every other text of
// the programs is Italian. False when the translation is not installed.
bool InstallaTraduzioniQt();
