#pragma once

#include <string>

namespace piattaforma {

enum class Icona { Nessuna, Informazione, Avviso, Errore, Domanda };
enum class Pulsanti { Ok, SiNo };
enum class Risposta { Ok, Si, No };

// A message box. Texts are UTF-8; line breaks are "\r\n" or "\n".
class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    virtual Risposta Mostra(const std::string& testo, const std::string& titolo, Icona icona,
                            Pulsanti pulsanti = Pulsanti::Ok, Risposta predefinita = Risposta::Ok) = 0;
};

} // namespace piattaforma
