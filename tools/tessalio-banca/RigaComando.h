#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace banca {

// The command line of one subcommand. The subcommand declares its words once,
// each bound to the variable that receives it, and reads them with Leggi:
//
//   RigaComando riga("progress");
//   riga.Argomento("BANCA", banca).Testo("--log", "LOG", log).Interruttore("--json", json);
//   if (auto fine = riga.Leggi(parole, uscita, errori))
//       return *fine;
//
// Every option takes "--opt value" and "--opt=value" alike and may be given
// once: a repeated option is refused, since the two values would have to be
// chosen between. A value that starts with "--" ("--" itself too) is taken as
// a missing value (write "--opt=--x" to mean it); "--" ends the options. "--help" prints the
// synopsis built from the same declarations.
class RigaComando {
public:
    // Checks a value and stores it; returns what is wrong with it, empty when
    // nothing is.
    using Lettore = std::function<std::string(const std::string& valore)>;

    explicit RigaComando(std::string comando);

    // Positional words, in order; the optional ones after the required ones.
    RigaComando& Argomento(std::string nome, std::string& valore);
    RigaComando& ArgomentoFacoltativo(std::string nome, std::string& valore);

    // An option without a value: `valore` becomes true when it is given.
    RigaComando& Interruttore(std::string nome, bool& valore);
    // Any text that is not empty.
    RigaComando& Testo(std::string nome, std::string segnaposto, std::string& valore);
    // A whole number, plain decimal digits, from `minimo` to `massimo`.
    RigaComando& Intero(std::string nome, std::string segnaposto, int32_t& valore, int32_t minimo, int32_t massimo);
    // One of `valori`, as written there.
    RigaComando& Scelta(std::string nome, std::vector<std::string> valori, std::string& valore);
    // Anything else: `leggi` checks and stores the value.
    RigaComando& Valore(std::string nome, std::string segnaposto, Lettore leggi);
    // The option declared last must be given.
    RigaComando& Obbligatoria();

    // Reads the words after the subcommand's name. Nothing when the command is to
    // run; otherwise its exit status: 0 after "--help", 1 after one line that
    // says what is wrong ("tessalio-banca progress: manca il valore di --log").
    std::optional<int> Leggi(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori);

    // Whether the option was on the command line.
    bool Data(const std::string& nome) const;

    // "progress BANCA [--log LOG] [--rec REC] [--json]"
    std::string Sintassi() const;

private:
    struct Opzione {
        std::string nome;
        std::string segnaposto; // empty: takes no value
        Lettore leggi;
        bool obbligatoria = false;
        bool data = false;
    };
    struct Posizionale {
        std::string nome;
        std::string* valore;
        bool obbligatorio;
    };

    Opzione& Aggiungi(std::string nome, std::string segnaposto, Lettore leggi);
    Opzione* Trova(const std::string& nome);
    std::optional<std::string> Interpreta(const std::vector<std::string>& parole);

    std::string comando_;
    std::vector<Opzione> opzioni_;
    std::vector<Posizionale> posizionali_;
};

} // namespace banca
