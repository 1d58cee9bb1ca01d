#pragma once

#include "generator/wordprocessor/QtDocxModello.h"
#include "model/Esito.h"

#include <QByteArray>

// Writing a document of our own word processor as PDF, laid out here with Qt's
// text engine: the page, the styles' fonts, paragraphs, tables and borders the
// .docx describes, with the fonts embedded and the text selectable. A table
// whose rows may not break keeps each row on one page and repeats its first row
// (the header) at the top of every page it continues on. Needs a
// QGuiApplication.
Esito PacchettoPdf(const docx::Documento& documento, QByteArray& pdf);
