#pragma once

#include "trainer/IModalProcess.h"

#include <QWidget>
#include <array>
#include <memory>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class cDocumento;
class cRipasso;

// The set-up window, the trainer's hub: topic, number of questions, order,
// answer shuffling and time limit; starts a test in the quiz window, hands one
// to the generator, resumes a suspended test, opens the statistics. It is made
// anew each time it is shown, and restores its controls from the settings at
// its first activation; closing it writes them back.
class frmStart : public QWidget, public IModalProcess {
    Q_OBJECT
public:
    explicit frmStart(QWidget* parent = nullptr);
    ~frmStart() override;

    // The window as the process of the progress runner: logs the test's
    // parameters and builds the test.
    bool AbortAllowed() const override { return false; }
    std::string WindowCaption() const override { return {}; }
    std::string WindowText() const override;
    void Execute() override;
    void Abort() override { }

    // True once a suspended test has been loaded: closing then writes no settings.
    bool NonSalvareImpostazioni() const { return NonSalvare; }

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Attivazione();
    void RiempiElenchi();
    void CaricaArgomenti(const std::string& nomeFile, bool conTutti);
    void RipristinaImpostazioni();
    void SalvaImpostazioni();
    void AggiornaOpzioni();
    void SelezionaArea(int indice);
    void LeggiArgomento();
    void AvviaTest(bool perStampa);
    void Riavvia();
    void LanciaStampa(const std::string& percorso);
    void CaricaTestInSospeso();
    void MostraStatistiche();
    void AvviaSimulazioneEsame();
    // "Concorsi...": back to the competition window, to import, remove or choose another.
    void MostraConcorsi();
    void RiavviaOra();
    void LanciaStampaOra();
    // The day's review of the chosen topic on its line; the bank and its log
    // are read once, the first time the review is chosen.
    void AggiornaRipasso();
    // The review's questions for the chosen topic, or false when there is no memory.
    bool MemoriaRipasso();

    bool PrimaAttivazione = true;
    bool NonSalvare = false;
    bool argomentiNascosti_ = false;
    std::unique_ptr<cDocumento> bancaRipasso_;
    std::unique_ptr<cRipasso> memoriaRipasso_;
    QLabel* lbRipasso = nullptr;

    QLabel* Label1;
    QLabel* Label14;
    QLabel* Label6;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label7;
    QLabel* Label12;
    QComboBox* cbOrdine;
    QLabel* Label13;
    QComboBox* cbNumero;
    QLabel* lbHdrNumeroIniziale;
    QLineEdit* txtNumeroIniziale;
    QCheckBox* ckDontMixAnswers;
    QCheckBox* ckRecordBad;
    QCheckBox* ckLowerCase;
    QLabel* Label2;
    QPushButton* ckAbilitaTempo;
    QWidget* picBack;
    QLabel* Label3;
    QLineEdit* txtOre;
    QLabel* Label5;
    QLabel* Label4;
    QLineEdit* txtMin;
    QLabel* lbSelezioneArea;
    std::array<QPushButton*, 2> optArea {};
    QButtonGroup* grpArea;
    QLabel* lbArgomenti;
    QListWidget* lstArgomenti;
    QPushButton* cmdInizia;
    QPushButton* cmdStampa;
    QPushButton* cmdCarica;
    QPushButton* cmdStatistiche;
    QPushButton* cmdSimulazione;
    QPushButton* cmdEsci;
    QPushButton* cmdConcorsi;
    QFrame* Picture1;
    QLabel* Label11;
    QTimer* timRestarter;
    QTimer* timLanciaStampa;
};
