#pragma once

#include "generator/TipoDocumento.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CLastrafo;
class IWordApplication;

// The settings the wizard collects for the builder; the building step copies
// them into the same-named fields of Generatore.
struct cImpostazioniStampa {
    int32_t Formato = 0; // 0 not chosen yet, 1 "Su più righe", 2 "Su più colonne"
    bool MostraArgomenti = true;
    bool MostraCodici = true;
    bool MostraDifficolta = true;
    // The kind of file to write; none until the options step has shown it.
    std::optional<TipoDocumento> Documento;
    // The solutions with their reasons after the answer grid.
    bool StampaSoluzioni = false;
};

// What the steps need of the wizard window; the window registers itself here so
// that this module stays free of the windowing toolkit.
class IFinestraWizard {
public:
    virtual ~IFinestraWizard() = default;
    virtual void AbilitaPulsanti(bool indietro, bool avanti, bool esci) = 0;
    virtual void PassoAvanti() = 0;
};

// The state the generator's wizard steps share: one per process.
namespace ModGlobalLF {

// The program's display name, used in the caption and in every message.
inline constexpr const char* kNomeProgramma = "Lastrafo.ORV";

extern std::string FileSessione;
extern bool MescolaRisposte;
extern cImpostazioniStampa ImpostazioniStampa;
// The one builder of the process: made by the start-up step.
extern std::shared_ptr<CLastrafo> Generatore;
// The wizard window while it is loaded.
extern IFinestraWizard* Finestra;

// What starts the word processor of the builder the start-up step makes:
// empty for the program's own .docx writer; tests put their own.
using FabbricaWord = std::function<std::unique_ptr<IWordApplication>()>;
void ImpostaFabbricaWord(FabbricaWord fabbrica);
const FabbricaWord& FabbricaWordImpostata();

// The kind of file the options step offers first: the one chosen last time
// (setting "FormatoDocumento"), otherwise .docx when the desktop has an
// application for it and PDF when it has none.
TipoDocumento DocumentoPredefinito();
// Remembers the kind chosen for the next run.
void RicordaDocumento(TipoDocumento tipo);
// Whether the solutions were printed last time (setting "StampaSoluzioni"); off
// the first time.
bool SoluzioniPredefinite();
void RicordaSoluzioni(bool stampa);

// The command line of the generator: its arguments joined by blanks, so "*" and
// a path with blanks read the same whether they come as one argument or several.
std::string RigaDiComando(const std::vector<std::string>& argomenti);

// Remembers the window and reads the session argument: an optional leading "*"
// (shuffle the answers), then the path up to the end, blanks trimmed.
void LeggiRigaComando(const std::string& riga, IFinestraWizard* finestra);
void ImpostazioniPredefinite();

// The session file to read: FileSessione as it is when it names a folder,
// otherwise the file of that name in the program folder.
std::string PercorsoSessione();

// Enabled state of back, forward and "Esci" of the wizard window.
void AbilitaPulsanti(bool indietro, bool avanti, bool esci);
// Exactly what a click on the forward button does.
void Avanza();

// Ends the process on the spot (no unload processing, no question), as the
// generator does when its session cannot be read. Tests put a recorder in its
// place; nullptr puts the real one back. The caller returns at once after it.
void ImpostaTermina(std::function<void(int)> termina);
void Termina(int codice);

} // namespace ModGlobalLF
