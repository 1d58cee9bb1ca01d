#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The usage log of a bank, read back: one "DOM:" line per answer given in the
// quiz ("DOM:date time|code|1 or 0") and one per test built ("DOM:" and the ten
// fields of the session's parameter line). The trainer only ever appends to it,
// so a line can be cut short by a crash or mangled by hand; such a line is
// skipped and counted, never a reason to give up on the rest.
class cLogUso {
public:
    // A moment as the trainer writes it ("13/12/2026 09:05:41", seconds optional):
    // the day as days since 1 January 1970 and the seconds into that day.
    struct Istante {
        int32_t giorno = 0;
        int32_t secondi = 0;
    };
    struct Risposta {
        Istante quando;
        int32_t codice = 0; // the question's ordinal in the bank, 1 to its count
        bool esatta = false;
    };
    struct Test {
        Istante quando;
        std::string parametri; // the parameter line as written, date included
    };
    enum class TipoRiga { Risposta, Test, Scartata };

    // `quesiti` is the number of questions of the bank: a code above it is damage.
    explicit cLogUso(int32_t quesiti)
        : quesiti_(quesiti)
    {
    }

    // Reads the whole file. A missing log is an empty history: true, nothing read.
    // False only when the file is there but cannot be read.
    [[nodiscard]] bool Carica(const std::string& percorso);
    void LeggiTesto(std::string_view testo);
    // One line without its line end; the kind it turned out to be. Answers and
    // tests are appended to the lists, a damaged line only to the count.
    TipoRiga LeggiRiga(std::string_view riga);

    const std::vector<Risposta>& Risposte() const { return risposte_; }
    const std::vector<Test>& TestCostruiti() const { return test_; }
    int64_t RigheScartate() const { return scartate_; }
    int32_t Quesiti() const { return quesiti_; }

    // The trainer's date and time: d/m/yyyy, a blank, h:mm or h:mm:ss, each field
    // a plain decimal within its calendar range. Nothing else around it.
    static bool LeggiIstante(std::string_view testo, Istante& istante);
    // Days since 1 January 1970 of a calendar date, and back.
    static int32_t GiornoDaData(int32_t anno, int32_t mese, int32_t giorno);
    static void DataDaGiorno(int32_t giorno, int32_t& anno, int32_t& mese, int32_t& giornoDelMese);

private:
    int32_t quesiti_ = 0;
    std::vector<Risposta> risposte_;
    std::vector<Test> test_;
    int64_t scartate_ = 0;
};
