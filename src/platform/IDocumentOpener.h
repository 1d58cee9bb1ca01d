#pragma once

#include <string>

namespace piattaforma {

// Opens a document in the user's application for its type. False when no
// application is registered or it cannot be started.
class IDocumentOpener {
public:
    virtual ~IDocumentOpener() = default;
    virtual bool Apri(const std::string& percorso) = 0;
};

} // namespace piattaforma
