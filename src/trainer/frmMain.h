#pragma once

#include "quiz/cCronometro.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class cMotoreQuiz;
class cQuesito;

// The quiz window: takes the candidate through the questions of the current
// test (QuesitiTest) one at a time and runs the optional countdown; the quiz
// engine (cMotoreQuiz) scores each answer at once and keeps the per-question
// statistics and the usage log. Closing it, by any means, releases the test and
// shows the set-up window.
class frmMain : public QWidget {
    Q_OBJECT
public:
    // Colour states of an answer box.
    enum StatoRisposta { Normale = 0, Puntata = 1, Evidenziata = 2 };
    static constexpr int kRisposte = 5;

    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Takes the test in hand: shows the first question (or the resumed one),
    // starts the countdown, sets the caption. Call once, shown or not.
    void Carica();

    // Where the test stands.
    int32_t Posizione() const;
    int32_t NumEsatte() const;
    int32_t Superati() const;
    int32_t LunghezzaTesto() const { return lunghezzaTesto_; }
    int32_t OreResidue() const { return cronometro_.Ore(); }
    int32_t MinutiResidui() const { return cronometro_.Minuti(); }
    int32_t SecondiResidui() const { return cronometro_.Secondi(); }
    bool InAttesa() const { return inAttesa_; }
    bool Chiusa() const { return chiusa_; }

    QTimer* timUI() const { return timUI_; }
    QTimer* timCountDown() const { return timCountDown_; }

    // The two timers' work, callable without waiting for them.
    void timCountDown_Timer();
    void timUI_Timer();
    // The pointer watch for a point in the window's own coordinates.
    void VerificaPuntatore(const QPoint& punto);

    // The colour state an answer box shows (from its box colour).
    StatoRisposta StatoColore(int indice) const;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    struct Risposta {
        QFrame* picBoxRisposta = nullptr;
        QFrame* picRispSide = nullptr;
        QLabel* lbLetter = nullptr;
        QLabel* lbRisposta = nullptr;
    };

    void CreaControlli();

    // Engine.
    void InizializzaTest();
    void ProssimoQuesito(bool nonContare);
    void MostraQuesito(int32_t posizione, bool nonContare);
    void Rispondi(int indiceRisposta);
    void AggiornaConteggio();
    void AggiornaTempo(bool iniziale);
    void MostraContrassegno(const cQuesito& quesito);
    void FineTest();
    bool GestisciTasto(QKeyEvent* evento);
    std::shared_ptr<cQuesito> QuesitoCorrente() const;

    // Handlers of the buttons.
    void cmdRispDopo_Click();
    void cmdSalva_Click();
    void cmdRispostaCorretta_Click();
    void cmdAddRipetere_Click();

    // Layout and display.
    void DisponiControlli();
    void AdattaFontQuesito();
    int FontRisposta(int indice) const;
    void ImpostaFontRisposta(int indice, int dimensione);
    void MostraRisposta(int indice, int32_t lettera, const cQuesito& quesito, int& minimo);
    void ColoraRisposta(int indice, StatoRisposta stato);

    // The test, held while the window is open.
    std::unique_ptr<cMotoreQuiz> motore_;
    int32_t numRisposte_ = 4;

    int32_t lunghezzaTesto_ = 0;
    cCronometro cronometro_;
    bool inAttesa_ = false; // a question waits for its answer
    bool chiusa_ = false;

    QTimer* timUI_ = nullptr;
    QTimer* timCountDown_ = nullptr;

    QWidget* picTop_ = nullptr;
    QLabel* Label2_ = nullptr;
    QLabel* lbNumero_ = nullptr;
    QLabel* lbDifficolta_ = nullptr;
    QLabel* lbContaRisposte_ = nullptr;
    QWidget* picSide_ = nullptr;
    QWidget* picStatDomanda_ = nullptr;
    QLabel* lbnVisual_ = nullptr;
    QLabel* lbnEsatte_ = nullptr;
    QLabel* lbnErrate_ = nullptr;
    QPushButton* cmdSalva_ = nullptr;
    QPushButton* cmdRispDopo_ = nullptr;
    QLabel* lbHdrTempo_ = nullptr;
    QLabel* lbTempo_ = nullptr;
    QPushButton* cmdRispostaCorretta_ = nullptr;
    QFrame* picErrata_ = nullptr;
    QLabel* lbDaRipetere_ = nullptr;
    QPushButton* cmdAddRipetere_ = nullptr;
    QLabel* lbArgomento_ = nullptr;
    QLabel* lbQuesito_ = nullptr;
    std::array<Risposta, kRisposte> risposte_ {};
};

// Makes and shows, maximised, a quiz window on the current test.
void MostraFinestraQuiz();
