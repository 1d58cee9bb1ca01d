#pragma once

#include "model/cArgomento.h"
#include "model/cTesto.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// One multiple-choice question of a bank. Texts are kept as stored in the bank
// (encoded); display text is made on request. Questions are shared by
// reference among all the collections of a test. A question loaded from a bank
// holds its texts as views into the bank's bytes (cTesto), so a further text of
// a question is one more cTesto, set from its line like the others.
class cQuesito {
public:
    int32_t Codice = 0;        // ordinal of the question in its bank: its identity
    cTesto Descrizione;        // question text, stored form
    int32_t IDGazzetta = 0;    // number in the officially published list
    int32_t RispostaCorretta = 0;
    int32_t RispostaData = 0;  // 0 = not answered
    int32_t Difficolta = 0;    // 1 easy, 2 medium, 3 hard, 9 annulled, 0 none
    std::shared_ptr<cArgomento> Argomento;
    // Why the key is right, stored form like the other texts; empty when the
    // bank gives no reason. Not part of the serial form: a session file names
    // questions by code and the bank gives the text back.
    cTesto Spiegazione;

    static constexpr int kMaxRisposte = 5;

    // Stored text of answer slot 1 to 5; empty for any other slot.
    const cTesto& Risposta(int32_t lettera) const;
    // False, and nothing changes, for a slot outside 1 to 5. A slot given a
    // text, even an empty one, is an answer of the question, and so is every
    // slot before it.
    bool ImpostaRisposta(int32_t lettera, cTesto testo);

    // How many answers the question offers (slots 1 to this); the bank's count
    // is only the most any of its questions has.
    int32_t NumeroRisposte() const { return numeroRisposte_; }
    // A bank offers at most `massimo` answers per question: slots past it are
    // no answers, whatever they hold.
    void LimitaRisposte(int32_t massimo);

    // `azione(cTesto&)` for each stored text: the question, answer slots 1 to
    // 5, then the explanation. For readers of every text, and for moving the
    // texts into another buffer: a text may be replaced only by the same bytes.
    template <class F> void PerOgniTesto(F&& azione)
    {
        azione(Descrizione);
        for (auto& risposta : risposte_)
            azione(risposta);
        azione(Spiegazione);
    }

    // Display texts (Windows-1252), the same on screen and on paper.
    std::string VisualDescrizione() const;
    std::string VisualRisposta(int32_t lettera) const;
    std::string VisualSpiegazione() const;

    // The question as one NUL-separated string of eleven fields (no topic).
    std::string Serial() const;
    // Bad or missing fields leave their property unchanged.
    void ImpostaSerial(const std::string& serial);
    // A copy with the same identity, texts and answers, and no topic. The
    // serial form has no room for the number of answers; the copy takes it
    // apart.
    std::unique_ptr<cQuesito> GetClone() const;

    // Permutes the first `numRisposte` answers at random, following the correct
    // and the given answer; never more than the question's own answers.
    void ShuffleAnswers(int32_t numRisposte);

private:
    std::array<cTesto, kMaxRisposte> risposte_;
    int32_t numeroRisposte_ = 0;
};

// The display conversion of a decoded text (Windows-1252 in and out).
std::string TestoVisuale(std::string testo);
