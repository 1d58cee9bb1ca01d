#include "stats/ModAndamento.h"

#include "model/FileTesto.h"
#include "model/cDocumento.h"
#include "model/cQuesiti.h"
#include "platform/Piattaforma.h"
#include "platform/cFileSystem.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <unordered_map>

namespace {

constexpr int32_t kAnnullata = 9;

enum UltimoEsito : uint8_t { kMai = 0, kErrata = 1, kEsatta = 2 };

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

} // namespace

Andamento CalcolaAndamento(
    const cDocumento& banca, const std::vector<cRecordSpec>& record, const cLogUso& log, int32_t oggi)
{
    Andamento andamento;
    andamento.righeScartate = log.RigheScartate();

    // The reader lets through only codes of the bank, so they index these directly.
    const auto codici = static_cast<size_t>(std::max(log.Quesiti(), 0)) + 1;
    std::vector<uint8_t> ultimo(codici, kMai);
    std::vector<int32_t> ultimoGiorno(codici, INT32_MIN);

    std::vector<GiornoAndamento>& giorni = andamento.giorni;
    std::unordered_map<int32_t, size_t> indice;
    size_t corrente = SIZE_MAX; // the day of the line before: most lines share it
    const auto giornoDi = [&](int32_t giorno) -> GiornoAndamento& {
        if (corrente != SIZE_MAX && giorni[corrente].giorno == giorno)
            return giorni[corrente];
        auto [voce, nuovo] = indice.try_emplace(giorno, giorni.size());
        if (nuovo) {
            giorni.push_back({});
            giorni.back().giorno = giorno;
        }
        corrente = voce->second;
        return giorni[corrente];
    };

    bool inOrdine = true;
    int32_t precedente = INT32_MIN;
    for (const auto& r : log.Risposte()) {
        const int32_t giorno = r.quando.giorno;
        inOrdine = inOrdine && giorno >= precedente;
        precedente = std::max(precedente, giorno);
        GiornoAndamento& g = giornoDi(giorno);
        ++g.risposte;
        g.esatte += r.esatta ? 1 : 0;
        const auto codice = static_cast<size_t>(r.codice);
        if (codice < codici) {
            // In a log whose days never go back, a question's answers of one day are
            // all after its earlier days' ones: its last day tells whether it is new.
            if (ultimoGiorno[codice] != giorno) {
                ultimoGiorno[codice] = giorno;
                ++g.quesiti;
            }
            ultimo[codice] = r.esatta ? kEsatta : kErrata;
        }
        Conta(andamento.tutti, r.esatta);
        if (giorno <= oggi && giorno > oggi - 30) {
            Conta(andamento.ultimi30, r.esatta);
            if (giorno > oggi - 7)
                Conta(andamento.ultimi7, r.esatta);
        }
    }
    if (!inOrdine) {
        // The clock went back at some point (or lines were moved): count the
        // distinct questions of each day over the pairs themselves.
        std::vector<uint64_t> coppie;
        coppie.reserve(log.Risposte().size());
        for (const auto& r : log.Risposte())
            coppie.push_back((static_cast<uint64_t>(static_cast<uint32_t>(r.quando.giorno) ^ 0x80000000u) << 32)
                | static_cast<uint32_t>(r.codice));
        std::sort(coppie.begin(), coppie.end());
        coppie.erase(std::unique(coppie.begin(), coppie.end()), coppie.end());
        for (auto& g : giorni)
            g.quesiti = 0;
        for (const uint64_t c : coppie)
            ++giornoDi(static_cast<int32_t>(static_cast<uint32_t>(c >> 32) ^ 0x80000000u)).quesiti;
    }
    for (const auto& t : log.TestCostruiti())
        ++giornoDi(t.quando.giorno).test;

    std::sort(giorni.begin(), giorni.end(),
        [](const GiornoAndamento& a, const GiornoAndamento& b) { return a.giorno < b.giorno; });

    std::vector<int32_t> conRisposte;
    for (const auto& g : giorni)
        if (g.risposte > 0)
            conRisposte.push_back(g.giorno);
    andamento.giorniConRisposte = static_cast<int32_t>(conRisposte.size());
    const auto lavorato
        = [&](int32_t giorno) { return std::binary_search(conRisposte.begin(), conRisposte.end(), giorno); };
    int32_t giorno = lavorato(oggi) ? oggi : oggi - 1;
    while (lavorato(giorno)) {
        ++andamento.serie;
        --giorno;
    }

    std::unordered_map<const cArgomento*, size_t> perArgomento;
    for (const auto& argomento : banca.Argomenti()) {
        perArgomento.emplace(argomento.get(), andamento.argomenti.size());
        andamento.argomenti.push_back({});
        andamento.argomenti.back().nome = argomento->Descrizione;
    }
    for (const auto& q : *banca.Quesiti()) {
        if (q->Difficolta == kAnnullata)
            continue;
        const auto voce = perArgomento.find(q->Argomento.get());
        if (voce == perArgomento.end())
            continue; // a question without a topic belongs to no row
        ArgomentoAndamento& a = andamento.argomenti[voce->second];
        ++a.quesiti;
        const auto codice = static_cast<size_t>(q->Codice);
        const cRecordSpec r = codice >= 1 && codice <= record.size() ? record[codice - 1] : cRecordSpec {};
        if (r.nVisualizzate > 0)
            ++a.visti;
        else
            ++a.maiVisti;
        if (r.bnUltimoEsito == cRecordSpec::kMarcata)
            ++a.marcati;
        if (codice < codici && ultimo[codice] == kEsatta)
            ++a.esatteUltima;
    }
    return andamento;
}

Esito CaricaAndamento(const std::string& percorsoBanca, const std::string& percorsoStatistiche,
    const std::string& percorsoLog, int32_t oggi, Andamento& andamento)
{
    cDocumento banca;
    banca.LoadFromText(percorsoBanca);
    const int32_t quesiti = banca.Quesiti()->Count();
    if (quesiti == 0)
        return Esito::Fallito("la banca " + percorsoBanca + " non si può leggere o non ha domande");

    // Read as bytes rather than through the store, which opens for writing: looking
    // at the progress must work on statistics this user may only read.
    std::vector<cRecordSpec> record;
    if (!percorsoStatistiche.empty() && cFileSystem::Esiste(percorsoStatistiche)) {
        std::string byte;
        if (!LeggiFile(percorsoStatistiche, byte))
            return Esito::Fallito("le statistiche " + percorsoStatistiche + " non si possono leggere");
        record = RecordDaByte(byte, quesiti);
    }

    cLogUso log(quesiti);
    if (!percorsoLog.empty() && !log.Carica(percorsoLog))
        return Esito::Fallito("il registro " + percorsoLog + " non si può leggere");

    andamento = CalcolaAndamento(banca, record, log, oggi);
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
    cLogUso::DataDaGiorno(giorno, anno, mese, giornoDelMese);
    char testo[32];
    std::snprintf(testo, sizeof testo, "%04d-%02d-%02d", anno, mese, giornoDelMese);
    return testo;
}
