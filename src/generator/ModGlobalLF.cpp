/*
 * Holds the process-wide state the wizard steps share: the session file and shuffle flag read from
 * the command line, the print settings, the builder and the registered window. Two choices persist
 * through the platform settings store, and tests can swap in their own word-processor factory and
 * exit function.
 */
#include "generator/ModGlobalLF.h"

#include "model/Numeri.h"
#include "platform/Piattaforma.h"
#include "platform/cFileSystem.h"

#include <cstdlib>

namespace ModGlobalLF {

std::string FileSessione;
bool MescolaRisposte = false;
cImpostazioniStampa ImpostazioniStampa;
std::shared_ptr<CLastrafo> Generatore;
IFinestraWizard* Finestra = nullptr;

namespace {

// Function-local statics are built on the first call, so these hooks exist whenever another
// module's start-up code sets them.
FabbricaWord& Fabbrica()
{
    static FabbricaWord fabbrica;
    return fabbrica;
}

std::function<void(int)>& FunzioneTermina()
{
    static std::function<void(int)> termina;
    return termina;
}

} // namespace

namespace {

constexpr const char* kChiaveDocumento = "FormatoDocumento";
constexpr const char* kChiaveSoluzioni = "StampaSoluzioni";

} // namespace

TipoDocumento DocumentoPredefinito()
{
    // Only the exact texts that RicordaDocumento writes count; a missing or any other value falls
    // through to the desktop check.
    const std::string ricordato = piattaforma::Settings().Leggi(kChiaveDocumento, "");
    if (ricordato == "pdf")
        return TipoDocumento::Pdf;
    if (ricordato == "docx")
        return TipoDocumento::Docx;
    return piattaforma::DocumentOpener().HaApplicazionePer(EstensioneDocumento(TipoDocumento::Docx))
        ? TipoDocumento::Docx
        : TipoDocumento::Pdf;
}

void RicordaDocumento(TipoDocumento tipo)
{
    piattaforma::Settings().Scrivi(kChiaveDocumento, tipo == TipoDocumento::Pdf ? "pdf" : "docx");
}

bool SoluzioniPredefinite()
{
    // An unreadable or missing setting reads as off.
    return LeggiBooleano(piattaforma::Settings().Leggi(kChiaveSoluzioni, "")).value_or(false);
}

void RicordaSoluzioni(bool stampa)
{
    piattaforma::Settings().Scrivi(kChiaveSoluzioni, TestoBooleano(stampa));
}

std::string RigaDiComando(const std::vector<std::string>& argomenti)
{
    std::string riga;
    for (size_t i = 0; i < argomenti.size(); ++i) {
        if (i > 0)
            riga += ' ';
        riga += argomenti[i];
    }
    return riga;
}

void LeggiRigaComando(const std::string& riga, IFinestraWizard* finestra)
{
    Finestra = finestra;
    // For example "*  /home/u/a.ses " gives FileSessione "/home/u/a.ses" with shuffling on;
    // without the star, shuffling is off.
    if (!riga.empty() && riga.front() == '*') {
        FileSessione = std::string(TogliSpazi(std::string_view(riga).substr(1)));
        MescolaRisposte = true;
    } else {
        FileSessione = std::string(TogliSpazi(riga));
        MescolaRisposte = false;
    }
}

void ImpostazioniPredefinite()
{
    ImpostazioniStampa = cImpostazioniStampa {};
}

std::string PercorsoSessione()
{
    // Any slash keeps the text as given, relative or not; a bare name such as "a.ses" is looked up
    // in the program folder.
    if (FileSessione.find('/') != std::string::npos)
        return FileSessione;
    return cFileSystem::Unisci(FileSystem().CartellaProgramma(), FileSessione);
}

void AbilitaPulsanti(bool indietro, bool avanti, bool esci)
{
    if (Finestra)
        Finestra->AbilitaPulsanti(indietro, avanti, esci);
}

void Avanza()
{
    if (Finestra)
        Finestra->PassoAvanti();
}

void ImpostaFabbricaWord(FabbricaWord fabbrica)
{
    Fabbrica() = std::move(fabbrica);
}

const FabbricaWord& FabbricaWordImpostata()
{
    return Fabbrica();
}

void ImpostaTermina(std::function<void(int)> termina)
{
    FunzioneTermina() = std::move(termina);
}

void Termina(int codice)
{
    if (FunzioneTermina()) {
        FunzioneTermina()(codice);
        return;
    }
    // _Exit skips atexit handlers and static destructors, so nothing of the wizard unloads.
    std::_Exit(codice);
}

} // namespace ModGlobalLF
