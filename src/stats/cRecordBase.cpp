/*
 * Keeps fixed-size records in one file, addressed by 1-based position, and reads or writes each
 * record at its byte offset with pread and pwrite. CreateNew and OpenExisting check whether the
 * name exists and then hand over to Apri, which closes any open file first and keeps only a
 * regular file. Each record's five fields are stored as little-endian 32-bit values, so the bytes
 * on disk are the same on any host. Bytes past the end of the file read as zero, and the return
 * values of the writes are discarded.
 */
#include "stats/cRecordBase.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

namespace {

// Position 1 starts at byte 0. With 20-byte records, position 3 starts at byte 40. The product is
// taken in off_t, so large positions do not overflow 32-bit arithmetic.
off_t Offset(int32_t posizione) { return static_cast<off_t>(posizione - 1) * cRecordSpec::kDimensione; }

void ScriviLE(unsigned char* p, int32_t valore)
{
    // Going through unsigned keeps the shifts well defined for negative values; for example, -1 is
    // stored as FF FF FF FF.
    const auto u = static_cast<uint32_t>(valore);
    p[0] = static_cast<unsigned char>(u);
    p[1] = static_cast<unsigned char>(u >> 8);
    p[2] = static_cast<unsigned char>(u >> 16);
    p[3] = static_cast<unsigned char>(u >> 24);
}

int32_t LeggiLE(const unsigned char* p)
{
    // p[0] is the lowest byte, the reverse of ScriviLE. Casting back from uint32_t gives negative
    // numbers back their sign.
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

bool ScriviTutto(int handle, const unsigned char* dati, size_t quanti, off_t offset)
{
    while (quanti > 0) {
        // pwrite may write only part of the buffer, so the loop goes on from where it stopped.
        // EINTR retries the call. An error or a zero-byte write returns false, and some bytes may
        // already have been written.
        const ssize_t scritti = pwrite(handle, dati, quanti, offset);
        if (scritti < 0 && errno == EINTR)
            continue;
        if (scritti <= 0)
            return false;
        dati += scritti;
        quanti -= static_cast<size_t>(scritti);
        offset += scritti;
    }
    return true;
}

} // namespace

cRecordBase::~cRecordBase() { CloseRecordBase(); }

bool cRecordBase::CreateNew(const std::string& nomeFile)
{
    struct stat info {};
    // lstat does not follow links, so a link whose target is missing still counts as existing.
    if (lstat(nomeFile.c_str(), &info) == 0)
        return false;
    return Apri(nomeFile);
}

bool cRecordBase::OpenExisting(const std::string& nomeFile)
{
    struct stat info {};
    // stat follows links, so a link whose target is missing fails here.
    if (stat(nomeFile.c_str(), &info) != 0)
        return false;
    return Apri(nomeFile);
}

bool cRecordBase::Apri(const std::string& nomeFile)
{
    // Closing first means a failed open leaves the store closed rather than still on the previous
    // file.
    CloseRecordBase();
    const int handle = open(nomeFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (handle < 0)
        return false;
    // Only a regular file can hold records: a folder or a device at that name
    // leaves the store closed.
    struct stat info {};
    if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(handle);
        return false;
    }
    handle_ = handle;
    fileName_ = nomeFile;
    return true;
}

void cRecordBase::CloseRecordBase()
{
    if (handle_ < 0)
        return;
    close(handle_);
    handle_ = -1;
    // Clearing the name means FileName returns an empty string for a closed store.
    fileName_.clear();
}

namespace {

// Reads what the file holds of [offset, offset + quanti); the rest stays zero.
void LeggiZeroOltreLaFine(int handle, unsigned char* dati, size_t quanti, off_t offset)
{
    size_t letti = 0;
    while (letti < quanti) {
        const ssize_t n = pread(handle, dati + letti, quanti - letti, offset + static_cast<off_t>(letti));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // past the end: the rest stays zero
        letti += static_cast<size_t>(n);
    }
}

cRecordSpec DaByte(const unsigned char* dati)
{
    cRecordSpec record;
    record.nVisualizzate = LeggiLE(dati);
    record.nTralasciate = LeggiLE(dati + 4);
    record.nEsatte = LeggiLE(dati + 8);
    record.nSbagliate = LeggiLE(dati + 12);
    record.bnUltimoEsito = LeggiLE(dati + 16);
    return record;
}

} // namespace

cRecordSpec cRecordBase::ReadRecord(int32_t posizione) const
{
    if (handle_ < 0 || !PosizioneValida(posizione))
        return cRecordSpec{};
    unsigned char dati[cRecordSpec::kDimensione] = {};
    // The buffer starts zeroed, so a short read at the end of the file leaves zero fields.
    LeggiZeroOltreLaFine(handle_, dati, sizeof dati, Offset(posizione));
    return DaByte(dati);
}

std::vector<cRecordSpec> cRecordBase::ReadRecords(int32_t da, int32_t quanti) const
{
    // The vector is sized before the checks, so a closed store or an invalid start still returns
    // quanti zero records. A negative count gives an empty vector.
    std::vector<cRecordSpec> record(static_cast<size_t>(std::max(quanti, 0)));
    if (handle_ < 0 || !PosizioneValida(da) || quanti <= 0)
        return record;
    std::vector<unsigned char> dati(record.size() * cRecordSpec::kDimensione, 0);
    LeggiZeroOltreLaFine(handle_, dati.data(), dati.size(), Offset(da));
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = DaByte(dati.data() + i * cRecordSpec::kDimensione);
    return record;
}

void cRecordBase::WriteRecord(int32_t posizione, const cRecordSpec& record)
{
    if (handle_ < 0 || !PosizioneValida(posizione))
        return;
    unsigned char dati[cRecordSpec::kDimensione];
    ScriviLE(dati, record.nVisualizzate);
    ScriviLE(dati + 4, record.nTralasciate);
    ScriviLE(dati + 8, record.nEsatte);
    ScriviLE(dati + 12, record.nSbagliate);
    ScriviLE(dati + 16, record.bnUltimoEsito);
    (void)ScriviTutto(handle_, dati, sizeof dati, Offset(posizione)); // a failed write loses that update only
}

// A default cRecordSpec has every field zero.
void cRecordBase::ClearRecord(int32_t posizione) { WriteRecord(posizione, cRecordSpec{}); }

void cRecordBase::ClearRecords(int32_t da, int32_t quanti)
{
    if (handle_ < 0 || !PosizioneValida(da) || quanti <= 0)
        return;
    // The size is computed in size_t, after quanti has been checked to be positive.
    const std::vector<unsigned char> zeri(static_cast<size_t>(quanti) * cRecordSpec::kDimensione, 0);
    (void)ScriviTutto(handle_, zeri.data(), zeri.size(), Offset(da));
}
