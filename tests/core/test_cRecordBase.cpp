/*
 * Tests cRecordBase, a store of fixed 20-byte records in one file, numbered from 1, with record n
 * at byte (n-1)*20. The byte checks fix the layout as five little-endian 32-bit fields:
 * nVisualizzate at offset 0, nTralasciate at 4, nEsatte at 8, nSbagliate at 12 and bnUltimoEsito
 * at 16. Each read and write goes to the file, so reads past the end give zeros, writes past the
 * end grow the file and two stores on one file see each other's writes.
 */
#include "stats/cRecordBase.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

TEST(cRecordBase, RecordByteEsatti)
{
    TempDir dir;
    cRecordBase archivio;
    ASSERT_TRUE(archivio.CreateNew(dir.File("a.rec")));
    EXPECT_TRUE(archivio.Initialized());
    EXPECT_EQ(archivio.FileName(), dir.File("a.rec"));

    cRecordSpec r;
    r.nVisualizzate = 3;
    r.nEsatte = 2;
    r.nSbagliate = 1;
    r.bnUltimoEsito = 2;
    archivio.WriteRecord(2, r);
    // Record 1 is not written, yet it comes out as 20 zero bytes, because writing record 2 into
    // the empty file fills the gap before it.
    const std::string atteso = std::string(20, '\0') + std::string("\x03\0\0\0\0\0\0\0\x02\0\0\0\x01\0\0\0\x02\0\0\0", 20);
    EXPECT_EQ(dir.Leggi("a.rec"), atteso);

    cRecordSpec negativo;
    negativo.nTralasciate = -2;
    archivio.WriteRecord(1, negativo);
    // -2 is stored as two's complement, bytes 4..7 of record 1.
    EXPECT_EQ(dir.Leggi("a.rec").substr(4, 4), std::string("\xFE\xFF\xFF\xFF", 4));
    EXPECT_EQ(archivio.ReadRecord(1).nTralasciate, -2);
}

TEST(cRecordBase, OltreLaFine)
{
    TempDir dir;
    dir.Scrivi("b.rec", std::string(30, '\x01')); // not a multiple of 20
    cRecordBase archivio;
    ASSERT_TRUE(archivio.OpenExisting(dir.File("b.rec")));
    // The 30-byte file leaves record 2 with 10 real bytes: nVisualizzate and nTralasciate are
    // whole, and nEsatte gets only bytes 28 and 29, which gives 0x0101.
    const cRecordSpec parziale = archivio.ReadRecord(2); // bytes 20..29, then zeros
    EXPECT_EQ(parziale.nVisualizzate, 0x01010101);
    EXPECT_EQ(parziale.nTralasciate, 0x01010101);
    EXPECT_EQ(parziale.nEsatte, 0x0101);
    EXPECT_EQ(parziale.nSbagliate, 0);
    const cRecordSpec lontano = archivio.ReadRecord(10);
    EXPECT_EQ(lontano.nVisualizzate + lontano.bnUltimoEsito, 0);
    EXPECT_EQ(std::filesystem::file_size(dir.File("b.rec")), 30u);

    archivio.WriteRecord(5, cRecordSpec{});
    // Writing record 5 extends the file to 5 * 20 = 100 bytes, and the new bytes before it read as
    // zeros.
    EXPECT_EQ(std::filesystem::file_size(dir.File("b.rec")), 100u);
    EXPECT_EQ(archivio.ReadRecord(4).nVisualizzate, 0);
    // Record numbers below 1 are nobody's.
    archivio.WriteRecord(0, cRecordSpec{});
    archivio.WriteRecord(-3, cRecordSpec{});
    EXPECT_EQ(std::filesystem::file_size(dir.File("b.rec")), 100u);
}

TEST(cRecordBase, LetturaDiMoltiRecordComeUnoAllaVolta)
{
    TempDir dir;
    // 93 bytes: four whole records, a partial fifth of 13 bytes, then nothing, so records 2..7
    // span every case.
    std::string contenuto(20 * 4 + 13, '\0');
    for (size_t i = 0; i < contenuto.size(); ++i)
        contenuto[i] = static_cast<char>(i * 7 + 1);
    dir.Scrivi("m.rec", contenuto);
    cRecordBase archivio;
    EXPECT_EQ(archivio.ReadRecords(1, 3).size(), 3u); // closed: zeros
    ASSERT_TRUE(archivio.OpenExisting(dir.File("m.rec")));
    const auto molti = archivio.ReadRecords(2, 6);
    ASSERT_EQ(molti.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const cRecordSpec uno = archivio.ReadRecord(2 + i);
        EXPECT_EQ(std::memcmp(&uno, &molti[static_cast<size_t>(i)], sizeof uno), 0) << i;
    }
    // Record 1's bytes 8..11 hold 57, 64, 71 and 78, so a zero nEsatte in the second entry shows
    // that a range starting at 0 is not read as if it began at record 1.
    EXPECT_TRUE(archivio.ReadRecords(0, 2).size() == 2 && archivio.ReadRecords(0, 2)[1].nEsatte == 0);
    EXPECT_EQ(std::filesystem::file_size(dir.File("m.rec")), contenuto.size());
}

TEST(cRecordBase, AperturaEChiusura)
{
    TempDir dir;
    dir.Scrivi("c.rec", "contenuto");
    cRecordBase archivio;
    EXPECT_FALSE(archivio.CreateNew(dir.File("c.rec")));
    EXPECT_EQ(dir.Leggi("c.rec"), "contenuto");
    EXPECT_FALSE(archivio.OpenExisting(dir.File("manca.rec")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("manca.rec")));
    EXPECT_FALSE(archivio.Initialized());

    // A closed store reads zeros and drops writes.
    cRecordSpec r;
    r.nEsatte = 9;
    archivio.WriteRecord(1, r);
    archivio.ClearRecord(1);
    EXPECT_EQ(archivio.ReadRecord(1).nEsatte, 0);

    ASSERT_TRUE(archivio.OpenExisting(dir.File("c.rec")));
    // A failed open closes what was open.
    std::filesystem::create_directory(dir.File("cartella.rec"));
    // A folder cannot be opened as a store, so the open fails after the store that was open on
    // c.rec has already been closed.
    EXPECT_FALSE(archivio.OpenExisting(dir.File("cartella.rec")));
    EXPECT_FALSE(archivio.Initialized());
    EXPECT_EQ(archivio.FileName(), "");
    archivio.CloseRecordBase(); // closing a closed store is harmless
}

TEST(cRecordBase, DueArchiviSulloStessoFile)
{
    TempDir dir;
    cRecordBase uno;
    cRecordBase due;
    ASSERT_TRUE(uno.CreateNew(dir.File("d.rec")));
    ASSERT_TRUE(due.OpenExisting(dir.File("d.rec")));
    // A new, empty file reads record 7 as zeros, so nEsatte goes to exactly 1.
    cRecordSpec r = uno.ReadRecord(7);
    r.nEsatte += 1;
    uno.WriteRecord(7, r);
    cRecordSpec visto = due.ReadRecord(7);
    EXPECT_EQ(visto.nEsatte, 1);
    visto.bnUltimoEsito = 2;
    due.WriteRecord(7, visto);
    EXPECT_EQ(uno.ReadRecord(7).bnUltimoEsito, 2);
    EXPECT_EQ(uno.ReadRecord(7).nEsatte, 1);
}

TEST(cRecordBase, FileCheNonSiPuoCreare)
{
    TempDir dir;
    cRecordBase archivio;
    EXPECT_FALSE(archivio.CreateNew(dir.File("manca/e.rec"))); // root cannot either
    EXPECT_FALSE(archivio.Initialized());
    EXPECT_EQ(archivio.FileName(), "");
}

} // namespace
