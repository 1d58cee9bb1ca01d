#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace banca {

// A subcommand of the bank tool: its name and what runs it with the words
// after that name. Each one reads its words with a RigaComando, so it answers
// "--help" with its synopsis.
using FunzioneComando = int (*)(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori);
struct Comando {
    const char* nome;
    FunzioneComando esegui;
};

// The whole command line after the program name: "--version", "--paths",
// "--help", or a subcommand, among the built-in ones and `altri` (those that
// need more than this library, such as "stampa"). Returns the exit status.
int Esegui(const std::vector<std::string>& parole, const std::vector<Comando>& altri, std::ostream& uscita,
    std::ostream& errori);

// "--paths": where the programs look for banks and keep the user's files.
void ScriviPercorsi(std::ostream& uscita);

} // namespace banca
