#pragma once

#include "generator/wordprocessor/QtDocxModello.h"
#include "model/Esito.h"

#include <QByteArray>
#include <QString>

// Writing a document of our own word processor as an Office Open XML
// word-processing package (.docx).

// A paragraph's text as the page shows it: Windows-1252 to Unicode, and
// word::wdUnione as the word joiner (U+2060), which no line breaks at.
QString TestoParagrafo(const std::string& testo);

// The whole package, in memory.
Esito PacchettoDocx(const docx::Documento& documento, QByteArray& pacchetto);

// Writes `dati` to a new file of `cartella`: `nomeBase` + `estensione`, or, when
// that name is taken, `nomeBase` + " (2)" + `estensione` and so on. The name is claimed by an
// exclusive creation, so no existing file is ever replaced. A failure leaves no
// file behind.
Esito ScriviFileNuovo(const QString& cartella, const QString& nomeBase, const QByteArray& dati, QString& percorso,
    const QString& estensione = QStringLiteral(".docx"));
