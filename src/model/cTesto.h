#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

// A text of a question as its bank stores it (encoded), read like a string.
// The texts of a loaded bank are views into the one buffer that holds the
// bank's bytes: every text keeps that buffer alive, so a text outlives its
// document and its question, a copy costs no allocation, and the bank's bytes
// are in memory only once. A text set from a string has a buffer of its own.
// Texts never change in place: setting one replaces it.
class cTesto {
public:
    cTesto() = default;
    cTesto(std::string_view testo) { assign(testo); }
    cTesto(const std::string& testo) { assign(testo); }
    cTesto(const char* testo) { assign(testo); }

    // `testo`, which must lie inside the buffer that `buffer` owns: a view, no copy.
    static cTesto Vista(const std::shared_ptr<const char[]>& buffer, std::string_view testo)
    {
        cTesto vista;
        if (!testo.empty()) {
            vista.dati_ = std::shared_ptr<const char>(buffer, testo.data());
            vista.dimensione_ = testo.size();
        }
        return vista;
    }

    // Replaces the text with a copy of `testo`.
    void assign(std::string_view testo);

    const char* data() const { return dati_ ? dati_.get() : ""; }
    size_t size() const { return dimensione_; }
    bool empty() const { return dimensione_ == 0; }
    std::string_view view() const { return { data(), dimensione_ }; }

    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }

    friend bool operator==(const cTesto& a, const cTesto& b) { return a.view() == b.view(); }
    friend bool operator==(const cTesto& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const cTesto& a, const char* b) { return a.view() == std::string_view(b); }
    friend bool operator==(const cTesto& a, const std::string& b) { return a.view() == std::string_view(b); }
    friend auto operator<=>(const cTesto& a, const cTesto& b) { return a.view() <=> b.view(); }

private:
    std::shared_ptr<const char> dati_; // the first byte, owning the buffer it lies in
    size_t dimensione_ = 0;
};

std::ostream& operator<<(std::ostream& uscita, const cTesto& testo);
