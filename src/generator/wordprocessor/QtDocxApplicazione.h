#pragma once

#include "generator/IWordApplication.h"
#include "generator/TipoDocumento.h"
#include "generator/wordprocessor/QtDocxDocumento.h"
#include "generator/wordprocessor/QtDocxSelezione.h"

#include <memory>
#include <string>
#include <vector>

// Our own word processor. Its documents live in memory; making it visible
// writes each new one as a .docx or a PDF file under a new name in the
// documents folder and opens it in the user's application for that type.
class QtDocxApplicazione : public IWordApplication {
public:
    // An empty folder means the user's documents folder (the home folder when
    // there is none).
    // `apri` false leaves the files unopened (the command line).
    explicit QtDocxApplicazione(
        std::string cartellaDocumenti, TipoDocumento tipo = TipoDocumento::Docx, bool apri = true);
    ~QtDocxApplicazione() override;

    Esito DocumentsAdd(IWordDocument*& documento) override;
    double CentimetersToPoints(double centimetri) const override { return centimetri * 72.0 / 2.54; }
    IWordSelection& Selection() override { return selezione_; }
    EsitoVisible SetVisible(bool visibile) override;

private:
    Esito Scrivi(QtDocxDocumento& documento);

    std::string cartella_;
    TipoDocumento tipo_;
    bool apri_;
    QtDocxSelezione selezione_;
    std::vector<std::unique_ptr<QtDocxDocumento>> documenti_;
};
