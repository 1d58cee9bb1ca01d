#include "model/cDocumento.h"

#include "model/BloccoMemoria.h"
#include "model/FileTesto.h"
#include "model/Numeri.h"
#include "model/cLettoreRighe.h"
#include "platform/cFileSystem.h"
#include "stats/cRecordBase.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <string_view>
#include <sys/stat.h>

cDocumento::cDocumento()
{
    Clear();
}

void cDocumento::ImpostaNumRisposte(int32_t numero)
{
    // A question has five answer slots; a bank asking for more gets five.
    if (numero > cQuesito::kMaxRisposte)
        numero = cQuesito::kMaxRisposte;
    numRisposte_ = numero;
    quesiti_->ImpostaNumRisposte(numero);
}

void cDocumento::Clear()
{
    argomenti_.Clear();
    quesiti_ = std::make_shared<cQuesiti>();
    ImpostaNumRisposte(4);
}

void cDocumento::LoadArgomentiFromText(const std::string& nomeFile)
{
    argomenti_.Clear();
    const std::string percorso = FileSystem().PercorsoBanca(nomeFile);
    // A FIFO or a device at the bank's name would hold the window that asks.
    struct stat info { };
    if (stat(percorso.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    std::ifstream file(percorso, std::ios::binary);
    if (!file)
        return;
    bool iniziato = false;
    std::string riga;
    while (std::getline(file, riga)) {
        if (!riga.empty() && riga.back() == '\r')
            riga.pop_back();
        if (riga.compare(0, 3, "AM:") == 0 && riga.size() >= 3) {
            argomenti_.Add(riga.substr(3));
            iniziato = true;
        } else if (iniziato) {
            break;
        }
    }
}

namespace {

// A field of a "QI:" line: plain digits are read at once, anything else as any
// number of a bank is read.
std::optional<int32_t> Campo(std::string_view testo)
{
    // Nine digits at most always fit; anything but a digit goes the long way
    // before it is added in.
    if (testo.empty() || testo.size() > 9)
        return LeggiIntero(testo);
    int32_t valore = 0;
    for (const char c : testo) {
        if (c < '0' || c > '9')
            return LeggiIntero(testo);
        valore = valore * 10 + (c - '0');
    }
    return valore;
}

// The questions of one bank side by side in a few large blocks rather than in
// an allocation each. Every question of the bank keeps the whole archive alive,
// as its texts keep the bank's bytes.
class ArchivioQuesiti {
public:
    // `stima`: how many questions the first block holds; each further block holds twice as many as the one before.
    explicit ArchivioQuesiti(size_t stima)
        : prossimo_(std::max<size_t>(stima, 16))
    {
    }
    ArchivioQuesiti(const ArchivioQuesiti&) = delete;
    ArchivioQuesiti& operator=(const ArchivioQuesiti&) = delete;
    ~ArchivioQuesiti()
    {
        for (auto& blocco : blocchi_)
            for (size_t i = 0; i < blocco.usati; ++i)
                Quesito(blocco, i)->~cQuesito();
    }

    cQuesito* Nuovo()
    {
        if (blocchi_.empty() || blocchi_.back().usati == blocchi_.back().capacita) {
            blocchi_.push_back({ BloccoMemoria(prossimo_ * sizeof(cQuesito)), prossimo_, 0 });
            prossimo_ *= 2;
        }
        Blocco& blocco = blocchi_.back();
        cQuesito* const quesito = new (Quesito(blocco, blocco.usati)) cQuesito();
        ++blocco.usati;
        return quesito;
    }

private:
    struct Blocco {
        std::shared_ptr<char[]> memoria;
        size_t capacita;
        size_t usati;
    };
    static cQuesito* Quesito(const Blocco& blocco, size_t i)
    {
        return reinterpret_cast<cQuesito*>(blocco.memoria.get()) + i;
    }

    std::vector<Blocco> blocchi_;
    size_t prossimo_;
};

// The texts of the questions moved into a buffer of their own: a file that is
// mostly other lines (a long comment, damage) is then not kept whole for the
// little of it they are.
void CompattaTesti(const cQuesiti& quesiti)
{
    size_t byte = 0;
    for (const auto& q : quesiti)
        q->PerOgniTesto([&](const cTesto& testo) { byte += testo.size(); });
    const std::shared_ptr<char[]> compatti = BloccoMemoria(byte);
    const std::shared_ptr<const char[]> buffer = compatti;
    size_t pieni = 0;
    for (const auto& q : quesiti)
        q->PerOgniTesto([&](cTesto& testo) {
            if (testo.empty())
                return;
            char* const posto = compatti.get() + pieni;
            std::memcpy(posto, testo.data(), testo.size());
            pieni += testo.size();
            testo = cTesto::Vista(buffer, std::string_view(posto, testo.size()));
        });
}

} // namespace

void cDocumento::LoadFromText(const std::string& percorso)
{
    Clear();
    std::shared_ptr<const char[]> contenuto;
    size_t dimensione = 0;
    if (!LeggiFileCondiviso(percorso, contenuto, dimensione))
        return;
    // A question of a usual bank takes some 800 bytes of its file; a file of
    // other lines does not set aside room for questions it does not have.
    const size_t stima = std::min<size_t>(dimensione / 512, 1 << 16);
    const auto archivio = std::make_shared<ArchivioQuesiti>(stima);
    quesiti_->Riserva(stima);
    // The bytes of the questions' texts, to tell whether they are worth the whole file.
    size_t byteTesti = 0;
    // Texts are views into the file's bytes, taken as they are stored.
    const auto testo = [&](std::string_view valore) { return cTesto::Vista(contenuto, valore); };

    int32_t conteggio = 0;
    cQuesito* corrente = nullptr;
    const auto leggiRiga = [&](std::string_view riga) {
        if (riga.size() < 3)
            return;
        const std::string_view etichetta = riga.substr(0, 3);
        const std::string_view valore = riga.substr(3);
        if (etichetta == "QD:") {
            if (corrente) {
                byteTesti += valore.size() - corrente->Descrizione.size();
                corrente->Descrizione = testo(valore);
            }
        } else if (etichetta[0] == 'R' && etichetta[1] >= '1' && etichetta[1] <= '5' && etichetta[2] == ':') {
            if (corrente) {
                byteTesti += valore.size() - corrente->Risposta(etichetta[1] - '0').size();
                corrente->ImpostaRisposta(etichetta[1] - '0', testo(valore));
            }
        } else if (etichetta == "SP:") {
            if (corrente) {
                byteTesti += valore.size() - corrente->Spiegazione.size();
                corrente->Spiegazione = testo(valore);
            }
        } else if (etichetta == "QI:") {
            ++conteggio;
            cQuesito* const nuovo = archivio->Nuovo();
            nuovo->Codice = conteggio;
            corrente = quesiti_->AddObject(cQuesiti::Puntatore(archivio, nuovo)) ? nuovo : nullptr;
            if (!corrente)
                return;
            // Fields are taken one by one; a bad one leaves its property alone.
            std::string_view campi[4];
            size_t numeroCampi = 0;
            size_t inizio = 0;
            while (numeroCampi < 4) {
                const size_t virgola = valore.find(',', inizio);
                campi[numeroCampi++]
                    = valore.substr(inizio, virgola == std::string_view::npos ? virgola : virgola - inizio);
                if (virgola == std::string_view::npos)
                    break;
                inizio = virgola + 1;
            }
            if (numeroCampi > 0)
                if (auto n = Campo(campi[0]))
                    corrente->IDGazzetta = *n;
            if (numeroCampi > 1)
                if (auto n = Campo(campi[1]))
                    corrente->Argomento = argomenti_.Item(*n);
            if (numeroCampi > 2)
                if (auto n = Campo(campi[2]))
                    corrente->Difficolta = *n;
            if (numeroCampi > 3)
                if (auto n = Campo(campi[3]))
                    corrente->RispostaCorretta = *n;
        } else if (etichetta == "AM:") {
            argomenti_.Add(std::string(valore));
        } else if (etichetta == "NR:") {
            if (auto n = LeggiIntero(valore))
                ImpostaNumRisposte(*n);
        }
    };
    // Lines end with CR LF or a lone LF; a last line without its end counts.
    const char* const byte = contenuto.get();
    size_t inizio = 0;
    const auto fineRiga = [&](size_t fine) {
        const size_t fineTesto = fine > inizio && byte[fine - 1] == '\r' ? fine - 1 : fine;
        leggiRiga(std::string_view(byte + inizio, fineTesto - inizio));
        inizio = fine + 1;
    };
    cLettoreRighe::OgniFineRiga(byte, dimensione, fineRiga);
    if (inizio < dimensione)
        fineRiga(dimensione);

    // A question's answers are its answer lines, up to the bank's count, which
    // an NR: line may set anywhere in the file. A count of 0 or less is kept as
    // read (nothing is shuffled), and the questions offer A to C, as they
    // always have with such a bank.
    const int32_t massimo = numRisposte_ >= 1 ? numRisposte_ : kRisposteSenzaNumero;
    for (const auto& q : *quesiti_)
        q->LimitaRisposte(massimo);
    if (byteTesti < dimensione / 2)
        CompattaTesti(*quesiti_);
}

void cDocumento::GetRangePerArgomento(
    const std::shared_ptr<cArgomento>& argomento, int32_t& primoID, int32_t& ultimoID) const
{
    primoID = 0;
    ultimoID = 0;
    for (const auto& q : *quesiti_) {
        if (q->Argomento == argomento) {
            if (primoID == 0)
                primoID = q->IDGazzetta;
            ultimoID = q->IDGazzetta;
        } else if (primoID > 0) {
            break;
        }
    }
}

void cDocumento::InitializeRecordBase(const std::string& percorso) const
{
    // Each step goes on whatever the one before did.
    std::error_code ignorato;
    std::filesystem::remove(percorso, ignorato);
    cRecordBase archivio;
    (void)archivio.CreateNew(percorso);
    archivio.ClearRecords(1, quesiti_->Count());
}
