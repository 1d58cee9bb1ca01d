#pragma once

#include "import/Anteprima.h"
#include "import/ImportaBanca.h"

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

// Shows what importing a question file would do before anything is written:
// the format (which the user may change), the separator and encoding of a text
// file, what each column of a table holds (changeable), the first questions as
// they will be imported, the good and bad rows and the questions left out.
// "Importa..." accepts; the options to import with come from Opzioni().
class frmAnteprimaImport : public QDialog {
    Q_OBJECT
public:
    explicit frmAnteprimaImport(const std::string& sorgente, QWidget* parent = nullptr);

    // The options the user settled on: format, columns, and whether bad rows are left out.
    importa::Opzioni Opzioni() const;
    // The last preview ran out of memory (the window says so; opened before
    // being shown, the caller does).
    bool MemoriaEsaurita() const { return memoriaEsaurita_; }
    const importa::Anteprima& Risultato() const { return anteprima_; }

private:
    void Aggiorna();
    void MostraFormato();
    void MostraColonne();
    void MostraQuesiti();
    void MostraConteggi();
    void AbilitaImporta();
    void FormatoScelto();
    void ColonnaScelta(int colonna);

    std::string sorgente_;
    importa::Opzioni opzioni_;
    importa::Anteprima anteprima_;
    bool memoriaEsaurita_ = false;
    bool colonneIncomplete_ = false; // the user's columns name no question or fewer than two answers

    QLabel* lblFile;
    QComboBox* cboFormato;
    QLabel* lblDettagli;
    QLabel* lblColonne;
    QTableWidget* tblColonne;
    QLabel* lblQuesiti;
    QTableWidget* tblAnteprima;
    QLabel* lblConteggi;
    QListWidget* lstMotivi;
    QCheckBox* chkSoloCorrette;
    QPushButton* cmdImporta;
    QPushButton* cmdAnnulla;
};
