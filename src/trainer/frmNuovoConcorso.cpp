/*
 * Implements the import dialog that asks for a competition code and description, along with the
 * proposer of a first code. The caller passes a catalogue that must outlive the dialog and usually
 * seeds the code from CodiceProposto(). Conferma() checks both fields through the catalogue and
 * accepts only when both pass. Otherwise it shows the problem and focuses the field at fault.
 * Codice() and Descrizione() return the trimmed texts as UTF-8.
 */
#include "trainer/frmNuovoConcorso.h"

#include "platform/Piattaforma.h"
#include "platform/QtTesto.h"
#include "platform/cFileSystem.h"
#include "trainer/cCatalogoConcorsi.h"

#include <cctype>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmNuovoConcorso::frmNuovoConcorso(
    const cCatalogoConcorsi& catalogo, const std::string& codice, const std::string& descrizione, QWidget* parent)
    : QDialog(parent)
    , catalogo_(catalogo)
{
    setObjectName(QStringLiteral("frmNuovoConcorso"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Nuovo concorso"));

    txtCodice = new QLineEdit(DaUtf8(codice), this);
    txtCodice->setObjectName(QStringLiteral("txtCodice"));
    // Matches the 16 characters CodiceProposto() cuts its codes to.
    txtCodice->setMaxLength(16);
    txtDescrizione = new QLineEdit(DaUtf8(descrizione), this);
    txtDescrizione->setObjectName(QStringLiteral("txtDescrizione"));
    txtDescrizione->setMaxLength(200);
    txtDescrizione->setMinimumWidth(Twips(5200));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmNuovoConcorso::Conferma);
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdAnnulla->setAutoDefault(false);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);

    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Codice:"), txtCodice);
    campi->addRow(QStringLiteral("Descrizione:"), txtDescrizione);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdOK);
    pulsanti->addWidget(cmdAnnulla);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(campi);
    colonna->addLayout(pulsanti);
    // The fixed-size constraint follows the layout's size hint, so the dialog cannot be resized.
    colonna->setSizeConstraint(QLayout::SetFixedSize);

    // The description is usually what the user changes; the code is offered.
    txtDescrizione->setFocus();
    txtDescrizione->selectAll();
}

std::string frmNuovoConcorso::Codice() const
{
    return AUtf8(txtCodice->text().trimmed());
}

std::string frmNuovoConcorso::Descrizione() const
{
    return AUtf8(txtDescrizione->text().trimmed());
}

std::string frmNuovoConcorso::CodiceProposto(const std::string& percorso, const cCatalogoConcorsi& catalogo)
{
    constexpr size_t kLunghezza = 16;
    std::string codice;
    for (char c : cFileSystem::NomeBase(percorso)) {
        // Upper-cases ASCII only; any other byte, including each byte of a UTF-8 character, fails
        // the test below and is dropped.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            codice += c;
        if (codice.size() == kLunghezza)
            break;
    }
    // An empty result (a name with no letters or digits) is returned for the user to fill in; a
    // code the catalogue accepts is returned as it is.
    if (codice.empty() || catalogo.ControllaCodice(codice).empty())
        return codice;
    for (int n = 2; n < 10000; ++n) {
        const std::string numero = std::to_string(n);
        // Cuts the base so that base and number fit in 16 characters: for "ABCDEFGHIJKLMNOP" and n
        // = 12 it tries "ABCDEFGHIJKLMN12".
        const std::string altro = codice.substr(0, kLunghezza - numero.size()) + numero;
        if (catalogo.ControllaCodice(altro).empty())
            return altro;
    }
    return codice; // ten thousand imports of one file: the user picks a code
}

void frmNuovoConcorso::Conferma()
{
    // The code is checked first, and the description only once the code passes, so each message
    // names a single field.
    std::string problema = catalogo_.ControllaCodice(Codice());
    QLineEdit* daCorreggere = txtCodice;
    if (problema.empty()) {
        problema = cCatalogoConcorsi::ControllaDescrizione(Descrizione());
        daCorreggere = txtDescrizione;
    }
    if (problema.empty()) {
        accept();
        return;
    }
    // problema is non-empty on this path; its first byte is capitalised, and a full stop is added
    // when it is shown.
    problema[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(problema[0])));
    piattaforma::MessageBox().Mostra(problema + ".", "Attenzione!", piattaforma::Icona::Avviso);
    daCorreggere->setFocus();
    daCorreggere->selectAll();
}
