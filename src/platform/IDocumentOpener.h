#pragma once

#include <string>

namespace piattaforma {

// Opens a document in the user's application for its type. False when no
// application is registered or it cannot be started.
class IDocumentOpener {
public:
    virtual ~IDocumentOpener() = default;
    virtual bool Apri(const std::string& percorso) = 0;
    // Whether the desktop has an application for files with this extension
    // (".docx"). Without a desktop to ask: no.
    virtual bool HaApplicazionePer(const std::string& estensione)
    {
        (void)estensione;
        return false;
    }
};

} // namespace piattaforma
