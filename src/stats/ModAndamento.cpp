#include "stats/ModAndamento.h"

#include "model/FileTesto.h"
#include "model/cDocumento.h"
#include "model/cQuesiti.h"
#include "platform/Piattaforma.h"
#include "platform/cFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int32_t kAnnullata = 9;

enum UltimoEsito : uint8_t { kMai = 0, kErrata = 1, kEsatta = 2 };

// The first `massimo` bytes of a regular file (all of it when shorter): the
// records past the bank's questions are never looked at, so a damaged file of
// any length costs only what the bank needs.
bool LeggiInizio(const std::string& percorso, size_t massimo, std::string& byte)
{
    byte.clear();
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int handle = open(percorso.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (handle < 0)
        return false;
    struct stat info { };
    bool ok = fstat(handle, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        byte.resize(std::min(massimo, static_cast<size_t>(std::max<off_t>(info.st_size, 0))));
        size_t letti = 0;
        while (letti < byte.size()) {
            const ssize_t n = read(handle, byte.data() + letti, byte.size() - letti);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            letti += static_cast<size_t>(n);
        }
        byte.resize(letti); // a file cut short while it was read: what was there
    }
    close(handle);
    return ok;
}

// Five little-endian 32-bit counters per record; a short last record reads as
// zero past the end of the file, as the store reads it.
std::vector<cRecordSpec> RecordDaByte(const std::string& byte, int32_t quanti)
{
    const auto campo = [&](size_t posizione) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k)
            if (posizione + k < byte.size())
                v |= static_cast<uint32_t>(static_cast<unsigned char>(byte[posizione + k])) << (8 * k);
        return static_cast<int32_t>(v);
    };
    const size_t presenti = (byte.size() + cRecordSpec::kDimensione - 1) / cRecordSpec::kDimensione;
    std::vector<cRecordSpec> record(std::min(presenti, static_cast<size_t>(std::max(quanti, 0))));
    for (size_t i = 0; i < record.size(); ++i) {
        const size_t base = i * cRecordSpec::kDimensione;
        record[i].nVisualizzate = campo(base);
        record[i].nTralasciate = campo(base + 4);
        record[i].nEsatte = campo(base + 8);
        record[i].nSbagliate = campo(base + 12);
        record[i].bnUltimoEsito = campo(base + 16);
    }
    return record;
}

void Conta(PeriodoAndamento& periodo, bool esatta)
{
    ++periodo.risposte;
    periodo.esatte += esatta ? 1 : 0;
}

// The figures gathered line by line, keeping the state of each day and of each
// question only: a log of years costs no more memory than a log of a week.
class cRaccolta {
public:
    cRaccolta(int32_t quesiti, int32_t oggi, size_t memoriaGiorni)
        : memoriaGiorni_(memoriaGiorni)
        , codici_(static_cast<size_t>(std::max(quesiti, 0)) + 1)
        , ultimo_(codici_, kMai)
        , ultimoGiorno_(codici_, INT32_MIN)
        , oggi_(oggi)
    {
    }

    void Riga(cLogUso::TipoRiga tipo, const cLogUso& log)
    {
        if (tipo == cLogUso::TipoRiga::Risposta)
            Risposta(log.UltimaRisposta());
        else if (tipo == cLogUso::TipoRiga::Test)
            ++Giorno(log.UltimoTest().quando.giorno).test;
    }

    // Once the whole log has gone by: `passata` reads it again when its days went
    // back, to count the distinct questions of each day over the log itself.
    template <class Passata>
    Esito Chiudi(const cDocumento& banca, const std::vector<cRecordSpec>& record, Passata&& passata, Andamento& a)
    {
        std::sort(giorni_.begin(), giorni_.end(),
            [](const GiornoAndamento& x, const GiornoAndamento& y) { return x.giorno < y.giorno; });
        if (!inOrdine_)
            if (Esito contate = ContaQuesitiPerGiorno(passata); !contate)
                return contate;
        a.giorni = std::move(giorni_);
        a.tutti = tutti_;
        a.ultimi7 = ultimi7_;
        a.ultimi30 = ultimi30_;
        Serie(a);
        Argomenti(banca, record, a);
        return Esito::Ok();
    }

private:
    GiornoAndamento& Giorno(int32_t giorno)
    {
        // Most lines share the day of the line before.
        if (corrente_ != SIZE_MAX && giorni_[corrente_].giorno == giorno)
            return giorni_[corrente_];
        auto [voce, nuovo] = indice_.try_emplace(giorno, giorni_.size());
        if (nuovo) {
            giorni_.push_back({});
            giorni_.back().giorno = giorno;
        }
        corrente_ = voce->second;
        return giorni_[corrente_];
    }

    void Risposta(const cLogUso::Risposta& r)
    {
        const int32_t giorno = r.quando.giorno;
        inOrdine_ = inOrdine_ && giorno >= precedente_;
        precedente_ = std::max(precedente_, giorno);
        GiornoAndamento& g = Giorno(giorno);
        ++g.risposte;
        g.esatte += r.esatta ? 1 : 0;
        // The reader lets through only codes of the bank, so they index these directly.
        const auto codice = static_cast<size_t>(r.codice);
        if (codice < codici_) {
            // In a log whose days never go back, a question's answers of one day are
            // all after its earlier days' ones: its last day tells whether it is new.
            // Without a branch: whether it is new is as good as a coin toss.
            g.quesiti += ultimoGiorno_[codice] != giorno ? 1 : 0;
            ultimoGiorno_[codice] = giorno;
            ultimo_[codice] = r.esatta ? kEsatta : kErrata;
        }
        Conta(tutti_, r.esatta);
        if (giorno <= oggi_ && giorno > oggi_ - 30) {
            Conta(ultimi30_, r.esatta);
            if (giorno > oggi_ - 7)
                Conta(ultimi7_, r.esatta);
        }
    }

    // The clock went back at some point (or lines were moved): each day's
    // questions are counted again, over one bit per question and day, a window
    // of days at a time so that the bits stay within a fixed amount of memory.
    template <class Passata> Esito ContaQuesitiPerGiorno(Passata&& passata)
    {
        std::vector<GiornoAndamento*> conRisposte;
        for (auto& g : giorni_)
            if (g.risposte > 0) {
                g.quesiti = 0;
                conRisposte.push_back(&g);
            }
        const size_t parole = (codici_ + 63) / 64;
        const size_t perFinestra = std::max<size_t>(1, memoriaGiorni_ / (parole * sizeof(uint64_t)));
        std::vector<uint64_t> bit;
        for (size_t primo = 0; primo < conRisposte.size(); primo += perFinestra) {
            const size_t fine = std::min(conRisposte.size(), primo + perFinestra);
            bit.assign((fine - primo) * parole, 0);
            const int32_t da = conRisposte[primo]->giorno;
            const int32_t a = conRisposte[fine - 1]->giorno;
            size_t ultimo = primo;
            Esito letto = passata([&](cLogUso::TipoRiga tipo, const cLogUso& log) {
                if (tipo != cLogUso::TipoRiga::Risposta)
                    return;
                const cLogUso::Risposta& r = log.UltimaRisposta();
                const auto codice = static_cast<size_t>(r.codice);
                if (r.quando.giorno < da || r.quando.giorno > a || codice >= codici_)
                    return;
                if (conRisposte[ultimo]->giorno != r.quando.giorno) {
                    const auto trovato = std::lower_bound(conRisposte.begin() + static_cast<ptrdiff_t>(primo),
                        conRisposte.begin() + static_cast<ptrdiff_t>(fine), r.quando.giorno,
                        [](const GiornoAndamento* g, int32_t giorno) { return g->giorno < giorno; });
                    // A day the first reading did not see: the file grew meanwhile.
                    if (trovato == conRisposte.begin() + static_cast<ptrdiff_t>(fine)
                        || (*trovato)->giorno != r.quando.giorno)
                        return;
                    ultimo = static_cast<size_t>(trovato - conRisposte.begin());
                }
                uint64_t& parola = bit[(ultimo - primo) * parole + codice / 64];
                const uint64_t maschera = uint64_t(1) << (codice % 64);
                if (!(parola & maschera)) {
                    parola |= maschera;
                    ++conRisposte[ultimo]->quesiti;
                }
            });
            if (!letto)
                return letto;
        }
        return Esito::Ok();
    }

    void Serie(Andamento& a) const
    {
        std::vector<int32_t> conRisposte;
        for (const auto& g : a.giorni)
            if (g.risposte > 0)
                conRisposte.push_back(g.giorno);
        a.giorniConRisposte = static_cast<int32_t>(conRisposte.size());
        const auto lavorato
            = [&](int32_t giorno) { return std::binary_search(conRisposte.begin(), conRisposte.end(), giorno); };
        int32_t giorno = lavorato(oggi_) ? oggi_ : oggi_ - 1;
        while (lavorato(giorno)) {
            ++a.serie;
            --giorno;
        }
    }

    void Argomenti(const cDocumento& banca, const std::vector<cRecordSpec>& record, Andamento& a) const
    {
        std::unordered_map<const cArgomento*, size_t> perArgomento;
        for (const auto& argomento : banca.Argomenti()) {
            perArgomento.emplace(argomento.get(), a.argomenti.size());
            a.argomenti.push_back({});
            a.argomenti.back().nome = argomento->Descrizione;
        }
        for (const auto& q : *banca.Quesiti()) {
            if (q->Difficolta == kAnnullata)
                continue;
            const auto voce = perArgomento.find(q->Argomento.get());
            if (voce == perArgomento.end())
                continue; // a question without a topic belongs to no row
            ArgomentoAndamento& t = a.argomenti[voce->second];
            ++t.quesiti;
            const auto codice = static_cast<size_t>(q->Codice);
            const cRecordSpec r = codice >= 1 && codice <= record.size() ? record[codice - 1] : cRecordSpec {};
            const bool visto = r.nVisualizzate > 0;
            ++(visto ? t.visti : t.maiVisti);
            if (r.bnUltimoEsito == cRecordSpec::kMarcata)
                ++t.marcati;
            const uint8_t nelLog = codice < codici_ ? ultimo_[codice] : uint8_t(kMai);
            if (nelLog == kEsatta)
                ++t.esatteUltima;
            ++(nelLog == kEsatta        ? t.pila.esatteUltima
                    : nelLog == kErrata ? t.pila.errateUltima
                    : visto             ? t.pila.vistiSenzaLog
                                        : t.pila.maiVisti);
        }
    }

    size_t memoriaGiorni_;
    size_t codici_;
    std::vector<uint8_t> ultimo_;
    std::vector<int32_t> ultimoGiorno_;
    int32_t oggi_;
    std::vector<GiornoAndamento> giorni_;
    std::unordered_map<int32_t, size_t> indice_;
    size_t corrente_ = SIZE_MAX;
    bool inOrdine_ = true;
    int32_t precedente_ = INT32_MIN;
    PeriodoAndamento tutti_, ultimi7_, ultimi30_;
};

// One reading of the log per call of the returned function, which hands each
// line's kind and the reader to `riga`. The first reading gathers the figures.
template <class Leggi>
Esito Calcola(const cDocumento& banca, const std::vector<cRecordSpec>& record, int32_t oggi, size_t memoriaGiorni,
    Leggi&& leggi, Andamento& andamento, const std::function<void(const cLogUso::Risposta&)>& risposta = {})
{
    andamento = {};
    cLogUso log(banca.Quesiti()->Count());
    cRaccolta raccolta(log.Quesiti(), oggi, memoriaGiorni);
    const auto passata = [&](auto&& riga) { return leggi(log, [&](cLogUso::TipoRiga tipo) { riga(tipo, log); }); };
    const Esito letto = risposta
        ? passata([&](cLogUso::TipoRiga tipo, const cLogUso& l) {
              raccolta.Riga(tipo, l);
              if (tipo == cLogUso::TipoRiga::Risposta)
                  risposta(l.UltimaRisposta());
          })
        : passata([&](cLogUso::TipoRiga tipo, const cLogUso& l) { raccolta.Riga(tipo, l); });
    if (!letto)
        return letto;
    andamento.righeScartate = log.RigheScartate();
    return raccolta.Chiudi(banca, record, passata, andamento);
}

} // namespace

Andamento CalcolaAndamento(const cDocumento& banca, const std::vector<cRecordSpec>& record, std::string_view log,
    int32_t oggi, size_t memoriaGiorni)
{
    Andamento andamento;
    (void)Calcola(
        banca, record, oggi, memoriaGiorni,
        [log](cLogUso& lettore, auto&& dopoRiga) {
            lettore.LeggiTesto(log, dopoRiga);
            return Esito::Ok(); // text in memory cannot fail to be read
        },
        andamento);
    return andamento;
}

Esito CaricaAndamento(const std::string& percorsoBanca, const std::string& percorsoStatistiche,
    const std::string& percorsoLog, int32_t oggi, Andamento& andamento)
{
    cDocumento banca;
    banca.LoadFromText(percorsoBanca);
    return CaricaAndamento(banca, percorsoBanca, percorsoStatistiche, percorsoLog, oggi, andamento);
}

Esito CaricaAndamento(const cDocumento& banca, const std::string& percorsoBanca, const std::string& percorsoStatistiche,
    const std::string& percorsoLog, int32_t oggi, Andamento& andamento,
    const std::function<void(const cLogUso::Risposta&)>& risposta)
{
    const int32_t quesiti = banca.Quesiti()->Count();
    if (quesiti == 0)
        return Esito::Fallito("la banca " + percorsoBanca + " non si può leggere o non ha domande");

    // Read as bytes rather than through the store, which opens for writing: looking
    // at the progress must work on statistics this user may only read.
    std::vector<cRecordSpec> record;
    if (!percorsoStatistiche.empty() && cFileSystem::Esiste(percorsoStatistiche)) {
        std::string byte;
        if (!LeggiInizio(percorsoStatistiche, static_cast<size_t>(quesiti) * cRecordSpec::kDimensione, byte))
            return Esito::Fallito("le statistiche " + percorsoStatistiche + " non si possono leggere");
        record = RecordDaByte(byte, quesiti);
    }

    const Esito letto = Calcola(
        banca, record, oggi, kMemoriaGiorni,
        [&percorsoLog](cLogUso& lettore, auto&& dopoRiga) {
            return percorsoLog.empty() ? Esito::Ok() : lettore.Carica(percorsoLog, dopoRiga);
        },
        andamento, risposta);
    if (!letto)
        return Esito::Fallito("il registro " + percorsoLog + " non si può leggere: " + letto.Descrizione());
    return Esito::Ok();
}

int32_t OggiAndamento()
{
    cLogUso::Istante adesso;
    if (cLogUso::LeggiIstante(piattaforma::Clock().DataOraGenerale(), adesso))
        return adesso.giorno;
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm locale {};
    localtime_r(&t, &locale);
    return cLogUso::GiornoDaData(locale.tm_year + 1900, locale.tm_mon + 1, locale.tm_mday);
}

std::string DataIso(int32_t giorno)
{
    int32_t anno = 0, mese = 0, giornoDelMese = 0;
    cLogUso::DataDaGiorno(std::min(giorno, kUltimoGiornoScrivibile), anno, mese, giornoDelMese);
    char testo[32];
    std::snprintf(testo, sizeof testo, "%04d-%02d-%02d", anno, mese, giornoDelMese);
    return testo;
}
