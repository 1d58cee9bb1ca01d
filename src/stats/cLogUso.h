#pragma once

#include "model/Esito.h"
#include "model/FileTesto.h"
#include "model/cLettoreRighe.h"

#include <bit>
#include <cstdint>
#include <cstring>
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
    TipoRiga LeggiRiga(std::string_view riga)
    {
        return RispostaDelGiorno(riga) ? TipoRiga::Risposta : LeggiRigaIntera(riga);
    }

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
    // Any line, read the long way, which alone decides what a line is.
    TipoRiga LeggiRigaIntera(std::string_view riga);
    // The `cifre` (1 to 9) decimal digits at `p`; the eight bytes before `p` must
    // be readable too.
    static bool LeggiCodice(const char* p, size_t cifre, int32_t& codice);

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

inline bool cLogUso::LeggiCodice(const char* p, size_t cifre, int32_t& codice)
{
    if constexpr (std::endian::native == std::endian::little) {
        if (cifre <= 8) {
            // The eight bytes that end with the code, the ones before it made zeros,
            // checked and converted all at once: no branch on how many digits it has.
            uint64_t x = 0;
            std::memcpy(&x, p + cifre - 8, 8);
            const uint64_t prima = (uint64_t(1) << (8 * (8 - cifre))) - 1;
            x = (x & ~prima) | (0x3030303030303030 & prima);
            if (((x & 0xF0F0F0F0F0F0F0F0) | (((x + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4))
                != 0x3333333333333333)
                return false;
            x -= 0x3030303030303030;
            x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FF;
            x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFF;
            x = (x * 10000 + (x >> 32)) & 0xFFFFFFFF;
            codice = static_cast<int32_t>(x);
            return true;
        }
    }
    int32_t v = 0;
    for (size_t i = 0; i < cifre; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v = v * 10 + (p[i] - '0');
    }
    codice = v;
    return true;
}

inline bool cLogUso::RispostaDelGiorno(std::string_view riga)
{
    // Nearly every line of a long log is an answer of the same day as the line
    // before: "DOM:date h:mm:ss|code|1" with that date. It is read here in one
    // pass; anything else, or anything out of place, goes the long way, which
    // alone decides what a line is (this only ever takes lines it would take too).
    const size_t n = lunghezzaData_;
    if (n == 0 || riga.size() < 4 + n + 9 || std::memcmp(riga.data(), "DOM:", 4) != 0 || riga[4 + n] != ' ')
        return false;
    // "dd/mm/yyyy", the usual date, compared in two words rather than by a call.
    if (n == sizeof data_) {
        uint64_t a = 0, b = 0;
        uint16_t c = 0, d = 0;
        std::memcpy(&a, riga.data() + 4, 8);
        std::memcpy(&b, data_, 8);
        std::memcpy(&c, riga.data() + 12, 2);
        std::memcpy(&d, data_ + 8, 2);
        if (a != b || c != d)
            return false;
    } else if (std::memcmp(riga.data() + 4, data_, n) != 0) {
        return false;
    }
    const char* p = riga.data() + 4 + n + 1;
    const char* const fine = riga.data() + riga.size();
    const auto cifra = [&] { return p < fine && *p >= '0' && *p <= '9'; };
    const auto due = [&](int32_t& valore) {
        if (fine - p < 2 || p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9')
            return false;
        valore = (p[0] - '0') * 10 + (p[1] - '0');
        p += 2;
        return true;
    };
    if (!cifra())
        return false;
    int32_t ore = *p++ - '0';
    if (cifra())
        ore = ore * 10 + (*p++ - '0');
    int32_t minuti = 0, secondi = 0;
    if (p == fine || *p++ != ':' || !due(minuti))
        return false;
    if (p < fine && *p == ':' && (++p, !due(secondi)))
        return false;
    if (p == fine || *p++ != '|' || ore > 23 || minuti > 59 || secondi > 59)
        return false;
    // Then the code, 1 to 9 digits, and "|1" or "|0" to end the line.
    const auto cifre = static_cast<size_t>(fine - p) - 2;
    int32_t codice = 0;
    if (fine - p < 3 || cifre > 9 || fine[-2] != '|' || (fine[-1] != '0' && fine[-1] != '1')
        || !LeggiCodice(p, cifre, codice) || codice < 1 || codice > quesiti_)
        return false;
    risposta_ = { { giornoData_, (ore * 60 + minuti) * 60 + secondi }, codice, fine[-1] == '1' };
    return true;
}
