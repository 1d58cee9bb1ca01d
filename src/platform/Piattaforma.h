#pragma once

#include "platform/IBusyPointer.h"
#include "platform/IClock.h"
#include "platform/IDocumentOpener.h"
#include "platform/IFileDialog.h"
#include "platform/IMessageBox.h"
#include "platform/IProgramLauncher.h"
#include "platform/ISettings.h"

namespace piattaforma {

// The services the programs reach the desktop through. A program installs its
// Qt implementations at start-up; tests install their own. Until something is
// installed, each service is a quiet stand-in: message boxes answer their
// default button, dialogs are cancelled, settings read their defaults and
// forget writes, nothing starts and nothing opens.
IMessageBox& MessageBox();
IFileDialog& FileDialog();
ISettings& Settings();
IClock& Clock();
IProgramLauncher& ProgramLauncher();
IDocumentOpener& DocumentOpener();
IBusyPointer& BusyPointer();

// Installing nullptr puts the stand-in back. The caller keeps ownership.
void Installa(IMessageBox* servizio);
void Installa(IFileDialog* servizio);
void Installa(ISettings* servizio);
void Installa(IClock* servizio);
void Installa(IProgramLauncher* servizio);
void Installa(IDocumentOpener* servizio);
void Installa(IBusyPointer* servizio);

} // namespace piattaforma
