#pragma once

#include "model/cDocumento.h"
#include "model/cQuesiti.h"
#include "stats/cRecordBase.h"
#include "trainer/IModalProcess.h"

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// The statistics window: the counters of every question of the bank in use, or
// of one topic, sortable by any column, with the two resets. It works on its
// own copy of the bank and its own store on the statistics file, read afresh at
// every loading of the list, and never creates that file.
class frmStatistiche : public QDialog, public IModalProcess {
    Q_OBJECT
public:
    explicit frmStatistiche(QWidget* parent = nullptr);
    ~frmStatistiche() override;

    // Loading the list runs under the progress runner with the window as its process.
    bool AbortAllowed() const override { return false; }
    std::string WindowCaption() const override { return {}; }
    std::string WindowText() const override { return "Analisi in corso..."; }
    void Execute() override { CaricaStatistiche(); }
    void Abort() override { }

    // A number right-aligned in 6 characters (longer ones unchanged), so that the
    // text order of a column is its numeric order.
    static std::string NumeroAllineato(int32_t numero);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Attivazione();
    void RiempiArgomenti();
    void CaricaStatistiche();
    void CambiaArgomento(int indice);
    void Ordina(int colonna);
    void AzzeraStatistiche();
    void AzzeraRisposteErrate();
    bool Conferma(const std::string& domanda);
    void MostraAndamento();

    bool DaCaricare = true;
    bool InRiempimento = false;
    int32_t ArgomentoScelto = 0;
    std::unique_ptr<cRecordBase> store_;
    std::unique_ptr<cDocumento> banca_;
    std::shared_ptr<cQuesiti> selezionati_;

    // The list's sort, kept here because the tags decide the direction of a first click.
    bool ordinata_ = false;
    int colonnaOrdinata_ = -1;
    Qt::SortOrder verso_ = Qt::AscendingOrder;

    QLabel* Label2;
    QComboBox* cbArgomenti;
    QLabel* Label1;
    QTreeWidget* lvDomande;
    QLabel* Label4;
    QLabel* Label3;
    QPushButton* cmdAzzeraRispErrate;
    QPushButton* cmdAzzera;
    QPushButton* cmdChiudi;
    QPushButton* cmdAndamento;
};
