#pragma once

#include "model/Esito.h"
#include "platform/ISettings.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The per-user settings as an INI file in the format Qt's QSettings writes
// (~/.config/Tessalio/Tessalio.ini, every key in the edition's section), read
// and changed line by line: a change replaces the line of its key, or adds one,
// and leaves every other line as it was, a line that cannot be read included.
// A file that is not a regular file (a FIFO, a folder, a device) is never opened:
// every key reads as its default, nothing is written, and Problema() says why.
class cImpostazioniIni : public piattaforma::ISettings {
public:
    // The user's own file: $XDG_CONFIG_HOME (an absolute one), else ~/.config,
    // then "Tessalio/Tessalio.ini".
    static std::string PercorsoUtente();

    explicit cImpostazioniIni(std::string percorso = PercorsoUtente(), std::string gruppo = "ORV1");

    std::string Leggi(const std::string& chiave, const std::string& predefinito) override;
    // A value that cannot be written is lost; Scritte() turns false.
    void Scrivi(const std::string& chiave, const std::string& valore) override;
    std::optional<std::string> NonTesto(const std::string& chiave) override;
    // All the values in one rewrite of the file, or none of them.
    Esito ScriviInsieme(const std::vector<std::pair<std::string, std::string>>& valori) override;

    const std::string& Percorso() const { return percorso_; }
    // Why the file is not used (empty when it is, or when it is not there yet).
    const std::string& Problema() const { return problema_; }
    // False once a write has failed.
    bool Scritte() const { return scritte_; }
    // How long the next change waits for another program's change to end:
    // nothing after a change that waited in vain, until the lock is had again,
    // so a holder that is stuck costs one wait, not one per change.
    int AttesaBlocco() const { return attesaBlocco_; }

    // The value of `chiave` in section `gruppo` of INI text, unescaped as Qt does;
    // none when the key is missing or its value is not plain text.
    static std::optional<std::string> Valore(const std::string& testo, const std::string& gruppo, const std::string& chiave);
    // `testo` with `chiave` set to `valore` in section `gruppo`: its line replaced,
    // or a line added at the end of the section (the section at the end of the text).
    static std::string ConValore(
        const std::string& testo, const std::string& gruppo, const std::string& chiave, const std::string& valore);
    // A value as Qt writes it: quoted when it holds ',' ';' '=' or blanks at its
    // ends, control characters escaped, a leading '@' doubled.
    static std::string ValoreIni(const std::string& valore);

private:
    // How long a change waits for another program's change to the file to end.
    static constexpr int kAttesaBloccoMs = 2000;

    // Reads the file; false (and Problema() set) when it cannot be used.
    bool LeggiTesto(std::string& testo);

    std::string percorso_;
    std::string gruppo_;
    std::string testo_;
    std::string problema_;
    bool scritte_ = true;
    int attesaBlocco_ = kAttesaBloccoMs;
};
