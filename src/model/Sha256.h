#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// SHA-256 (FIPS 180-4), small and self-contained: it tells one bank file from
// another, so that statistics kept for one bank are never read against another.
class cSha256 {
public:
    cSha256();
    void Aggiungi(std::string_view dati);
    // The digest; the object is spent afterwards.
    std::array<uint8_t, 32> Fine();

    // The digest of `dati` as 64 lowercase hexadecimal digits.
    static std::string Esadecimale(std::string_view dati);

private:
    void Blocco(const uint8_t* p);

    std::array<uint32_t, 8> stato_;
    std::array<uint8_t, 64> buffer_ {};
    size_t riempito_ = 0;
    uint64_t lunghezza_ = 0; // bytes so far
};
