#pragma once

// Installs the Qt implementations of the desktop services (message boxes, file
// dialogs, settings, program start, busy pointer) for the rest of the run. The
// clock keeps the system one; a program that opens documents installs its own
// opener. Call it once the QApplication exists.
void InstallaPiattaformaQt();
