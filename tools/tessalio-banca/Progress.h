#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

struct Andamento;
class cRisultatiSimulazione;

namespace banca {

// "progress": the preparation on a bank over time, from its usage log and its
// statistics file. `banca` is a path that can be opened from the current
// folder. Empty `log` or `rec` stand for the files the trainer keeps for that
// bank; files named outright must exist. JSON when `json`, otherwise a few
// lines of text.
int Progress(const std::string& banca, const std::string& log, const std::string& rec, bool json, std::ostream& uscita,
    std::ostream& errori);

// The figures as the JSON the command prints.
// With `simulazioni`, the exam simulations' results too ("simulations"); a
// `ripasso` member ("review": {...}) goes last as it is.
void ScriviJsonAndamento(const Andamento& andamento, std::ostream& uscita,
    const cRisultatiSimulazione* simulazioni = nullptr, const std::string& ripasso = {});

} // namespace banca
