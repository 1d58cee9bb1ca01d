#pragma once

#include "model/Esito.h"

#include <string>

class cQuesito;

// An ordering strategy for cQuesiti::GetRandomized: for each question, its
// order key (two 7-digit zero-padded numbers, primary first) or the skip
// marker, which drops the question from the result.
class IQuesitoSorter {
public:
    static constexpr const char* kSalta = "_SKIP_";

    virtual ~IQuesitoSorter() = default;
    // Writes the key into `chiave`; a failure stops the ordering.
    virtual Esito GetOrder(const cQuesito& quesito, std::string& chiave) = 0;
};
