#pragma once

#include "model/IQuesitoSorter.h"

class cRecordBase;

// Orders questions by their statistics: wrong-marked first, least shown first,
// or only the wrong-marked ones.
class cMISorter : public IQuesitoSorter {
public:
    cRecordBase* RecordBase = nullptr;
    bool PrimaErrate = false;
    bool SoloErrate = false;

    Esito GetOrder(const cQuesito& quesito, std::string& chiave) override;
};
