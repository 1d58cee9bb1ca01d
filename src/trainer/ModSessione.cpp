#include "trainer/ModSessione.h"

#include "model/FileTesto.h"
#include "model/Numeri.h"
#include "platform/Piattaforma.h"
#include "platform/ScritturaSicura.h"
#include "platform/cFileSystem.h"
#include "trainer/ModCostruisciTest.h"
#include "trainer/ModTessalio.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using piattaforma::Icona;

constexpr const char* kTitoloProgramma = "Tessalio";
constexpr const char* kTitoloAttenzione = "Attenzione!";
constexpr const char* kNomeStampa = "tsprint.tmp";

// A save goes through a new file beside the target, renamed over it only once
// complete (see scrittura::ScriviFileOSulPosto): a failure leaves the previous
// file as it was.
Esito SostituisciFile(const std::string& percorso, const std::string& contenuto)
{
    if (percorso.empty())
        return Esito::Fallito("manca il percorso del file (la cartella temporanea privata non è disponibile)");
    return scrittura::ScriviFileOSulPosto(percorso, contenuto);
}

std::vector<std::string_view> Dividi(std::string_view testo, char separatore)
{
    std::vector<std::string_view> parti;
    size_t inizio = 0;
    while (true) {
        const size_t fine = testo.find(separatore, inizio);
        if (fine == std::string_view::npos) {
            parti.push_back(testo.substr(inizio));
            return parti;
        }
        parti.push_back(testo.substr(inizio, fine - inizio));
        inizio = fine + 1;
    }
}

std::vector<std::string_view> Righe(std::string_view contenuto)
{
    std::vector<std::string_view> righe;
    PerOgniRiga(contenuto, [&](std::string_view riga) { righe.push_back(riga); });
    return righe;
}

// The reading of a session file, line by line; every fault comes back as the
// description the unexpected-error message ends with.
class LettoreSessione {
public:
    explicit LettoreSessione(std::string_view contenuto)
        : righe_(Righe(contenuto))
    {
    }

    size_t NumeroRighe() const { return righe_.size(); }

    // Line `numero`, counted from 1.
    Esito Riga(size_t numero, std::string_view& riga) const
    {
        if (numero > righe_.size())
            return Esito::Fallito("il file è incompleto (manca la riga " + std::to_string(numero) + ")");
        riga = righe_[numero - 1];
        return Esito::Ok();
    }

    Esito Intero(size_t numero, int32_t& valore) const
    {
        std::string_view riga;
        if (auto esito = Riga(numero, riga); !esito)
            return esito;
        const auto letto = LeggiIntero(riga);
        if (!letto)
            return Esito::Fallito("la riga " + std::to_string(numero) + " non contiene un numero");
        valore = *letto;
        return Esito::Ok();
    }

private:
    std::vector<std::string_view> righe_;
};

class CampiParametri {
public:
    explicit CampiParametri(std::string_view riga)
        : campi_(Dividi(riga, '|'))
    {
    }

    Esito Campo(size_t indice, std::string_view& campo) const
    {
        if (indice >= campi_.size())
            return Esito::Fallito("manca il campo " + std::to_string(indice) + " della riga dei parametri");
        campo = campi_[indice];
        return Esito::Ok();
    }

    Esito Intero(size_t indice, int32_t& valore) const
    {
        std::string_view campo;
        if (auto esito = Campo(indice, campo); !esito)
            return esito;
        const auto letto = LeggiIntero(campo);
        if (!letto)
            return Esito::Fallito("il campo " + std::to_string(indice) + " della riga dei parametri non è un numero");
        valore = *letto;
        return Esito::Ok();
    }

    Esito Booleano(size_t indice, bool& valore) const
    {
        std::string_view campo;
        if (auto esito = Campo(indice, campo); !esito)
            return esito;
        const auto letto = LeggiBooleano(campo);
        if (!letto)
            return Esito::Fallito(
                "il campo " + std::to_string(indice) + " della riga dei parametri non è un valore vero/falso");
        valore = *letto;
        return Esito::Ok();
    }

private:
    std::vector<std::string_view> campi_;
};

// The question that was current when the file was written is resumed after
// position QuesitoRipresa; the one subtraction must not overflow.
Esito Ripresa(int32_t posizione, int32_t& ripresa)
{
    if (posizione == std::numeric_limits<int32_t>::min())
        return Esito::Fallito("la posizione del quesito corrente non è valida");
    ripresa = posizione - 1;
    return Esito::Ok();
}

bool BancaDelTest(std::string_view nome)
{
    // Letter case counts: a name that differs only in case is another bank.
    return nome == TestCorrente.FileBanca || nome == TestCorrente.FileConcorso;
}

// Number of codes in a code line: the ";" that ends every code leaves one last
// empty entry that is no code.
size_t NumeroCodici(const std::vector<std::string_view>& voci)
{
    return !voci.empty() && voci.back().empty() ? voci.size() - 1 : voci.size();
}

// The digits of an answer line for the restored questions: each takes the digit
// written at its own position in the file's code list, so a code dropped on
// loading takes its answers with it instead of shifting those after it.
Esito CifrePerPosizione(std::string_view riga, size_t numeroRiga, size_t numeroCodici,
    const std::vector<size_t>& posizioni, std::string& cifre)
{
    if (riga.size() < numeroCodici)
        return Esito::Fallito("la riga " + std::to_string(numeroRiga) + " ha meno risposte dei quesiti salvati");
    cifre.clear();
    cifre.reserve(posizioni.size());
    for (const size_t posizione : posizioni) {
        const char c = posizione < riga.size() ? riga[posizione] : '\0';
        if (c < '0' || c > '9')
            return Esito::Fallito("la riga " + std::to_string(numeroRiga) + " contiene un carattere non numerico");
        cifre += c;
    }
    return Esito::Ok();
}

// Lines `rigaDate` and `rigaDate + 1`: the given and the correct answers.
Esito RipristinaRisposte(const LettoreSessione& lettore, size_t rigaDate, size_t numeroCodici,
    const std::vector<size_t>& posizioni, cQuesiti& ripristinato)
{
    std::string_view date;
    std::string_view corrette;
    if (auto esito = lettore.Riga(rigaDate, date); !esito)
        return esito;
    if (auto esito = lettore.Riga(rigaDate + 1, corrette); !esito)
        return esito;
    std::string cifreDate;
    std::string cifreCorrette;
    if (auto esito = CifrePerPosizione(date, rigaDate, numeroCodici, posizioni, cifreDate); !esito)
        return esito;
    if (auto esito = CifrePerPosizione(corrette, rigaDate + 1, numeroCodici, posizioni, cifreCorrette); !esito)
        return esito;
    if (auto esito = ripristinato.ImpostaRisposteDate(cifreDate); !esito)
        return esito;
    return ripristinato.RisposteCorretteFix(cifreCorrette);
}

void NomeArgomento(const std::function<std::string(int32_t)>& testoRigaArgomento)
{
    TestCorrente.NomeArgomento = testoRigaArgomento ? testoRigaArgomento(TestCorrente.IndiceArgomento) : std::string();
}

enum class Caricamento { Ripristinato, Rifiutato };

// A file of another bank is refused with its message, in both layouts.
bool RifiutaAltraBanca(std::string_view banca, Caricamento& risultato)
{
    if (BancaDelTest(banca))
        return false;
    piattaforma::MessageBox().Mostra(
        "Il file selezionato non è relativo alla lingua straniera selezionata.", kTitoloAttenzione, Icona::Avviso);
    risultato = Caricamento::Rifiutato;
    return true;
}

Esito CaricaAttuale(const LettoreSessione& lettore, const std::function<std::string(int32_t)>& testoRigaArgomento,
    Caricamento& risultato)
{
    std::string_view riga;
    if (auto esito = lettore.Riga(2, riga); !esito)
        return esito;
    const CampiParametri campi(riga);
    std::string_view banca;
    if (auto esito = campi.Campo(2, banca); !esito)
        return esito;
    if (RifiutaAltraBanca(banca, risultato))
        return Esito::Ok();

    if (auto esito = campi.Intero(1, TestCorrente.IndiceArgomento); !esito)
        return esito;
    NomeArgomento(testoRigaArgomento);
    int32_t posizione = 0;
    if (auto esito = lettore.Intero(3, posizione); !esito)
        return esito;
    if (auto esito = Ripresa(posizione, TestCorrente.QuesitoRipresa); !esito)
        return esito;
    TestCorrente.RisposteEsatte = 0;
    if (auto esito = campi.Intero(3, TestCorrente.Ordine); !esito)
        return esito;
    TestCorrente.NumeroQuesiti = 0;
    if (auto esito = campi.Booleano(5, TestCorrente.NonMescolare); !esito)
        return esito;
    if (auto esito = campi.Booleano(6, TestCorrente.RegistraErrate); !esito)
        return esito;
    TestCorrente.Ore = 0;
    TestCorrente.Minuti = 0;
    // How many code entries to use; read before the rebuild, which it does not
    // affect, so a bad field costs no bank load.
    int32_t quanti = 0;
    if (auto esito = campi.Intero(4, quanti); !esito)
        return esito;
    std::string_view rigaCodici;
    if (auto esito = lettore.Riga(4, rigaCodici); !esito)
        return esito;

    CostruisciTest(Costruzione::Ripresa);
    const auto ripristinato = std::make_shared<cQuesiti>();
    const auto voci = Dividi(rigaCodici, ';');
    const int64_t daUsare = quanti != 0 ? quanti : (QuesitiTest ? QuesitiTest->Count() : 0);
    const size_t limite = static_cast<size_t>(std::clamp<int64_t>(daUsare, 0, static_cast<int64_t>(voci.size())));
    std::vector<size_t> posizioni;
    for (size_t i = 0; i < limite; ++i) {
        // Codes the rebuilt selection no longer holds, repeated codes and
        // entries that are no code are dropped one by one.
        const auto codice = LeggiIntero(voci[i]);
        if (!codice || !QuesitiTest)
            continue;
        if (ripristinato->AddObject(QuesitiTest->ItemByCodice(*codice)))
            posizioni.push_back(i);
    }
    if (auto esito = RipristinaRisposte(lettore, 5, NumeroCodici(voci), posizioni, *ripristinato); !esito)
        return esito;

    TestCorrente.RisposteEsatte = ripristinato->NumRisposteEsatte();
    QuesitiTest = ripristinato;
    risultato = Caricamento::Ripristinato;
    return Esito::Ok();
}

Esito CaricaLegacy(const LettoreSessione& lettore, const std::function<std::string(int32_t)>& testoRigaArgomento,
    Caricamento& risultato)
{
    std::string_view banca;
    if (auto esito = lettore.Riga(2, banca); !esito)
        return esito;
    if (RifiutaAltraBanca(banca, risultato))
        return Esito::Ok();
    if (auto esito = lettore.Intero(3, TestCorrente.IndiceArgomento); !esito)
        return esito;
    NomeArgomento(testoRigaArgomento);
    int32_t posizione = 0;
    if (auto esito = lettore.Intero(4, posizione); !esito)
        return esito;
    if (auto esito = Ripresa(posizione, TestCorrente.QuesitoRipresa); !esito)
        return esito;
    TestCorrente.RisposteEsatte = 0;
    TestCorrente.Ordine = 0;
    TestCorrente.NumeroQuesiti = 0;
    TestCorrente.NonMescolare = false;
    TestCorrente.RegistraErrate = true;
    TestCorrente.Ore = 0;
    TestCorrente.Minuti = 0;
    std::string_view rigaCodici;
    if (auto esito = lettore.Riga(5, rigaCodici); !esito)
        return esito;

    CostruisciTest();
    const auto ripristinato = std::make_shared<cQuesiti>();
    const auto voci = Dividi(rigaCodici, ';');
    const int32_t quanti = QuesitiTest ? QuesitiTest->Count() : 0;
    std::vector<size_t> posizioni;
    // The older layout lists the whole selection: here a code that does not fit
    // it stops the loading.
    for (int32_t i = 0; i < quanti; ++i) {
        const auto indice = static_cast<size_t>(i);
        if (indice >= voci.size() || TogliSpazi(voci[indice]).empty())
            return Esito::Fallito("manca il codice del quesito " + std::to_string(i + 1));
        const auto codice = LeggiIntero(voci[indice]);
        if (!codice)
            return Esito::Fallito("il codice del quesito " + std::to_string(i + 1) + " non è un numero");
        const auto quesito = QuesitiTest->ItemByCodice(*codice);
        if (!quesito)
            return Esito::Fallito("il quesito " + std::to_string(*codice) + " non fa parte del test");
        if (!ripristinato->AddObject(quesito))
            return Esito::Fallito("il quesito " + std::to_string(*codice) + " compare due volte");
        posizioni.push_back(indice);
    }
    if (auto esito = RipristinaRisposte(lettore, 6, NumeroCodici(voci), posizioni, *ripristinato); !esito)
        return esito;

    TestCorrente.RisposteEsatte = ripristinato->NumRisposteEsatte();
    QuesitiTest = ripristinato;
    risultato = Caricamento::Ripristinato;
    return Esito::Ok();
}

void ErroreCaricamento(const std::string& descrizione)
{
    piattaforma::MessageBox().Mostra(
        "Errore inaspettato nel caricamento della sessione: " + descrizione + ".", kTitoloProgramma, Icona::Errore);
}

} // namespace

std::string NomeFileSessione(const std::string& scelto)
{
    const auto barra = scelto.rfind('/');
    const std::string nome = barra == std::string::npos ? scelto : scelto.substr(barra + 1);
    // A leading dot makes a hidden file, not an extension ("./.test" is a name).
    if (nome.empty() || nome.find('.', 1) != std::string::npos)
        return scelto;
    return scelto + ".test";
}

std::string RigaParametri()
{
    std::string data = piattaforma::Clock().DataOraBreve();
    // Field 0 is never read back, but a "|" in it would shift every field after it.
    std::replace(data.begin(), data.end(), '|', '/');
    const cTestCorrente& t = TestCorrente;
    return data + '|' + std::to_string(t.IndiceArgomento) + '|' + t.FileBanca + '|' + std::to_string(t.Ordine) + '|'
        + std::to_string(t.NumeroQuesiti) + '|' + TestoBooleano(t.NonMescolare) + '|' + TestoBooleano(t.RegistraErrate)
        + '|' + std::to_string(t.Ore) + '|' + std::to_string(t.Minuti) + '|' + std::to_string(t.NumeroIniziale);
}

bool SalvaSessione(const std::string& percorso, int32_t quesitoCorrente)
{
    std::string codici;
    std::string date;
    std::string corrette;
    if (QuesitiTest) {
        for (const auto& quesito : *QuesitiTest)
            codici += std::to_string(quesito->Codice) + ';';
        date = QuesitiTest->RisposteDate();
        corrette = QuesitiTest->RisposteCorrette();
    }
    const std::string contenuto = std::string(kFirmaSessione) + "\r\n" + RigaParametri() + "\r\n"
        + std::to_string(quesitoCorrente) + "\r\n" + codici + "\r\n" + date + "\r\n" + corrette + "\r\n";
    if (auto esito = SostituisciFile(percorso, contenuto); !esito) {
        // The user hears which file could not be written, not only why.
        const std::string file = percorso.empty() ? std::string() : percorso + ": ";
        piattaforma::MessageBox().Mostra(
            "Errore inaspettato nella registrazione della sessione: " + file + esito.Descrizione() + ".",
            kTitoloProgramma, Icona::Errore);
        return false;
    }
    return true;
}

std::string PercorsoStampa()
{
    const std::string cartella = FileSystem().CartellaTemporanea();
    // Without a private folder there is no safe place for the hand-off file;
    // the empty path makes SalvaSessione report it.
    if (cartella.empty())
        return {};
    return cFileSystem::Unisci(cartella, kNomeStampa);
}

bool CaricaSessione(const std::function<std::string(int32_t)>& testoRigaArgomento)
{
    const auto scelto = piattaforma::FileDialog().ApriFile("Selezionare la sessione da caricare", kFiltroSessioni);
    if (!scelto || scelto->empty())
        return false;

    std::string contenuto;
    if (!LeggiFile(*scelto, contenuto)) {
        ErroreCaricamento("impossibile leggere il file");
        return false;
    }
    const LettoreSessione lettore(contenuto);
    std::string_view firma;
    if (auto esito = lettore.Riga(1, firma); !esito) {
        ErroreCaricamento("il file è vuoto");
        return false;
    }

    Caricamento risultato = Caricamento::Rifiutato;
    Esito esito = Esito::Ok();
    if (firma == kFirmaLegacy) {
        esito = CaricaLegacy(lettore, testoRigaArgomento, risultato);
    } else if (firma == kFirmaSessione) {
        esito = CaricaAttuale(lettore, testoRigaArgomento, risultato);
    } else {
        piattaforma::MessageBox().Mostra(
            "Il file selezionato non è una sessione creata con questo programma!", kTitoloAttenzione, Icona::Errore);
        return false;
    }
    if (!esito) {
        ErroreCaricamento(esito.Descrizione());
        return false;
    }
    return risultato == Caricamento::Ripristinato;
}

std::optional<SessioneGeneratore> LeggiSessioneGeneratore(const std::string& percorso)
{
    std::string contenuto;
    if (!LeggiFile(percorso, contenuto))
        return std::nullopt;
    const LettoreSessione lettore(contenuto);
    std::string_view riga;
    if (!lettore.Riga(1, riga))
        return std::nullopt;
    // Another signature is no fault: the generator goes on with no questions.
    if (riga != kFirmaSessione)
        return SessioneGeneratore {};
    if (!lettore.Riga(2, riga))
        return std::nullopt;
    std::string_view banca;
    if (!CampiParametri(riga).Campo(2, banca))
        return std::nullopt;
    SessioneGeneratore sessione;
    sessione.NomeBanca = std::string(TogliSpazi(banca));
    // Line 3 is skipped but must be there, as line 4 follows it.
    if (!lettore.Riga(4, riga))
        return std::nullopt;
    for (const auto voce : Dividi(riga, ';'))
        sessione.Codici.push_back(LeggiIntero(voce));
    return sessione;
}
