/*
 * Checks how the map object table is put together from two binary files, each nested as maps,
 * groups and items. TableObjFile turns small in-memory descriptions into file bytes, WriteFiles
 * places them, and Load reads them back either loose or from a pack archive. The tests cover which
 * file wins for a shared map, what happens when files are missing or malformed, and which source
 * is chosen. The last one fills a table in memory without loading anything.
 */
#include "client/table/CsTableObjMng.h"

#include "client/table/CsTableBase.h"

#include "TableTestFolder.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Group {
    int32_t nId;
    std::vector<std::string> vecItems;
};
struct Map {
    int32_t nId;
    std::vector<Group> vecGroups;
};

// Each level is a count followed by its entries, and an entry starts with its id. An item has no
// id, only its length and bytes. For example { { 5, {} } } gives the numbers 1, 5, 0: one map, id
// 5, no groups.
std::string TableObjFile(const std::vector<Map>& vecMaps)
{
    test::TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(vecMaps.size()));
    for (const Map& kMap : vecMaps) {
        kFile.I32(kMap.nId).Count(static_cast<int32_t>(kMap.vecGroups.size()));
        for (const Group& kGroup : kMap.vecGroups) {
            kFile.I32(kGroup.nId).Count(static_cast<int32_t>(kGroup.vecItems.size()));
            for (const std::string& kItem : kGroup.vecItems) {
                // The length counts bytes without a terminator, so an empty item is a 0 with
                // nothing after it.
                kFile.I32(static_cast<int32_t>(kItem.size()));
                kFile.Bytes().Bytes(kItem);
            }
        }
    }
    return kFile.Str();
}

std::string ItemText(const CsTableObjMng::sITEM& kItem)
{
    // The length must be passed along, because the item's bytes are stored without a closing zero.
    return std::string(reinterpret_cast<const char*>(kItem.pData.get()), static_cast<size_t>(kItem.nLength));
}

// The two files share only map 2, with different groups in it, so the tests can tell replacing an
// entry from merging it.
const std::string kFirst = TableObjFile({ { 1, { { 10, { "one", "" } } } }, { 2, { { 20, { "first file" } } } } });
const std::string kSecond = TableObjFile({ { 2, { { 21, { "second file" } } } }, { 3, { { 30, { "three" } } } } });

class TableObjTest : public table_test::ManagerTest<CsTableObjMng> {
protected:
    // An empty string means that the file is not written. A file without maps is something else:
    // TableObjFile({}) still holds its zero count, so it is written.
    void WriteFiles(const std::string& kOne, const std::string& kTwo)
    {
        test::TableFileSet kFiles;
        if (!kOne.empty())
            kFiles.Add(CsTableObjMng::kFirstFilePath, kOne);
        if (!kTwo.empty())
            kFiles.Add(CsTableObjMng::kSecondFilePath, kTwo);
        kFiles.WriteLoose(m_kDir.Path());
    }
};

} // namespace

TEST_F(TableObjTest, AMapInBothFilesKeepsTheSecondFilesEntry)
{
    WriteFiles(kFirst, kSecond);
    ASSERT_TRUE(m_kTable.Load(FT_FILE));
    // Two maps from each file, with map 2 counted once: 2 + 2 - 1 = 3.
    ASSERT_EQ(m_kTable.GetMapTable().size(), 3u);

    const CsTableObjMng::sMAP_OBJ* pMap2 = m_kTable.FindMap(2);
    ASSERT_NE(pMap2, nullptr);
    EXPECT_EQ(pMap2->FindGroup(20), nullptr) << "the first file's entry of map 2 is gone whole";
    ASSERT_NE(pMap2->FindGroup(21), nullptr);
    EXPECT_EQ(ItemText(*pMap2->FindGroup(21)->vecItem[0]), "second file");

    const CsTableObjMng::sMAP_OBJ* pMap1 = m_kTable.FindMap(1);
    ASSERT_NE(pMap1, nullptr);
    ASSERT_NE(pMap1->FindGroup(10), nullptr);
    ASSERT_EQ(pMap1->FindGroup(10)->vecItem.size(), 2u);
    EXPECT_EQ(ItemText(*pMap1->FindGroup(10)->vecItem[0]), "one");
    EXPECT_EQ(pMap1->FindGroup(10)->vecItem[1]->nLength, 0);
    ASSERT_NE(m_kTable.FindMap(3), nullptr);
}

TEST_F(TableObjTest, MissingFilesAreSkippedSilently)
{
    test::MessageBoxRecorder kBoxes;
    WriteFiles(kFirst, "");
    ASSERT_TRUE(m_kTable.Load(FT_FILE));
    EXPECT_EQ(m_kTable.GetMapTable().size(), 2u) << "with no second file every entry of the first is there";
    ASSERT_NE(m_kTable.FindMap(2), nullptr);
    EXPECT_NE(m_kTable.FindMap(2)->FindGroup(20), nullptr);

    m_kTable.Delete();
    // Both loose files go away with this folder. Loading then still succeeds and gives an empty
    // table, without a message box.
    std::filesystem::remove_all(m_kDir / "Data");
    EXPECT_TRUE(m_kTable.Load(FT_FILE));
    EXPECT_TRUE(m_kTable.GetMapTable().empty());
    EXPECT_EQ(kBoxes.Count(), 0u);
}

TEST_F(TableObjTest, ThePackModeReadsArchiveZeroOnlyWhenItHoldsBothFiles)
{
    // Loose files that differ from the archived ones show which source was read.
    WriteFiles(TableObjFile({ { 5, {} } }), TableObjFile({}));
    ASSERT_TRUE(test::TableFileSet()
                    .Add(CsTableObjMng::kFirstFilePath, kFirst)
                    .Add(CsTableObjMng::kSecondFilePath, kSecond)
                    .WriteArchive(m_kDir / "Data\\Pack01"));
    ASSERT_TRUE(test::TableFileSet().WriteArchive(m_kDir / "Data\\Pack02"));
    ASSERT_TRUE(PackInit(true, { "Data\\Pack01", "Data\\Pack02" }, false));
    ASSERT_TRUE(m_kTable.Load(FT_FILEPACK));
    EXPECT_EQ(m_kTable.GetMapTable().size(), 3u);
    // Map 5 exists only in the loose file, so its absence shows that the archive was read.
    EXPECT_EQ(m_kTable.FindMap(5), nullptr);
    // The pack system is shut down before Pack01 is written again and opened anew with other
    // contents.
    PackShutdown();

    m_kTable.Delete();
    ASSERT_TRUE(test::TableFileSet().Add(CsTableObjMng::kFirstFilePath, kFirst).WriteArchive(m_kDir / "Data\\Pack01"));
    ASSERT_TRUE(PackInit(true, { "Data\\Pack01", "Data\\Pack02" }, false));
    ASSERT_TRUE(m_kTable.Load(FT_FILEPACK));
    // The loose files hold map 5 and no map. Taking the first file from the archive and the second
    // from disk would have given maps 1 and 2 instead.
    EXPECT_EQ(m_kTable.GetMapTable().size(), 1u) << "one archived file is not enough: both are read loose";
    EXPECT_NE(m_kTable.FindMap(5), nullptr);
}

TEST_F(TableObjTest, AMalformedFileFailsTheLoadAndEmptiesTheTable)
{
    test::TableFileWriter kLong;
    kLong.Count(1).I32(4).Count(1).I32(40).Count(1).I32(100).U8(1);   // an item longer than the file
    test::TableFileWriter kNegative;
    kNegative.Count(1).I32(4).Count(1).I32(40).Count(1).I32(-1);
    // The third case is a complete table with one byte too many, so a file must end exactly after
    // its last item.
    for (const std::string& kBad : { kLong.Str(), kNegative.Str(), kFirst + "x" }) {
        // The first file is good and is read before the bad one, so the empty table shows that
        // maps already loaded are dropped as well.
        WriteFiles(kFirst, kBad);
        EXPECT_FALSE(m_kTable.Load(FT_FILE));
        EXPECT_TRUE(m_kTable.GetMapTable().empty());
    }
}

TEST(CsTableObjMng, TheTerrainCodeCanExtendAMapAtRunTime)
{
    CsTableObjMng kTable;
    // GetMap creates the entry when it is not there, unlike FindMap, which gives null for an
    // unknown id.
    CsTableObjMng::sMAP_OBJ& kMap = kTable.GetMap(12);
    EXPECT_EQ(kMap.nMapId, 12);
    EXPECT_EQ(&kTable.GetMap(12), &kMap) << "asked again, the same entry";
    CsTableObjMng::sITEM* pItem = kMap.AddItem(3, 16);
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(pItem->pData, nullptr) << "no buffer until allocated";
    ASSERT_TRUE(pItem->Alloc());
    ASSERT_NE(pItem->pData, nullptr);
    // Group 3 was made by the first AddItem. This call adds to it, which gives two items in one
    // group.
    kMap.AddItem(3, 4);
    ASSERT_NE(kMap.FindGroup(3), nullptr);
    EXPECT_EQ(kMap.FindGroup(3)->vecItem.size(), 2u);
    EXPECT_EQ(kMap.FindGroup(3)->nGroupId, 3);
    // A negative length can be constructed; it is Alloc that refuses it.
    CsTableObjMng::sITEM kNegative(-5);
    EXPECT_FALSE(kNegative.Alloc());
}
