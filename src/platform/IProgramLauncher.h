#pragma once

#include <string>
#include <vector>

namespace piattaforma {

// Starts a program detached, without a shell: the arguments go to it as a list,
// so blanks or quotes in them cannot change what runs.
class IProgramLauncher {
public:
    virtual ~IProgramLauncher() = default;
    virtual bool Avvia(const std::string& programma, const std::vector<std::string>& argomenti) = 0;
};

} // namespace piattaforma
