/*
 * Keeps one slot per desktop service, each holding a built-in quiet implementation and a pointer
 * to an installed one; every accessor returns the installed object when the pointer is set and the
 * built-in one otherwise. The quiet versions return the default button, cancel every dialog, give
 * setting defaults and drop writes, and start or open nothing. The clock is the one real default:
 * it formats the system's local time. The pointer remembers its code without a screen.
 */
#include "platform/Piattaforma.h"

#include <chrono>
#include <ctime>

namespace piattaforma {
namespace {

class MessageBoxMuto : public IMessageBox {
public:
    Risposta Mostra(const std::string&, const std::string&, Icona, Pulsanti, Risposta predefinita) override
    {
        return predefinita;
    }
};

class FileDialogMuto : public IFileDialog {
public:
    std::optional<std::string> ApriFile(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<std::string> SalvaFile(const std::string&, const std::string&) override { return std::nullopt; }
};

class SettingsMuti : public ISettings {
public:
    std::string Leggi(const std::string&, const std::string& predefinito) override { return predefinito; }
    void Scrivi(const std::string&, const std::string&) override {}
};

// Formats local time through localtime_r into 64 bytes; strftime returns 0 when the text does not
// fit, which gives an empty string, but "%d/%m/%Y %H:%M:%S" takes only 19 characters.
std::string Formatta(const char* formato)
{
    const std::time_t adesso = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm locale{};
    localtime_r(&adesso, &locale);
    char testo[64];
    const size_t n = std::strftime(testo, sizeof testo, formato, &locale);
    return std::string(testo, n);
}

class ClockDiSistema : public IClock {
public:
    std::string DataOraBreve() override { return Formatta("%d/%m/%Y %H:%M"); }
    std::string DataOraGenerale() override { return Formatta("%d/%m/%Y %H:%M:%S"); }
};

class LauncherMuto : public IProgramLauncher {
public:
    bool Avvia(const std::string&, const std::vector<std::string>&) override { return false; }
};

class OpenerMuto : public IDocumentOpener {
public:
    bool Apri(const std::string&) override { return false; }
};

// Keeps the last code so that Attuale reads back what Imposta set, as callers that save and
// restore the pointer expect.
class PointerMuto : public IBusyPointer {
public:
    int Attuale() override { return codice_; }
    void Imposta(int codice) override { codice_ = codice; }

private:
    int codice_ = 0;
};

// Get prefers the installed pointer and falls back to the member. The slot never owns what is
// installed, so that object must outlive its use or be replaced with nullptr.
template <class I, class Muto>
struct Slot {
    Muto muto;
    I* installato = nullptr;
    I& Get() { return installato ? *installato : muto; }
};

Slot<IMessageBox, MessageBoxMuto> gMessageBox;
Slot<IFileDialog, FileDialogMuto> gFileDialog;
Slot<ISettings, SettingsMuti> gSettings;
Slot<IClock, ClockDiSistema> gClock;
Slot<IProgramLauncher, LauncherMuto> gLauncher;
Slot<IDocumentOpener, OpenerMuto> gOpener;
Slot<IBusyPointer, PointerMuto> gPointer;

} // namespace

IMessageBox& MessageBox() { return gMessageBox.Get(); }
IFileDialog& FileDialog() { return gFileDialog.Get(); }
ISettings& Settings() { return gSettings.Get(); }
IClock& Clock() { return gClock.Get(); }
IProgramLauncher& ProgramLauncher() { return gLauncher.Get(); }
IDocumentOpener& DocumentOpener() { return gOpener.Get(); }
IBusyPointer& BusyPointer() { return gPointer.Get(); }

// Installing only stores the pointer; nullptr makes Get fall back to the slot's own quiet object.
void Installa(IMessageBox* servizio) { gMessageBox.installato = servizio; }
void Installa(IFileDialog* servizio) { gFileDialog.installato = servizio; }
void Installa(ISettings* servizio) { gSettings.installato = servizio; }
void Installa(IClock* servizio) { gClock.installato = servizio; }
void Installa(IProgramLauncher* servizio) { gLauncher.installato = servizio; }
void Installa(IDocumentOpener* servizio) { gOpener.installato = servizio; }
void Installa(IBusyPointer* servizio) { gPointer.installato = servizio; }

} // namespace piattaforma
