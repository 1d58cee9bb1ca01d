#include "import/ImportaBanca.h"

#include "import/Anteprima.h"

#include "import/LettoreAiken.h"
#include "import/LettoreGift.h"
#include "import/QtLettoreMoodle.h"
#include "import/QtLettoreXlsx.h"
#include "import/ScrittoreBanca.h"
#include "import/Tabella.h"
#include "import/TestoImportato.h"
#include "model/FileTesto.h"
#include "platform/ScritturaSicura.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sys/stat.h>

namespace importa {
namespace {

std::string Minuscolo(std::string s)
{
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

Formato FormatoDaNome(const std::string& nome)
{
    const std::string n = Minuscolo(nome);
    if (n == "csv" || n == "tsv")
        return Formato::Csv;
    if (n == "xlsx")
        return Formato::Xlsx;
    if (n == "aiken")
        return Formato::Aiken;
    if (n == "gift")
        return Formato::Gift;
    if (n == "moodle" || n == "xml")
        return Formato::Moodle;
    return Formato::Automatico;
}

Formato RiconosciFormato(const std::string& sorgente, std::string_view byte)
{
    const std::string estensione = Minuscolo(std::filesystem::path(sorgente).extension().string());
    if (estensione == ".csv" || estensione == ".tsv")
        return Formato::Csv;
    if (estensione == ".xlsx")
        return Formato::Xlsx;
    if (estensione == ".xml")
        return Formato::Moodle;
    if (estensione == ".gift")
        return Formato::Gift;
    if (estensione == ".aiken")
        return Formato::Aiken;
    // Other names (.txt above all): the content tells.
    if (byte.starts_with("PK\x03\x04"))
        return Formato::Xlsx;
    std::string utf16; // its content read as UTF-8, to look at
    if (const Codifica c = RiconosciCodifica(byte.substr(0, 2)).codifica;
        c == Codifica::Utf16Le || c == Codifica::Utf16Be) {
        utf16 = TestoUtf8(byte);
        byte = utf16;
    }
    const std::string_view inizio = Rifila(byte.substr(byte.starts_with("\xEF\xBB\xBF") ? 3 : 0, 4096));
    if (inizio.starts_with("<?xml") || inizio.starts_with("<quiz"))
        return Formato::Moodle;
    bool aiken = false;
    PerOgniRiga(byte, [&](std::string_view riga) { aiken = aiken || Rifila(riga).starts_with("ANSWER:"); });
    if (aiken)
        return Formato::Aiken;
    if (byte.find('{') != std::string_view::npos && byte.find('}') != std::string_view::npos
        && (byte.find('~') != std::string_view::npos || byte.find('=') != std::string_view::npos))
        return Formato::Gift;
    return Formato::Csv;
}

Lettura LeggiSorgente(Formato formato, std::string_view byte, const Opzioni& opzioni, Tabella* inizio)
{
    const auto& colonne = opzioni.colonne;
    switch (formato) {
    case Formato::Xlsx:
        return LeggiXlsx(byte, colonne, opzioni.foglio, inizio);
    case Formato::Aiken:
        return LeggiAiken(byte);
    case Formato::Gift:
        return LeggiGift(byte);
    case Formato::Moodle:
        return LeggiMoodle(byte);
    case Formato::Csv:
    case Formato::Automatico:
        break;
    }
    if (inizio) {
        // The preview shows the first rows only: a prefix is enough, and the
        // separator found in it is the one of the whole file (it is decided
        // over the first 64 KiB).
        constexpr size_t kByteInizio = size_t { 1 } << 20;
        *inizio = InizioTabella(LeggiCsv(byte.substr(0, std::min(byte.size(), kByteInizio)), opzioni.separatore));
    }
    return QuesitiDaCsv(byte, colonne, opzioni.separatore);
}

std::vector<Segnalazione> AvvisiInOrdine(
    const Lettura& lettura, const std::vector<Segnalazione>& altre, size_t* nonElencati)
{
    std::vector<Segnalazione> avvisi = lettura.avvisi;
    avvisi.insert(avvisi.end(), lettura.note.begin(), lettura.note.end());
    avvisi.insert(avvisi.end(), altre.begin(), altre.end());
    std::stable_sort(avvisi.begin(), avvisi.end(), PrimaDi);
    if (avvisi.size() <= kSegnalazioniElencate)
        return avvisi;
    // Each list keeps its first ten thousand, so the first ten thousand of all
    // three in source order are among them. A report on a whole file or sheet
    // (row 0) tells what no row's report does: those few keep their place.
    const size_t interi = static_cast<size_t>(
        std::count_if(avvisi.begin(), avvisi.end(), [](const Segnalazione& s) { return s.riga == 0; }));
    size_t postiInteri = std::min(interi, kSegnalazioniElencate);
    size_t postiRighe = kSegnalazioniElencate - postiInteri;
    std::vector<Segnalazione> elencati;
    elencati.reserve(kSegnalazioniElencate);
    for (auto& s : avvisi) {
        size_t& posti = s.riga == 0 ? postiInteri : postiRighe;
        if (posti > 0) {
            --posti;
            elencati.push_back(std::move(s));
        } else if (nonElencati) {
            ++*nonElencati;
        }
    }
    return elencati;
}

Esito ImportaBanca(const std::string& sorgente, const std::string& banca, const Opzioni& opzioni)
{
    Esito esito;
    std::string byte;
    // The bank would take the place of the only copy of the questions.
    struct stat infoSorgente {
    }, infoBanca {};
    if (stat(sorgente.c_str(), &infoSorgente) == 0 && stat(banca.c_str(), &infoBanca) == 0
        && infoSorgente.st_dev == infoBanca.st_dev && infoSorgente.st_ino == infoBanca.st_ino) {
        esito.errori.push_back(banca + ": la banca non può prendere il posto del file da importare");
        return esito;
    }
    std::string motivo;
    if (!LeggiFile(sorgente, byte, &motivo, kLimiteSorgente)) {
        esito.errori.push_back(sorgente + ": impossibile leggere il file (" + motivo + ")");
        return esito;
    }
    const Formato formato = opzioni.formato == Formato::Automatico ? RiconosciFormato(sorgente, byte) : opzioni.formato;
    // Each question goes to the writer as it is read and leaves memory as its
    // bank lines: a table is never held as questions (the encoding makes 5
    // characters of every 3, hence the estimate).
    ScrittoreBanca scrittore(opzioni.risposte, opzioni.scartaErrate, byte.size() / 3 * 5 + 4096, false);
    Lettura lettura;
    if (formato == Formato::Csv || formato == Formato::Automatico) {
        lettura = QuesitiDaCsv(
            byte, opzioni.colonne, opzioni.separatore, [&scrittore](QuesitoImportato&& q) { scrittore.Aggiungi(q); });
    } else {
        lettura = LeggiSorgente(formato, byte, opzioni);
        for (auto& q : lettura.quesiti) {
            scrittore.Aggiungi(q);
            q = QuesitoImportato {};
        }
        std::vector<QuesitoImportato>().swap(lettura.quesiti);
    }
    byte.clear();
    byte.shrink_to_fit();
    // The bank goes to its file a block at a time, never whole in memory: a new
    // file made beside the bank and renamed over it, so a failure leaves no
    // half bank, and a link planted beside it leads nowhere.
    scrittura::cFileNuovo file;
    bool daScrivere = false;
    ::Esito scritto = ::Esito::Ok();
    const BancaScritta scritta
        = scrittore.Fine(lettura.errori, lettura.erroriOltre, [&](std::string_view blocco) {
              if (!daScrivere)
                  scritto = file.Apri(banca);
              daScrivere = true;
              if (scritto)
                  scritto = file.Scrivi(blocco);
              return scritto.ok();
          });
    auto messaggio = [&](const Segnalazione& s) {
        if (s.foglio != 0)
            return sorgente + ": foglio \"" + s.nomeFoglio + "\""
                + (s.riga == 0 ? std::string() : ", riga " + std::to_string(s.riga)) + ": " + s.motivo;
        return s.riga == 0 ? sorgente + ": " + s.motivo : sorgente + ":" + std::to_string(s.riga) + ": " + s.motivo;
    };
    for (const auto& s : scritta.errori)
        esito.errori.push_back(messaggio(s));
    esito.avvisiNonElencati = scritta.avvisiOltre + lettura.avvisiOltre + lettura.noteOltre;
    for (const auto& s : AvvisiInOrdine(lettura, scritta.avvisi, &esito.avvisiNonElencati))
        esito.avvisi.push_back(messaggio(s));
    esito.erroriNonElencati = scritta.erroriOltre;
    esito.scartate = scritta.scartate;
    esito.buone = scritta.buone;
    if (!daScrivere)
        return esito;
    if (scritto)
        scritto = file.Completa();
    if (scritto)
        scritto = file.Sostituisci();
    if (!scritto) {
        // First, as a whole file's reasons are: a long list of bad rows is cut
        // short where it is shown, and this one must not be cut.
        esito.errori.insert(esito.errori.begin(), banca + ": " + scritto.Descrizione());
        return esito;
    }
    esito.scritto = true;
    esito.quesiti = scritta.quesiti;
    esito.argomenti = scritta.argomenti;
    esito.risposte = scritta.risposte;
    esito.riepilogo = std::to_string(esito.quesiti) + (esito.quesiti == 1 ? " quesito, " : " quesiti, ")
        + std::to_string(esito.argomenti) + (esito.argomenti == 1 ? " argomento, " : " argomenti, ")
        + (scritta.risposteMinime < esito.risposte ? "da " + std::to_string(scritta.risposteMinime) + " a " : "")
        + std::to_string(esito.risposte) + " risposte per quesito";
    if (esito.scartate > 0)
        esito.riepilogo += ", " + std::to_string(esito.scartate)
            + (esito.scartate == 1 ? " riga errata scartata" : " righe errate scartate");
    if (const size_t saltati = lettura.avvisi.size() + lettura.avvisiOltre; saltati > 0)
        esito.riepilogo += ", " + std::to_string(saltati)
            + (saltati == 1 ? " quesito di altro tipo saltato" : " quesiti di altro tipo saltati");
    if (lettura.correttaSempreA)
        esito.riepilogo += " (senza colonna della risposta esatta: è sempre la A)";
    return esito;
}

} // namespace importa
