#pragma once

#include "generator/IWordApplication.h"

#include <memory>
#include <string>

// Our own word processor: it builds the document in memory and, when made
// visible, writes it as an Office Open XML file (.docx) under a new name in the
// user's documents folder and opens it in the user's application for .docx
// (piattaforma::DocumentOpener()). It never fails to start.
std::unique_ptr<IWordApplication> CreaWordDocx();

// The same, writing into `cartellaDocumenti` (tests, benchmarks).
std::unique_ptr<IWordApplication> CreaWordDocxIn(const std::string& cartellaDocumenti);
