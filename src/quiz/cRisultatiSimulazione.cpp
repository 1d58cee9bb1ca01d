#include "quiz/cRisultatiSimulazione.h"

#include "model/FileTesto.h"
#include "model/cLettoreRighe.h"
#include "platform/ScritturaSicura.h"
#include "platform/cFileSystem.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kCampi = 14;
// A line longer than any real result is damage, not something to keep reading.
constexpr size_t kLunghezzaMassima = 400;

std::optional<int64_t> Intero(std::string_view testo, int64_t massimo)
{
    if (testo.empty() || testo.size() > 12)
        return std::nullopt;
    int64_t v = 0;
    for (const char c : testo) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > massimo)
        return std::nullopt;
    return v;
}

// Points as files keep them: "." only, so that a hand-edited "," is damage
// rather than a second way of writing the same file.
std::optional<int64_t> Punti(std::string_view testo)
{
    if (testo.empty() || testo.find(',') != std::string_view::npos || testo.find(' ') != std::string_view::npos)
        return std::nullopt;
    return LeggiPunti(testo);
}

} // namespace

bool cRisultatiSimulazione::Carica(const std::string& percorso)
{
    // Read as a stream: a file swollen by damage costs no more memory than its good lines.
    cLettoreRighe file;
    bool mancante = false;
    if (!file.Apri(percorso, &mancante))
        return mancante;
    return static_cast<bool>(file.PerOgniRiga([&](std::string_view riga) {
        if (!riga.empty())
            (void)LeggiRiga(riga); // a damaged line is counted there
    }));
}

void cRisultatiSimulazione::LeggiTesto(std::string_view testo)
{
    PerOgniRiga(testo, [&](std::string_view riga) {
        if (!riga.empty())
            (void)LeggiRiga(riga); // a damaged line is counted there
    });
}

bool cRisultatiSimulazione::LeggiRiga(std::string_view riga)
{
    auto scarta = [&] {
        ++scartate_;
        return false;
    };
    if (riga.size() > kLunghezzaMassima)
        return scarta();
    std::array<std::string_view, kCampi> campi;
    size_t n = 0;
    size_t inizio = 0;
    while (true) {
        if (n == kCampi)
            return scarta();
        const size_t barra = riga.find('|', inizio);
        campi[n++] = riga.substr(inizio, barra == std::string_view::npos ? std::string_view::npos : barra - inizio);
        if (barra == std::string_view::npos)
            break;
        inizio = barra + 1;
    }
    if (n != kCampi)
        return scarta();

    cRisultatoSimulazione r;
    if (!cLogUso::LeggiIstante(campi[0], r.quando))
        return scarta();
    r.data = std::string(campi[0]);
    const auto domande = Intero(campi[1], cRegoleProva::kMassimoDomande);
    const auto esatte = Intero(campi[2], cRegoleProva::kMassimoDomande);
    const auto errate = Intero(campi[3], cRegoleProva::kMassimoDomande);
    const auto omesse = Intero(campi[4], cRegoleProva::kMassimoDomande);
    const auto punteggio = Punti(campi[5]);
    const auto massimo = Punti(campi[6]);
    const auto soglia = campi[7].empty() ? std::optional<int64_t>() : Punti(campi[7]);
    const auto secondi = Intero(campi[8], int64_t(1) << 40);
    const auto regoleDomande = Intero(campi[9], cRegoleProva::kMassimoDomande);
    const auto minuti = Intero(campi[10], cRegoleProva::kMassimoMinuti);
    const auto esatta = Punti(campi[11]);
    const auto errata = Punti(campi[12]);
    const auto omessa = Punti(campi[13]);
    if (!domande || !esatte || !errate || !omesse || !punteggio || !massimo || (!campi[7].empty() && !soglia)
        || !secondi || !regoleDomande || !minuti || !esatta || !errata || !omessa)
        return scarta();
    if (*esatte + *errate + *omesse != *domande || *domande == 0)
        return scarta();
    r.domande = static_cast<int32_t>(*domande);
    r.esatte = static_cast<int32_t>(*esatte);
    r.errate = static_cast<int32_t>(*errate);
    r.omesse = static_cast<int32_t>(*omesse);
    r.punteggio = *punteggio;
    r.massimo = *massimo;
    r.soglia = soglia;
    r.secondi = *secondi;
    r.regole.Domande = static_cast<int32_t>(*regoleDomande);
    r.regole.Minuti = static_cast<int32_t>(*minuti);
    r.regole.PuntiEsatta = *esatta;
    r.regole.PuntiErrata = *errata;
    r.regole.PuntiOmessa = *omessa;
    r.regole.Soglia = soglia;
    risultati_.push_back(std::move(r));
    return true;
}

std::string cRisultatiSimulazione::Riga(const cRisultatoSimulazione& r)
{
    return r.data + "|" + std::to_string(r.domande) + "|" + std::to_string(r.esatte) + "|" + std::to_string(r.errate)
        + "|" + std::to_string(r.omesse) + "|" + TestoPunti(r.punteggio) + "|" + TestoPunti(r.massimo) + "|"
        + (r.soglia ? TestoPunti(*r.soglia) : std::string()) + "|" + std::to_string(r.secondi) + "|"
        + std::to_string(r.regole.Domande) + "|" + std::to_string(r.regole.Minuti) + "|"
        + TestoPunti(r.regole.PuntiEsatta) + "|" + TestoPunti(r.regole.PuntiErrata) + "|"
        + TestoPunti(r.regole.PuntiOmessa);
}

bool cRisultatiSimulazione::Aggiungi(const std::string& percorso, const cRisultatoSimulazione& risultato)
{
    if (percorso.empty())
        return false;
    // A results file the user replaced by a link to keep it elsewhere is written
    // where the link points, as the log is; a link of another user is not
    // followed, and a folder or a FIFO at that name is left alone.
    int errore = 0;
    const int handle = scrittura::ApriInCoda(percorso, errore);
    if (handle < 0)
        return false;
    // One write() for the whole line: with O_APPEND it lands whole at the end.
    const std::string testo = Riga(risultato) + "\r\n";
    ssize_t scritti = -1;
    do {
        scritti = write(handle, testo.data(), testo.size());
    } while (scritti < 0 && errno == EINTR);
    const bool chiuso = close(handle) == 0;
    return chiuso && scritti == static_cast<ssize_t>(testo.size());
}

std::string cRisultatiSimulazione::Percorso(const std::string& fileBanca)
{
    const std::string cartella = FileSystem().CartellaLavoroBanca(fileBanca);
    if (cartella.empty())
        return {};
    return cFileSystem::Unisci(cartella, cFileSystem::NomeBase(fileBanca) + ".sim");
}
