#pragma once

#include "generator/IWordDocument.h"
#include "generator/IWordSelection.h"
#include "model/Esito.h"

#include <memory>

// The outcome of making the word processor visible: a failure tells the word
// processor that cannot be reached (nothing can show the document) from any
// other.
struct EsitoVisible {
    Esito esito;
    bool nonDisponibile = false;
};

// The word processor the document builder drives (Application): only the
// members the builder calls. A factory starts it; a factory that gives nothing
// means the word processor cannot be started.
class IWordApplication {
public:
    virtual ~IWordApplication() = default;

    // Documents.Add: a new, empty, active document from the default template,
    // owned by the application.
    virtual Esito DocumentsAdd(IWordDocument*& documento) = 0;
    // CentimetersToPoints
    virtual double CentimetersToPoints(double centimetri) const = 0;
    // Selection
    virtual IWordSelection& Selection() = 0;
    // Visible = true: the documents reach the user.
    virtual EsitoVisible SetVisible(bool visibile) = 0;
};
