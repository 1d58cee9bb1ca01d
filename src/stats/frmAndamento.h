#pragma once

#include "quiz/cRisultatiSimulazione.h"
#include "ripasso/ModRipasso.h"
#include "stats/ModAndamento.h"
#include "trainer/IModalProcess.h"

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

class QChart;
class QChartView;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QWidget;

// "Andamento della preparazione": the preparation on the bank over time, drawn
// from its usage log and statistics file with the same figures as
// "tessalio-banca progress": the last sixty days, the state of each topic and
// the totals. A long log is read under the progress runner.
class frmAndamento : public QDialog, public IModalProcess {
    Q_OBJECT
public:
    // `fileBanca` as the trainer names the bank; its files are found as the trainer finds them.
    explicit frmAndamento(const std::string& fileBanca, QWidget* parent = nullptr);
    ~frmAndamento() override;

    bool AbortAllowed() const override { return false; }
    std::string WindowCaption() const override { return {}; }
    std::string WindowText() const override { return "Analisi in corso..."; }
    void Execute() override { Calcola(); }
    void Abort() override { }

    // A log larger than this is read under the progress runner, once the window
    // is on screen; a smaller one before the window is first drawn, so that it
    // shows at once with its charts rather than empty first. 64 MB is some two
    // million answers, a fraction of a second's reading.
    static constexpr int64_t kLogGrande = int64_t { 64 } << 20;
    static constexpr int32_t kGiorniGrafico = 60;

    // Reads the files and draws; the window does it by itself when first shown.
    void Carica();
    // The size above which the log is read under the progress runner (kLogGrande).
    void SogliaLogGrande(int64_t byte) { logGrande_ = byte; }
    // Read and drawn.
    bool Caricata() const { return !daCaricare_; }
    // Read, drawn and any message about the reading shown.
    bool Avvisata() const { return !daCaricare_ && !avvisiInAttesa_; }
    const Andamento& Figure() const { return figure_; }
    const cRisultatiSimulazione& Simulazioni() const { return simulazioni_; }
    const RiepilogoRipasso& Ripasso() const { return ripasso_; }

protected:
    void showEvent(QShowEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    bool LogGrande() const;
    void Leggi(bool sottoIlCorridore);
    void Avvisa();
    void Calcola();
    void Disegna();
    void DisegnaGiorni();
    void DisegnaArgomenti();
    void CaricaSimulazioni();
    void DisegnaSimulazioni();
    void SalvaImmagine();
    void CalcolaRipasso();
    void DisegnaRipasso();
    void CambiaRitenzione(double ritenzione);

    std::string fileBanca_;
    bool daCaricare_ = true;
    int64_t logGrande_ = kLogGrande;
    bool avvisiInAttesa_ = false;
    bool dopoIlDisegno_ = false; // the messages, or the reading, wait for the first drawing
    int32_t oggi_ = 0;
    Andamento figure_;
    cRisultatiSimulazione simulazioni_;
    std::string errore_;
    bool memoriaEsaurita_ = false;
    bool cronologiaLetta_ = true; // the bank, its statistics and its log read to the end
    std::unique_ptr<cRipasso> memoria_;
    std::vector<int32_t> codici_;
    RiepilogoRipasso ripasso_;

    QLabel* lbTotali;
    QLabel* lbNessunaStoria;
    QWidget* fraGrafici;
    QChartView* grGiorni;
    QChartView* grArgomenti;
    QChartView* grSimulazioni;
    QChartView* grRipasso;
    QLabel* lbRipasso;
    QDoubleSpinBox* txtRitenzione;
    QPushButton* cmdSalvaImmagine;
    QPushButton* cmdChiudi;
};
