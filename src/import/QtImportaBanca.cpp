#include "import/ImportaBanca.h"

namespace importa {

Esito ImportaBanca(const std::string& sorgente, const std::string&, const Opzioni&)
{
    Esito esito;
    esito.errori.push_back(sorgente + ": importazione non ancora disponibile");
    return esito;
}

} // namespace importa
