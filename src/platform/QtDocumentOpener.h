#pragma once

#include "platform/IDocumentOpener.h"

// Opens a document in the application the desktop associates with its type:
// asks xdg-mime for the default application of the file's type and, when
// there is one, starts xdg-open on the file, detached. Programs and file go as
// an argument list: no shell ever reads the path.
class QtDocumentOpener : public piattaforma::IDocumentOpener {
public:
    bool Apri(const std::string& percorso) override;
    bool HaApplicazionePer(const std::string& estensione) override;
};
