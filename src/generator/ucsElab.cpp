/*
 * Runs the document build as one wizard step. Enter turns every button off and starts a one-shot
 * timer, and the timeout calls CreaDocumento, so the step is painted before the work begins.
 * CreaDocumento takes the shared builder from ModGlobalLF, connects its progress callbacks to the
 * slider through ImpostaPrinter, copies the print settings into it and calls Build. Whatever the
 * result, it reports any failure in a message box, disconnects the builder's callbacks and moves
 * the wizard on.
 */
#include "generator/ucsElab.h"

#include "generator/CLastrafo.h"
#include "generator/ModGlobalLF.h"
#include "generator/ucsProgressSlider.h"
#include "platform/Piattaforma.h"
#include "platform/QtAspetto.h"
#include "platform/QtTesto.h"

#include <QLabel>
#include <QTimer>

#include <new>

namespace lastrafo {

ucsElab::ucsElab(QWidget* parent)
    : ucsPasso(parent)
{
    QLabel* titolo = AggiungiTitolo("Label2", "Creazione del documento in corso...");
    ColoreTesto(titolo, QColor(255, 255, 192));
    slider = new ProgressSlider(this);
    slider->setObjectName(QStringLiteral("slider"));
    slider->move(Twips(780), Twips(1290));
    timStarter = new QTimer(this);
    timStarter->setObjectName(QStringLiteral("timStarter"));
    timStarter->setInterval(100);
    // The lambda stops the timer before building, so the 100 ms timeout fires once for each Enter.
    connect(timStarter, &QTimer::timeout, this, [this] {
        timStarter->stop();
        CreaDocumento();
    });
}

ucsElab::~ucsElab()
{
    // The builder is shared with ModGlobalLF::Generatore and can outlive this step; clearing its
    // callbacks keeps it from calling into a destroyed slider.
    ImpostaPrinter(nullptr);
}

std::string ucsElab::AHeader() const
{
    return "Attendere!";
}

std::string ucsElab::ADescription() const
{
    return "E' in corso l'elaborazione del documento";
}

void ucsElab::Enter()
{
    ModGlobalLF::AbilitaPulsanti(false, false, false);
    timStarter->start();
}

void ucsElab::ImpostaPrinter(std::shared_ptr<CLastrafo> printer)
{
    // The previous builder loses its callbacks before it is replaced, so only the builder held
    // here drives the bar.
    if (m_oPrinter) {
        m_oPrinter->OnSetMax = nullptr;
        m_oPrinter->OnSetCurrent = nullptr;
    }
    m_oPrinter = std::move(printer);
    if (m_oPrinter) {
        m_oPrinter->OnSetMax = [this](int32_t nMax) { slider->SetBarUpper(nMax); };
        m_oPrinter->OnSetCurrent = [this](int32_t nCurrent) { slider->SetBarValue(nCurrent); };
    }
}

void ucsElab::CreaDocumento()
{
    ImpostaPrinter(ModGlobalLF::Generatore);
    // These defaults stand when ModGlobalLF has no builder; the error branch below then reports
    // NessunDocumento.
    EsitoCostruzione esito = EsitoCostruzione::Errore;
    std::string descrizione = "nessun documento da creare";
    int32_t numero = static_cast<int32_t>(ErroreCostruzione::NessunDocumento);
    if (m_oPrinter) {
        const cImpostazioniStampa& impostazioni = ModGlobalLF::ImpostazioniStampa;
        // The settings are copied just before Build, so the choices made on all the earlier steps
        // apply.
        m_oPrinter->Formato = impostazioni.Formato;
        m_oPrinter->MostraArgomenti = impostazioni.MostraArgomenti;
        m_oPrinter->MostraCodici = impostazioni.MostraCodici;
        m_oPrinter->MostraDifficolta = impostazioni.MostraDifficolta;
        m_oPrinter->StampaSoluzioni = impostazioni.StampaSoluzioni;
        try {
            esito = m_oPrinter->Build();
            descrizione = m_oPrinter->DescrizioneErrore();
            numero = m_oPrinter->NumeroErrore();
        } catch (const std::bad_alloc&) {
            // Setting Ok also keeps the branches below from showing a second message.
            esito = EsitoCostruzione::Ok; // said here, instead of the builder's numbered errors
            piattaforma::MessageBox().Mostra(
                "Memoria insufficiente per creare il documento.", "Attenzione!", piattaforma::Icona::Errore);
        }
    }

    // The path is read even after a failure: with WordProcessorNonDisponibile, a non-empty path
    // means the file was written and only opening it failed.
    const std::string salvato = m_oPrinter ? m_oPrinter->PercorsoDocumento() : std::string();
    const bool pdf = ModGlobalLF::ImpostazioniStampa.Documento == TipoDocumento::Pdf;
    if (esito == EsitoCostruzione::WordProcessorNonDisponibile && !salvato.empty()) {
        // Only opening it failed: the document is there, and no error happened.
        piattaforma::MessageBox().Mostra(std::string("Il documento ") + (pdf ? "PDF" : "Word")
                + " è stato creato, ma sul PC non c'è un programma che lo apra"
                + (pdf ? " (un lettore di documenti PDF)." : " (un elaboratore di testi per i file .docx).")
                + "\r\n\r\nIl documento è stato salvato in:\r\n" + salvato,
            "Attenzione!", piattaforma::Icona::Informazione);
    } else if (esito == EsitoCostruzione::WordProcessorNonDisponibile && pdf) {
        // The PDF is on disk all the same; the last step says where.
        piattaforma::MessageBox().Mostra(
            "Errore in fase di creazione del documento: non è stato possibile aprire il documento PDF."
            "\r\n\r\nAccertarsi che sul PC sia presente un programma per leggere i documenti PDF.",
            "Attenzione!", piattaforma::Icona::Errore);
    } else if (esito == EsitoCostruzione::WordProcessorNonDisponibile) {
        piattaforma::MessageBox().Mostra(
            "Errore in fase di creazione del documento: non è stato possibile interfacciarsi con Microsoft Word."
            "\r\n\r\nAccertarsi che sul PC sia presente un'installazione funzionante di MS-Word (97/2000/XP/2003 o "
            "una versione successiva).",
            "Attenzione!", piattaforma::Icona::Errore);
    } else if (esito == EsitoCostruzione::Errore) {
        piattaforma::MessageBox().Mostra(
            "Errore inaspettato in fase di creazione del documento: " + std::to_string(numero) + " - " + descrizione,
            "Attenzione!", piattaforma::Icona::Errore);
    }

    // Only the third button is enabled. The builder is then released and the wizard moves on, to
    // the end step also after an error.
    ModGlobalLF::AbilitaPulsanti(false, false, true);
    ImpostaPrinter(nullptr);
    ModGlobalLF::Avanza();
}

} // namespace lastrafo
