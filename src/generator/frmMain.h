#pragma once

#include "generator/ModGlobalLF.h"

#include <QWidget>
#include <string>
#include <vector>

class IStep;
class QLabel;
class QPushButton;

namespace lastrafo {

class ucsPasso;

// The wizard frame of the generator: a fixed window with a header band that
// names the step on show, a container for the seven steps, and the buttons
// back, forward ("&Avanti  >" / "&Fine") and "Esci". It is the program's only
// window: the program ends when it closes.
class frmMain : public QWidget, public IFinestraWizard {
    Q_OBJECT

public:
    // Loads the window for a command line and shows its first step (not the
    // window itself). nullptr when the line is empty or blank (the program ends
    // without a message) or when the window failed to load (after the message).
    // The window deletes itself when it closes.
    static frmMain* Avvia(const std::string& rigaComando);
    ~frmMain() override;

    IStep* CurrentInterface() const;
    void MostraPasso(int n);
    void PassoAvanti() override;
    void PassoIndietro();
    void AggiornaPulsanti();
    void ChiudiGeneratore();
    void AbilitaPulsanti(bool indietro, bool avanti, bool esci) override;

    // 1-based position of the step on show; 0 before the first.
    int PassoCorrente() const { return passoCorrente_; }
    int NumeroPassi() const { return static_cast<int>(Passi.size()); }

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    frmMain();
    void Carica(const std::string& rigaComando);
    void CaricaPassi();
    void cmdWalk_Click(int indice);
    void cmdEsci_Click();

    QWidget* Picture1 = nullptr;
    QLabel* lbHeader = nullptr;
    QLabel* lbDesc = nullptr;
    QWidget* picContainer = nullptr;
    QPushButton* cmdWalk[2] = {};
    QPushButton* cmdEsci = nullptr;
    std::vector<ucsPasso*> ucStep;

    std::vector<ucsPasso*> Passi;
    std::vector<bool> PassiInizializzati;
    int passoCorrente_ = 0;
    bool ChiusuraConsentita = false;
};

} // namespace lastrafo
