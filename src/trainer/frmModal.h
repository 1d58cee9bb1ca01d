#pragma once

#include "trainer/IModalProcess.h"
#include "trainer/cMousePointer.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;

// The small modal window of the progress runner: one line of text, "Annulla"
// when the process may be stopped, the busy pointer otherwise. It runs the
// process once it is on screen and closes as soon as the process returns.
class frmModal : public QDialog {
    Q_OBJECT
public:
    explicit frmModal(IModalProcess& processo, QWidget* parent = nullptr);
    ~frmModal() override;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

private:
    void PrimaAttivazione();
    void Annulla();

    IModalProcess* Process;
    bool primaAttivazione_ = true;
    bool finito_ = false;
    std::unique_ptr<cMousePointer> puntatore_;

    QLabel* lbText;
    QPushButton* cmdAnnulla;
};

// Runs `processo` under a new frmModal, shown modally; returns when it has closed.
void EseguiModale(IModalProcess& processo);
