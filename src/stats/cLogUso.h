#pragma once

#include "model/Esito.h"
#include "model/FileTesto.h"
#include "model/cLettoreRighe.h"

#include <cstdint>
#include <string>
#include <string_view>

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
        std::string_view parametri; // the parameter line as written, date included
    };
    enum class TipoRiga { Risposta, Test, Scartata };

    // `quesiti` is the number of questions of the bank: a code above it is damage.
    explicit cLogUso(int32_t quesiti)
        : quesiti_(quesiti)
    {
    }

    // Reads the file line by line, in little memory whatever its length, and
    // calls `dopoRiga(TipoRiga)` after each line, whose answer or test is then
    // in UltimaRisposta() or UltimoTest(). A missing log is an empty history:
    // success, nothing read. It fails only when the file is there but cannot be
    // read. Each reading counts its damaged lines afresh.
    template <class F> Esito Carica(const std::string& percorso, F&& dopoRiga);
    // The same over a log already in memory.
    template <class F> void LeggiTesto(std::string_view testo, F&& dopoRiga);
    // One line without its line end; the kind it turned out to be. A damaged
    // line is only counted.
    TipoRiga LeggiRiga(std::string_view riga);

    // The answer or test of the last line read, while no other line is read.
    const Risposta& UltimaRisposta() const { return risposta_; }
    const Test& UltimoTest() const { return test_; }
    int64_t RigheScartate() const { return scartate_; }
    int32_t Quesiti() const { return quesiti_; }

    // The trainer's date and time: d/m/yyyy, a blank, h:mm or h:mm:ss, each field
    // a plain decimal within its calendar range. Nothing else around it.
    static bool LeggiIstante(std::string_view testo, Istante& istante);
    // Days since 1 January 1970 of a calendar date, and back.
    static int32_t GiornoDaData(int32_t anno, int32_t mese, int32_t giorno);
    static void DataDaGiorno(int32_t giorno, int32_t& anno, int32_t& mese, int32_t& giornoDelMese);

private:
    // LeggiIstante, with the date of the line before remembered.
    bool LeggiQuando(std::string_view testo, Istante& istante);
    // An answer of the day of the line before, read the short way; false: read it the long way.
    bool RispostaDelGiorno(std::string_view riga);

    int32_t quesiti_ = 0;
    char data_[10] = {};
    size_t lunghezzaData_ = 0;
    int32_t giornoData_ = 0;
    Risposta risposta_;
    Test test_;
    int64_t scartate_ = 0;
};

template <class F> Esito cLogUso::Carica(const std::string& percorso, F&& dopoRiga)
{
    scartate_ = 0;
    cLettoreRighe file;
    bool mancante = false;
    if (Esito aperto = file.Apri(percorso, &mancante); !aperto)
        return mancante ? Esito::Ok() : aperto; // a missing log: no test taken yet with this bank
    return file.PerOgniRiga([&](std::string_view riga) { dopoRiga(LeggiRiga(riga)); });
}

template <class F> void cLogUso::LeggiTesto(std::string_view testo, F&& dopoRiga)
{
    scartate_ = 0;
    // Cut as the file reader cuts, so that the same bytes give the same lines either way.
    PerOgniRiga(
        testo, [&](std::string_view riga) { dopoRiga(LeggiRiga(riga.substr(0, cLettoreRighe::kRigaMassima))); });
}
