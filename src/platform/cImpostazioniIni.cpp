#include "platform/cImpostazioniIni.h"

#include "model/FileTesto.h"
#include "platform/ScritturaSicura.h"
#include "platform/cBloccoFile.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>

namespace {

// Far beyond any settings file of ours: a bigger one is no settings file.
constexpr uint64_t kLimite = 4 * 1024 * 1024;

struct Riga {
    size_t inizio; // first byte
    size_t fine; // end of the text, before its line end
};

std::vector<Riga> Righe(std::string_view testo)
{
    std::vector<Riga> righe;
    // A byte order mark some editors put first belongs to no line.
    size_t inizio = testo.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (inizio < testo.size()) {
        size_t fine = testo.find('\n', inizio);
        const size_t dopo = fine == std::string_view::npos ? testo.size() : fine + 1;
        if (fine == std::string_view::npos)
            fine = testo.size();
        if (fine > inizio && testo[fine - 1] == '\r')
            --fine;
        righe.push_back({ inizio, fine });
        inizio = dopo;
    }
    return righe;
}

std::string_view Pulita(std::string_view testo)
{
    const auto inizio = testo.find_first_not_of(" \t");
    if (inizio == std::string_view::npos)
        return {};
    return testo.substr(inizio, testo.find_last_not_of(" \t") - inizio + 1);
}

// A key as Qt writes it in an INI file.
std::string ChiaveIni(const std::string& chiave)
{
    static const char cifre[] = "0123456789ABCDEF";
    std::string testo;
    for (unsigned char c : chiave) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
            || c == '.')
            testo += static_cast<char>(c);
        else if (c == '/')
            testo += '\\';
        else
            testo += { '%', cifre[c >> 4], cifre[c & 15] };
    }
    return testo;
}

// What a line of INI text is, for the walk below.
struct Voce {
    enum Tipo { Altro, Sezione, Chiave } tipo = Altro;
    std::string_view nome; // the section's name, or the key as written
    std::string_view valore; // a key's value as written
};

Voce Esamina(std::string_view riga)
{
    const std::string_view pulita = Pulita(riga);
    if (pulita.empty() || pulita[0] == ';' || pulita[0] == '#')
        return {};
    if (pulita[0] == '[') {
        const auto chiusa = pulita.find(']');
        // A broken heading still ends the section before it.
        return { Voce::Sezione, chiusa == std::string_view::npos ? std::string_view() : pulita.substr(1, chiusa - 1),
            {} };
    }
    const auto uguale = pulita.find('=');
    if (uguale == std::string_view::npos)
        return {};
    return { Voce::Chiave, Pulita(pulita.substr(0, uguale)), pulita.substr(uguale + 1) };
}

int Cifra(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void AggiungiCodice(std::string& testo, unsigned long codice)
{
    if (codice < 0x80) {
        testo += static_cast<char>(codice);
    } else if (codice < 0x800) {
        testo += static_cast<char>(0xC0 | (codice >> 6));
        testo += static_cast<char>(0x80 | (codice & 0x3F));
    } else if (codice < 0x10000) {
        testo += static_cast<char>(0xE0 | (codice >> 12));
        testo += static_cast<char>(0x80 | ((codice >> 6) & 0x3F));
        testo += static_cast<char>(0x80 | (codice & 0x3F));
    }
}

// A value as Qt reads it: quotes, backslash escapes, a ';' outside quotes
// starting a comment, and a ',' outside quotes making a list (given back
// joined by ", ", as the programs have always read one).
std::optional<std::string> Interpreta(std::string_view grezzo)
{
    std::vector<std::string> elementi;
    std::string corrente;
    bool traVirgolette = false;
    bool conVirgolette = false;
    bool elenco = false;
    size_t i = 0;
    auto saltaSpazi = [&] {
        while (i < grezzo.size() && (grezzo[i] == ' ' || grezzo[i] == '\t'))
            ++i;
    };
    size_t significativi = 0; // the blanks typed at the end of an unquoted value do not count; escaped ones do
    auto chiudiElemento = [&] {
        if (!conVirgolette)
            corrente.resize(significativi);
        elementi.push_back(std::move(corrente));
        corrente.clear();
        significativi = 0;
        conVirgolette = false;
    };
    saltaSpazi();
    while (i < grezzo.size()) {
        const char c = grezzo[i];
        if (c == '"') {
            ++i;
            conVirgolette = true;
            traVirgolette = !traVirgolette;
            if (!traVirgolette)
                saltaSpazi();
        } else if (c == '\\') {
            if (++i >= grezzo.size())
                break;
            const char e = grezzo[i++];
            switch (e) {
            case 'a': corrente += '\a'; break;
            case 'b': corrente += '\b'; break;
            case 'f': corrente += '\f'; break;
            case 'n': corrente += '\n'; break;
            case 'r': corrente += '\r'; break;
            case 't': corrente += '\t'; break;
            case 'v': corrente += '\v'; break;
            case 'x': {
                unsigned long codice = 0;
                while (i < grezzo.size() && Cifra(grezzo[i]) >= 0 && codice < 0x10000)
                    codice = codice * 16 + static_cast<unsigned long>(Cifra(grezzo[i++]));
                AggiungiCodice(corrente, codice);
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    unsigned long codice = static_cast<unsigned long>(e - '0');
                    while (i < grezzo.size() && grezzo[i] >= '0' && grezzo[i] <= '7' && codice < 0x1000)
                        codice = codice * 8 + static_cast<unsigned long>(grezzo[i++] - '0');
                    AggiungiCodice(corrente, codice);
                } else {
                    corrente += e; // \" \' \? \\ and any other
                }
            }
            significativi = corrente.size();
        } else if (!traVirgolette && c == ',') {
            ++i;
            elenco = true;
            chiudiElemento();
            saltaSpazi();
        } else if (!traVirgolette && c == ';') {
            break;
        } else {
            corrente += c;
            ++i;
            if (traVirgolette || (c != ' ' && c != '\t'))
                significativi = corrente.size();
        }
    }
    chiudiElemento();
    if (elenco) {
        std::string unito;
        for (size_t k = 0; k < elementi.size(); ++k)
            unito += (k ? ", " : "") + elementi[k];
        return unito;
    }
    std::string valore = std::move(elementi.front());
    if (valore.starts_with("@@"))
        return valore.substr(1);
    if (valore.starts_with("@String(") && valore.ends_with(")"))
        return valore.substr(8, valore.size() - 9);
    if (valore.starts_with("@") && valore.find('(') != std::string::npos && valore.ends_with(")"))
        return std::nullopt; // @Invalid(), @Variant(...), @ByteArray(...): not a text of ours
    return valore;
}

std::string FineRiga(const std::string& testo)
{
    return testo.find("\r\n") != std::string::npos ? "\r\n" : "\n";
}

} // namespace

std::string cImpostazioniIni::PercorsoUtente()
{
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        base = xdg;
    else if (const char* casa = std::getenv("HOME"); casa && *casa)
        base = std::string(casa) + "/.config";
    else
        base = ".config";
    return base + "/Tessalio/Tessalio.ini";
}

cImpostazioniIni::cImpostazioniIni(std::string percorso, std::string gruppo)
    : percorso_(std::move(percorso))
    , gruppo_(std::move(gruppo))
{
    if (!LeggiTesto(testo_))
        testo_.clear();
}

bool cImpostazioniIni::LeggiTesto(std::string& testo)
{
    testo.clear();
    struct stat info { };
    if (lstat(percorso_.c_str(), &info) != 0 && errno == ENOENT)
        return true; // not written yet: every key reads as its default
    std::string motivo;
    // LeggiFile looks at the file before opening it: a FIFO never holds us up.
    if (LeggiFile(percorso_, testo, &motivo, kLimite))
        return true;
    testo.clear();
    problema_ = "il file delle impostazioni " + percorso_ + " non si può usare (" + motivo + ")";
    return false;
}

namespace {

// The value of `chiave` in section `gruppo` as written, before any unescaping.
std::optional<std::string_view> Scritto(std::string_view testo, const std::string& gruppo, const std::string& chiave)
{
    const std::string cercata = ChiaveIni(chiave);
    std::optional<std::string_view> trovato;
    bool nelGruppo = false;
    for (const Riga& r : Righe(testo)) {
        const Voce v = Esamina(testo.substr(r.inizio, r.fine - r.inizio));
        if (v.tipo == Voce::Sezione)
            nelGruppo = v.nome == gruppo;
        else if (v.tipo == Voce::Chiave && nelGruppo && v.nome == cercata)
            trovato = v.valore; // the last one counts, as for Qt
    }
    return trovato;
}

} // namespace

std::optional<std::string> cImpostazioniIni::Valore(
    const std::string& testo, const std::string& gruppo, const std::string& chiave)
{
    const auto trovato = Scritto(testo, gruppo, chiave);
    if (!trovato)
        return std::nullopt;
    return Interpreta(*trovato);
}

std::string cImpostazioniIni::ValoreIni(const std::string& valore)
{
    static const char cifre[] = "0123456789abcdef";
    const std::string testo = valore.starts_with("@") ? "@" + valore : valore;
    std::string scritto;
    bool virgolette = false;
    bool cifraDopoCodice = false; // a hex digit after \x.. would join the code
    for (unsigned char c : testo) {
        if (c == ';' || c == ',' || c == '=')
            virgolette = true;
        if (cifraDopoCodice && Cifra(static_cast<char>(c)) >= 0) {
            scritto += { '\\', 'x', cifre[c >> 4], cifre[c & 15] };
            continue;
        }
        cifraDopoCodice = false;
        switch (c) {
        case '\0': scritto += "\\0"; cifraDopoCodice = true; break;
        case '\a': scritto += "\\a"; break;
        case '\b': scritto += "\\b"; break;
        case '\f': scritto += "\\f"; break;
        case '\n': scritto += "\\n"; break;
        case '\r': scritto += "\\r"; break;
        case '\t': scritto += "\\t"; break;
        case '\v': scritto += "\\v"; break;
        case '"': scritto += "\\\""; break;
        case '\\': scritto += "\\\\"; break;
        default:
            if (c < 0x20) {
                scritto += { '\\', 'x', cifre[c >> 4], cifre[c & 15] };
                cifraDopoCodice = true;
            } else {
                scritto += static_cast<char>(c);
            }
        }
    }
    if (virgolette || (!scritto.empty() && (scritto.front() == ' ' || scritto.back() == ' ')))
        return "\"" + scritto + "\"";
    return scritto;
}

std::string cImpostazioniIni::ConValore(
    const std::string& testo, const std::string& gruppo, const std::string& chiave, const std::string& valore)
{
    const std::string cercata = ChiaveIni(chiave);
    const std::string nuova = cercata + "=" + ValoreIni(valore);
    std::optional<Riga> stessa; // the key's own line
    std::optional<size_t> dopoGruppo; // where a new line of the section goes
    bool nelGruppo = false;
    for (const Riga& r : Righe(testo)) {
        const Voce v = Esamina(std::string_view(testo).substr(r.inizio, r.fine - r.inizio));
        if (v.tipo == Voce::Sezione) {
            nelGruppo = v.nome == gruppo;
            if (nelGruppo)
                dopoGruppo = r.fine;
        } else if (nelGruppo && !Pulita(std::string_view(testo).substr(r.inizio, r.fine - r.inizio)).empty()) {
            dopoGruppo = r.fine;
            if (v.tipo == Voce::Chiave && v.nome == cercata)
                stessa = r;
        }
    }
    std::string risultato = testo;
    if (stessa)
        return risultato.replace(stessa->inizio, stessa->fine - stessa->inizio, nuova);
    const std::string fine = FineRiga(testo);
    if (dopoGruppo)
        return risultato.insert(*dopoGruppo, fine + nuova);
    if (!risultato.empty() && risultato.back() != '\n')
        risultato += fine;
    if (!risultato.empty())
        risultato += fine;
    return risultato + "[" + gruppo + "]" + fine + nuova + fine;
}

std::string cImpostazioniIni::Leggi(const std::string& chiave, const std::string& predefinito)
{
    return Valore(testo_, gruppo_, chiave).value_or(predefinito);
}

std::optional<std::string> cImpostazioniIni::NonTesto(const std::string& chiave)
{
    const auto trovato = Scritto(testo_, gruppo_, chiave);
    if (!trovato || Interpreta(*trovato))
        return std::nullopt;
    return std::string(Pulita(*trovato));
}

void cImpostazioniIni::Scrivi(const std::string& chiave, const std::string& valore)
{
    // A value that cannot be written is lost, as the trainer wants; Scritte() tells.
    (void)ScriviInsieme({ { chiave, valore } });
}

Esito cImpostazioniIni::ScriviInsieme(const std::vector<std::pair<std::string, std::string>>& valori)
{
    auto fallito = [this](const std::string& perche) {
        scritte_ = false;
        return Esito::Fallito(perche);
    };
    if (!problema_.empty())
        return fallito("impossibile scrivere le impostazioni dell'utente: " + problema_);
    // From the file as it is now: another program of ours may have written it
    // meanwhile. The lock beside it keeps two changes at once from each
    // rewriting the file without the other's. It only orders our own writers: a
    // lock that cannot be had (a lock file that is not a regular file, a holder
    // stuck for seconds) never stops a change that could be written without it.
    // The folder comes first, so that the first change of all (the trainer's
    // and the bank tool's at their first run) is made under the lock too.
    std::error_code errore;
    if (const auto cartella = std::filesystem::path(percorso_).parent_path();
        !cartella.empty() && !std::filesystem::exists(cartella, errore))
        std::filesystem::create_directories(cartella, errore);
    cBloccoFile blocco;
    (void)blocco.Prendi(percorso_ + ".lock", attesaBlocco_);
    if (blocco.Preso())
        attesaBlocco_ = kAttesaBloccoMs;
    else if (blocco.Conteso())
        attesaBlocco_ = 0; // the trainer writes several keys in a row
    std::string testo;
    if (!LeggiTesto(testo))
        return fallito("impossibile scrivere le impostazioni dell'utente: " + problema_);
    std::string nuovo = testo;
    for (const auto& [chiave, valore] : valori)
        nuovo = ConValore(nuovo, gruppo_, chiave, valore);
    if (nuovo != testo) {
        if (auto scritto = scrittura::ScriviFile(percorso_, nuovo); !scritto)
            return fallito("impossibile scrivere le impostazioni dell'utente: " + scritto.Descrizione());
    }
    testo_ = std::move(nuovo);
    return Esito::Ok();
}
