// The effect table: records keyed by the hash of the effect name, later duplicates replacing earlier
// ones, damaged files leaving the table empty, and the file read from archive 0 or the disk.
#include "client/object/CsC_EffectTable.h"

#include "pack/PackArchives.h"
#include "pack/PackPathHash.h"
#include "support/ByteWriter.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes one record in the layout of the table file. Scale mode 1, attach value 0x1010 and offsets
// 4, 5, 6 are the same in each record, so a test can check them after loading without passing them
// in.
void WriteRecord(test::ByteWriter& kOut, const std::string& kName, const std::string& kFile, float fScale,
                 int32_t nSounds = 0)
{
    kOut.I32(static_cast<int32_t>(PackPathHash(kName.c_str())));
    kOut.FixedText(kFile, 260);
    kOut.I32(nSounds).I32(1).F32(fScale).U32(0x1010u).F32(4.0f).F32(5.0f).F32(6.0f);
    // Sound i is due at 0.25 x i seconds and is named after its index, so the first one is
    // "s0.wav" at 0.
    for (int32_t i = 0; i < nSounds; ++i)
        kOut.F32(0.25f * static_cast<float>(i)).FixedText("s" + std::to_string(i) + ".wav", 160);
}

// The header says 3, but two records share a hash, so the loaded table counts 2. The old
// "Fire.nif" has two sounds and the new one has one, which would reveal sounds that were merged
// instead of replaced.
test::ByteWriter TwoRecordsAndADuplicate()
{
    test::ByteWriter kFile;
    kFile.I32(3);
    WriteRecord(kFile, "Fire.nif", "fire_old.nif", 1.0f, 2);
    WriteRecord(kFile, "Ice.nif", "ice.nif", 2.0f);
    WriteRecord(kFile, "Fire.nif", "fire.nif", 3.0f, 1);
    return kFile;
}

class EffectTableTest : public testing::Test {
protected:
    // Open archives are global state of the pack code, so they are closed after each test,
    // including those that opened none.
    void TearDown() override { PackShutdown(); }
    CsC_EffectTable m_kTable;
};

} // namespace

TEST_F(EffectTableTest, RecordsAreFoundByTheHashOfTheNameAndALaterDuplicateReplaces)
{
    ASSERT_TRUE(m_kTable.LoadFromBytes(TwoRecordsAndADuplicate().Data()));
    EXPECT_EQ(m_kTable.GetCount(), 2u);
    const sEFFECT_INFO* pFire = m_kTable.Find("Fire.nif");
    ASSERT_NE(pFire, nullptr);
    EXPECT_STREQ(pFire->szFile, "fire.nif");
    EXPECT_FLOAT_EQ(pFire->fScale, 3.0f);
    EXPECT_EQ(pFire->nScaleMode, 1);
    EXPECT_EQ(pFire->dwAttach, 0x1010u);
    EXPECT_FLOAT_EQ(pFire->fOffsetZ, 6.0f);
    ASSERT_EQ(pFire->kSounds.size(), 1u);
    EXPECT_STREQ(pFire->kSounds[0]->szFile, "s0.wav");
    EXPECT_EQ(m_kTable.Find("FIRE.NIF"), pFire) << "the path hash ignores ASCII case";
    EXPECT_EQ(m_kTable.FindByHash(static_cast<int32_t>(PackPathHash("Ice.nif"))), m_kTable.Find("Ice.nif"));
    EXPECT_EQ(m_kTable.Find("Water.nif"), nullptr);
}

TEST_F(EffectTableTest, ADamagedFileLeavesTheTableEmpty)
{
    const test::ByteWriter kGood = TwoRecordsAndADuplicate();
    std::vector<uint8_t> kTruncated = kGood.Data();
    // The last record ends with a sound of 4 + 160 bytes, so the cut falls into its file name. By
    // then the earlier records have been read in full, yet none may remain.
    kTruncated.resize(kTruncated.size() - 10);

    test::ByteWriter kHugeSounds;
    kHugeSounds.I32(1);
    WriteRecord(kHugeSounds, "Fire.nif", "fire.nif", 1.0f);
    // The sound count lies behind the record count (4 bytes), the hash (4) and the file name
    // (260), at byte 268.
    kHugeSounds.PatchU32(4 + 264, 0x10000000u); // sound count far beyond the bytes left

    test::ByteWriter kNegativeSounds;
    kNegativeSounds.I32(1);
    WriteRecord(kNegativeSounds, "Fire.nif", "fire.nif", 1.0f);
    // Read as a signed number this is -1; it must be refused and not taken for "no sounds".
    kNegativeSounds.PatchU32(4 + 264, 0xFFFFFFFFu);

    test::ByteWriter kHugeCount;
    // Claims over two billion records, with only one present.
    kHugeCount.I32(0x7FFFFFFF);
    WriteRecord(kHugeCount, "Fire.nif", "fire.nif", 1.0f);

    const std::vector<uint8_t>* const kDamaged[] = { &kTruncated, &kHugeSounds.Data(), &kNegativeSounds.Data(),
                                                     &kHugeCount.Data() };
    for (const std::vector<uint8_t>* pBytes : kDamaged) {
        // The table is filled before each damaged load, so a count of 0 proves that the failure
        // also drops the earlier contents.
        ASSERT_TRUE(m_kTable.LoadFromBytes(kGood.Data()));
        EXPECT_FALSE(m_kTable.LoadFromBytes(*pBytes));
        EXPECT_EQ(m_kTable.GetCount(), 0u);
    }
}

TEST_F(EffectTableTest, AnUnterminatedNameIsClosed)
{
    test::ByteWriter kFile;
    kFile.I32(1);
    // 300 characters fill the whole field of 260 bytes and leave no room for a terminator. The
    // loader has to close the text in the last byte, which leaves 259 characters.
    WriteRecord(kFile, "Long.nif", std::string(300, 'x'), 1.0f);
    ASSERT_TRUE(m_kTable.LoadFromBytes(kFile.Data()));
    EXPECT_EQ(std::string(m_kTable.Find("Long.nif")->szFile), std::string(259, 'x'));
}

TEST_F(EffectTableTest, LoadsTheLooseFileOrTheFileInArchiveZeroAndAMissingFileLeavesItEmpty)
{
    test::TempDir kDir;
    // Declared after the directory, so the working directory is restored before the temporary one
    // is removed. The table's path and the archive's path are both relative and depend on it.
    test::ScopedCurrentDirectory kCwd(kDir.Path());
    // Filled first, so the failed load below has something to clear.
    ASSERT_TRUE(m_kTable.LoadFromBytes(TwoRecordsAndADuplicate().Data()));
    EXPECT_FALSE(m_kTable.Load()) << "no file anywhere";
    EXPECT_EQ(m_kTable.GetCount(), 0u);

    test::TableFileSet().Add(CsC_EffectTable::kFilePath, TwoRecordsAndADuplicate().Str()).WriteLoose(kDir.Path());
    ASSERT_TRUE(m_kTable.Load());
    EXPECT_EQ(m_kTable.GetCount(), 2u);

    // One record against two in the loose file, so the count tells which source was read. The
    // loose file stays in place for the comparison.
    test::ByteWriter kPacked;
    kPacked.I32(1);
    WriteRecord(kPacked, "Packed.nif", "packed.nif", 1.0f);
    ASSERT_TRUE(test::TableFileSet().Add(CsC_EffectTable::kFilePath, kPacked.Str()).WriteArchive(kDir.Path() / "Data\\Pack01"));
    ASSERT_TRUE(PackInit(true, { "Data\\Pack01" }, false));
    ASSERT_TRUE(m_kTable.Load());
    EXPECT_EQ(m_kTable.GetCount(), 1u);
    EXPECT_NE(m_kTable.Find("Packed.nif"), nullptr) << "archive 0 wins over the loose file";
}
