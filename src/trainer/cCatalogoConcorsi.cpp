#include "trainer/cCatalogoConcorsi.h"

#include "model/CaratteriNascosti.h"
#include "model/FileTesto.h"
#include "model/Numeri.h"
#include "model/Sha256.h"
#include "model/cDocumento.h"
#include "platform/FileDellaBanca.h"
#include "platform/cBloccoFile.h"
#include "platform/Piattaforma.h"
#include "platform/cFileSystem.h"
#include "quiz/cRegoleProva.h"
#include "ripasso/ModRipasso.h"
#include "stats/ModAndamento.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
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
    // Characters, as the window counts them and the message says: 200 accented
    // letters are 400 bytes. Bytes that are not UTF-8 count one each.
    const size_t caratteri = Utf8BenFormato(descrizione)
        ? static_cast<size_t>(std::count_if(descrizione.begin(), descrizione.end(),
              [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }))
        : descrizione.size();
    if (caratteri > kLunghezzaDescrizione)
        return "descrizione troppo lunga (al massimo " + std::to_string(kLunghezzaDescrizione) + " caratteri)";
    for (unsigned char c : descrizione)
        if (c < 0x20 || c == 0x7f)
            return "la descrizione deve stare su una riga";
    return {};
}

// A new description also leaves out what shows nothing yet changes how the line
// around it is shown. A catalogue written before holding one still loads: the
// tool prints such a character as "?".
std::string ProblemaDescrizioneNuova(const std::string& descrizione)
{
    if (std::string perche = ProblemaDescrizione(descrizione); !perche.empty())
        return perche;
    // The catalogue is UTF-8: another encoding's letters would show as "?".
    if (!Utf8BenFormato(descrizione))
        return "la descrizione non è testo UTF-8";
    if (const auto nascosto = PrimoCarattereNascosto(descrizione)) {
        char codice[16];
        std::snprintf(codice, sizeof codice, "U+%04X", static_cast<unsigned>(*nascosto));
        return std::string("la descrizione contiene un carattere invisibile o di controllo (") + codice + ")";
    }
    if (SoloSpazi(descrizione))
        return "manca la descrizione";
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

// Today as "2026-12-13", from the platform clock ("13/12/2026 ..."); the
// system's date when the clock's text does not parse.
std::string DataOggi()
{
    const std::string testo = piattaforma::Clock().DataOraGenerale();
    unsigned giorno = 0, mese = 0, anno = 0;
    if (std::sscanf(testo.c_str(), "%2u/%2u/%4u", &giorno, &mese, &anno) == 3 && giorno >= 1 && giorno <= 31
        && mese >= 1 && mese <= 12 && anno >= 1000) {
        char data[16];
        std::snprintf(data, sizeof data, "%04u-%02u-%02u", anno, mese, giorno);
        return data;
    }
    const std::time_t adesso = std::time(nullptr);
    std::tm locale {};
    localtime_r(&adesso, &locale);
    char data[16];
    std::strftime(data, sizeof data, "%Y-%m-%d", &locale);
    return data;
}

bool Esiste(const std::string& percorso)
{
    struct stat info { };
    return lstat(percorso.c_str(), &info) == 0;
}

// Writes `testo` into a new file that will take the place of `dove` when the
// whole set is put in place, and adds it to `file`.
Esito PreparaFile(
    std::vector<scrittura::cFileNuovo>& file, const std::string& dove, std::string_view testo, mode_t permessi)
{
    scrittura::cFileNuovo nuovo;
    Esito esito = nuovo.Apri(dove, permessi);
    if (esito)
        esito = nuovo.Scrivi(testo);
    if (esito)
        esito = nuovo.Completa();
    if (!esito)
        return Esito::Fallito(dove + ": " + esito.Descrizione());
    file.push_back(std::move(nuovo));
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

Esito cCatalogoConcorsi::BloccaERileggi(cBloccoFile& blocco)
{
    struct stat info { };
    if (cartella_.empty() || (stat(cartella_.c_str(), &info) != 0 && errno == ENOENT))
        return Carica(); // no folder, no catalogue: nothing another program could be changing
    if (auto preso = blocco.Prendi(PercorsoCatalogo() + ".lock"); !preso)
        return preso;
    return Carica();
}

Esito cCatalogoConcorsi::Carica()
{
    voci_.clear();
    danneggiate_.clear();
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
    danneggiate_.clear();
    problemi_.clear();
    size_t danneggiate = 0;
    size_t dateTenute = 0; // exam dates that do not read, written back as they are
    const std::string nome = PercorsoCatalogo().empty() ? std::string(kNomeCatalogo) : PercorsoCatalogo();
    auto problema = [&](int riga, const std::string& cosa) {
        problemi_.push_back(nome + ":" + std::to_string(riga) + ": " + cosa);
    };

    std::optional<cVoceCatalogo> voce; // the section being read; none while skipping a bad one
    int rigaSezione = 0;
    auto chiudi = [&] {
        if (!voce)
            return;
        if (const std::string perche = ProblemaDescrizione(voce->Descrizione); !perche.empty()) {
            problema(rigaSezione, "concorso " + voce->Codice + " tralasciato: " + perche);
        } else if (std::any_of(voce->NomeFile.begin(), voce->NomeFile.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
            // Could not be written back as it was read.
            problema(
                rigaSezione, "concorso " + voce->Codice + " tralasciato: il nome del file della banca non è valido");
        } else if (voce->NomeFile != NomeBanca(voce->Codice)) {
            // Not a name Aggiungi() gives: the section may name the catalogue,
            // another competition's bank or the user's statistics. It stays as it
            // is and its file is left alone.
            problema(rigaSezione,
                "concorso " + voce->Codice + " danneggiato: File=" + voce->NomeFile + " non è la sua banca "
                    + NomeBanca(voce->Codice) + "; resta nell'elenco ma non si può usare");
            dateTenute += !voce->DataEsameIllegibile.empty();
            danneggiate_.push_back(std::move(*voce));
            ++danneggiate;
        } else {
            dateTenute += !voce->DataEsameIllegibile.empty();
            voci_.push_back(std::move(*voce));
        }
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
            if (riservato || CodiceUsato(codice)) {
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
        else if (chiave == "DATAESAME") {
            if (const auto data = LeggiDataIso(valore)) {
                voce->DataEsame = data;
                voce->DataEsameIllegibile.clear();
            } else if (!valore.empty()) {
                problema(numero, "valore non valido per " + std::string(riga.substr(0, uguale)) + ": ignorato");
                if (!voce->DataEsame) // kept for the next rewrite, as the user wrote it
                    voce->DataEsameIllegibile = valore;
            }
        }
        // Other keys are left alone: a later version may add some.
    });
    chiudi();
    // A damaged section, and an exam date that does not read, are written back as
    // they were read: only lines left out need a copy (which a needless one would replace).
    daSalvareConCopia_ = problemi_.size() > danneggiate + dateTenute;
}

const cVoceCatalogo* cCatalogoConcorsi::Trova(const std::string& codice) const
{
    for (const auto& voce : voci_)
        if (StessoCodice(voce.Codice, codice))
            return &voce;
    return nullptr;
}

bool cCatalogoConcorsi::CodiceUsato(const std::string& codice) const
{
    return Trova(codice) || std::any_of(danneggiate_.begin(), danneggiate_.end(), [&](const cVoceCatalogo& voce) {
        return StessoCodice(voce.Codice, codice);
    });
}

std::string cCatalogoConcorsi::TestoImpronta(std::string_view banca)
{
    return "SHA-256 " + cSha256::Esadecimale(banca) + "\r\n";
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
    if (CodiceUsato(codice))
        return "il codice \"" + codice + "\" è già usato da un concorso danneggiato dell'elenco";
    return {};
}

std::string cCatalogoConcorsi::Testo() const
{
    std::string testo = "; Concorsi aggiunti dall'utente a Tessalio\n";
    const cVoceCatalogo predefinita;
    for (const auto* elenco : { &voci_, &danneggiate_ })
        for (const auto& voce : *elenco) {
            testo += "\n[" + voce.Codice + "]\n";
            testo += "Descrizione=" + voce.Descrizione + "\n";
            testo += "File=" + voce.NomeFile + "\n";
            testo += "DomandeEsame=" + std::to_string(voce.DomandeEsame) + "\n";
            testo += "MinutiEsame=" + std::to_string(voce.MinutiEsame) + "\n";
            // The scoring only when the user set one: a catalogue without it reads as before.
            if (voce.PuntiEsatta != predefinita.PuntiEsatta)
                testo += "PuntiEsatta=" + TestoPunti(voce.PuntiEsatta) + "\n";
            if (voce.PuntiErrata != predefinita.PuntiErrata)
                testo += "PuntiErrata=" + TestoPunti(voce.PuntiErrata) + "\n";
            if (voce.PuntiOmessa != predefinita.PuntiOmessa)
                testo += "PuntiOmessa=" + TestoPunti(voce.PuntiOmessa) + "\n";
            if (voce.Soglia)
                testo += "Soglia=" + TestoPunti(*voce.Soglia) + "\n";
            if (voce.DataEsame)
                testo += "DataEsame=" + DataIso(*voce.DataEsame) + "\n";
            else if (!voce.DataEsameIllegibile.empty())
                testo += "DataEsame=" + voce.DataEsameIllegibile + "\n";
        }
    return testo;
}

Esito cCatalogoConcorsi::PreparaCatalogo(std::vector<scrittura::cFileNuovo>& file)
{
    if (illeggibile_)
        return Esito::Fallito("il catalogo " + PercorsoCatalogo() + " non si può leggere: non viene riscritto");
    const std::string percorso = PercorsoCatalogo();
    auto prepara = [&](const std::string& dove, const std::string& contenuto) {
        return PreparaFile(file, dove, contenuto, 0600);
    };
    if (daSalvareConCopia_) {
        // Lines the reader could not use are not written back: the user keeps them in a copy.
        std::string vecchio;
        if (LeggiFile(percorso, vecchio)) {
            if (auto copia = prepara(percorso + ".bak", vecchio); !copia)
                return copia;
        }
    }
    return prepara(percorso, Testo());
}

Esito cCatalogoConcorsi::Salva()
{
    std::vector<scrittura::cFileNuovo> file;
    file.reserve(2);
    if (auto pronto = PreparaCatalogo(file); !pronto)
        return pronto;
    std::vector<scrittura::cFileNuovo*> tutti;
    for (auto& f : file)
        tutti.push_back(&f);
    if (auto fatto = scrittura::SostituisciInsieme(tutti); !fatto)
        return fatto;
    daSalvareConCopia_ = false;
    return Esito::Ok();
}

Esito cCatalogoConcorsi::SpostaStoriaDiAltraBanca(const std::string& nomeBanca, const std::string& impronta,
    std::vector<std::pair<std::string, std::string>>& spostati)
{
    using Tipo = FileDellaBanca;
    auto file = [&](Tipo quale) { return cFileSystem::Unisci(cartella_, NomeFileDellaBanca(nomeBanca, quale)); };
    const std::string percorsoImpronta = file(Tipo::Impronta);
    const std::vector<std::string> storia = { file(Tipo::Statistiche), file(Tipo::Log), file(Tipo::Risultati) };
    if (!Esiste(percorsoImpronta))
        return Esito::Ok(); // statistics older than fingerprints stay, and take the new bank's
    std::string registrata;
    if (LeggiFile(percorsoImpronta, registrata, nullptr, 4096) && registrata == impronta)
        return Esito::Ok(); // the same bank again: its history comes back
    // A fingerprint that differs, or cannot be read: these statistics may belong
    // to another bank. They are kept under another name, never deleted.
    const std::string data = DataOggi();
    for (const auto& percorso : storia) {
        if (!Esiste(percorso))
            continue;
        std::string usato;
        if (auto spostato = scrittura::SpostaDaParte(percorso, percorso + "." + data, usato); !spostato)
            return spostato;
        spostati.emplace_back(usato, percorso);
    }
    std::string usato;
    if (auto spostato = scrittura::SpostaDaParte(percorsoImpronta, percorsoImpronta + "." + data, usato); !spostato)
        return spostato;
    spostati.emplace_back(usato, percorsoImpronta);
    return Esito::Ok();
}

std::string cCatalogoConcorsi::ControllaDescrizione(const std::string& descrizione)
{
    return ProblemaDescrizioneNuova(Pulita(descrizione));
}

Esito cCatalogoConcorsi::Aggiungi(const std::string& banca, cVoceCatalogo voce)
{
    avvisi_.clear();
    if (cartella_.empty())
        return Esito::Fallito("la cartella dei dati dell'utente non è disponibile (manca HOME)");
    voce.Descrizione = Pulita(voce.Descrizione);
    if (std::string perche = ControllaCodice(voce.Codice); !perche.empty())
        return Esito::Fallito(perche);
    if (std::string perche = ControllaDescrizione(voce.Descrizione); !perche.empty())
        return Esito::Fallito(perche);
    if (voce.DomandeEsame < 1 || voce.DomandeEsame > kMassimoEsame)
        return Esito::Fallito("il numero di quesiti dell'esame va da 1 a " + std::to_string(kMassimoEsame));
    if (voce.MinutiEsame < 0 || voce.MinutiEsame > kMassimoEsame)
        return Esito::Fallito("i minuti dell'esame vanno da 0 a " + std::to_string(kMassimoEsame));
    if (illeggibile_)
        return Esito::Fallito("il catalogo " + PercorsoCatalogo() + " non si può leggere: non viene riscritto");

    std::string contenuto;
    if (std::string motivo; !LeggiFile(banca, contenuto, &motivo))
        return Esito::Fallito("impossibile leggere la banca " + banca + " (" + motivo + ")");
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
        return Esito::Fallito("impossibile creare la cartella " + cartella_ + ": " + CausaSistema(errno));
    // From here on the catalogue is the file as it is under the lock: a code
    // another program took meanwhile is seen as taken, its entry is kept.
    cBloccoFile blocco;
    if (auto letto = BloccaERileggi(blocco); !letto)
        return letto;
    if (std::string perche = ControllaCodice(voce.Codice); !perche.empty())
        return Esito::Fallito(perche);

    voce.NomeFile = NomeBanca(voce.Codice);
    const std::string destinazione = PercorsoBanca(voce);
    // A damaged section may name this very file, or a link or second name may
    // lead to another competition's bank: neither is ours to replace.
    for (const auto* elenco : { &voci_, &danneggiate_ })
        for (const auto& altra : *elenco) {
            if (altra.NomeFile == voce.NomeFile
                || std::filesystem::equivalent(PercorsoBanca(altra), destinazione, errore))
                return Esito::Fallito("il file " + destinazione + " è nominato dal concorso " + altra.Codice
                    + " dell'elenco: correggere o togliere quel concorso prima");
        }
    // The folder holds files of ours only: a link planted at a name we write
    // could lead anywhere, such as to the statistics of another bank.
    const std::string impronta
        = cFileSystem::Unisci(cartella_, NomeFileDellaBanca(voce.NomeFile, FileDellaBanca::Impronta));
    for (const std::string& nostro : { destinazione, impronta }) {
        struct stat info { };
        if (lstat(nostro.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            return Esito::Fallito("al posto di " + nostro + " c'è un collegamento simbolico: non viene seguito");
    }

    std::vector<scrittura::cFileNuovo> file;
    file.reserve(4);
    auto prepara = [&](const std::string& dove, std::string_view testo, mode_t permessi) {
        return PreparaFile(file, dove, testo, permessi);
    };
    if (!std::filesystem::equivalent(banca, destinazione, errore)) {
        if (auto pronto = prepara(destinazione, contenuto, 0644); !pronto)
            return pronto;
    }
    const std::string testoImpronta = TestoImpronta(contenuto);
    contenuto.clear();
    contenuto.shrink_to_fit();
    if (auto pronto = prepara(impronta, testoImpronta, 0644); !pronto)
        return pronto;
    voci_.push_back(voce);
    const bool copiaPrima = daSalvareConCopia_;
    if (auto pronto = PreparaCatalogo(file); !pronto) {
        voci_.pop_back();
        return pronto;
    }

    // Whatever stops the addition from here on (a failure, or running out of
    // memory) puts the history set aside back under its own names.
    struct Storia {
        std::vector<std::pair<std::string, std::string>> spostati; // (new name, old name)
        bool confermata = false;
        ~Storia()
        {
            if (confermata)
                return;
            for (auto it = spostati.rbegin(); it != spostati.rend(); ++it)
                (void)rename(it->first.c_str(), it->second.c_str()); // the name was free a moment ago
        }
    } storia;
    if (auto spostato = SpostaStoriaDiAltraBanca(voce.NomeFile, testoImpronta, storia.spostati); !spostato) {
        voci_.pop_back();
        return spostato;
    }
    std::vector<scrittura::cFileNuovo*> tutti;
    for (auto& f : file)
        tutti.push_back(&f);
    if (auto fatto = scrittura::SostituisciInsieme(tutti); !fatto) {
        voci_.pop_back();
        daSalvareConCopia_ = copiaPrima;
        return fatto;
    }
    storia.confermata = true;
    daSalvareConCopia_ = false;
    const auto& spostati = storia.spostati;
    for (const auto& [nuovo, vecchio] : spostati)
        if (vecchio != impronta)
            avvisi_.push_back("il file " + vecchio + " era di un'altra banca con lo stesso codice: ora è " + nuovo);
    return Esito::Ok();
}

Esito cCatalogoConcorsi::ImpostaRegole(const std::string& codice, const cVoceCatalogo& regole)
{
    cBloccoFile blocco;
    if (auto letto = BloccaERileggi(blocco); !letto)
        return letto;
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
    trovata->DataEsame = regole.DataEsame;
    trovata->DataEsameIllegibile = regole.DataEsame ? std::string() : regole.DataEsameIllegibile;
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
    cBloccoFile blocco;
    if (auto letto = BloccaERileggi(blocco); !letto)
        return letto;
    const auto stesso = [&](const cVoceCatalogo& voce) { return StessoCodice(voce.Codice, codice); };
    if (const auto guasta = std::find_if(danneggiate_.begin(), danneggiate_.end(), stesso);
        guasta != danneggiate_.end()) {
        // The file a damaged section names was never ours: only the section goes.
        const auto posto = guasta - danneggiate_.begin();
        const cVoceCatalogo tolta = *guasta;
        danneggiate_.erase(guasta);
        if (auto salvato = Salva(); !salvato) {
            danneggiate_.insert(danneggiate_.begin() + posto, tolta);
            return salvato;
        }
        return Esito::Ok();
    }
    const auto trovata = std::find_if(voci_.begin(), voci_.end(), stesso);
    if (trovata == voci_.end())
        return Esito::Fallito("nessun concorso dell'utente ha il codice " + codice);
    const auto posto = trovata - voci_.begin();
    const cVoceCatalogo tolta = *trovata;
    voci_.erase(trovata);
    if (auto salvato = Salva(); !salvato) {
        voci_.insert(voci_.begin() + posto, tolta);
        return salvato;
    }
    // Only the bank goes, the one Aggiungi() made (<CODE>.dat); its statistics
    // (.rec), fingerprint and usage log stay, so adding the competition again
    // brings the user's history back. A bank that cannot be deleted is only a
    // stray file now.
    if (tolta.NomeFile == NomeBanca(tolta.Codice))
        unlink(PercorsoBanca(tolta).c_str());
    return Esito::Ok();
}
