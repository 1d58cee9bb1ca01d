#pragma once

#include <QDialog>
#include <string>

class QFrame;
class QPushButton;
class QTreeWidget;

// The competition window: the catalogue as a list; choosing a competition
// records it and opens the set-up window. Closing it without a choice ends the
// program.
class frmSelConcorso : public QDialog {
    Q_OBJECT
public:
    explicit frmSelConcorso(QWidget* parent = nullptr);

    // Chooses the catalogue entry whose code, blanks removed, equals `testo`
    // blanks removed; an unknown code does nothing. The first column of the
    // list holds the text to pass.
    void ScegliConcorso(const std::string& testo);

private:
    void RiempiElenco();
    void ScegliSelezionato();

    std::string CodiceSalvato;

    QFrame* fraDialog;
    QTreeWidget* lvLista;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
};
