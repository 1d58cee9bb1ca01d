#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One competition of the user's own, as the catalogue file keeps it.
struct cVoceCatalogo {
    static constexpr int32_t kDomandeEsame = 30; // a simulated exam: 30 questions from the whole bank
    static constexpr int32_t kMinutiEsame = 30; // in 30 minutes

    std::string Codice; // unique; never one of the built-in codes
    std::string Descrizione; // UTF-8, one line
    std::string NomeFile; // the bank's file name within the user's competitions folder
    int32_t DomandeEsame = kDomandeEsame;
    int32_t MinutiEsame = kMinutiEsame;
    // The notice's scoring, in ten-thousandths of a point: +1 / 0 / 0 and no pass mark unless set.
    int64_t PuntiEsatta = 10000;
    int64_t PuntiErrata = 0;
    int64_t PuntiOmessa = 0;
    std::optional<int64_t> Soglia;
    std::optional<int32_t> DataEsame; // days since 1 January 1970
    std::string DataEsameIllegibile; // a DataEsame= value that does not read: written back as it is
};
