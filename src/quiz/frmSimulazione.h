#pragma once

#include "quiz/cCronometro.h"
#include "quiz/cRegoleProva.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;
class cMotoreQuiz;

// "Simulazione d'esame": the current test (QuesitiTest) taken as the real
// preselection is. The candidate moves freely among the questions, chooses,
// changes or clears answers, flags questions to look at again, and sees
// neither outcomes nor statistics until handing in; the countdown hands in by
// itself at zero. The quiz engine scores and records at hand-in only; closing
// the window before that abandons the simulation, which writes nothing.
class frmSimulazione : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRisposte = 5;

    explicit frmSimulazione(const cRegoleProva& regole, QWidget* parent = nullptr);
    ~frmSimulazione() override;

    // Shows the first question and starts the countdown. Call once.
    void Carica();

    const cMotoreQuiz& Motore() const { return *motore_; }
    const cCronometro& Cronometro() const { return cronometro_; }
    bool Consegnata() const { return consegnata_; }
    QTimer* timCountDown() const { return timCountDown_; }
    // One second of the countdown, callable without waiting for the timer.
    void timCountDown_Timer();

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CreaControlli();
    void Mostra();
    void AggiornaNumero(int32_t posizione);
    void Scegli(int indice);
    void Vai(int32_t posizione);
    void InvertiDaRivedere();
    // Hands in; asks first unless the time has run out.
    void Consegna(bool chiedi);
    bool GestisciTasto(QKeyEvent* evento);

    std::unique_ptr<cMotoreQuiz> motore_;
    cRegoleProva regole_;
    cCronometro cronometro_;
    int64_t secondi_ = 0; // seconds since the start
    bool consegnata_ = false;
    bool chiusa_ = false;
    int32_t mostrata_ = 0; // the position whose number shows as current

    QTimer* timCountDown_ = nullptr;
    QLabel* lbNumero_ = nullptr;
    QLabel* lbTempo_ = nullptr;
    QLabel* lbArgomento_ = nullptr;
    QLabel* lbQuesito_ = nullptr;
    std::array<QPushButton*, kRisposte> cmdRisposta_ {};
    QPushButton* cmdIndietro_ = nullptr;
    QPushButton* cmdAvanti_ = nullptr;
    QPushButton* cmdRivedi_ = nullptr;
    QPushButton* cmdConsegna_ = nullptr;
    std::vector<QPushButton*> numeri_;
    std::vector<int> statoNumeri_; // what each number shows now, so that only changes repaint
};

// Makes and shows, maximised, a simulation window on the current test.
void MostraFinestraSimulazione(const cRegoleProva& regole);
