#pragma once

#include <string>

// The statistics file of the current bank: FileBanca followed by ".rec".
std::string NomeFileStatistiche();

// Opens the current bank's statistics as StatisticheBase, creating the file
// (one zero record per question of Documento) when it is missing. A file that
// cannot be made or opened leaves the store closed, silently.
void ApriStatistiche();
