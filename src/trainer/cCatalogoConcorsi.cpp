#include "trainer/cCatalogoConcorsi.h"

#include "model/FileTesto.h"
#include "model/Numeri.h"
#include "model/cDocumento.h"
#include "platform/cFileSystem.h"
#include "quiz/cRegoleProva.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kLunghezzaCodice = 16;
constexpr size_t kLunghezzaDescrizione = 200;
constexpr int32_t kMassimoEsame = 100000;

std::string Maiuscolo(std::string testo)
{
    for (char& c : testo)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return testo;
}

bool StessoCodice(const std::string& a, const std::string& b)
{
    return Maiuscolo(a) == Maiuscolo(b);
}

bool CodiceBenFormato(const std::string& codice)
{
    if (codice.empty() || codice.size() > kLunghezzaCodice)
        return false;
    return std::all_of(codice.begin(), codice.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// The catalogue names banks inside its own folder only: a name with a folder in
// it (or "..") could make "remove" delete a file elsewhere.
bool NomeFileSicuro(const std::string& nome)
{
    if (nome.empty() || nome == "." || nome == ".." || nome.find('/') != std::string::npos)
        return false;
    return std::none_of(nome.begin(), nome.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

std::string ProblemaDescrizione(const std::string& descrizione)
{
    if (descrizione.empty())
        return "manca la descrizione";
    if (descrizione.size() > kLunghezzaDescrizione)
        return "descrizione troppo lunga (al massimo " + std::to_string(kLunghezzaDescrizione) + " caratteri)";
    for (unsigned char c : descrizione)
        if (c < 0x20 || c == 0x7f)
            return "la descrizione deve stare su una riga";
    return {};
}

std::string Pulita(std::string_view testo)
{
    const auto inizio = testo.find_first_not_of(" \t");
    if (inizio == std::string_view::npos)
        return {};
    const auto fine = testo.find_last_not_of(" \t");
    return std::string(testo.substr(inizio, fine - inizio + 1));
}

std::string Causa(int errore)
{
    return std::strerror(errore);
}

// Writes `contenuto` beside `percorso` and renames it over the target once it is
// complete and on disk: a failure leaves the previous file untouched.
Esito ScriviSostituendo(const std::string& percorso, const std::string& contenuto, mode_t permessi)
{
    static std::atomic<unsigned> progressivo { 0 };
    const std::filesystem::path destinazione(percorso);
    std::string temporaneo;
    int handle = -1;
    for (int tentativo = 0; tentativo < 100 && handle < 0; ++tentativo) {
        temporaneo = (destinazione.parent_path()
            / ("." + destinazione.filename().string() + "." + std::to_string(getpid()) + "-"
                + std::to_string(progressivo++) + ".tmp"))
                         .string();
        handle = open(temporaneo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permessi);
        if (handle < 0 && errno != EEXIST)
            return Esito::Fallito(
                "impossibile scrivere in " + destinazione.parent_path().string() + ": " + Causa(errno));
    }
    if (handle < 0)
        return Esito::Fallito("impossibile creare un file temporaneo in " + destinazione.parent_path().string());

    std::string_view resto = contenuto;
    int errore = 0;
    while (!resto.empty() && errore == 0) {
        const ssize_t scritti = write(handle, resto.data(), resto.size());
        if (scritti < 0 && errno == EINTR)
            continue;
        if (scritti <= 0)
            errore = scritti == 0 ? EIO : errno;
        else
            resto.remove_prefix(static_cast<size_t>(scritti));
    }
    if (errore == 0 && fsync(handle) != 0)
        errore = errno;
    if (close(handle) != 0 && errore == 0)
        errore = errno;
    if (errore == 0 && rename(temporaneo.c_str(), percorso.c_str()) != 0)
        errore = errno;
    if (errore != 0) {
        unlink(temporaneo.c_str());
        return Esito::Fallito("scrittura di " + percorso + " non riuscita: " + Causa(errore));
    }
    if (const int dir = open(destinazione.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        (void)fsync(dir); // the file is complete either way
        close(dir);
    }
    return Esito::Ok();
}

} // namespace

std::string cCatalogoConcorsi::CartellaUtente()
{
    const std::string dati = FileSystem().CartellaDatiUtente();
    return dati.empty() ? std::string() : cFileSystem::Unisci(dati, "banche");
}

bool cCatalogoConcorsi::BancaUtente(const std::string& percorso)
{
    const std::string cartella = CartellaUtente();
    if (cartella.empty() || percorso.size() <= cartella.size() + 1
        || percorso.compare(0, cartella.size(), cartella) != 0 || percorso[cartella.size()] != '/')
        return false;
    return NomeFileSicuro(percorso.substr(cartella.size() + 1));
}

const std::vector<std::string>& cCatalogoConcorsi::CodiciRiservati()
{
    static const std::vector<std::string> codici = { "C1", "DIR", "ARC" };
    return codici;
}

cCatalogoConcorsi::cCatalogoConcorsi(std::string cartella)
    : cartella_(std::move(cartella))
{
}

std::string cCatalogoConcorsi::PercorsoCatalogo() const
{
    return cartella_.empty() ? std::string() : cFileSystem::Unisci(cartella_, kNomeCatalogo);
}

std::string cCatalogoConcorsi::PercorsoBanca(const cVoceCatalogo& voce) const
{
    return cFileSystem::Unisci(cartella_, voce.NomeFile);
}

Esito cCatalogoConcorsi::Carica()
{
    voci_.clear();
    problemi_.clear();
    daSalvareConCopia_ = false;
    illeggibile_ = false;
    if (cartella_.empty())
        return Esito::Ok(); // no user data folder: no competitions of the user's
    const std::string percorso = PercorsoCatalogo();
    struct stat info { };
    if (stat(percorso.c_str(), &info) != 0 && errno == ENOENT)
        return Esito::Ok();
    std::string testo;
    if (!S_ISREG(info.st_mode) || !LeggiFile(percorso, testo)) {
        illeggibile_ = true;
        return Esito::Fallito("impossibile leggere il catalogo " + percorso);
    }
    Interpreta(testo);
    return Esito::Ok();
}

void cCatalogoConcorsi::Interpreta(const std::string& testo)
{
    voci_.clear();
    problemi_.clear();
    const std::string nome = PercorsoCatalogo().empty() ? std::string(kNomeCatalogo) : PercorsoCatalogo();
    auto problema = [&](int riga, const std::string& cosa) {
        problemi_.push_back(nome + ":" + std::to_string(riga) + ": " + cosa);
    };

    std::optional<cVoceCatalogo> voce; // the section being read; none while skipping a bad one
    int rigaSezione = 0;
    auto chiudi = [&] {
        if (!voce)
            return;
        if (const std::string perche = ProblemaDescrizione(voce->Descrizione); !perche.empty())
            problema(rigaSezione, "concorso " + voce->Codice + " tralasciato: " + perche);
        else if (!NomeFileSicuro(voce->NomeFile))
            problema(
                rigaSezione, "concorso " + voce->Codice + " tralasciato: manca il file della banca o non è valido");
        else
            voci_.push_back(std::move(*voce));
        voce.reset();
    };

    std::string_view corpo = testo;
    if (corpo.substr(0, 3) == "\xEF\xBB\xBF")
        corpo.remove_prefix(3);
    int numero = 0;
    bool inSezioneScartata = false;
    PerOgniRiga(corpo, [&](std::string_view grezza) {
        ++numero;
        const std::string riga = Pulita(grezza);
        if (riga.empty() || riga[0] == ';' || riga[0] == '#')
            return;
        if (riga.front() == '[') {
            chiudi();
            inSezioneScartata = true;
            if (riga.back() != ']') {
                problema(numero, "intestazione di sezione non chiusa");
                return;
            }
            const std::string codice = Pulita(std::string_view(riga).substr(1, riga.size() - 2));
            if (!CodiceBenFormato(codice)) {
                problema(numero, "codice non valido: " + codice);
                return;
            }
            const bool riservato = std::any_of(CodiciRiservati().begin(), CodiciRiservati().end(),
                [&](const std::string& c) { return StessoCodice(c, codice); });
            if (riservato || Trova(codice)) {
                problema(
                    numero, "codice " + codice + (riservato ? " riservato" : " ripetuto") + ": sezione tralasciata");
                return;
            }
            voce.emplace();
            voce->Codice = codice;
            rigaSezione = numero;
            inSezioneScartata = false;
            return;
        }
        const auto uguale = riga.find('=');
        if (uguale == std::string::npos) {
            problema(numero, "riga non valida");
            return;
        }
        if (!voce) {
            if (!inSezioneScartata)
                problema(numero, "valore fuori da ogni sezione");
            return;
        }
        const std::string chiave = Maiuscolo(Pulita(std::string_view(riga).substr(0, uguale)));
        const std::string valore = Pulita(std::string_view(riga).substr(uguale + 1));
        auto numeroEsame = [&](int32_t& campo, int32_t minimo) {
            const auto n = LeggiIntero(valore);
            if (n && *n >= minimo && *n <= kMassimoEsame)
                campo = *n;
            else
                problema(numero,
                    "valore non valido per " + std::string(riga.substr(0, uguale)) + ": resta "
                        + std::to_string(campo));
        };
        auto punti = [&](auto& campo) {
            const auto p = LeggiPunti(valore);
            if (p && *p >= -cRegoleProva::kMassimoPunti && *p <= cRegoleProva::kMassimoPunti)
                campo = *p;
            else
                problema(numero, "valore non valido per " + std::string(riga.substr(0, uguale)) + ": ignorato");
        };
        if (chiave == "DESCRIZIONE")
            voce->Descrizione = valore;
        else if (chiave == "FILE")
            voce->NomeFile = valore;
        else if (chiave == "DOMANDEESAME")
            numeroEsame(voce->DomandeEsame, 1);
        else if (chiave == "MINUTIESAME")
            numeroEsame(voce->MinutiEsame, 0);
        else if (chiave == "PUNTIESATTA")
            punti(voce->PuntiEsatta);
        else if (chiave == "PUNTIERRATA")
            punti(voce->PuntiErrata);
        else if (chiave == "PUNTIOMESSA")
            punti(voce->PuntiOmessa);
        else if (chiave == "SOGLIA")
            punti(voce->Soglia);
        // Other keys are left alone: a later version may add some.
    });
    chiudi();
    daSalvareConCopia_ = !problemi_.empty();
}

const cVoceCatalogo* cCatalogoConcorsi::Trova(const std::string& codice) const
{
    for (const auto& voce : voci_)
        if (StessoCodice(voce.Codice, codice))
            return &voce;
    return nullptr;
}

std::string cCatalogoConcorsi::ControllaCodice(const std::string& codice) const
{
    if (codice.empty())
        return "manca il codice del concorso";
    if (!CodiceBenFormato(codice))
        return "il codice \"" + codice + "\" non è valido: da 1 a " + std::to_string(kLunghezzaCodice)
            + " tra lettere, cifre, '-' e '_'";
    for (const auto& riservato : CodiciRiservati())
        if (StessoCodice(riservato, codice))
            return "il codice \"" + codice + "\" è riservato a un concorso predefinito";
    if (const auto* esistente = Trova(codice))
        return "il codice \"" + codice + "\" è già usato dal concorso \"" + esistente->Descrizione + "\"";
    return {};
}

std::string cCatalogoConcorsi::Testo() const
{
    std::string testo = "; Concorsi aggiunti dall'utente a Tessalio\n";
    for (const auto& voce : voci_) {
        testo += "\n[" + voce.Codice + "]\n";
        testo += "Descrizione=" + voce.Descrizione + "\n";
        testo += "File=" + voce.NomeFile + "\n";
        testo += "DomandeEsame=" + std::to_string(voce.DomandeEsame) + "\n";
        testo += "MinutiEsame=" + std::to_string(voce.MinutiEsame) + "\n";
        // The scoring only when the user set one: a catalogue without it reads as before.
        const cVoceCatalogo predefinita;
        if (voce.PuntiEsatta != predefinita.PuntiEsatta)
            testo += "PuntiEsatta=" + TestoPunti(voce.PuntiEsatta) + "\n";
        if (voce.PuntiErrata != predefinita.PuntiErrata)
            testo += "PuntiErrata=" + TestoPunti(voce.PuntiErrata) + "\n";
        if (voce.PuntiOmessa != predefinita.PuntiOmessa)
            testo += "PuntiOmessa=" + TestoPunti(voce.PuntiOmessa) + "\n";
        if (voce.Soglia)
            testo += "Soglia=" + TestoPunti(*voce.Soglia) + "\n";
    }
    return testo;
}

Esito cCatalogoConcorsi::Salva()
{
    if (illeggibile_)
        return Esito::Fallito("il catalogo " + PercorsoCatalogo() + " non si può leggere: non viene riscritto");
    const std::string percorso = PercorsoCatalogo();
    if (daSalvareConCopia_) {
        // Lines the reader could not use are not written back: the user keeps them in a copy.
        std::string vecchio;
        if (LeggiFile(percorso, vecchio)) {
            if (auto copia = ScriviSostituendo(percorso + ".bak", vecchio, 0600); !copia)
                return copia;
        }
        daSalvareConCopia_ = false;
    }
    return ScriviSostituendo(percorso, Testo(), 0600);
}

Esito cCatalogoConcorsi::Aggiungi(const std::string& banca, cVoceCatalogo voce)
{
    if (cartella_.empty())
        return Esito::Fallito("la cartella dei dati dell'utente non è disponibile (manca HOME)");
    voce.Descrizione = Pulita(voce.Descrizione);
    if (std::string perche = ControllaCodice(voce.Codice); !perche.empty())
        return Esito::Fallito(perche);
    if (std::string perche = ProblemaDescrizione(voce.Descrizione); !perche.empty())
        return Esito::Fallito(perche);
    if (voce.DomandeEsame < 1 || voce.DomandeEsame > kMassimoEsame)
        return Esito::Fallito("il numero di quesiti dell'esame va da 1 a " + std::to_string(kMassimoEsame));
    if (voce.MinutiEsame < 0 || voce.MinutiEsame > kMassimoEsame)
        return Esito::Fallito("i minuti dell'esame vanno da 0 a " + std::to_string(kMassimoEsame));

    std::string contenuto;
    if (!LeggiFile(banca, contenuto))
        return Esito::Fallito("impossibile leggere la banca " + banca);
    {
        cDocumento prova;
        prova.LoadFromText(banca);
        if (prova.Quesiti()->Count() == 0)
            return Esito::Fallito("la banca " + banca + " non contiene quesiti leggibili");
    }

    // The user's data folder and this one are private, as the rest of the user's data.
    std::error_code errore;
    const std::filesystem::path datiUtente = std::filesystem::path(cartella_).parent_path();
    std::filesystem::create_directories(datiUtente.parent_path(), errore);
    mkdir(datiUtente.c_str(), 0700); // an existing one stays as the user has it
    if (mkdir(cartella_.c_str(), 0700) != 0 && errno != EEXIST)
        return Esito::Fallito("impossibile creare la cartella " + cartella_ + ": " + Causa(errno));

    voce.NomeFile = voce.Codice + ".dat";
    const std::string destinazione = PercorsoBanca(voce);
    if (!std::filesystem::equivalent(banca, destinazione, errore)) {
        if (auto copia = ScriviSostituendo(destinazione, contenuto, 0644); !copia)
            return copia;
    }
    voci_.push_back(voce);
    if (auto salvato = Salva(); !salvato) {
        voci_.pop_back();
        if (!std::filesystem::equivalent(banca, destinazione, errore))
            unlink(destinazione.c_str());
        return salvato;
    }
    return Esito::Ok();
}

Esito cCatalogoConcorsi::ImpostaRegole(const std::string& codice, const cVoceCatalogo& regole)
{
    const auto trovata = std::find_if(
        voci_.begin(), voci_.end(), [&](const cVoceCatalogo& voce) { return StessoCodice(voce.Codice, codice); });
    if (trovata == voci_.end())
        return Esito::Fallito("nessun concorso dell'utente ha il codice " + codice);
    if (regole.DomandeEsame < 1 || regole.DomandeEsame > kMassimoEsame)
        return Esito::Fallito("il numero di quesiti dell'esame va da 1 a " + std::to_string(kMassimoEsame));
    if (regole.MinutiEsame < 0 || regole.MinutiEsame > kMassimoEsame)
        return Esito::Fallito("i minuti dell'esame vanno da 0 a " + std::to_string(kMassimoEsame));
    const cVoceCatalogo prima = *trovata;
    trovata->DomandeEsame = regole.DomandeEsame;
    trovata->MinutiEsame = regole.MinutiEsame;
    trovata->PuntiEsatta = regole.PuntiEsatta;
    trovata->PuntiErrata = regole.PuntiErrata;
    trovata->PuntiOmessa = regole.PuntiOmessa;
    trovata->Soglia = regole.Soglia;
    if (auto salvato = Salva(); !salvato) {
        *trovata = prima;
        return salvato;
    }
    return Esito::Ok();
}

Esito cCatalogoConcorsi::Rimuovi(const std::string& codice)
{
    for (const auto& riservato : CodiciRiservati())
        if (StessoCodice(riservato, codice))
            return Esito::Fallito("il concorso " + riservato + " è predefinito e non si può rimuovere");
    const auto trovata = std::find_if(
        voci_.begin(), voci_.end(), [&](const cVoceCatalogo& voce) { return StessoCodice(voce.Codice, codice); });
    if (trovata == voci_.end())
        return Esito::Fallito("nessun concorso dell'utente ha il codice " + codice);
    const auto posto = trovata - voci_.begin();
    const cVoceCatalogo tolta = *trovata;
    voci_.erase(trovata);
    if (auto salvato = Salva(); !salvato) {
        voci_.insert(voci_.begin() + posto, tolta);
        return salvato;
    }
    // Only the bank goes; its statistics (.rec) and usage log stay, so adding the
    // competition again brings the user's history back. A bank that cannot be
    // deleted is only a stray file now.
    unlink(PercorsoBanca(tolta).c_str());
    return Esito::Ok();
}
