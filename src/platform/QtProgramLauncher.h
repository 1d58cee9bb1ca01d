#pragma once

#include "platform/IProgramLauncher.h"

// Starts a program detached with QProcess, its arguments as a list: no shell
// ever reads them.
class QtProgramLauncher : public piattaforma::IProgramLauncher {
public:
    bool Avvia(const std::string& programma, const std::vector<std::string>& argomenti) override;
};
