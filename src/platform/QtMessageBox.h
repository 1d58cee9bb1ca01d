#pragma once

#include "platform/IMessageBox.h"

// Message boxes as QMessageBox, with Italian button texts.
class QtMessageBox : public piattaforma::IMessageBox {
public:
    piattaforma::Risposta Mostra(const std::string& testo, const std::string& titolo, piattaforma::Icona icona,
        piattaforma::Pulsanti pulsanti, piattaforma::Risposta predefinita) override;
};
