#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The rules of a competition's written test as its notice sets them: how many
// questions, in how many minutes, the points of a right, a wrong and a blank
// answer, and the lowest passing score when there is one. Points are held in
// ten-thousandths, so that "-0,33" and a sum of thirty of them stay exact.
struct cRegoleProva {
    static constexpr int64_t kUnita = 10000; // one point
    static constexpr int32_t kMassimoDomande = 100000;
    static constexpr int32_t kMassimoMinuti = 100000;
    static constexpr int64_t kMassimoPunti = 1000 * kUnita; // per answer, either sign

    int32_t Domande = 100;
    int32_t Minuti = 60; // 0: no time limit
    int64_t PuntiEsatta = kUnita;
    int64_t PuntiErrata = 0;
    int64_t PuntiOmessa = 0;
    std::optional<int64_t> Soglia; // none: no pass mark
    // The day of the exam, days since 1 January 1970; none: not known. The
    // review plans its new questions towards it.
    std::optional<int32_t> DataEsame;
    // A stored date that does not read, as it was written: kept where it is
    // stored while DataEsame is none, so a change of the other rules never
    // loses it; only a date given (or none asked for) replaces it.
    std::string DataEsameIllegibile;

    bool operator==(const cRegoleProva&) const = default;

    // The score of a test with these counts, in ten-thousandths.
    int64_t Punteggio(int32_t esatte, int32_t errate, int32_t omesse) const;
    // The best score of `domande` questions.
    int64_t Massimo(int32_t domande) const;
    // Why these rules cannot be used; empty when they can.
    std::string Problema() const;
};

// Points as the user writes them: an optional sign, digits, and up to four
// decimals after "," or "." ("0,33", "-0.33", "+1", "2"). Blanks around are
// allowed. Anything else, or a value beyond the largest points, is not points.
std::optional<int64_t> LeggiPunti(std::string_view testo);
// Points in their shortest exact form with "." ("1", "-0.33", "0.3333"), as
// files keep them.
std::string TestoPunti(int64_t punti);
// A score for the user: rounded to two decimals, "," before them, and no
// trailing zeros ("22,67", "30", "-1,5").
std::string TestoPunteggio(int64_t punti);
// A score shown beside a pass mark: as above, unless rounding would carry it to
// the other side of the mark; then with every decimal it has ("20,9998" below
// 21, never "21"), so that the score shown and the verdict never disagree. The
// verdict itself is always on the exact score.
std::string TestoPunteggio(int64_t punti, std::optional<int64_t> soglia);
// Points with every decimal they have and "," before them ("21", "20,995"): a
// pass mark is shown as it was set.
std::string TestoPuntiEsatti(int64_t punti);
