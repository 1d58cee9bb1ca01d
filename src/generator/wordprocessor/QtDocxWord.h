#pragma once

#include "generator/IWordApplication.h"
#include "generator/TipoDocumento.h"

#include <memory>
#include <string>

// Our own word processor: it builds the document in memory and, when made
// visible, writes it as an Office Open XML file (.docx) under a new name in the
// user's documents folder and opens it in the user's application for .docx
// (piattaforma::DocumentOpener()). It never fails to start.
std::unique_ptr<IWordApplication> CreaWordDocx();

// The same, writing into `cartellaDocumenti` (tests, benchmarks).
std::unique_ptr<IWordApplication> CreaWordDocxIn(const std::string& cartellaDocumenti);

// The same, writing the kind of file asked for: a PDF needs no word processor
// to be read. `apri` false writes the file and opens nothing.
std::unique_ptr<IWordApplication> CreaWord(TipoDocumento tipo);
std::unique_ptr<IWordApplication> CreaWordIn(
    TipoDocumento tipo, const std::string& cartellaDocumenti, bool apri = true);
