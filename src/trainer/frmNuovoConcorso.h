#pragma once

#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;
class cCatalogoConcorsi;

// Asks the code and the description of a competition being imported. "OK"
// checks the code against the catalogue and stays open, with a message, until
// both make sense.
class frmNuovoConcorso : public QDialog {
    Q_OBJECT
public:
    frmNuovoConcorso(const cCatalogoConcorsi& catalogo, const std::string& codice, const std::string& descrizione,
        QWidget* parent = nullptr);

    std::string Codice() const;
    std::string Descrizione() const;

    // A code to offer for a source file: the letters and digits of its name, in
    // capitals, at most 16 ("bando-2025.xlsx" -> "BANDO2025"); when the catalogue
    // has it already (the same file imported again) or it is reserved, the first
    // free one with a number after it ("BANDO20252", "BANDO20253", ...).
    static std::string CodiceProposto(const std::string& percorso, const cCatalogoConcorsi& catalogo);

private:
    void Conferma();

    const cCatalogoConcorsi& catalogo_;
    QLineEdit* txtCodice;
    QLineEdit* txtDescrizione;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
};
