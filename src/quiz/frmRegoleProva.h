#pragma once

#include "quiz/cRegoleProva.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class cConcorso;

// "Regole della prova": the simulated exam's rules of a competition, shown and
// editable before the exam starts. "Inizia" (the default button) takes the
// rules as they stand, "Annulla" leaves everything as it was.
class frmRegoleProva : public QDialog {
    Q_OBJECT
public:
    // `ponibili`: the questions of the bank that can be asked (annulled ones
    // aside); more asked than that gets a note. Negative: not known.
    frmRegoleProva(
        const std::string& descrizione, const cRegoleProva& regole, int32_t ponibili = -1, QWidget* parent = nullptr);

    // The rules in the fields; none while a field does not read (the message
    // says which).
    std::optional<cRegoleProva> Regole(std::string* problema = nullptr) const;

    // Shows the dialog modally; tests watch it open (and answer it) through the hook.
    int Esegui();
    static void ImpostaAllaApertura(std::function<void(frmRegoleProva&)> osservatore);

    void accept() override;

private:
    void AggiornaDisponibili();

    int32_t ponibili_ = -1;
    std::string dataIllegibile_; // the stored date that does not read: kept while the field stays empty
    QLabel* lbDisponibili_ = nullptr;
    QLabel* lbDataIllegibile_ = nullptr;
    QLabel* lbConcorso_ = nullptr;
    QLineEdit* txtDomande_ = nullptr;
    QLineEdit* txtMinuti_ = nullptr;
    QLineEdit* txtEsatta_ = nullptr;
    QLineEdit* txtErrata_ = nullptr;
    QLineEdit* txtOmessa_ = nullptr;
    QLineEdit* txtSoglia_ = nullptr;
    QLineEdit* txtDataEsame_ = nullptr;
    QPushButton* cmdInizia_ = nullptr;
    QPushButton* cmdAnnulla_ = nullptr;
};

// From the current competition (TestCorrente.FileConcorso; `concorso` when
// given): the rules dialog, then, after "Inizia", the rules kept where the
// competition keeps them, the test built and the simulation window shown.
// False when the user cancelled or no question could be drawn: nothing opened.
bool AvviaSimulazione(QWidget* genitore, const cConcorso* concorso = nullptr);

// The test of a simulation by these rules on TestCorrente.FileConcorso, as
// "Inizia" builds it: nothing is written, not even a missing statistics file.
void CostruisciSimulazione(const cRegoleProva& regole);
