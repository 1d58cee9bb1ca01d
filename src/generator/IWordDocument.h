#pragma once

#include "generator/IWordPageSetup.h"
#include "generator/IWordRange.h"
#include "generator/IWordStyle.h"
#include "model/Esito.h"

#include <cstdint>
#include <memory>
#include <string>

// One document open in the word processor (Document). The application owns it.
class IWordDocument {
public:
    virtual ~IWordDocument() = default;

    // Range(): the whole content; Range(start, end): the span between two
    // character positions.
    virtual std::unique_ptr<IWordRange> Range() = 0;
    virtual Esito Range(int32_t inizio, int32_t fine, std::unique_ptr<IWordRange>& range) = 0;

    // Styles.Add: a new paragraph style; fails when the name is taken.
    virtual Esito StylesAdd(const std::string& nome, std::unique_ptr<IWordStyle>& stile) = 0;
    // PageSetup
    virtual IWordPageSetup& PageSetup() = 0;
    // BuiltInDocumentProperties(name).Value = text ("Subject", "Author",
    // "Comments", ...; text in Windows-1252).
    virtual Esito SetBuiltInDocumentProperty(const std::string& nome, const std::string& valore) = 0;
    // ShowGrammaticalErrors, ShowSpellingErrors: proofing marks on screen.
    virtual Esito SetShowGrammaticalErrors(bool mostra) = 0;
    virtual Esito SetShowSpellingErrors(bool mostra) = 0;
    // Sections(1).Footers(wdHeaderFooterPrimary).Range: `prima`, the PAGE
    // field, `tra` and the NUMPAGES field, centred ("Pagina 3 di 7"). A word
    // processor without footers numbers no pages.
    virtual Esito SetFooterPageNumbers(const std::string& /*prima*/, const std::string& /*tra*/)
    {
        return Esito::Fallito("piè di pagina non disponibile");
    }
    // AttachedTemplate.Saved
    virtual Esito SetAttachedTemplateSaved(bool salvato) = 0;

    // FullName: the path of the document's file; empty while it has none.
    virtual std::string FullName() const = 0;
};
