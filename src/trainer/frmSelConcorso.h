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

    // "Importa banca...": a question file of another program becomes a
    // competition of the user's, selected in the list.
    void ImportaBanca();

    // "Rimuovi": takes the selected competition of the user's out of the list,
    // after asking; its bank goes, its statistics and log stay.
    void RimuoviConcorso();

private:
    void RiempiElenco();
    void ScegliSelezionato();
    void SelezionaCodice(const std::string& codice);
    void SegnalaCatalogoGuasto();

    std::string CodiceSalvato;

    QFrame* fraDialog;
    QTreeWidget* lvLista;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
    QPushButton* cmdImporta;
    QPushButton* cmdRimuovi;
};
