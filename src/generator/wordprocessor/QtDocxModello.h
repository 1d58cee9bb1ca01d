#pragma once

#include "generator/IWordCostanti.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The document of our own word processor, in memory: exactly what goes into
// the .docx file. Texts are Windows-1252 bytes; lengths are in points.
namespace docx {

struct Stile {
    std::string nome;
    std::string id; // styleId in the file
    bool incorporato = false;
    std::optional<std::string> font;
    std::optional<double> dimensione;
    std::optional<bool> grassetto;
    std::optional<bool> corsivo;
    std::optional<double> spazioPrima;
    std::optional<double> spazioDopo;
    std::optional<double> rientroSinistro;
    std::optional<double> primaRiga;
    std::optional<int32_t> allineamento;
    int32_t successivo = -1; // style of the paragraph after one of this; -1: this style itself
};

struct Paragrafo {
    std::string testo;
    int32_t stile = 0; // position in Documento::stili; 0 is "Normal"
    std::optional<int32_t> allineamento;
    bool interruzionePagina = false;
    bool conSuccessivo = false; // keep with next: on the page of the next block

    // Characters it occupies: its text, the break and the paragraph mark.
    int32_t Lunghezza() const { return static_cast<int32_t>(testo.size()) + (interruzionePagina ? 1 : 0) + 1; }
};

struct Bordo {
    int32_t stile = word::wdLineStyleSingle;
    int32_t spessore = word::wdLineWidth050pt; // eighths of a point
    int32_t colore = word::wdColorAutomatic; // or 0x00BBGGRR
};

struct Tabella {
    // Every row holds `colonne` cells, one paragraph each.
    std::vector<std::vector<Paragrafo>> righe;
    int32_t colonne = 0;
    std::array<std::optional<double>, 4> margini; // cell margins: top, bottom, left, right
    double spaziatura = 0;
    bool righeDivisibili = true;
    int32_t adattamento = word::wdAutoFitFixed;
    bool adattamentoConsentito = true;
    std::map<int32_t, double> larghezze; // column (from 1) -> fixed width
    // By border index: top, left, bottom, right, inner horizontal, inner
    // vertical, diagonal down, diagonal up. A converted table has single lines
    // all round and inside, and no diagonals.
    std::array<Bordo, 8> bordi = { Bordo {}, Bordo {}, Bordo {}, Bordo {}, Bordo {}, Bordo {},
        Bordo { word::wdLineStyleNone }, Bordo { word::wdLineStyleNone } };
    bool ombra = false;

    int32_t Lunghezza() const
    {
        int32_t n = 0;
        for (const auto& riga : righe) {
            for (const auto& cella : riga)
                n += cella.Lunghezza();
            ++n; // end of row
        }
        return n;
    }
};

// A table that keeps its rows whole (the questions table) repeats its first
// row, the header, at the top of every page it continues on.
inline bool IntestazioneRipetuta(const Tabella& t)
{
    return !t.righeDivisibili && t.righe.size() > 1;
}

using Blocco = std::variant<Paragrafo, std::shared_ptr<Tabella>>;

inline int32_t Lunghezza(const Blocco& blocco)
{
    if (const auto* p = std::get_if<Paragrafo>(&blocco))
        return p->Lunghezza();
    return std::get<std::shared_ptr<Tabella>>(blocco)->Lunghezza();
}

// A4 portrait with the margins of the default template until set.
struct Pagina {
    bool numeriRiga = false;
    int32_t orientamento = word::wdOrientPortrait;
    double margineAlto = 70.87, margineBasso = 56.69, margineSinistro = 56.69, margineDestro = 56.69;
    double rilegatura = 0;
    double distanzaIntestazione = 35.43, distanzaPiede = 35.43;
    double larghezza = 595.28, altezza = 841.89;
    int32_t vassoioPrima = word::wdPrinterDefaultBin, vassoioAltre = word::wdPrinterDefaultBin;
    int32_t inizioSezione = word::wdSectionNewPage;
    bool pariDispariDiverse = false, primaDiversa = false;
    int32_t allineamentoVerticale = word::wdAlignVerticalTop;
    bool senzaNoteFinali = false, marginiSpeculari = false, dueInUna = false;
    bool libretto = false, librettoInverso = false;
    int32_t fogliLibretto = 1;
    int32_t posizioneRilegatura = word::wdGutterPosLeft;
};

// A footer of page numbers: `prima`, the page's number, `tra`, the number of pages.
struct NumeriPagina {
    std::string prima;
    std::string tra;
};

struct Documento {
    std::vector<Stile> stili;
    std::vector<Blocco> blocchi;
    Pagina pagina;
    std::optional<NumeriPagina> numeriPagina;
    std::map<std::string, std::string> proprieta; // by built-in property name
    bool mostraOrtografia = true;
    bool mostraGrammatica = true;

    // Position in `stili`, or -1.
    int32_t IndiceStile(const std::string& nome) const
    {
        for (size_t i = 0; i < stili.size(); ++i)
            if (stili[i].nome == nome)
                return static_cast<int32_t>(i);
        return -1;
    }
};

} // namespace docx
