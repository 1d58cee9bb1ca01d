#include "Stampa.h"
#include "Json.h"
#include "Ripasso.h"
#include "RigaComando.h"
#include "TrovaBanca.h"

#include "generator/CLastrafo.h"
#include "generator/TipoDocumento.h"
#include "generator/wordprocessor/QtDocxWord.h"
#include "model/Casuale.h"
#include "model/FileTesto.h"
#include "model/Numeri.h"
#include "model/Testo1252.h"
#include "model/cDocumento.h"
#include "model/cLettoreRighe.h"
#include "platform/Piattaforma.h"
#include "platform/ScritturaSicura.h"
#include "platform/cFileSystem.h"
#include "ripasso/RipassoConcorso.h"
#include "trainer/ModCostruisciTest.h"
#include "trainer/ModSessione.h"
#include "trainer/ModTessalio.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace banca {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kMassimoQuesiti = 500; // as many as the trainer prints at a time
constexpr int32_t kMassimoVersioni = 100;
constexpr int32_t kOrdineCasuale = 0;
constexpr int32_t kOrdineGazzetta = 3;
constexpr int32_t kOrdineRipasso = 6;

struct Opzioni {
    std::string banca;
    std::string uscita;
    TipoDocumento tipo = TipoDocumento::Pdf;
    int32_t quesiti = 30;
    int32_t argomento = 0; // 0: every topic
    bool originale = false;
    bool ripasso = false; // today's review test, as the trainer's "Ripasso programmato"
    std::optional<int32_t> oggi; // --date: the review's today
    int32_t primo = 1;
    bool mescola = true;
    int32_t formato = 1; // 1 rows, 2 columns
    std::optional<uint64_t> seme;
    int32_t versioni = 1;
    std::string chiave;
    std::string titolo; // Windows-1252; empty: no heading
    bool rigaNome = false;
    bool soluzioni = false;
};

struct Voce {
    int32_t codice;
    int32_t id;
    std::string lettera; // as in the document's grid
    std::string spiegazione; // UTF-8, on one line as printed; empty when the bank gives none
};

struct Versione {
    std::string file; // the name the user reads (OUT, or OUT with -k)
    std::string temporaneo; // where it was written
    std::vector<Voce> voci;
};

std::optional<uint64_t> LeggiSeme(const std::string& testo)
{
    uint64_t valore = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    if (errore != std::errc() || fine != testo.data() + testo.size() || testo.empty())
        return std::nullopt;
    return valore;
}

// Declares the command line; what the words alone cannot tell is checked after.
void Dichiara(RigaComando& riga, Opzioni& o, std::string& ordine, std::string& impaginazione, bool& nonMescolare)
{
    constexpr int32_t kQualsiasi = std::numeric_limits<int32_t>::max();
    riga.Argomento("BANCA", o.banca)
        .Argomento("USCITA.pdf|USCITA.docx", o.uscita)
        .Intero("--questions", "N", o.quesiti, 1, kMassimoQuesiti)
        .Intero("--topic", "K", o.argomento, 1, kQualsiasi)
        .Scelta("--order", { "random", "original", "ripasso" }, ordine)
        .Valore("--date", "YYYY-MM-DD",
            [&o](const std::string& valore) {
                o.oggi = LeggiDataIso(valore);
                return o.oggi ? std::string() : "--date vuole una data come 2026-12-31, non \"" + valore + "\"";
            })
        .Intero("--first", "ID", o.primo, 1, kQualsiasi)
        .Interruttore("--no-shuffle", nonMescolare)
        .Scelta("--layout", { "rows", "columns" }, impaginazione)
        .Valore("--seed", "S",
            [&o](const std::string& valore) {
                o.seme = LeggiSeme(valore);
                return o.seme ? std::string() : "seme non valido: " + valore;
            })
        .Intero("--versions", "K", o.versioni, 1, kMassimoVersioni)
        .Testo("--key", "FILE.json", o.chiave)
        .Valore("--title", "TESTO",
            [&o](const std::string& valore) {
                size_t posizione = 0;
                const auto titolo = Cp1252DaUtf8(valore, &posizione);
                if (!titolo)
                    return "il titolo ha un carattere che il documento non può contenere (alla posizione "
                        + std::to_string(posizione + 1) + ")";
                o.titolo = *titolo;
                // A heading is one line; control codes would print as nothing or break it.
                std::replace_if(
                    o.titolo.begin(), o.titolo.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
                return std::string();
            })
        .Interruttore("--name-line", o.rigaNome)
        .Interruttore("--solutions", o.soluzioni);
}

// OUT for a single test; OUT with "-k" before the extension for variant k.
std::string NomeVersione(const std::string& uscita, int32_t versione, int32_t versioni)
{
    if (versioni == 1)
        return uscita;
    const size_t punto = uscita.rfind('.');
    return uscita.substr(0, punto) + "-" + std::to_string(versione) + uscita.substr(punto);
}

std::string Cartella(const std::string& file)
{
    const fs::path cartella = fs::path(file).parent_path();
    return cartella.empty() ? std::string(".") : cartella.string();
}

std::string Chiave(const std::vector<Versione>& versioni)
{
    std::string json = "{\"versions\": [";
    for (size_t v = 0; v < versioni.size(); ++v) {
        json += v == 0 ? "\n" : ",\n";
        json += "  {\"file\": " + Json(versioni[v].file) + ", \"questions\": [";
        const auto& voci = versioni[v].voci;
        for (size_t i = 0; i < voci.size(); ++i)
            json += (i == 0 ? "" : ", ") + std::string("{\"code\": ") + std::to_string(voci[i].codice)
                + ", \"id\": " + std::to_string(voci[i].id) + ", \"letter\": " + Json(voci[i].lettera)
                + ", \"explanation\": " + Json(voci[i].spiegazione) + "}";
        json += "]}";
    }
    return json + "\n]}\n";
}

// Draws the test once, through the trainer's test builder: every variant
// prints these questions.
std::optional<std::string> EstraiTest(
    const Opzioni& o, const std::string& nomeBanca, std::vector<cQuesiti::Puntatore>& estratti)
{
    TestCorrente = cTestCorrente {};
    TestCorrente.FileBanca = nomeBanca;
    TestCorrente.IndiceArgomento = o.argomento;
    // The answers are shuffled where the generator reads the session, as when
    // the trainer hands a test over.
    TestCorrente.NonMescolare = true;
    TestCorrente.NumeroQuesiti = o.quesiti;
    TestCorrente.NumeroIniziale = o.originale ? o.primo : 0;
    TestCorrente.Ordine = o.ripasso ? kOrdineRipasso : o.originale ? kOrdineGazzetta : kOrdineCasuale;
    TestCorrente.StampaRichiesta = true;
    CostruisciTest();
    for (int32_t p = 1; QuesitiTest && p <= QuesitiTest->Count(); ++p)
        estratti.push_back(QuesitiTest->Item(p));
    if (estratti.empty()) {
        RilasciaTest();
        return std::string("nessun quesito da stampare con queste opzioni");
    }
    return std::nullopt;
}

// Keeps the text of the message boxes shown while it lives, instead of showing them.
class MessaggioRaccolto : public piattaforma::IMessageBox {
public:
    MessaggioRaccolto() { piattaforma::Installa(static_cast<piattaforma::IMessageBox*>(this)); }
    ~MessaggioRaccolto() override { piattaforma::Installa(static_cast<piattaforma::IMessageBox*>(nullptr)); }
    MessaggioRaccolto(const MessaggioRaccolto&) = delete;
    MessaggioRaccolto& operator=(const MessaggioRaccolto&) = delete;

    piattaforma::Risposta Mostra(const std::string& messaggio, const std::string&, piattaforma::Icona,
        piattaforma::Pulsanti, piattaforma::Risposta predefinita) override
    {
        testo = messaggio;
        return predefinita;
    }
    std::string testo;
};

// The private folder of one run, beside OUT, removed with everything in it at
// the end, whatever happens.
class CartellaLavoro {
public:
    explicit CartellaLavoro(const std::string& uscita)
    {
        std::string modello = cFileSystem::Unisci(Cartella(uscita), ".tessalio-stampa-XXXXXX");
        if (mkdtemp(modello.data()))
            percorso_ = modello;
        else
            errore_ = errno;
    }
    ~CartellaLavoro()
    {
        std::error_code ignorato; // a folder that cannot go is only a leftover, the run is done
        if (!percorso_.empty())
            fs::remove_all(percorso_, ignorato);
    }
    CartellaLavoro(const CartellaLavoro&) = delete;
    CartellaLavoro& operator=(const CartellaLavoro&) = delete;

    const std::string& Percorso() const { return percorso_; }
    int Errore() const { return errore_; }

private:
    std::string percorso_;
    int errore_ = 0;
};

// Builds variant `numero` of the drawn test in `lavoro`: the first keeps the
// drawn order, the others get their own unless the order is the official one;
// the generator shuffles the answers of each as it reads its session.
std::optional<std::string> CostruisciVersione(const Opzioni& o, const std::vector<cQuesiti::Puntatore>& estratti,
    const std::string& lavoro, int32_t numero, Versione& versione)
{
    std::vector<cQuesiti::Puntatore> ordine = estratti;
    if (numero > 1 && !o.originale) {
        casuale::Randomize();
        for (size_t i = ordine.size(); i > 1; --i)
            std::swap(ordine[i - 1], ordine[static_cast<size_t>(casuale::Rnd() * static_cast<double>(i))]);
    }
    auto quesiti = std::make_shared<cQuesiti>();
    for (const auto& q : ordine)
        quesiti->AddObject(q);
    QuesitiTest = quesiti;
    const std::string sessione = cFileSystem::Unisci(lavoro, "sessione-" + std::to_string(numero) + ".tmp");
    {
        // The session's writer tells its failure in a message box: here it is
        // this tool's error line.
        MessaggioRaccolto messaggio;
        if (!SalvaSessione(sessione, 0))
            return messaggio.testo.empty() ? "impossibile scrivere la sessione " + sessione : messaggio.testo;
    }

    const std::string documenti = cFileSystem::Unisci(lavoro, "documenti-" + std::to_string(numero));
    std::error_code errore;
    fs::create_directories(documenti, errore);
    CLastrafo generatore([&] { return CreaWordIn(o.tipo, documenti, false); });
    if (auto esito = generatore.CaricaQuesitiDaSessione(sessione, o.mescola); !esito)
        return esito.Descrizione();
    generatore.Formato = o.formato;
    generatore.MostraCodici = true;
    generatore.Titolo = o.titolo;
    generatore.RigaNome = o.rigaNome;
    generatore.StampaSoluzioni = o.soluzioni;
    if (generatore.Build() != EsitoCostruzione::Ok)
        return "impossibile creare il documento: " + generatore.DescrizioneErrore();
    versione.temporaneo = generatore.PercorsoDocumento();
    // The key says what the grid says, letter for letter.
    for (const auto& quesito : generatore.Quesiti())
        versione.voci.push_back({ quesito->IDGazzetta, quesito->Codice, CLastrafo::LetteraCorretta(*quesito, generatore.NumRisposteBanca()),
            Utf8DaCp1252(CLastrafo::SenzaACapo(quesito->VisualSpiegazione())) });
    return std::nullopt;
}

// Whether two names lead to the same file, through links, "..", or a second
// hard link; a name not made yet is compared by where it would be.
bool StessoFile(const std::string& a, const std::string& b)
{
    struct stat sa {
    }, sb {};
    if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code errore;
    const fs::path pa = fs::weakly_canonical(fs::absolute(a, errore), errore);
    const fs::path pb = fs::weakly_canonical(fs::absolute(b, errore), errore);
    return !errore && pa == pb;
}

// Every file the run will write, checked before anything is built, so that a
// run that cannot finish writes nothing: no file of the run may be the bank or
// another file of the run, and each must be a regular file this user may
// replace, or not be there yet.
std::optional<std::string> ControllaDestinazioni(const Opzioni& o)
{
    std::vector<std::string> test;
    for (int32_t v = 1; v <= o.versioni; ++v)
        test.push_back(NomeVersione(o.uscita, v, o.versioni));
    if (!o.chiave.empty()) {
        if (StessoFile(o.chiave, o.banca))
            return "il file delle risposte non può essere la banca: " + o.chiave;
        for (const auto& file : test)
            if (StessoFile(o.chiave, file))
                return "il file delle risposte non può essere anche il test: " + o.chiave;
        // With variants OUT itself is not written, but it is the name the user
        // gave the test: a file there is most likely an earlier test.
        if (StessoFile(o.chiave, o.uscita))
            return "il file delle risposte non può avere il nome del test: " + o.chiave;
    }
    for (const auto& file : test)
        if (StessoFile(file, o.banca))
            return "il test non può prendere il posto della banca: " + file;
    if (!o.chiave.empty())
        test.push_back(o.chiave);
    for (const auto& file : test) {
        if (auto adatto = scrittura::ControllaDestinazione(file); !adatto)
            return file + ": " + adatto.Descrizione();
        int errore = 0;
        const std::string cartella = Cartella(scrittura::SeguiCollegamenti(file, errore).value_or(file));
        if (!fs::is_directory(cartella))
            return "impossibile scrivere " + file + ": la cartella " + cartella + " non esiste";
        if (access(cartella.c_str(), W_OK | X_OK) != 0)
            return "impossibile scrivere " + file + ": " + CausaSistema(errno);
    }
    return std::nullopt;
}

// Puts every finished variant and the key at their names together: each goes
// through a new file beside its target, and the files that were there are kept
// until all the new ones are in place, then put back on any failure.
std::optional<std::string> Consegna(
    const std::vector<Versione>& versioni, const std::string& chiave, const std::string& json)
{
    std::vector<scrittura::cFileNuovo> nuovi;
    nuovi.reserve(versioni.size() + 1);
    auto prepara = [&](const std::string& dove, std::string_view byte) -> std::optional<std::string> {
        scrittura::cFileNuovo nuovo;
        Esito esito = nuovo.Apri(dove);
        if (esito)
            esito = nuovo.Scrivi(byte);
        if (esito)
            esito = nuovo.Completa();
        if (!esito)
            return dove + ": " + esito.Descrizione();
        nuovi.push_back(std::move(nuovo));
        return std::nullopt;
    };
    for (const auto& versione : versioni) {
        std::string byte;
        if (std::string motivo; !LeggiFile(versione.temporaneo, byte, &motivo))
            return "impossibile leggere il documento appena fatto " + versione.temporaneo + " (" + motivo + ")";
        if (auto errore = prepara(versione.file, byte))
            return errore;
    }
    if (!chiave.empty())
        if (auto errore = prepara(chiave, json))
            return errore;
    std::vector<scrittura::cFileNuovo*> tutti;
    for (auto& nuovo : nuovi)
        tutti.push_back(&nuovo);
    if (auto fatto = scrittura::SostituisciInsieme(tutti); !fatto)
        return fatto.Descrizione();
    return std::nullopt;
}

int Fallisce(std::ostream& errori, const std::string& messaggio)
{
    errori << "tessalio-banca stampa: " << messaggio << "\n";
    return 1;
}

} // namespace

int Stampa(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori)
{
    Opzioni o;
    std::string ordine, impaginazione;
    bool nonMescolare = false;
    RigaComando riga("stampa");
    Dichiara(riga, o, ordine, impaginazione, nonMescolare);
    if (auto fine = riga.Leggi(parole, uscita, errori))
        return *fine;
    o.originale = ordine == "original";
    o.ripasso = ordine == "ripasso";
    if (o.oggi && !o.ripasso)
        return Fallisce(errori, "--date vale solo con --order ripasso");
    // As in the trainer, a first question belongs to the official order only:
    // in another it would be ignored without a word.
    if (riga.Data("--first") && !o.originale)
        return Fallisce(errori, "--first vale solo con --order original");
    o.formato = impaginazione == "columns" ? 2 : 1;
    o.mescola = !nonMescolare;
    const auto tipoUscita = TipoDaNomeFile(o.uscita);
    if (!tipoUscita)
        return Fallisce(errori, "il file da scrivere deve finire in .docx o .pdf: " + o.uscita);
    o.tipo = *tipoUscita;
    if (o.versioni > 1 && o.originale && !o.mescola)
        return Fallisce(errori,
            "con --order original e --no-shuffle le versioni sarebbero tutte uguali: togliere --versions o una delle "
            "due opzioni");

    std::string banca;
    if (auto trovata = TrovaBanca(o.banca, banca); !trovata)
        return Fallisce(errori, trovata.Descrizione());
    o.banca = banca;
    {
        cDocumento prova;
        prova.LoadFromText(o.banca);
        if (prova.Quesiti()->Count() == 0)
            return Fallisce(errori, "la banca " + o.banca + " non contiene quesiti leggibili (è danneggiata?)");
        if (o.argomento > prova.Argomenti().Count())
            return Fallisce(errori,
                "la banca " + o.banca + " ha " + std::to_string(prova.Argomenti().Count())
                    + " argomenti: non c'è l'argomento " + std::to_string(o.argomento));
    }

    if (auto errore = ControllaDestinazioni(o))
        return Fallisce(errori, *errore);

    // PDF and the fonts need Qt's GUI layer, never a display.
    std::unique_ptr<QGuiApplication> applicazione;
    if (!QCoreApplication::instance()) {
        // Qt's own notes (no runtime folder, and the like) are not this tool's output.
        qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& testo) {
            if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
                std::fprintf(stderr, "%s\n", qPrintable(testo));
        });
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "tessalio-banca";
        static char* argv[] = { nome, nullptr };
        applicazione = std::make_unique<QGuiApplication>(argc, argv);
    }

    // Everything is made in a private folder beside OUT (so the final moves
    // stay on one file system) and the folder goes at the end, whatever happens.
    const CartellaLavoro cartellaLavoro(o.uscita);
    if (cartellaLavoro.Percorso().empty())
        return Fallisce(errori,
            "impossibile scrivere nella cartella " + Cartella(o.uscita) + ": " + CausaSistema(cartellaLavoro.Errore()));
    const std::string lavoro = cartellaLavoro.Percorso();
    const std::string nomeBanca = fs::path(o.banca).filename().string();
    {
        std::string byte, motivo;
        if (!LeggiFile(o.banca, byte, &motivo))
            return Fallisce(errori, "impossibile leggere la banca " + o.banca + " (" + motivo + ")");
        const std::string copia = cFileSystem::Unisci(lavoro, nomeBanca);
        if (auto scritta = scrittura::ScriviFile(copia, byte); !scritta)
            return Fallisce(errori, copia + ": " + scritta.Descrizione());
    }
    if (o.ripasso) {
        // The review reads the history of the bank named, not of its copy.
        std::error_code errore;
        const std::string originale = fs::absolute(o.banca, errore).string();
        const std::string log = FileSystem().PercorsoLog(originale);
        // The trainer takes an unreadable log as no history; printed without a word, that
        // would pass new questions off as the day's review. A log not made yet is no history.
        cLettoreRighe lettore;
        bool mancante = false;
        if (auto aperto = lettore.Apri(log, &mancante); !aperto && !mancante)
            return Fallisce(errori, "il registro " + log + " non si può leggere: " + aperto.Descrizione());
        ImpostaGiornoRipasso(o.oggi, ImpostazioniRipassoConcorso(ConcorsoDellaBanca(originale)), log);
    }
    FileSystem().ImpostaCartellaProgramma(lavoro);
    casuale::FissaSeme(o.seme);

    std::vector<cQuesiti::Puntatore> estratti;
    if (auto errore = EstraiTest(o, nomeBanca, estratti))
        return Fallisce(errori, *errore);
    std::vector<Versione> versioni(static_cast<size_t>(o.versioni));
    for (int32_t v = 1; v <= o.versioni; ++v) {
        Versione& versione = versioni[static_cast<size_t>(v - 1)];
        versione.file = NomeVersione(o.uscita, v, o.versioni);
        if (auto errore = CostruisciVersione(o, estratti, lavoro, v, versione)) {
            RilasciaTest();
            return Fallisce(errori, *errore);
        }
    }
    RilasciaTest();

    if (auto errore = Consegna(versioni, o.chiave, o.chiave.empty() ? std::string() : Chiave(versioni)))
        return Fallisce(errori, *errore);
    for (const auto& versione : versioni)
        uscita << versione.file << "\n";
    if (!o.chiave.empty())
        uscita << o.chiave << "\n";
    return 0;
}

} // namespace banca
