/*
 * Lets the user choose the document's contents and its file kind. Enter loads the controls from
 * ModGlobalLF::ImpostazioniStampa and from the remembered defaults. Validate writes the choices
 * back and stores the file kind and the solutions choice through RicordaDocumento and
 * RicordaSoluzioni. The two helpers place check boxes in a column at left 780 and radio buttons on
 * one row at top 3360, all with the same font and colour.
 */
#include "generator/ucsOpzioni1.h"

#include "generator/ModGlobalLF.h"
#include "platform/QtAspetto.h"
#include "platform/QtTesto.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace lastrafo {

namespace {

QCheckBox* Casella(QWidget* genitore, const char* nome, const char* testo, int altoTwips)
{
    auto* casella = new QCheckBox(DaUtf8(testo), genitore);
    casella->setObjectName(QString::fromLatin1(nome));
    casella->setFont(Carattere("Arial", 12));
    ColoreTesto(casella, QColor(224, 224, 224));
    casella->setGeometry(Twips(780), Twips(altoTwips), Twips(5985), Twips(300));
    return casella;
}

QRadioButton* Opzione(QWidget* genitore, const char* nome, const char* testo, int sinistraTwips)
{
    auto* opzione = new QRadioButton(DaUtf8(testo), genitore);
    opzione->setObjectName(QString::fromLatin1(nome));
    opzione->setFont(Carattere("Arial", 12));
    ColoreTesto(opzione, QColor(224, 224, 224));
    opzione->setGeometry(Twips(sinistraTwips), Twips(3360), Twips(2400), Twips(300));
    return opzione;
}

} // namespace

ucsOpzioni1::ucsOpzioni1(QWidget* parent)
    : ucsPasso(parent)
{
    AggiungiTitolo("Label2", "Personalizza il contenuto del documento:");
    ckArgomenti = Casella(this, "ckArgomenti", "Scrivi l'argomento accanto al testo della domanda", 1590);
    ckNumeri = Casella(this, "ckNumeri", "Riporta il numero identificativo di ciascuna domanda", 2070);
    ckDifficolta = Casella(this, "ckDifficolta", "Riporta il livello di difficoltà di ciascuna domanda", 2550);
    // In the row of the difficulty option, which this step never shows.
    ckSoluzioni = Casella(this, "ckSoluzioni", "Stampa le soluzioni con le spiegazioni", 2550);

    lbFormatoDocumento = new QLabel(DaUtf8("Formato del documento:"), this);
    lbFormatoDocumento->setObjectName(QStringLiteral("lbFormatoDocumento"));
    lbFormatoDocumento->setFont(Carattere("Arial", 12));
    ColoreTesto(lbFormatoDocumento, QColor(224, 224, 224));
    lbFormatoDocumento->setGeometry(Twips(780), Twips(3000), Twips(5985), Twips(300));
    optDocx = Opzione(this, "optDocx", "Word (.docx)", 1080);
    optPdf = Opzione(this, "optPdf", "PDF", 3600);
    // The group makes the two radio buttons exclusive, so exactly one kind is checked after Enter.
    auto* gruppo = new QButtonGroup(this);
    gruppo->addButton(optDocx);
    gruppo->addButton(optPdf);
}

std::string ucsOpzioni1::AHeader() const
{
    return "Opzioni";
}

std::string ucsOpzioni1::ADescription() const
{
    return "Indicare le impostazioni del documento";
}

void ucsOpzioni1::Enter()
{
    const cImpostazioniStampa& impostazioni = ModGlobalLF::ImpostazioniStampa;
    ckArgomenti->setChecked(impostazioni.MostraArgomenti);
    ckNumeri->setChecked(impostazioni.MostraCodici);
    ckDifficolta->setChecked(impostazioni.MostraDifficolta);
    // The hidden boxes are cleared after loading, so Validate always writes false for topics and
    // difficulty, whatever the settings held.
    ckArgomenti->setChecked(false);
    ckArgomenti->hide();
    ckDifficolta->setChecked(false);
    ckDifficolta->hide();
    // The solutions box starts from the remembered choice, not from the current settings.
    ckSoluzioni->setChecked(ModGlobalLF::SoluzioniPredefinite());

    // With no kind chosen yet, the remembered default is stored, so the radio buttons and the
    // later steps see a value.
    if (!impostazioni.Documento)
        ModGlobalLF::ImpostazioniStampa.Documento = ModGlobalLF::DocumentoPredefinito();
    const bool pdf = ModGlobalLF::ImpostazioniStampa.Documento == TipoDocumento::Pdf;
    optPdf->setChecked(pdf);
    optDocx->setChecked(!pdf);
}

bool ucsOpzioni1::Validate()
{
    cImpostazioniStampa& impostazioni = ModGlobalLF::ImpostazioniStampa;
    impostazioni.MostraArgomenti = ckArgomenti->isChecked();
    impostazioni.MostraCodici = ckNumeri->isChecked();
    impostazioni.MostraDifficolta = ckDifficolta->isChecked();
    impostazioni.Documento = optPdf->isChecked() ? TipoDocumento::Pdf : TipoDocumento::Docx;
    // Documento was set on the line above, so it holds a value here; the kind is also remembered
    // for the next run.
    ModGlobalLF::RicordaDocumento(*impostazioni.Documento);
    impostazioni.StampaSoluzioni = ckSoluzioni->isChecked();
    ModGlobalLF::RicordaSoluzioni(impostazioni.StampaSoluzioni);
    // Validate never refuses, so forward always leaves this step.
    return true;
}

} // namespace lastrafo
