#pragma once

#include <optional>
#include <string>

// The kinds of file the generator writes a printable test as.
enum class TipoDocumento {
    Docx, // Office Open XML, for a word processor
    Pdf, // ready to print, needs no word processor
};

// The extension of the kind, with its dot (".docx", ".pdf").
inline const char* EstensioneDocumento(TipoDocumento tipo)
{
    return tipo == TipoDocumento::Pdf ? ".pdf" : ".docx";
}

// The kind a file name's extension asks for (letter case ignored); nothing for
// any other name.
inline std::optional<TipoDocumento> TipoDaNomeFile(const std::string& nome)
{
    auto finisceCon = [&](const std::string& coda) {
        if (nome.size() <= coda.size())
            return false;
        for (size_t i = 0; i < coda.size(); ++i) {
            char c = nome[nome.size() - coda.size() + i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != coda[i])
                return false;
        }
        return true;
    };
    if (finisceCon(".docx"))
        return TipoDocumento::Docx;
    if (finisceCon(".pdf"))
        return TipoDocumento::Pdf;
    return std::nullopt;
}
