/*
 * Keeps topics in a vector, for order and 1-based access, and in a hash map keyed by the
 * case-folded name, for lookup. Both hold the same shared cArgomento objects, and Add and Clear
 * change them together.
 */
#include "model/cArgomenti.h"

namespace {

// Topic names are Windows-1252; letter case is folded for ASCII letters and for
// the accented letters of the code page's upper half.
std::string Chiave(const std::string& nome)
{
    std::string chiave = nome;
    for (auto& c : chiave) {
        const auto u = static_cast<unsigned char>(c);
        // Upper-case letters move 32 up: 'A' becomes 'a' and 0xC0 becomes 0xE0. 0xD7, which sits
        // among these letters, is left unchanged.
        if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
            c = static_cast<char>(u + 32);
        else if (u == 0x8A || u == 0x8C || u == 0x8E)
            c = static_cast<char>(u + 16);
        else if (u == 0x9F)
            c = static_cast<char>(0xFF);
    }
    return chiave;
}

} // namespace

cArgomenti::Puntatore cArgomenti::Item(int32_t posizione) const
{
    // Positions are 1-based, so 0 or a negative number gives nullptr.
    if (posizione < 1 || posizione > Count())
        return nullptr;
    return elementi_[static_cast<size_t>(posizione - 1)];
}

cArgomenti::Puntatore cArgomenti::Item(const std::string& nome) const
{
    const auto trovato = perNome_.find(Chiave(nome));
    return trovato == perNome_.end() ? nullptr : trovato->second;
}

cArgomenti::Puntatore cArgomenti::Add(const std::string& descrizione)
{
    // try_emplace adds an empty slot only for a new key. A name that differs just in letter case
    // returns the existing topic and keeps its first spelling.
    auto [posto, nuovo] = perNome_.try_emplace(Chiave(descrizione));
    if (!nuovo)
        return posto->second;
    auto argomento = std::make_shared<cArgomento>();
    // Codice is the position the topic is about to take, since topics are only ever appended.
    argomento->Codice = Count() + 1;
    argomento->Descrizione = descrizione;
    posto->second = argomento;
    elementi_.push_back(argomento);
    return argomento;
}

void cArgomenti::Clear()
{
    elementi_.clear();
    perNome_.clear();
}
