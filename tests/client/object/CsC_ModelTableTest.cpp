/*
 * Checks the model table by composing its binary file in memory and loading it, so that each
 * expectation can be traced back to a written field. The writers have to be called in file order:
 * a model count, then for each model its record and its groups, and for each group its header, its
 * events and its shader records. Bytes turns the result into what LoadFromBytes takes, while the
 * loading test puts such data on disk or into an archive for Load. The wear rules and the entry
 * lists of a group are tested without a file.
 */
#include "client/object/CsC_ModelTable.h"

#include "pack/PackArchives.h"

#include "support/ByteWriter.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One event record: time, type, value (the test's marker) and a text.
void WriteEvent(test::ByteWriter& kFile, float fTime, int32_t nValue, std::string_view kText = "fx.nif")
{
    // These fields take 164 bytes and the seven floats below bring the record to 192. The records
    // carry no size or marker of their own, so a changed width here shifts whatever is read after
    // it.
    kFile.F32(fTime).I32(1).I32(nValue).FixedText(kText, 128).U32(0x10).F32(1).F32(2).F32(3).F32(100).U8(1).Zeros(3);
    for (int i = 0; i < 7; ++i)
        kFile.F32(static_cast<float>(i));
}

// A shader record takes 68 bytes: 32 for the node name, 4 for the type, four numbers and 16 zero
// bytes.
void WriteShader(test::ByteWriter& kFile, std::string_view kNode, int32_t nType)
{
    kFile.FixedText(kNode, 32).I32(nType).U32(1).U32(2).U32(3).U32(4).Zeros(16);
}

// A model record with `nGroups` group blocks to follow.
void WriteModel(test::ByteWriter& kFile, uint32_t nID, std::string_view kPath, float fScale, int32_t nGroups)
{
    // The record takes 196 bytes, 160 of them for the path. nGroups is written as given, which
    // lets the damaged cases declare counts that the rest of the file cannot back.
    kFile.U32(nID).FixedText(kPath, 160).F32(fScale).F32(1.5f).F32(0.75f).I32(nGroups).Zeros(16);
}

// Writes the 16 header bytes alone. The caller has to add exactly nEvents events and then nShaders
// shader records, or the reader takes the following bytes for the wrong kind of record.
void WriteGroupHeader(test::ByteWriter& kFile, int32_t nKey, int32_t nEvents, int32_t nRepeat, int32_t nShaders)
{
    kFile.I32(nKey).I32(nEvents).I32(nRepeat).I32(nShaders);
}

std::vector<uint8_t> Bytes(const test::ByteWriter& kFile)
{
    // Kept in one named string so that begin and end belong to the same object.
    const std::string kText = kFile.Str();
    return std::vector<uint8_t>(kText.begin(), kText.end());
}

// Two models: 80001 (one group 901301 with events 0.5, 0.2, 0.5, 0.1 and one shader record) and 80002
// (no group).
test::ByteWriter TwoModels()
{
    // The event values 1 to 4 number the events in the order written, so a sorted list shows where
    // each came from. The whole file is 1248 bytes: 4 + 196 + 16 + 4 * 192 + 68 + 196.
    test::ByteWriter kFile;
    kFile.U32(2);
    WriteModel(kFile, 80001, "Data\\Tamer\\80001\\80001.kfm", 1.25f, 1);
    WriteGroupHeader(kFile, 901301, 4, 3, 1);
    WriteEvent(kFile, 0.5f, 1);
    WriteEvent(kFile, 0.2f, 2);
    WriteEvent(kFile, 0.5f, 3);
    WriteEvent(kFile, 0.1f, 4);
    WriteShader(kFile, "Bip01", 7);
    WriteModel(kFile, 80002, "Data\\Tamer\\80002.nif", 1.0f, 0);
    return kFile;
}

class ModelTableTest : public testing::Test {
protected:
    // Runs after each test of the fixture, so an archive opened through PackInit does not stay
    // open for the next one.
    void TearDown() override
    {
        m_kTable.Clear();
        PackShutdown();
    }

    CsC_ModelTable m_kTable;
};

} // namespace

TEST_F(ModelTableTest, EventsComeOutByTimeAndEqualTimesKeepTheirFileOrder)
{
    ASSERT_TRUE(m_kTable.LoadFromBytes(Bytes(TwoModels())));
    ASSERT_EQ(m_kTable.GetCount(), 2u);
    const CsC_ModelTable::sMODEL* pModel = m_kTable.GetModel(80001);
    // An ASSERT ends the test here; after a mere EXPECT the next lines would read through a null
    // pointer.
    ASSERT_NE(pModel, nullptr);
    EXPECT_STREQ(pModel->kInfo.szPath, "Data\\Tamer\\80001\\80001.kfm");
    EXPECT_FLOAT_EQ(pModel->kInfo.fScale, 1.25f);
    EXPECT_EQ(pModel->kInfo.nGroupCount, 1);
    ASSERT_EQ(pModel->kGroups.count(901301), 1u);
    const sMODEL_GROUP* pGroup = pModel->kGroups.at(901301);
    EXPECT_EQ(pGroup->kHeader.nRepeatCount, 3);
    ASSERT_EQ(pGroup->kEvents.nCount, 4);
    const int32_t anExpected[] = { 4, 2, 1, 3 }; // 0.1, 0.2, 0.5 (first read), 0.5 (second read)
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(pGroup->kEvents[i]->nValue, anExpected[i]) << "position " << i;
    EXPECT_STREQ(pGroup->kEvents[0]->szText, "fx.nif");
    EXPECT_EQ(pGroup->kEvents[0]->nScaleMode, 1);
    ASSERT_EQ(pGroup->kShaders.nCount, 1);
    EXPECT_EQ(pGroup->kHeader.nShaderCount, 1);
    EXPECT_STREQ(pGroup->kShaders[0]->szNodeName, "Bip01");
    EXPECT_EQ(pGroup->kShaders[0]->nType, 7);

    // This ID is found only if the reader stopped exactly at the end of the first model's shader
    // record. One byte too many or too few would make it read another number.
    const CsC_ModelTable::sMODEL* pSecond = m_kTable.GetModel(80002);
    ASSERT_NE(pSecond, nullptr) << "a model with no group is followed directly by the next";
    EXPECT_TRUE(pSecond->kGroups.empty());
    EXPECT_EQ(m_kTable.GetModel(12345), nullptr);
    EXPECT_FALSE(MapHasKey(&m_kTable, 12345));
    EXPECT_TRUE(MapHasKey(&m_kTable, 80002));
    // A null table is a valid argument and counts as holding no key.
    EXPECT_FALSE(MapHasKey(nullptr, 80002));
}

TEST_F(ModelTableTest, NoModelsGivesAnEmptyTable)
{
    test::ByteWriter kFile;
    kFile.U32(0);
    EXPECT_TRUE(m_kTable.LoadFromBytes(Bytes(kFile)));
    EXPECT_EQ(m_kTable.GetCount(), 0u);
}

// Both groups carry key 901101, and the event values 11 and 22 tell which of them was kept.
TEST_F(ModelTableTest, ASecondGroupOfTheSameKeyReplacesTheFirst)
{
    test::ByteWriter kFile;
    kFile.U32(1);
    WriteModel(kFile, 5, "m.nif", 1.0f, 2);
    WriteGroupHeader(kFile, 901101, 1, 0, 0);
    WriteEvent(kFile, 0.0f, 11);
    WriteGroupHeader(kFile, 901101, 1, 0, 0);
    WriteEvent(kFile, 0.0f, 22);
    ASSERT_TRUE(m_kTable.LoadFromBytes(Bytes(kFile)));
    const CsC_ModelTable::sMODEL* pModel = m_kTable.GetModel(5);
    ASSERT_NE(pModel, nullptr);
    // The record declares two groups, but the stored count ends at 1: after loading it gives the
    // groups kept, not the number in the file.
    EXPECT_EQ(pModel->kInfo.nGroupCount, 1);
    EXPECT_EQ(pModel->kGroups.at(901101)->kEvents[0]->nValue, 22);
}

TEST_F(ModelTableTest, DamagedFilesLeaveTheTableEmpty)
{
    const std::vector<uint8_t> kGood = Bytes(TwoModels());
    struct Case { const char* szName; std::vector<uint8_t> kBytes; };
    std::vector<Case> kCases;
    kCases.push_back({ "empty file", {} });
    // 186 of the last record's 196 bytes remain. Model 80001 is still complete in the data, yet it
    // must not be kept either.
    kCases.push_back({ "cut in the last record", std::vector<uint8_t>(kGood.begin(), kGood.end() - 10) });
    // The model count, the first model, its group header and 100 of the 192 bytes of its first
    // event.
    kCases.push_back({ "cut in an event", std::vector<uint8_t>(kGood.begin(), kGood.begin() + 4 + 196 + 16 + 100) });
    {
        test::ByteWriter kFile;
        // A million records of 196 bytes would need 196 MB, while the file holds one record.
        kFile.U32(1000000); // models past the end
        WriteModel(kFile, 1, "a.nif", 1.0f, 0);
        kCases.push_back({ "model count past the end", Bytes(kFile) });
    }
    {
        test::ByteWriter kFile;
        kFile.U32(1);
        // With 16 bytes per header this count needs about 34 GB. Computed in 32 bits the size
        // would wrap to 0xFFFFFFF0, so the case also covers the arithmetic of the bounds check.
        WriteModel(kFile, 1, "a.nif", 1.0f, 0x7FFFFFFF);
        kCases.push_back({ "group count past the end", Bytes(kFile) });
    }
    {
        test::ByteWriter kFile;
        kFile.U32(1);
        WriteModel(kFile, 1, "a.nif", 1.0f, -1);
        kCases.push_back({ "negative group count", Bytes(kFile) });
    }
    {
        test::ByteWriter kFile;
        kFile.U32(1);
        WriteModel(kFile, 1, "a.nif", 1.0f, 1);
        // 16777216 events of 192 bytes make 3221225472 bytes, more than a signed 32-bit integer
        // holds.
        WriteGroupHeader(kFile, 1, 0x01000000, 0, 0);
        kCases.push_back({ "event count past the end", Bytes(kFile) });
    }
    {
        test::ByteWriter kFile;
        kFile.U32(1);
        WriteModel(kFile, 1, "a.nif", 1.0f, 1);
        // The event count is zero, so the shader count is the one value that can make the load
        // fail.
        WriteGroupHeader(kFile, 1, 0, 0, -3);
        kCases.push_back({ "negative shader count", Bytes(kFile) });
    }
    for (const Case& kCase : kCases) {
        // Each case starts from a filled table. The count of 0 below therefore shows that the
        // failed load removed the earlier models, not merely that it added none.
        ASSERT_TRUE(m_kTable.LoadFromBytes(kGood));
        EXPECT_FALSE(m_kTable.LoadFromBytes(kCase.kBytes)) << kCase.szName;
        EXPECT_EQ(m_kTable.GetCount(), 0u) << kCase.szName;
    }
}

TEST_F(ModelTableTest, TextsWithoutTerminatorAreClosedOnTheirLastByte)
{
    test::ByteWriter kFile;
    kFile.U32(1);
    // Writes the model record field by field, with all 160 path bytes used and no room for a zero.
    // The loader has to give up the last character, so 159 remain; the event text keeps 127 of 128
    // and the node name 31 of 32.
    kFile.U32(9).Bytes(std::string(160, 'p')).F32(1).F32(1).F32(1).I32(1).Zeros(16);
    WriteGroupHeader(kFile, 1, 1, 0, 1);
    WriteEvent(kFile, 0.0f, 1, std::string(128, 'e'));
    WriteShader(kFile, std::string(32, 's'), 0);
    ASSERT_TRUE(m_kTable.LoadFromBytes(Bytes(kFile)));
    const CsC_ModelTable::sMODEL* pModel = m_kTable.GetModel(9);
    ASSERT_NE(pModel, nullptr);
    EXPECT_EQ(std::strlen(pModel->kInfo.szPath), 159u);
    EXPECT_EQ(std::strlen(pModel->kGroups.at(1)->kEvents[0]->szText), 127u);
    EXPECT_EQ(std::strlen(pModel->kGroups.at(1)->kShaders[0]->szNodeName), 31u);
}

TEST_F(ModelTableTest, IconPathsReplaceTheExtensionOrFallBackToTheDummy)
{
    test::ByteWriter kFile;
    kFile.U32(3);
    WriteModel(kFile, 80001, "Data\\Tamer\\80001\\80001.kfm", 1.0f, 0);
    // Without an extension the suffix goes on the end of the name. Cutting at the last dot of the
    // whole path would give "Data\Mon\aS.tga" instead.
    WriteModel(kFile, 2, "C:Data\\Mon\\a.b\\mon", 1.0f, 0);
    // Just the last extension is cut, so ".v2" stays in the name, and the forward slashes are kept
    // as they are.
    WriteModel(kFile, 3, "Data/Pet/pet.v2.nif", 1.0f, 0);
    ASSERT_TRUE(m_kTable.LoadFromBytes(Bytes(kFile)));
    EXPECT_EQ(m_kTable.GetSmallIconPath(80001), "Data\\Tamer\\80001\\80001S.tga");
    EXPECT_EQ(m_kTable.GetLargeIconPath(80001), "Data\\Tamer\\80001\\80001L.tga");
    EXPECT_EQ(m_kTable.GetXLIconPath(80001), "Data\\Tamer\\80001\\80001XL.tga");
    EXPECT_EQ(m_kTable.GetEvoIconPath(80001), "Data\\Tamer\\80001\\80001_evo.tga");
    EXPECT_EQ(m_kTable.GetSmallIconPath(2), "Data\\Mon\\a.b\\monS.tga") << "drive dropped; a dot in a folder is no extension";
    EXPECT_EQ(m_kTable.GetSmallIconPath(3), "Data/Pet/pet.v2S.tga");
    // An unknown model still gets a path with the suffix of the requested size, so callers need
    // not handle an empty one.
    EXPECT_EQ(m_kTable.GetXLIconPath(4242), "Data\\Dummy\\dummyXL.tga");
}

TEST_F(ModelTableTest, LoadsTheLooseFileOrTheFileInArchiveZero)
{
    // Declared before kCwd and so destroyed after it: the directory outlives the object that made
    // it the current one.
    test::TempDir kDir;
    test::ScopedCurrentDirectory kCwd(kDir.Path());
    EXPECT_FALSE(m_kTable.Load()) << "no file anywhere";
    EXPECT_EQ(m_kTable.GetCount(), 0u);

    test::TableFileSet().Add(CsC_ModelTable::kFilePath, TwoModels().Str()).WriteLoose(kDir.Path());
    ASSERT_TRUE(m_kTable.Load());
    EXPECT_EQ(m_kTable.GetCount(), 2u);

    // Archive 0 holds a one-model table: it wins over the loose file.
    test::ByteWriter kPacked;
    kPacked.U32(1);
    WriteModel(kPacked, 777, "Data\\packed.nif", 2.0f, 0);
    ASSERT_TRUE(test::TableFileSet().Add(CsC_ModelTable::kFilePath, kPacked.Str()).WriteArchive(kDir.Path() / "Data\\Pack01"));
    ASSERT_TRUE(PackInit(true, { "Data\\Pack01" }, false));
    // Loading again replaces the contents: the count becomes 1, not 3.
    ASSERT_TRUE(m_kTable.Load());
    EXPECT_EQ(m_kTable.GetCount(), 1u);
    EXPECT_NE(m_kTable.GetModel(777), nullptr);
}

TEST(ModelTableWearTest, WearerTypesTable)
{
    struct Case { uint32_t nModel; int32_t nType; bool bWear, bWearEx; };
    // The type 2 rows show where the two checks differ: 80007 and 80010 pass CanWearEx but not
    // CanWear, and 80011 passes neither. In the other rows both agree. The type 0 row shows that
    // this type fits not even 80001.
    const Case kCases[] = {
        { 80001, 1, true, true },   { 80012, 1, true, true },   { 80001, 2, true, true },
        { 80004, 2, true, true },   { 80007, 2, false, true },  { 80010, 2, false, true },
        { 80011, 2, false, false }, { 80005, 3, true, true },   { 80004, 3, false, false },
        { 80003, 4, false, false }, { 80008, 4, true, true },   { 80003, 5, true, true },
        { 80011, 5, false, false }, { 80001, 6, true, true },   { 80002, 6, false, false },
        { 80012, 17, true, true },  { 80012, 18, false, false }, { 80001, 0, false, false },
    };
    for (const Case& kCase : kCases) {
        EXPECT_EQ(CsC_ModelTable::CanWear(kCase.nModel, kCase.nType), kCase.bWear) << kCase.nModel << " / " << kCase.nType;
        EXPECT_EQ(CsC_ModelTable::CanWearEx(kCase.nModel, kCase.nType), kCase.bWearEx) << kCase.nModel << " / " << kCase.nType;
    }
    // Types 6 and 17 lead to a single model each. Type 5 gives 0 below although CanWear accepts
    // 80003 for it, so 0 does not mean that nobody can wear the type.
    EXPECT_EQ(CsC_ModelTable::GetWearerModelID(6), 80001u);
    EXPECT_EQ(CsC_ModelTable::GetWearerModelID(17), 80012u);
    EXPECT_EQ(CsC_ModelTable::GetWearerModelID(18), 0u);
    EXPECT_EQ(CsC_ModelTable::GetWearerModelID(5), 0u);
}

TEST(ModelGroupTest, DeleteEntriesEmptiesBothListsAndLeavesAnUnusedGroupAlone)
{
    sMODEL_GROUP* pGroup = new sMODEL_GROUP;
    pGroup->DeleteEntries();
    EXPECT_EQ(pGroup->kEvents.nGrowStep, 0) << "a list that never grew is unchanged";
    EXPECT_EQ(pGroup->kEvents.ppArray, nullptr);

    for (int i = 0; i < 3; ++i) {
        auto* pEvent = new sMODEL_EVENT{};
        // The times go in as 3, 2, 1, so each new event has to move to the front and the last one
        // ends at index 0.
        pEvent->fTime = static_cast<float>(3 - i);
        ASSERT_TRUE(pGroup->InsertEvent(pEvent));
    }
    ASSERT_TRUE(pGroup->kShaders.Append(new sMODEL_SHADER{}));
    // Three inserts take the capacity from 1 to 2 to 4, which leaves one slot free.
    EXPECT_EQ(pGroup->kEvents.nCapacity, 4) << "one, then doubled";
    EXPECT_FLOAT_EQ(pGroup->kEvents[0]->fTime, 1.0f);
    pGroup->kHeader.nKey = 42;
    pGroup->DeleteEntries();
    EXPECT_EQ(pGroup->kEvents.nCount, 0);
    EXPECT_EQ(pGroup->kEvents.nCapacity, 0);
    EXPECT_EQ(pGroup->kEvents.ppArray, nullptr);
    EXPECT_EQ(pGroup->kShaders.nCount, 0);
    EXPECT_EQ(pGroup->kShaders.ppArray, nullptr);
    EXPECT_EQ(pGroup->kHeader.nKey, 42) << "the header stays";

    // The list has to work again after being emptied, and it starts over at one slot instead of
    // going back to the four it had.
    ASSERT_TRUE(pGroup->InsertEvent(new sMODEL_EVENT{}));
    EXPECT_EQ(pGroup->kEvents.nCapacity, 1) << "a fresh one-slot array";
    pGroup->DeleteEntries();
    delete pGroup;
}
