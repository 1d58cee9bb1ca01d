/*
 * Reads the session's questions before any other step. Enter starts a one-shot 150 ms timer, and
 * its timeout calls AvviaLettura, which creates the shared builder in ModGlobalLF and loads the
 * questions into it.
 */
#include "generator/ucsStartup.h"

#include "generator/CLastrafo.h"
#include "generator/ModGlobalLF.h"
#include "generator/wordprocessor/QtDocxWord.h"
#include "platform/Piattaforma.h"

#include <QTimer>

#include <new>

namespace lastrafo {

ucsStartup::ucsStartup(QWidget* parent)
    : ucsPasso(parent)
{
    AggiungiTitolo("Label2", "Attendere prego...");
    AggiungiCorpo("Label1", "E' in corso la lettura dei quesiti da stampare...", 1170, 315);
    timStarter = new QTimer(this);
    timStarter->setObjectName(QStringLiteral("timStarter"));
    timStarter->setInterval(150);
    connect(timStarter, &QTimer::timeout, this, [this] {
        timStarter->stop();
        AvviaLettura();
    });
}

std::string ucsStartup::AHeader() const
{
    return "Attendere!";
}

std::string ucsStartup::ADescription() const
{
    return std::string("E' in corso l'avvio di ") + ModGlobalLF::kNomeProgramma + "...";
}

void ucsStartup::Initialize()
{
    // All buttons stay off while the session is read.
    ModGlobalLF::AbilitaPulsanti(false, false, false);
}

void ucsStartup::Enter()
{
    timStarter->start();
}

void ucsStartup::AvviaLettura()
{
    const ModGlobalLF::FabbricaWord& fabbrica = ModGlobalLF::FabbricaWordImpostata();
    // A factory set in ModGlobalLF is used as it is. Otherwise the default factory reads the
    // document kind only when it is called, and falls back to Docx if none is set.
    ModGlobalLF::Generatore = std::make_shared<CLastrafo>(fabbrica ? fabbrica : ModGlobalLF::FabbricaWord([] {
        // Asked when the document is built, after the options step chose the kind.
        return CreaWord(ModGlobalLF::ImpostazioniStampa.Documento.value_or(TipoDocumento::Docx));
    }));
    bool letto = false;
    try {
        letto = ModGlobalLF::Generatore
                    ->CaricaQuesitiDaSessione(ModGlobalLF::PercorsoSessione(), ModGlobalLF::MescolaRisposte)
                    .ok();
    } catch (const std::bad_alloc&) {
        // Dropping the builder leaves the later steps with none, and letto stays false, so the
        // program ends.
        ModGlobalLF::Generatore.reset();
        piattaforma::MessageBox().Mostra(
            "Memoria insufficiente per leggere i quesiti da stampare.", "Attenzione!", piattaforma::Icona::Errore);
    }
    if (!letto) {
        // The program exits with code 1, and Avanza is not reached.
        ModGlobalLF::Termina(1);
        return;
    }
    ModGlobalLF::Avanza();
}

} // namespace lastrafo
