#include "model/cDocumento.h"

#include "model/FileTesto.h"
#include "model/Numeri.h"
#include "platform/cFileSystem.h"
#include "stats/cRecordBase.h"

#include <filesystem>
#include <fstream>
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

void cDocumento::LoadFromText(const std::string& percorso)
{
    Clear();
    std::string contenuto;
    if (!LeggiFile(percorso, contenuto))
        return;

    int32_t conteggio = 0;
    cQuesito* corrente = nullptr;
    PerOgniRiga(contenuto, [&](std::string_view riga) {
        if (riga.size() < 3)
            return;
        const std::string_view etichetta = riga.substr(0, 3);
        const std::string_view valore = riga.substr(3);
        if (etichetta == "QD:") {
            if (corrente)
                corrente->Descrizione.assign(valore);
        } else if (etichetta[0] == 'R' && etichetta[1] >= '1' && etichetta[1] <= '5' && etichetta[2] == ':') {
            if (corrente)
                corrente->ImpostaRisposta(etichetta[1] - '0', std::string(valore));
        } else if (etichetta == "SP:") {
            if (corrente)
                corrente->Spiegazione.assign(valore);
        } else if (etichetta == "QI:") {
            ++conteggio;
            auto nuovo = quesiti_->Add(conteggio);
            corrente = nuovo.get();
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
                if (auto n = LeggiIntero(campi[0]))
                    corrente->IDGazzetta = *n;
            if (numeroCampi > 1)
                if (auto n = LeggiIntero(campi[1]))
                    corrente->Argomento = argomenti_.Item(*n);
            if (numeroCampi > 2)
                if (auto n = LeggiIntero(campi[2]))
                    corrente->Difficolta = *n;
            if (numeroCampi > 3)
                if (auto n = LeggiIntero(campi[3]))
                    corrente->RispostaCorretta = *n;
        } else if (etichetta == "AM:") {
            argomenti_.Add(std::string(valore));
        } else if (etichetta == "NR:") {
            if (auto n = LeggiIntero(valore))
                ImpostaNumRisposte(*n);
        }
    });

    // A question's answers are its answer lines, up to the bank's count, which
    // an NR: line may set anywhere in the file. A count of 0 or less is kept as
    // read (nothing is shuffled), and the questions offer A to C, as they
    // always have with such a bank.
    const int32_t massimo = numRisposte_ >= 1 ? numRisposte_ : kRisposteSenzaNumero;
    for (const auto& q : *quesiti_)
        q->LimitaRisposte(massimo);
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
