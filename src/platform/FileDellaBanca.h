#pragma once

#include <string>

// The files the user's work keeps for a bank "orvc1.dat" (or "PENIT.dat"):
// statistics "orvc1.dat.rec", usage log "orvc1.log", simulation results
// "orvc1.sim", and a user's bank's fingerprint "PENIT.dat.impronta".
enum class FileDellaBanca { Statistiche, Log, Risultati, Impronta };

// The name of one of them (no folder): the only place that says it, for the
// trainer, the bank tool and the catalogue alike.
std::string NomeFileDellaBanca(const std::string& fileBanca, FileDellaBanca quale);
// That file in the bank's work folder (cFileSystem::CartellaLavoroBanca); empty
// when there is no such folder.
std::string PercorsoFileDellaBanca(const std::string& fileBanca, FileDellaBanca quale);
