#pragma once

#include "model/BloccoMemoria.h"
#include "model/Esito.h"
#include "model/cQuesito.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class IQuesitoSorter;

// An ordered collection of questions, keyed by question code. Selections
// return new collections holding the same question objects, never copies.
class cQuesiti {
public:
    using Puntatore = std::shared_ptr<cQuesito>;

    // By 1-based position; nullptr when there is no such position.
    Puntatore Item(int32_t posizione) const;
    // By code; nullptr when the collection does not hold it.
    Puntatore ItemByCodice(int32_t codice) const;
    int32_t Count() const { return static_cast<int32_t>(elementi_.size()); }

    // Answer slots that ShuffleAnswers permutes in each question.
    int32_t NumRisposte() const { return numRisposte_; }
    void ImpostaNumRisposte(int32_t numero) { numRisposte_ = numero; }

    // One digit per question, in collection order.
    std::string RisposteDate() const;
    std::string RisposteCorrette() const;
    // Sets each question's given answer from its digit. A short string or a
    // character that is not a digit fails at that question; the questions
    // before it keep what was set.
    Esito ImpostaRisposteDate(const std::string& cifre);
    // Puts the correct answers of answered questions back where the digits say,
    // exchanging answer texts to keep each given answer's outcome.
    Esito RisposteCorretteFix(const std::string& cifre);
    int32_t NumRisposteEsatte() const;

    std::shared_ptr<cQuesiti> GetFirstN(int32_t quanti) const;
    std::shared_ptr<cQuesiti> EliminaQuesitiAnnullati() const;
    // Non-annulled questions with primoID <= IDGazzetta <= ultimoID; an
    // ultimoID of 0 or less means no upper bound.
    std::shared_ptr<cQuesiti> GetRangeGazzetta(int32_t primoID, int32_t ultimoID) const;
    std::shared_ptr<cQuesiti> FilterByArgomento(const std::shared_ptr<cArgomento>& argomento) const;
    // Random order, or the order a strategy computes (nullptr: none).
    std::shared_ptr<cQuesiti> GetRandomized(IQuesitoSorter* sorter) const;

    // A new question with that code; nullptr when the code is already held.
    Puntatore Add(int32_t codice);
    // False, and nothing changes, for a missing question or a code already held.
    bool AddObject(const Puntatore& quesito);
    bool AddObject(Puntatore&& quesito);
    void ShuffleAnswers();
    void Clear();
    void Riserva(size_t quanti);

    auto begin() const { return elementi_.begin(); }
    auto end() const { return elementi_.end(); }

private:
    std::vector<Puntatore, AllocatoreGrande<Puntatore>> elementi_;
    // While the codes are 1, 2, 3... in order (a whole bank, its first N), a
    // code is its position and needs no table; the first code out of sequence
    // fills the table.
    bool denso_ = true;
    std::unordered_map<int32_t, size_t> perCodice_;
    int32_t numRisposte_ = 0;
};
