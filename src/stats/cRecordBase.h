#pragma once

#include "stats/cRecordSpec.h"

#include <cstdint>
#include <string>
#include <vector>

// A file of 20-byte statistics records addressed by record number (from 1).
// Nothing is cached: every read and write goes to the file, so two stores open
// on the same file see each other's changes. A closed store reads all-zero
// records and drops writes.
class cRecordBase {
public:
    cRecordBase() = default;
    ~cRecordBase();
    cRecordBase(const cRecordBase&) = delete;
    cRecordBase& operator=(const cRecordBase&) = delete;

    const std::string& FileName() const { return fileName_; }
    bool Initialized() const { return handle_ >= 0; }

    // False, and nothing changes, when the file already exists.
    [[nodiscard]] bool CreateNew(const std::string& nomeFile);
    // False, and nothing changes, when the file does not exist.
    [[nodiscard]] bool OpenExisting(const std::string& nomeFile);
    void CloseRecordBase();

    // Bytes beyond the end of the file read as zero; reading never grows it.
    cRecordSpec ReadRecord(int32_t posizione) const;
    // Records da to da + quanti - 1 in one read, for lists of many questions;
    // the same as reading them one by one.
    std::vector<cRecordSpec> ReadRecords(int32_t da, int32_t quanti) const;
    // Writing beyond the end grows the file; records in the gap read as zero.
    void WriteRecord(int32_t posizione, const cRecordSpec& record);
    void ClearRecord(int32_t posizione);
    // Zeroes records da to da + quanti - 1 in one write.
    void ClearRecords(int32_t da, int32_t quanti);

private:
    bool Apri(const std::string& nomeFile);
    static bool PosizioneValida(int32_t posizione) { return posizione >= 1; }

    std::string fileName_;
    int handle_ = -1;
};
