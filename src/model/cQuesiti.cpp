/*
 * Holds questions as shared pointers in a vector, finding a code by its position while codes run
 * 1, 2, 3... and through a hash table from the first code out of sequence on; selections build new
 * collections sharing the same question objects. Answer states travel as strings of one digit per
 * question, in collection order. GetRandomized asks an IQuesitoSorter for a text key per question,
 * sorts on that key and then on a random number, and reports a sorter failure in a message box.
 */
#include "model/cQuesiti.h"

#include "model/Casuale.h"
#include "model/IQuesitoSorter.h"
#include "platform/Piattaforma.h"

#include <algorithm>
#include <cmath>

#include "model/Numeri.h"

namespace {

// Where the ordering's runtime comes from on this platform.
constexpr const char* kComponenteOrdinamento = "https://packages.debian.org/bookworm/libstdc++6";

// Reads the digit at the 0-based indice; messages count from 1, so a three-digit string fails on
// the fourth question as "quesito 4".
Esito CifraDa(const std::string& cifre, int32_t indice, int32_t& valore)
{
    if (static_cast<size_t>(indice) >= cifre.size())
        return Esito::Fallito("la stringa delle risposte è più corta del test (quesito " +
                              std::to_string(indice + 1) + ")");
    const char c = cifre[static_cast<size_t>(indice)];
    if (c < '0' || c > '9')
        return Esito::Fallito("carattere non numerico nelle risposte (quesito " + std::to_string(indice + 1) + ")");
    valore = c - '0';
    return Esito::Ok();
}

// Shows the sorter's failure description with a fixed hint about a system component; GetRandomized
// then gives up.
void MostraErroreEstrazione(const std::string& descrizione)
{
    const std::string testo = "ERRORE IN ESTRAZIONE DEI QUESITI (\"" + descrizione +
                              "\").\r\n\r\n"
                              "Questo errore potrebbe essere causato dalla mancanza di alcuni componenti di sistema.\r\n"
                              "Provare a scaricare e installare questo aggiornamento:\r\n\r\n"
                              "    " +
                              std::string(kComponenteOrdinamento) +
                              "\r\n\r\n"
                              "Dopo l'installazione provare a eseguire nuovamente Tessalio senza reinstallarlo.";
    piattaforma::MessageBox().Mostra(testo, "Tessalio", piattaforma::Icona::Nessuna);
}

} // namespace

cQuesiti::Puntatore cQuesiti::Item(int32_t posizione) const
{
    if (posizione < 1 || posizione > Count())
        return nullptr;
    return elementi_[static_cast<size_t>(posizione - 1)];
}

cQuesiti::Puntatore cQuesiti::ItemByCodice(int32_t codice) const
{
    // In dense mode the code is the 1-based position, so no table is kept: code 3 is elementi_[2].
    if (denso_)
        return codice >= 1 && codice <= Count() ? elementi_[static_cast<size_t>(codice - 1)] : nullptr;
    const auto trovato = perCodice_.find(codice);
    return trovato == perCodice_.end() ? nullptr : elementi_[trovato->second];
}

std::string cQuesiti::RisposteDate() const
{
    std::string cifre;
    cifre.reserve(elementi_.size());
    for (const auto& q : elementi_)
        cifre += std::to_string(q->RispostaData);
    return cifre;
}

std::string cQuesiti::RisposteCorrette() const
{
    std::string cifre;
    cifre.reserve(elementi_.size());
    for (const auto& q : elementi_)
        cifre += std::to_string(q->RispostaCorretta);
    return cifre;
}

Esito cQuesiti::ImpostaRisposteDate(const std::string& cifre)
{
    for (int32_t i = 0; i < Count(); ++i) {
        int32_t valore = 0;
        if (auto esito = CifraDa(cifre, i, valore); !esito)
            return esito;
        elementi_[static_cast<size_t>(i)]->RispostaData = valore;
    }
    return Esito::Ok();
}

Esito cQuesiti::RisposteCorretteFix(const std::string& cifre)
{
    for (int32_t i = 0; i < Count(); ++i) {
        int32_t c = 0;
        if (auto esito = CifraDa(cifre, i, c); !esito)
            return esito;
        cQuesito& q = *elementi_[static_cast<size_t>(i)];
        // Questions whose correct answer already sits at the digit's position, and unanswered ones
        // (RispostaData 0), are left as they are.
        if (q.RispostaCorretta == c || q.RispostaData == 0)
            continue;
        // Both positions must be answers of this question: an exchange with a
        // slot it does not offer would hide its correct answer.
        const int32_t risposte = q.NumeroRisposte();
        if (q.RispostaCorretta < 1 || q.RispostaCorretta > risposte || c < 1 || c > risposte)
            return Esito::Fallito("posizione della risposta corretta non valida (quesito " + std::to_string(i + 1) +
                                  ")");
        // Example: correct 2, digit 4: the texts at 2 and 4 change places and RispostaCorretta
        // becomes 4; RispostaData is not changed.
        cTesto vecchia = q.Risposta(q.RispostaCorretta);
        cTesto nuova = q.Risposta(c);
        q.ImpostaRisposta(q.RispostaCorretta, std::move(nuova));
        q.ImpostaRisposta(c, std::move(vecchia));
        q.RispostaCorretta = c;
    }
    return Esito::Ok();
}

int32_t cQuesiti::NumRisposteEsatte() const
{
    return static_cast<int32_t>(std::count_if(elementi_.begin(), elementi_.end(), [](const Puntatore& q) {
        return q->RispostaData == q->RispostaCorretta;
    }));
}

std::shared_ptr<cQuesiti> cQuesiti::GetFirstN(int32_t quanti) const
{
    auto risultato = std::make_shared<cQuesiti>();
    // quanti is clamped to [0, Count()]: -5 gives an empty collection, and 1000 on 300 questions
    // gives all 300.
    const auto n = std::clamp<int64_t>(quanti, 0, Count());
    risultato->Riserva(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i)
        risultato->AddObject(elementi_[static_cast<size_t>(i)]);
    return risultato;
}

std::shared_ptr<cQuesiti> cQuesiti::EliminaQuesitiAnnullati() const
{
    auto risultato = std::make_shared<cQuesiti>();
    for (const auto& q : elementi_)
        if (q->Difficolta != 9)
            risultato->AddObject(q);
    return risultato;
}

std::shared_ptr<cQuesiti> cQuesiti::GetRangeGazzetta(int32_t primoID, int32_t ultimoID) const
{
    // An ultimoID of 0 or less becomes 999999, so (100, 0) keeps every IDGazzetta from 100 to
    // 999999.
    if (ultimoID <= 0)
        ultimoID = 999999;
    auto risultato = std::make_shared<cQuesiti>();
    for (const auto& q : elementi_)
        if (q->IDGazzetta >= primoID && q->IDGazzetta <= ultimoID && q->Difficolta != 9)
            risultato->AddObject(q);
    return risultato;
}

std::shared_ptr<cQuesiti> cQuesiti::FilterByArgomento(const std::shared_ptr<cArgomento>& argomento) const
{
    auto risultato = std::make_shared<cQuesiti>();
    for (const auto& q : elementi_)
        if (q->Argomento == argomento)
            risultato->AddObject(q);
    return risultato;
}

std::shared_ptr<cQuesiti> cQuesiti::GetRandomized(IQuesitoSorter* sorter) const
{
    casuale::Randomize();

    // One row per question: its random key (0 to 99000, five digits as text, so
    // comparing the numbers is comparing the texts) and the strategy's key.
    struct Riga {
        std::string ordine;
        int32_t casuale;
        size_t posizione;
    };
    std::vector<Riga> tabella;
    tabella.reserve(elementi_.size());
    auto risultato = std::make_shared<cQuesiti>();
    for (size_t i = 0; i < elementi_.size(); ++i) {
        const cQuesito& q = *elementi_[i];
        // The random key only breaks ties between rows whose strategy keys are equal.
        Riga riga{{}, static_cast<int32_t>(std::lround(casuale::Rnd() * 99000)), i};
        if (sorter) {
            // A failing sorter ends the whole extraction: the message is shown and the still empty
            // result is returned.
            if (auto esito = sorter->GetOrder(q, riga.ordine); !esito) {
                MostraErroreEstrazione(esito.Descrizione());
                return risultato;
            }
        } else if (q.Difficolta == 9) {
            continue;
        }
        tabella.push_back(std::move(riga));
    }

    // std::sort is not stable, so rows equal in both keys come out in no fixed order.
    std::sort(tabella.begin(), tabella.end(), [](const Riga& a, const Riga& b) {
        if (a.ordine != b.ordine)
            return a.ordine < b.ordine;
        return a.casuale < b.casuale;
    });

    risultato->Riserva(tabella.size());
    for (const auto& riga : tabella) {
        if (sorter && TogliSpazi(riga.ordine) == IQuesitoSorter::kSalta)
            continue;
        risultato->AddObject(elementi_[riga.posizione]);
    }
    return risultato;
}

cQuesiti::Puntatore cQuesiti::Add(int32_t codice)
{
    auto quesito = std::make_shared<cQuesito>();
    quesito->Codice = codice;
    if (!AddObject(quesito))
        return nullptr;
    return quesito;
}

bool cQuesiti::AddObject(const Puntatore& quesito)
{
    return AddObject(Puntatore(quesito));
}

bool cQuesiti::AddObject(Puntatore&& quesito)
{
    if (!quesito)
        return false;
    const int32_t codice = quesito->Codice;
    if (denso_) {
        // Dense mode appends while each code is one more than the count: codes 1, 2, 3 fill
        // positions 1 to 3.
        if (static_cast<int64_t>(codice) == static_cast<int64_t>(elementi_.size()) + 1) {
            elementi_.push_back(std::move(quesito));
            return true;
        }
        if (codice >= 1 && codice <= Count())
            return false;
        // The first code out of sequence: from now on codes are looked up.
        perCodice_.reserve(std::max(elementi_.capacity(), elementi_.size() + 1));
        for (size_t i = 0; i < elementi_.size(); ++i)
            perCodice_.emplace(static_cast<int32_t>(i + 1), i);
        denso_ = false;
    }
    if (!perCodice_.try_emplace(codice, elementi_.size()).second)
        return false;
    elementi_.push_back(std::move(quesito));
    return true;
}

void cQuesiti::ShuffleAnswers()
{
    // Seeds once, then each question shuffles within the collection's numRisposte_; a count of 0
    // leaves every question as it is.
    casuale::Randomize();
    for (const auto& q : elementi_)
        q->ShuffleAnswers(numRisposte_);
}

void cQuesiti::Clear()
{
    elementi_.clear();
    perCodice_.clear();
    // Back to dense mode, so the next codes 1, 2, 3... need no table; numRisposte_ is kept.
    denso_ = true;
}

void cQuesiti::Riserva(size_t quanti)
{
    elementi_.reserve(quanti);
    if (!denso_)
        perCodice_.reserve(quanti);
}
