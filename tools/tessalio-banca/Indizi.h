#pragma once

#include "model/RisposteOfferte.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Patterns that let a candidate guess the key without knowing the answer: the
// right answer being the longest one, and the key following the previous
// question's key more or less often than chance would have it.
namespace banca {

struct Conteggio {
    int64_t casi = 0; // how many times it happened
    int64_t su = 0; // out of how many
};

struct IndiziBanca {
    int64_t quesiti = 0;
    // Sum over the questions of 60 / (answers offered): the chance of a blind
    // guess is sommaCaso / (60 * quesiti), kept whole so the limits are exact.
    int64_t sommaCaso = 0;
    // Among the questions with one answer longer than all others (in displayed
    // characters), those whose key is that answer.
    Conteggio piuLunga;
    // Among the questions after the first, in file order and annulled ones
    // included, those whose key is the same as the previous question's.
    Conteggio ripetuta;

    // A shape of the answers the key falls on, counted over the questions
    // (not annulled) where the shape can tell the key apart; sommaCaso is the
    // sum over them of 60 times the chance of a blind guess landing on it.
    struct Forma {
        int64_t casi = 0;
        int64_t su = 0;
        int64_t sommaCaso = 0;
    };
    // Among the questions where some answers but not all hold an absolute word
    // ("sempre", "mai", "solo" ...), those whose key holds one; chance is the
    // share of answers that do.
    Forma parolaAssoluta;
    // Among the questions of three answers or more that each state a distinct
    // quantity, those whose key is neither the smallest nor the largest;
    // chance is (n - 2) / n.
    Forma valoreDiMezzo;
};

// Whether a displayed answer (Windows-1252) holds an absolute word, as a whole word.
bool ParolaAssoluta(std::string_view testo);
// The quantity a displayed answer (Windows-1252) states: its first number
// (digits, thousands points, a decimal comma, a fraction) or a leading Italian
// number word; none for a year, a date, or a law's, article's or comma's number.
std::optional<double> Quantita(std::string_view testo);

// The questions in file order, with the bank's last "NR:" as the loader keeps it.
IndiziBanca MisuraIndizi(const std::vector<cQuesito>& quesiti, int32_t numRisposte);

// One line per giveaway worth telling the author about: nothing for a bank
// under 50 questions, the key longer more than 7 points above chance, or
// repeated more than 8 points away from chance either way; and, whatever the
// bank's size, an answer shape counted over at least 30 questions that the key
// falls on more than 15 points away from chance either way.
std::vector<std::string> AvvisiIndizi(const IndiziBanca& indizi);

} // namespace banca
