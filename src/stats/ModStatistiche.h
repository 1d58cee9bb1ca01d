#pragma once

#include <string>

// The statistics file name of the current bank: FileBanca followed by ".rec". Its
// folder is the bank's work folder (cFileSystem::PercorsoStatistiche).
std::string NomeFileStatistiche();

// Opens the current bank's statistics as StatisticheBase, creating the file
// (one zero record per question of Documento) when it is missing. A file that
// cannot be made or opened leaves the store closed, silently; when there is no
// folder for it at all (the program folder is read-only and the user data folder
// cannot be made), the user is told once and the store stays closed. Without
// `crea` a missing file stays missing and the store closed.
void ApriStatistiche(bool crea = true);
