/*
 * Reads the tool's command line and hands it to one subcommand. Each Comando* function declares
 * its words with a RigaComando and lets Leggi end early with a status, as after "--help" or a bad
 * word. Where a bank is named, it then resolves the bank with TrovaBanca and calls the matching
 * command from Banca.h. Esegui joins the built-in table with the caller's extra commands, handles
 * "--help", "--version" and "--paths" itself, and runs the first command whose name matches. The
 * usage text is put together by asking each command for its own "--help" synopsis.
 */
#include "Comandi.h"

#include "Banca.h"
#include "Concorsi.h"
#include "Import.h"
#include "Progress.h"
#include "RigaComando.h"
#include "Ripasso.h"
#include "Rules.h"
#include "TrovaBanca.h"

#include "platform/cImpostazioniIni.h"
#include "platform/cFileSystem.h"
#include "trainer/cCatalogoConcorsi.h"


#include <charconv>
#include <ostream>
#include <sstream>

namespace banca {
namespace {

// The bank named on the command line, or the message why there is none.
bool Banca(const std::string& comando, const std::string& nome, std::string& percorso, std::ostream& errori)
{
    // TrovaBanca fills percorso from the name; on failure its description is told after the
    // command's name, as in "tessalio-banca check: ...".
    if (auto trovata = TrovaBanca(nome, percorso); !trovata) {
        errori << "tessalio-banca " << comando << ": " << trovata.Descrizione() << "\n";
        return false;
    }
    return true;
}

int ComandoEncode(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori)
{
    std::string sorgente, destinazione;
    bool trattini = false;
    RigaComando riga("encode");
    riga.Argomento("SORGENTE", sorgente).Argomento("BANCA", destinazione).Interruttore("--dashes", trattini);
    // When Leggi returns a status, the command ends there with that status, so nothing else runs
    // after a help request or a malformed line.
    if (auto fine = riga.Leggi(parole, uscita, errori))
        return *fine;
    return Encode(sorgente, destinazione, trattini, errori);
}

int ComandoDecode(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori)
{
    std::string nome, percorso;
    RigaComando riga("decode");
    riga.Argomento("BANCA", nome);
    if (auto fine = riga.Leggi(parole, uscita, errori))
        return *fine;
    if (!Banca("decode", nome, percorso, errori))
        return 1;
    return Decode(percorso, uscita, errori);
}

int ComandoShow(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori)
{
    std::string nome, percorso;
    bool generatore = false;
    RigaComando riga("show");
    riga.Argomento("BANCA", nome).Interruttore("--generator", generatore);
    if (auto fine = riga.Leggi(parole, uscita, errori))
        return *fine;
    if (!Banca("show", nome, percorso, errori))
        return 1;
    return Show(percorso, generatore, uscita, errori);
}

int ComandoCheck(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori)
{
    std::string nome, percorso;
    RigaComando riga("check");
    riga.Argomento("BANCA", nome);
    if (auto fine = riga.Leggi(parole, uscita, errori))
        return *fine;
    if (!Banca("check", nome, percorso, errori))
        return 1;
    return Check(percorso, uscita, errori);
}

int ComandoSynth(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori)
{
    std::string numero;
    uint64_t seme = 1;
    int32_t risposte = 4;
    RigaComando riga("synth");
    riga.Argomento("N", numero)
        .Valore("--seed", "S",
            [&seme](const std::string& testo) {
                // from_chars into an unsigned 64-bit value refuses a minus sign and overflow, and
                // the whole text must be used, so "12x" fails. An empty string returned means the
                // text was accepted.
                const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), seme);
                return errore == std::errc() && fine == testo.data() + testo.size()
                    ? std::string()
                    : "--seed vuole un numero intero non negativo, non \"" + testo + "\"";
            })
        .Intero("--answers", "K", risposte, 1, 5);
    if (auto fine = riga.Leggi(parole, uscita, errori))
        return *fine;
    int32_t n = 0;
    const auto [fine, errore] = std::from_chars(numero.data(), numero.data() + numero.size(), n);
    // N must parse fully into an int32_t. 0 is accepted and gives a bank with the header only.
    if (errore != std::errc() || fine != numero.data() + numero.size() || n < 0) {
        errori << "tessalio-banca synth: N vuole un numero intero non negativo, non \"" << numero << "\"\n";
        return 1;
    }
    Synth(n, seme, risposte, uscita);
    return 0;
}

int ComandoProgress(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori)
{
    std::string nome, percorso, log, rec;
    bool json = false;
    RigaComando riga("progress");
    riga.Argomento("BANCA", nome).Testo("--log", "LOG", log).Testo("--rec", "REC", rec).Interruttore("--json", json);
    if (auto fine = riga.Leggi(parole, uscita, errori))
        return *fine;
    if (!Banca("progress", nome, percorso, errori))
        return 1;
    return Progress(percorso, log, rec, json, uscita, errori);
}

int ComandoPaths(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori)
{
    RigaComando riga("--paths");
    if (auto fine = riga.Leggi(parole, uscita, errori))
        return *fine;
    ScriviPercorsi(uscita);
    return 0;
}

// The order here is the order of the usage listing, and Esegui inserts the extra commands at index
// 5, right after synth.
const Comando kComandi[] = {
    { "encode", ComandoEncode },
    { "decode", ComandoDecode },
    { "show", ComandoShow },
    { "check", ComandoCheck },
    { "synth", ComandoSynth },
    { "import", Import },
    { "progress", ComandoProgress },
    { "ripasso", Ripasso },
    { "add", Add },
    { "list", List },
    { "remove", Remove },
    { "rules", Rules },
};

int Uso(const std::vector<Comando>& comandi, std::ostream& uscita)
{
    uscita << "uso:\n";
    for (const auto& c : comandi) {
        std::ostringstream sintassi, scarto;
        (void)c.esegui({ "--help" }, sintassi, scarto);
        std::string riga = sintassi.str();
        // The leading "uso: " of each synopsis is dropped so that all the lines sit under the
        // single heading above.
        if (riga.starts_with("uso: "))
            riga.erase(0, 5);
        uscita << "  " << riga;
    }
    uscita << "  tessalio-banca --paths\n  tessalio-banca --version\n";
    return 0;
}

} // namespace

void ScriviPercorsi(std::ostream& uscita)
{
    const cFileSystem& fs = FileSystem();
    const std::string installati = fs.CartellaDatiInstallati();
    // An empty installed-data folder is shown as "(nessuna)".
    uscita << "cartella del programma: " << fs.CartellaProgramma() << "\n"
           << "banche installate: " << (installati.empty() ? "(nessuna)" : installati) << "\n"
           << "dati dell'utente: " << fs.CartellaDatiUtente() << "\n"
           << "concorsi dell'utente: " << cCatalogoConcorsi::CartellaUtente() << "\n"
           << "impostazioni: " << cImpostazioniIni::PercorsoUtente() << "\n";
}

int Esegui(const std::vector<std::string>& parole, const std::vector<Comando>& altri, std::ostream& uscita,
    std::ostream& errori)
{
    std::vector<Comando> comandi(std::begin(kComandi), std::end(kComandi));
    // The extras go after the first five built-ins, and lookup takes the first name that matches.
    // An extra therefore shadows import and the later built-ins with the same name, but not encode
    // through synth.
    comandi.insert(comandi.begin() + 5, altri.begin(), altri.end());
    if (parole.empty()) {
        // With no words at all, the usage goes to the error stream and the status is 1, unlike an
        // explicit help request.
        Uso(comandi, errori);
        return 1;
    }
    const std::string& primo = parole[0];
    const std::vector<std::string> resto(parole.begin() + 1, parole.end());
    if (primo == "--help" || primo == "help")
        return Uso(comandi, uscita);
    if (primo == "--version") {
        // The words after "--version" are read with a RigaComando that declares none, so they are
        // handled as for any command.
        RigaComando riga("--version");
        if (auto fine = riga.Leggi(resto, uscita, errori))
            return *fine;
        uscita << "tessalio-banca " << TESSALIO_VERSIONE << "\n";
        return 0;
    }
    if (primo == "--paths")
        return ComandoPaths(resto, uscita, errori);
    for (const auto& c : comandi)
        if (primo == c.nome)
            return c.esegui(resto, uscita, errori);
    errori << "tessalio-banca: comando sconosciuto: " << primo << " (tessalio-banca --help elenca i comandi)\n";
    return 1;
}

} // namespace banca
