#pragma once

#include "model/IQuesitoSorter.h"

class cSetEsame;

// Keeps the questions of one exam-simulation set, in random order.
class cEsaSorter : public IQuesitoSorter {
public:
    const cSetEsame* SetEsame = nullptr;

    Esito GetOrder(const cQuesito& quesito, std::string& chiave) override;
};
