#include "import/Anteprima.h"

#include "import/QtLettoreXlsx.h"
#include "import/ScrittoreBanca.h"
#include "import/Tabella.h"
#include "import/TestoImportato.h"
#include "model/FileTesto.h"

#include <algorithm>

namespace importa {
namespace {

// Official lists often open with a few title rows above the header; the table
// reader looks as far.
constexpr size_t kRigheSopraIntestazione = 10;
// Enough rows of a table to tell what its columns hold.
constexpr size_t kEsempi = 3;
// Columns beyond these are not offered for a choice (a question file has a
// dozen; a damaged one may have thousands).
constexpr size_t kMassimoColonne = 64;

// The encoding as the readers take it, in the user's words.
std::string NomeCodifica(std::string_view byte)
{
    switch (RiconosciCodifica(byte).codifica) {
    case Codifica::Utf8:
        return byte.starts_with("\xEF\xBB\xBF") ? "UTF-8 con BOM" : "UTF-8";
    case Codifica::Utf8ConEstranei:
        return "UTF-8 con alcuni byte Windows-1252";
    case Codifica::Utf16Le:
    case Codifica::Utf16Be:
        return "UTF-16";
    case Codifica::Cp1252:
        break;
    }
    return "Windows-1252";
}

// The columns of a table as the import will read them: the header, what each
// column holds (the first column of a role counts, as for the reader) and a few
// rows below it.
void DescriviTabella(const Tabella& tabella, const Opzioni& opzioni, size_t quante, Anteprima& a)
{
    a.separatore = tabella.separatore;
    // Workbook rows are sparse: a lone cell far to the right must not cost a
    // column per blank before it, so rows are looked at up to the columns offered.
    auto celle = [&](const RigaTabella& riga) {
        std::vector<std::string> testi(std::min(tabella.Larghezza(riga), kMassimoColonne));
        for (size_t k = 0; k < testi.size(); ++k)
            testi[k] = tabella.Cella(riga, k);
        return testi;
    };
    const size_t limite = std::min(tabella.righe.size(), kRigheSopraIntestazione + 1);
    size_t intestazione = tabella.righe.size();
    for (size_t k = 0; k < limite; ++k)
        if (IntestazioneNota(celle(tabella.righe[k]))) {
            intestazione = k;
            break;
        }
    size_t prima = 0;
    if (intestazione < tabella.righe.size()) {
        a.rigaIntestazione = tabella.righe[intestazione].numero;
        a.intestazione = celle(tabella.righe[intestazione]);
        prima = intestazione + 1;
    }
    size_t larghezza = a.intestazione.size();
    for (size_t k = prima; k < tabella.righe.size() && a.esempi.size() < quante; ++k) {
        auto riga = celle(tabella.righe[k]);
        if (std::all_of(riga.begin(), riga.end(), [](const std::string& s) { return Rifila(s).empty(); }))
            continue;
        larghezza = std::max(larghezza, riga.size());
        a.esempi.push_back(std::move(riga));
    }
    larghezza = std::min(std::max(larghezza, opzioni.colonne.size()), kMassimoColonne);
    a.intestazione.resize(larghezza);
    a.colonne.assign(larghezza, "-");
    if (!opzioni.colonne.empty()) {
        for (size_t k = 0; k < std::min(opzioni.colonne.size(), larghezza); ++k)
            a.colonne[k] = NomeColonna(opzioni.colonne[k]);
        return;
    }
    if (a.rigaIntestazione == 0) {
        // No header: the columns the import guesses from the same first rows.
        const std::vector<RigaTabella> prime(tabella.righe.begin(),
            tabella.righe.begin() + static_cast<std::ptrdiff_t>(std::min(tabella.righe.size(), limite)));
        const std::vector<std::string> ipotesi = ColonneDalContenuto(tabella, prime);
        for (size_t k = 0; k < std::min(ipotesi.size(), larghezza); ++k)
            a.colonne[k] = ipotesi[k];
        return;
    }
    // Wrong answers and keys may come in several columns; of the others the
    // first counts, and an answer's column repeated holds the right letters
    // when no column is named for them.
    std::vector<Colonna> ruoli;
    for (const auto& cella : a.intestazione)
        ruoli.push_back(ColonnaDaNome(cella));
    SoluzioneSpiegata(ruoli, a.intestazione);
    std::vector<std::string> presi;
    std::vector<size_t> ripetute;
    for (size_t k = 0; k < larghezza; ++k) {
        const std::string nome = ruoli[k] == Colonna::Spiegazione ? std::string("spiegazione")
                                                                  : NomeColonna(a.intestazione[k]);
        if (nome == "-")
            continue;
        if (nome != "errata" && nome != "esatta" && std::find(presi.begin(), presi.end(), nome) != presi.end()) {
            if (nome.size() == 1)
                ripetute.push_back(k);
            continue;
        }
        presi.push_back(nome);
        a.colonne[k] = nome;
    }
    if (std::find(presi.begin(), presi.end(), "esatta") == presi.end())
        for (const size_t k : ripetute)
            a.colonne[k] = "esatta";
}

} // namespace

const std::vector<std::string>& NomiColonne()
{
    // A name the table reader does not know (an older reader) is not offered.
    static const std::vector<std::string> kNomi = [] {
        std::vector<std::string> nomi { "-" };
        for (const char* nome :
            { "domanda", "a", "b", "c", "d", "e", "esatta", "errata", "argomento", "difficolta", "numero", "tipo",
                "spiegazione" })
            if (ColonnaDaNome(nome) != Colonna::Ignota)
                nomi.emplace_back(nome);
        return nomi;
    }();
    return kNomi;
}

std::string NomeColonna(std::string_view intestazione)
{
    const Colonna ruolo = ColonnaDaNome(intestazione);
    if (ruolo == Colonna::Nessuna || ruolo == Colonna::Ignota)
        return "-";
    for (const auto& nome : NomiColonne())
        if (nome != "-" && ColonnaDaNome(nome) == ruolo)
            return nome;
    return "-";
}

Anteprima PreparaAnteprima(const std::string& sorgente, const Opzioni& opzioni, size_t quante)
{
    // Read as the import reads it: a pipe, a folder or a file past the import's
    // limit is refused here already.
    std::string byte;
    std::string motivo;
    if (!LeggiFile(sorgente, byte, &motivo, kLimiteSorgente)) {
        Anteprima a;
        a.errore = "impossibile leggere il file (" + motivo + ")";
        return a;
    }
    return PreparaAnteprima(sorgente, byte, opzioni, quante);
}

Anteprima PreparaAnteprima(const std::string& sorgente, std::string_view byte, const Opzioni& opzioni, size_t quante)
{
    Anteprima a;
    a.riconosciuto = RiconosciFormato(sorgente, byte);
    a.formato = opzioni.formato == Formato::Automatico ? a.riconosciuto : opzioni.formato;
    Tabella inizio;
    const Lettura lettura = LeggiSorgente(a.formato, byte, opzioni, &inizio);
    switch (a.formato) {
    case Formato::Csv:
    case Formato::Automatico:
        a.codifica = NomeCodifica(byte);
        DescriviTabella(inizio, opzioni, std::min<size_t>(quante, kEsempi), a);
        break;
    case Formato::Xlsx:
        DescriviTabella(inizio, opzioni, std::min<size_t>(quante, kEsempi), a);
        break;
    case Formato::Aiken:
    case Formato::Gift:
        a.codifica = NomeCodifica(byte);
        break;
    case Formato::Moodle:
        break;
    }
    inizio = Tabella {};

    // Judged as the import judges them: the writer is asked to keep the good
    // ones, and its bytes are dropped.
    const BancaScritta scritta = ScriviBanca(lettura, opzioni.risposte, true);
    a.correttaSempreA = lettura.correttaSempreA;
    // A sheet left out or images dropped are notes, not questions skipped.
    a.saltate = static_cast<int>(lettura.avvisi.size() + lettura.avvisiOltre);
    a.errate = scritta.scartate;
    a.bloccante = std::any_of(scritta.errori.begin(), scritta.errori.end(), [](const auto& s) { return s.riga == 0; });
    for (size_t k = 0; k < scritta.errori.size() && k < quante; ++k)
        a.errori.push_back(scritta.errori[k]);
    const std::vector<Segnalazione> avvisi = AvvisiInOrdine(lettura, scritta.avvisi);
    for (size_t k = 0; k < avvisi.size() && k < quante; ++k)
        a.avvisi.push_back(avvisi[k]);

    // The writer says which questions it leaves out, and why.
    auto scartato = scritta.scartati.begin();
    for (size_t k = 0; k < lettura.quesiti.size(); ++k) {
        const bool buono = scartato == scritta.scartati.end() || scartato->first != k;
        a.corrette += buono;
        if (a.righe.size() < quante)
            a.righe.push_back({ lettura.quesiti[k], buono ? std::string() : scartato->second });
        if (!buono)
            ++scartato;
    }
    if (a.bloccante)
        a.corrette = 0;
    return a;
}

} // namespace importa
