#pragma once

#include "model/cArgomenti.h"
#include "model/cQuesiti.h"

#include <cstdint>
#include <memory>
#include <string>

// One question bank in memory: its topics, its questions in file order and the
// number of answers each question offers.
class cDocumento {
public:
    cDocumento();

    cArgomenti& Argomenti() { return argomenti_; }
    const cArgomenti& Argomenti() const { return argomenti_; }
    // The document's own collection; a test may hold it as it is.
    const std::shared_ptr<cQuesiti>& Quesiti() const { return quesiti_; }

    // The most answers a question of this bank offers (each question has its
    // own count, cQuesito::NumeroRisposte).
    int32_t NumRisposte() const { return numRisposte_; }
    // Also sets the answer count of the question collection.
    void ImpostaNumRisposte(int32_t numero);

    void Clear();

    // Fills the topic list alone from the bank `nomeFile` of the program folder.
    void LoadArgomentiFromText(const std::string& nomeFile);
    // Loads the whole bank at `percorso`. A file that cannot be read leaves the
    // document empty; a bad line or field costs only its own assignment.
    void LoadFromText(const std::string& percorso);

    // First and last official number of the first run of the topic's questions;
    // 0 and 0 for a topic without questions.
    void GetRangePerArgomento(const std::shared_ptr<cArgomento>& argomento, int32_t& primoID,
                              int32_t& ultimoID) const;

    // Creates the bank's empty statistics file: one zero record per question.
    void InitializeRecordBase(const std::string& percorso) const;

    // The answers a question may offer in a bank whose NR: is 0 or less.
    static constexpr int32_t kRisposteSenzaNumero = 3;

private:
    cArgomenti argomenti_;
    std::shared_ptr<cQuesiti> quesiti_;
    int32_t numRisposte_ = 4;
};
