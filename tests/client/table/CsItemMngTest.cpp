/*
 * Checks how CsItemMng fills its item, name, time-group, exchange, crafting and XAI tables from a
 * binary file, an archive or workbooks. ItemListFile values are turned into bytes in a fixed
 * section order and loaded through the fixture, and lookups then confirm the result. The crafting
 * and XAI sections come last and are often written by hand to test merging, end marks and damage.
 * Workbook tests set the country code first, since it selects both the paths and the name columns.
 * Message boxes are recorded throughout, because some faults are reported by a box while the load
 * still succeeds.
 */
#include "client/table/CsItemMng.h"

#include "ItemTableData.h"
#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/ByteWriter.h"
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kKoreaBin = "Data\\Bin\\Korea_Tr";

// "Data\Bin\Case<n>": a folder of its own for each case.
std::string CaseFolder(int nIndex)
{
    // The archive test needs every damaged file under the same file name at once, so the folder is
    // what tells the cases apart.
    return "Data\\Bin\\Case" + std::to_string(nIndex);
}
constexpr const char* kFileName = "ItemList.bin";

using namespace item_data;

// A file with something in every section.
ItemListFile FullFile()
{
    ItemListFile f;
    // The third argument is the time group. Group 7 is defined below, which lets the cooldown test
    // go from this item to its group; the cap has no group.
    CsItemMng::sINFO kSword = Item(15000, L"검", 7);
    kSword.nClass = 21;
    kSword.nSubClass = 4;
    kSword.nUseKind = 5;
    f.vItems = { kSword, Item(95000, L"Cap") };
    CsItemMng::sTYPE_NAME kType{};
    kType.nTypeID = 2100;
    std::wcsncpy(kType.szName, L"머리", 31);
    f.vTypeNames = { kType };
    f.vTimeGroups = { { 7, 1, 3750.0 }, { 8, 0, 10.0 } };
    // Keys combine class and sub-class as class × 100 + sub-class, so the sword's 21 and 4 give
    // 2104. Key 2100 has a value but no text, to test the two tables separately.
    f.vSubCategoryInfo = { { 2104, 55 }, { 2100, 3 } };
    f.vSubCategoryText = { { 2104, L"모자" } };
    f.vRanks = { { 15000, { 1, 4 } } };
    f.vAttribute0 = { 10, 20 };
    f.vAttribute1 = { 30 };
    // The keys are out of order on purpose, and the pair 100 and 200 occurs under 9 and 5. A
    // search in key order returns 5, one in file order would return 9.
    f.vExchanges = { { 9, Exchange(100, 200, 9) }, { 2, Exchange(100, 300, 2) }, { 5, Exchange(100, 200, 5) } };
    CsItemMng::sACCESSORY_OPTION kOption{};
    kOption.nID = 3;
    kOption.aOption[15].nMax = 99;
    f.vOptions = { { 3, kOption } };
    f.vEnchants = { { 3, { 3, 1, 4 } } };

    test::TableFileWriter kMake;
    kMake.Count(1).I32(90018).Count(1);                      // one NPC with one category
    // The first number is the key in the parent's map and the second is the id stored in the
    // record. They are equal here; the merge test gives them different values.
    kMake.I32(1).I32(1).WideText(L"무기").Count(1);          // category 1 with one sub-category
    kMake.I32(2).I32(2).WideText(L"검").Count(2);            // sub-category 2 with two recipes
    WriteRecipe(kMake, 501, 15000, { { 100, 2 }, { 101, 1 } });
    WriteRecipe(kMake, 502, 95000, {});
    f.kMake = kMake.Str();
    // The first argument is the count written to the file, separate from the entries supplied.
    // Later tests use that to announce more entries than they write.
    f.kXai = XaiSection(2, { { 7001, 50, 2 }, { 7002, 60, 3 } });
    return f;
}

class ItemTableTest : public table_test::ManagerTest<CsItemMng> {
protected:
    ItemTableTest() : ManagerTest(kKoreaBin, kFileName) {}

    const CsItemMng::sINFO* Find(int32_t nId) const
    {
        // The map is keyed by unsigned ids, hence the cast from the signed ids used in the tests.
        // A missing id gives null.
        return FindRecord(m_kTable.GetItemMap(), static_cast<uint32_t>(nId));
    }
};

} // namespace

TEST_F(ItemTableTest, AFileWithEverySectionFillsEveryMap)
{
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(LoadLoose(FullFile().Str()));
    EXPECT_EQ(kBoxes.Count(), 0u);

    ASSERT_NE(Find(15000), nullptr);
    EXPECT_STREQ(Find(15000)->szName, L"검");
    EXPECT_TRUE(Find(15000)->IsUseKind4To7());
    EXPECT_FALSE(Find(95000)->IsUseKind4To7());
    EXPECT_TRUE(m_kTable.HasItem(95000));
    EXPECT_FALSE(m_kTable.HasItem(7001)) << "an XAI code is not an item of the main list";

    ASSERT_NE(m_kTable.GetTypeName(2100), nullptr);
    EXPECT_STREQ(m_kTable.GetTypeName(2100), L"머리");
    EXPECT_EQ(m_kTable.GetTypeName(2101), nullptr);

    // 21 × 100 + 4 = 2104, whose value is 55. An unknown sub-category gives 0 here, whereas a
    // missing text gives null, so only the text lookup can tell absence from a stored value.
    EXPECT_EQ(m_kTable.GetSubCategoryInfoByClass(21, 4), 55) << "class 21, sub-class 4 is sub-category 2104";
    EXPECT_EQ(m_kTable.GetSubCategoryInfo(2100), 3);
    EXPECT_EQ(m_kTable.GetSubCategoryInfo(2105), 0);
    ASSERT_NE(m_kTable.GetSubCategoryText(2104), nullptr);
    EXPECT_STREQ(m_kTable.GetSubCategoryText(2104), L"모자");
    EXPECT_EQ(m_kTable.GetSubCategoryText(2100), nullptr) << "a value without a text";

    EXPECT_EQ(m_kTable.GetItemRank(15000), 4) << "the second half of the rank record";
    EXPECT_EQ(m_kTable.GetItemRank(95000), 0);

    ASSERT_NE(m_kTable.FindAttributeData(0, 1), nullptr);
    EXPECT_EQ(*m_kTable.FindAttributeData(0, 1), 20);
    ASSERT_NE(m_kTable.FindAttributeData(1, 0), nullptr);
    EXPECT_EQ(*m_kTable.FindAttributeData(1, 0), 30);
    EXPECT_EQ(m_kTable.FindAttributeData(1, 1), nullptr);
    EXPECT_EQ(m_kTable.FindAttributeData(2, 0), nullptr);
    EXPECT_EQ(m_kTable.FindAttributeData(0, -1), nullptr);

    ASSERT_NE(m_kTable.FindExchange(100, 200), nullptr);
    // The message's three keys belong to two item pairs. Key 2 holds 100 and 300 and is passed
    // over, so key 5 is the first with 100 and 200. The pair is directed: 200 to 100 finds
    // nothing.
    EXPECT_EQ(m_kTable.FindExchange(100, 200)->nCol10, 5) << "the first match in key order (keys 2, 5, 9)";
    EXPECT_EQ(m_kTable.FindExchange(100, 300)->nCol10, 2);
    EXPECT_EQ(m_kTable.FindExchange(200, 100), nullptr);

    const CsItemMng::sACCESSORY_OPTION* pOption = FindRecord(m_kTable.GetAccessoryOptionMap(), 3);
    ASSERT_NE(pOption, nullptr);
    EXPECT_EQ(pOption->aOption[15].nMax, 99);
    const CsItemMng::sACCESSORY_ENCHANT* pEnchant = FindRecord(m_kTable.GetAccessoryEnchantMap(), 3);
    ASSERT_NE(pEnchant, nullptr);
    EXPECT_EQ(pEnchant->nCol4, 4);

    const CsItemMng::sXAI_INFO* pXai = m_kTable.FindXaiInfo(7002);
    ASSERT_NE(pXai, nullptr);
    EXPECT_EQ(pXai->nGauge, 60);
    EXPECT_EQ(pXai->nCrystal, 3);
    EXPECT_EQ(m_kTable.FindXaiInfo(15000), nullptr) << "an item of the main list only is not an XAI item";
}

TEST_F(ItemTableTest, TheFirstItemOfATypeIsTheLowestIdOfThatTypeAndSubtype)
{
    ItemListFile f;
    const auto Typed = [](int32_t nId, uint16_t nClass, uint16_t nSubClass) {
        CsItemMng::sINFO kItem = Item(nId, L"Item");
        kItem.nClass = nClass;
        kItem.nSubClass = nSubClass;
        return kItem;
    };
    // For class 191 and sub-class 1 the candidates are 900 and 800, so the lower id wins although
    // it comes later. Id 700 is lower still but has sub-class 2, and 600 belongs to another class.
    f.vItems = {Typed(900, 191, 1), Typed(700, 191, 2), Typed(800, 191, 1), Typed(600, 192, 1)};
    ASSERT_TRUE(LoadLoose(f.Str()));
    ASSERT_NE(m_kTable.FindFirstOfType(191, 1), nullptr);
    EXPECT_EQ(m_kTable.FindFirstOfType(191, 1)->nID, 800) << "id order, not file order; subtype 2 is another kind";
    EXPECT_EQ(m_kTable.FindFirstOfType(191, 2)->nID, 700);
    EXPECT_EQ(m_kTable.FindFirstOfType(192, 2), nullptr);
    EXPECT_EQ(m_kTable.FindFirstOfType(190, 1), nullptr);
}

TEST_F(ItemTableTest, TimeGroupsCarryTheirCooldownAndLookupsNeverAddEntries)
{
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(LoadLoose(FullFile().Str()));

    EXPECT_TRUE(m_kTable.HasTimeGroup(7));
    CsItemMng::sTIME_GROUP* pGroup = m_kTable.GetTimeGroupEntry(7);
    ASSERT_NE(pGroup, nullptr);
    EXPECT_EQ(pGroup->kRecord.nFlag, 1);
    EXPECT_EQ(pGroup->kRecord.dDuration, 3750.0);

    CsItemMng::sCOOLDOWN* pCooldown = m_kTable.GetTimeGroup(*Find(15000));
    // The same address shows that the cooldown lives in the group's entry. Items that share a
    // group therefore share one cooldown, and starting it for one affects the others.
    ASSERT_EQ(pCooldown, &pGroup->kCooldown) << "the item's group is 7";
    EXPECT_EQ(pCooldown->dLastStart, -100000000.0) << "never used: long ago";
    EXPECT_EQ(pCooldown->dDuration, 3750.0);
    EXPECT_EQ(pCooldown->nState, 0);
    EXPECT_EQ(m_kTable.GetTimeGroup(*Find(95000)), nullptr) << "group id 0: none";

    // The item is built here and never added to the table: the lookup uses only its group id. A
    // lookup through the map's index operator would insert group 99, which the last check rules
    // out.
    CsItemMng::sINFO kOrphan = Item(1, L"x", 99);
    EXPECT_EQ(m_kTable.GetTimeGroup(kOrphan), nullptr) << "a group id the table lacks";
    EXPECT_EQ(m_kTable.GetTimeGroupEntry(99), nullptr);
    EXPECT_FALSE(m_kTable.HasTimeGroup(99)) << "the failed lookup added nothing";
}

TEST_F(ItemTableTest, TheCraftingSectionBuildsItsTreeAndMergesRepeatedKeys)
{
    test::TableFileWriter kMake;
    // The count is 2 although both blocks carry the same NPC id. Counts describe blocks in the
    // file, not distinct keys, so the loaded tree may be smaller than the counts suggest.
    kMake.Count(2);
    kMake.I32(90018).Count(1);
    kMake.I32(1).I32(1).WideText(L"무기").Count(1);
    kMake.I32(2).I32(2).WideText(L"검").Count(1);
    WriteRecipe(kMake, 501, 15000, { { 100, 2 }, { 101, 1 }, { 102, 7 } });
    kMake.I32(90018).Count(1);                                  // the same NPC again
    // Key 1 already exists, so id 11 and the new name are dropped, but the two sub-categories that
    // follow are still read and merged below it.
    kMake.I32(1).I32(11).WideText(L"다른 이름").Count(2);        // the same category: id and name stay
    kMake.I32(2).I32(22).WideText(L"다른 이름").Count(1);        // the same sub-category
    WriteRecipe(kMake, 502, 95000, {});
    kMake.I32(3).I32(3).WideText(L"창").Count(0);               // a new, empty sub-category
    ItemListFile f;
    f.kMake = kMake.Str();

    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(LoadLoose(f.Str()));
    const CsItemMng::sMAKE_NPC* pNpc = m_kTable.FindMakeNpc(90018);
    ASSERT_NE(pNpc, nullptr);
    EXPECT_EQ(pNpc->nNpcId, 90018);
    ASSERT_EQ(pNpc->mapGroup.size(), 1u);
    const CsItemMng::sMAKE_GROUP& kGroup = pNpc->mapGroup.at(1);
    EXPECT_EQ(kGroup.nId, 1);
    EXPECT_EQ(kGroup.kName, L"무기") << "the first name stays";
    ASSERT_EQ(kGroup.mapSubGroup.size(), 2u);
    const CsItemMng::sMAKE_SUBGROUP& kSub = kGroup.mapSubGroup.at(2);
    EXPECT_EQ(kSub.kName, L"검");
    // Recipe 501 comes from the first block and 502 from the second. Names and ids of a repeated
    // level are ignored, while its recipes are appended.
    ASSERT_EQ(kSub.vItem.size(), 2u) << "recipes of both blocks, in file order";
    EXPECT_EQ(kSub.vItem[0].nRecipeId, 501);
    EXPECT_EQ(kSub.vItem[0].nResultItemId, 15000);
    EXPECT_EQ(kSub.vItem[0].nPrice, 500);
    ASSERT_EQ(kSub.vItem[0].vMaterial.size(), 3u);
    EXPECT_EQ(kSub.vItem[0].vMaterial[2].nItemId, 102);
    EXPECT_EQ(kSub.vItem[0].vMaterial[2].nCount, 7);
    EXPECT_EQ(kSub.vItem[1].nRecipeId, 502);
    EXPECT_TRUE(kSub.vItem[1].vMaterial.empty());
    EXPECT_TRUE(kGroup.mapSubGroup.at(3).vItem.empty());
    EXPECT_EQ(m_kTable.FindMakeNpc(90019), nullptr);
}

TEST_F(ItemTableTest, ACraftingCountOfZeroLeavesTheXaiSectionRightAfterIt)
{
    ItemListFile f;
    // Four zero bytes are the whole crafting section: a zero count with nothing after it. If the
    // reader consumed any more, it would take the XAI count from the wrong place.
    f.kMake = std::string(4, '\0');
    f.kXai = XaiSection(1, { { 7001, 50, 2 } });
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(LoadLoose(f.Str()));
    EXPECT_EQ(m_kTable.FindMakeNpc(0), nullptr);
    ASSERT_NE(m_kTable.FindXaiInfo(7001), nullptr) << "the XAI count was read from the four bytes after the count";
    EXPECT_EQ(m_kTable.FindXaiInfo(7001)->nGauge, 50);
}

TEST_F(ItemTableTest, AnXaiCodeOfZeroEndsTheSectionWhetherOrNotTheRestIsWritten)
{
    // Both files announce three entries. After the entry with code 0, the reader accepts either
    // all the remaining announced entries or the end of the file; the malformed cases show that a
    // partial entry is refused.
    const std::vector<XaiEntry> kMarkerSecond = { { 7001, 50, 2 }, { 0, 0, 0 }, { 7002, 60, 3 } };
    const std::string kCases[] = {
        XaiSection(3, kMarkerSecond),                                      // all three entries written
        XaiSection(3, { kMarkerSecond[0], kMarkerSecond[1] }),             // the file ends at the marker
    };
    for (const std::string& kXai : kCases) {
        ItemListFile f;
        f.kXai = kXai;
        test::MessageBoxRecorder kBoxes;
        ASSERT_TRUE(LoadLoose(f.Str())) << kXai.size();
        EXPECT_NE(m_kTable.FindXaiInfo(7001), nullptr);
        EXPECT_EQ(m_kTable.FindXaiInfo(7002), nullptr) << "nothing after the marker is read";
        EXPECT_EQ(m_kTable.FindXaiInfo(0), nullptr);
        m_kTable.Delete();
    }
}

TEST_F(ItemTableTest, ADuplicateXaiCodeIsReportedAndKeepsTheFirstEntry)
{
    ItemListFile f;
    // The second 7001 has different values, so the check on gauge and crystal shows which entry
    // survived. It still uses up one of the three counted entries, and 7002 is read after it.
    f.kXai = XaiSection(3, { { 7001, 50, 2 }, { 7001, 99, 9 }, { 7002, 60, 3 } });
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(LoadLoose(f.Str()));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"중복된 아이템이 있습니다. ItemCode : 7001");
    EXPECT_EQ(kBoxes.Boxes()[0].caption, L"CsMessage");
    EXPECT_EQ(m_kTable.FindXaiInfo(7001)->nGauge, 50);
    EXPECT_EQ(m_kTable.FindXaiInfo(7001)->nCrystal, 2);
    EXPECT_NE(m_kTable.FindXaiInfo(7002), nullptr) << "reading goes on after a duplicate";
}

TEST_F(ItemTableTest, RecordsAreReadAtTheirFileOffsetsAndTheirTextsAreClosed)
{
    // One item written byte by byte, independent of the record type, with every text filled to the end.
    test::ByteWriter kItem;
    // The name takes all 64 units and leaves no room for a terminator. With the 4-byte id it ends
    // at offset 132, where the -5 follows; the comment then occupies 1024 bytes from offset 136.
    kItem.I32(4242).FixedWide(std::wstring(64, L'가'), 64).I32(-5).FixedWide(L"줄\n둘", 512);
    kItem.FixedText(std::string(64, 'm'), 64).U16(6).FixedWide(L"둘째", 64).U8(19).U8(0);
    kItem.U16(21).U16(4).I32(18).I32(2104).U16(0).U8(0).U8(0).U16(7).U16(99).U16(30);
    // The padding is computed from the bytes written so far, which total 1378 here, so 158 zeros
    // bring the next field to offset 1536. A field changed above shortens or lengthens the padding
    // and leaves the later offsets alone.
    kItem.Zeros(1536 - kItem.Size()).U8(1).U8(0).U16(0).I32(8001).U8(3).U8(9);
    // Another 34 zeros lead from 1546 to offset 1580. The period of 43200 minutes, which is 30
    // days, sits there, and the flag follows at 1588.
    kItem.Zeros(1580 - kItem.Size()).I32(43200).U8(0).U8(0).U16(0).U8(1).Zeros(3);
    ASSERT_EQ(kItem.Size(), 1592u);
    test::TableFileWriter kFile;
    kFile.Count(1).Bytes().Bytes(kItem.Str());
    // The first four bytes of an empty file are its item count. They are dropped because the count
    // of 1 above takes their place.
    const std::string kRest = ItemListFile().Str().substr(4); // every section after the items, empty

    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(LoadLoose(kFile.Str() + kRest));
    const CsItemMng::sINFO* pItem = Find(4242);
    ASSERT_NE(pItem, nullptr);
    // The loader puts the terminator in the last unit, index 63, so one character is lost. Without
    // it, reading the name would run on into the -5 stored behind it.
    EXPECT_EQ(std::wstring(pItem->szName), std::wstring(63, L'가')) << "a name filled to its last unit is cut to 63";
    EXPECT_EQ(pItem->nCol4, -5);
    EXPECT_STREQ(pItem->szComment, L"줄\n둘");
    EXPECT_EQ(std::string(pItem->szModel), std::string(63, 'm'));
    EXPECT_EQ(pItem->nUseKind, 6);
    EXPECT_STREQ(pItem->szSecondName, L"둘째");
    EXPECT_EQ(pItem->nClass, 21);
    EXPECT_EQ(pItem->nSubClass, 4);
    EXPECT_EQ(pItem->nType, 2104);
    EXPECT_EQ(pItem->nTimeGroup, 7);
    EXPECT_EQ(pItem->nMaxStack, 99);
    EXPECT_EQ(pItem->nRequiredLevel, 30);
    EXPECT_EQ(pItem->nCol42Flag, 1);
    EXPECT_EQ(pItem->nSkillCode, 8001);
    EXPECT_EQ(pItem->nRateMin, 3);
    EXPECT_EQ(pItem->nRateMax, 9);
    EXPECT_EQ(pItem->nUsePeriodMinutes, 43200);
    EXPECT_EQ(pItem->nStartsOnFirstUse, 1);
}

TEST_F(ItemTableTest, MalformedFilesFailCleanlyLooseAndPacked)
{
    const auto WithMake = [](std::string kMake) {
        ItemListFile f;
        f.kMake = std::move(kMake);
        return f.Str();
    };
    const auto Make = [](auto fill) {
        test::TableFileWriter kFile;
        fill(kFile);
        return kFile.Str();
    };
    const ItemListFile kFull = FullFile();
    const std::string kFullBytes = kFull.Str();
    // An empty file ends with the four-byte XAI count. Removing it leaves a valid beginning to
    // which a case can attach its own XAI section.
    const std::string kEmptyBeforeXai = ItemListFile().Str().substr(0, ItemListFile().Str().size() - 4);
    std::string kItemsBeyondFile = kFullBytes;
    // Only the lowest byte of the count changes, from 2 to 3, so the bytes of the next sections
    // stand where the third item is expected.
    kItemsBeyondFile[0] = 3; // three items counted, two written
    std::string kHugeTypeCount = ItemListFile().Str();
    // Offset 4 skips the item count, and + 3 selects the highest byte of the type-name count.
    kHugeTypeCount[4 + 3] = 0x7F; // type-name count 0x7F000000 over an empty file
    ItemListFile kHugeAttribute;
    kHugeAttribute.vAttribute0 = { 1 };
    std::string kHugeAttributeBytes = kHugeAttribute.Str();
    // Sections 1-6 are empty counts (24 bytes); the attribute count of kind 0 follows.
    kHugeAttributeBytes[24 + 2] = 0x10;

    using Case = table_test::FileCase;
    // Each entry pairs a name for the failure message with the bytes of one damaged file. The
    // counts and lengths lie just past a limit or far beyond the file. The count 0x40000000 times
    // four wraps to 0 in 32 bits, so a size check done in 32 bits would let it through.
    const Case kCases[] = {
        { "empty file", "" },
        { "cut inside the sections", kFullBytes.substr(0, 1000) },
        { "item count beyond the file", kItemsBeyondFile },
        { "type-name count beyond the file", kHugeTypeCount },
        { "attribute count beyond the file", kHugeAttributeBytes },
        { "no crafting or XAI section", kFullBytes.substr(0, kFullBytes.size() - kFull.kMake.size() - kFull.kXai.size()) },
        { "crafting NPC count beyond the file", WithMake(Make([](auto& f) { f.Count(1000000); })) },
        { "crafting category count beyond the file", WithMake(Make([](auto& f) { f.Count(1).I32(1).Count(0x40000000); })) },
        { "crafting name longer than 2047 units",
          WithMake(Make([](auto& f) { f.Count(1).I32(1).Count(1).I32(1).I32(1).WideText(std::wstring(2048, L'x')).Count(0); })) },
        { "crafting name length negative",
          WithMake(Make([](auto& f) { f.Count(1).I32(1).Count(1).I32(1).I32(1).I32(-1).Count(0); })) },
        { "eleven materials", WithMake(Make([](auto& f) {
              f.Count(1).I32(1).Count(1).I32(1).I32(1).WideText(L"a").Count(1).I32(2).I32(2).WideText(L"b").Count(1);
              // Ten materials are the most a recipe may have, so eleven is the smallest count that
              // must fail. They are all written, which leaves the limit as the only reason.
              WriteRecipe(f, 1, 1, std::vector<Material>(11, Material{ 5, 1 }));
          })) },
        { "XAI entry cut short", kEmptyBeforeXai + XaiSection(1, {}) + "\x01\x02" },
        { "bytes after the XAI section", kFullBytes + std::string(3, '\0') },
        { "part of an entry after the XAI marker", kEmptyBeforeXai + XaiSection(3, { { 7, 1, 1 }, { 0, 0, 0 } }) + "\x05" },
    };

    test::TableFileSet kPacked;
    int nIndex = 0;
    for (const Case& c : kCases) {
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(LoadLoose(c.kBytes)) << c.szName;
        EXPECT_TRUE(m_kTable.GetItemMap().empty()) << c.szName << ": a failed load leaves the table empty";
        EXPECT_EQ(m_kTable.FindXaiInfo(7001), nullptr) << c.szName;
        EXPECT_EQ(kBoxes.Count(), 0u) << c.szName;
        // The index counts up in the order of the cases, and the second loop restarts at 0 and
        // walks them in the same order. That keeps each folder matched with its case name.
        kPacked.Add(CaseFolder(nIndex++) + "\\" + kFileName, c.kBytes);
    }

    // The files go into the second archive, from which the item table reads; the first is left
    // empty.
    OpenArchives(test::TableFileSet(), kPacked);
    nIndex = 0;
    for (const Case& c : kCases) {
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(m_kTable.Load(CaseFolder(nIndex++).c_str(), FT_FILEPACK)) << c.szName << " (archive)";
        EXPECT_TRUE(m_kTable.GetItemMap().empty()) << c.szName << " (archive)";
        EXPECT_EQ(kBoxes.Count(), 0u) << c.szName << " (archive)";
    }
}

TEST_F(ItemTableTest, TheArchiveGivesTheSameTableAndAMissingEntryFailsWithItsPath)
{
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add(std::string(kKoreaBin) + "\\" + kFileName, FullFile().Str()));
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kTable.Load(kKoreaBin, FT_FILEPACK));
    EXPECT_NE(Find(15000), nullptr);
    EXPECT_NE(m_kTable.FindMakeNpc(90018), nullptr);
    EXPECT_NE(m_kTable.FindXaiInfo(7001), nullptr);
    m_kTable.Delete();

    // The archive has only the Korean folder, and no loose file was written, so both modes fail.
    // Each shows one box with the same path, giving two in total.
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\English", FT_FILEPACK));
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\English", FT_FILE));
    ASSERT_EQ(kBoxes.Count(), 2u);
    for (const test::RecordedBox& kBox : kBoxes.Boxes())
        EXPECT_EQ(kBox.text, L"Data\\Bin\\English\\ItemList.bin 파일이 존재 하지 않습니다.");
}

TEST_F(ItemTableTest, OtherLoadModesReadNothingAndSucceed)
{
    WriteTableFile(kKoreaBin, FullFile().Str());
    // A readable file is present, so the empty table shows that these modes do not look for it.
    // Returning true with nothing loaded means callers cannot take success as proof of content.
    for (int nMode : { 1, 4, -1 }) {
        EXPECT_TRUE(m_kTable.Load(kKoreaBin, nMode)) << nMode;
        EXPECT_TRUE(m_kTable.GetItemMap().empty()) << nMode;
    }
}

TEST_F(ItemTableTest, TheWorkbooksLoadTheSameTablesAsTheFile)
{
    for (const auto& [nCountry, szBin] : { std::pair{ 100, "Data\\Bin\\Korea_Tr" }, std::pair{ 105, "Data\\Bin\\Taiwan" } }) {
        SCOPED_TRACE(nCountry);
        // The country has to be set before the workbooks are written, because their paths follow
        // it. The loads further down then look in the same place.
        g_nCountryCode = nCountry;
        const ItemListFile f = WorkbookFile(nCountry == 100 ? L"투구" : L"我们的剑");
        WriteTableFile(szBin, f.Str());
        WriteItemWorkbooks(f, nCountry);

        // Two separate tables hold the results side by side. Comparing them map by map shows a
        // column that only one of the two readers handles.
        CsItemMng kFileTable, kWorkbook;
        ASSERT_TRUE(kFileTable.Load(szBin, FT_FILE));
        test::MessageBoxRecorder kBoxes;
        ASSERT_TRUE(kWorkbook.Load(szBin, FT_EXCEL));
        EXPECT_EQ(kBoxes.Count(), 0u);
        ExpectSameItems(kFileTable, kWorkbook);
        kFileTable.Delete();
        kWorkbook.Delete();
    }
}

TEST_F(ItemTableTest, WorkbookItemRules)
{
    g_nCountryCode = 100;
    const ItemListFile f = WorkbookFile(L"투구");
    WriteItemWorkbooks(f, 100);
    ASSERT_TRUE(m_kTable.Load(kKoreaBin, FT_EXCEL));
    const CsItemMng::sINFO* pCap = Find(95000);
    ASSERT_NE(pCap, nullptr);
    // The type is built as 21 × 100 + 0 = 2100, the same form as the sub-category keys. The class
    // and sub-class below are its two parts again.
    EXPECT_EQ(pCap->nType, 2100) << "column 20 (21) × 100";
    EXPECT_EQ(pCap->nClass, 21);
    EXPECT_EQ(pCap->nSubClass, 0);
    EXPECT_STREQ(pCap->szModel, "Head");
    EXPECT_EQ(pCap->nCol39, 0) << "id 95000 keeps 0";
    // The sheet's 57 is divided as an integer, so the remainder 7 is lost. Item 95000 is exempt
    // from this rule and keeps 0.
    EXPECT_EQ(Find(15000)->nCol39, 5) << "57 / 10";
    EXPECT_STREQ(Find(15000)->szName, L"긴\n검");
    const CsItemMng::sTIME_GROUP* pGroup = m_kTable.GetTimeGroupEntry(7);
    ASSERT_NE(pGroup, nullptr);
    // 1 × 3600 + 2 × 60 + 30 = 3750 seconds. The workbook splits the duration into parts, while
    // the binary file stores the sum.
    EXPECT_EQ(pGroup->kRecord.dDuration, 3750.0) << "1 h, 2 min, 30 s";
    EXPECT_EQ(pGroup->kRecord.nFlag, 1);
    EXPECT_EQ(pGroup->kCooldown.dLastStart, CsItemMng::sCOOLDOWN::kLongAgo);
    EXPECT_EQ(m_kTable.GetTimeGroupEntry(8)->kRecord.nFlag, 0);
    const CsItemMng::sEXCHANGE* pExchange = FindRecord(m_kTable.GetExchangeMap(), 2);
    ASSERT_NE(pExchange, nullptr);
    // Counts above zero are counted wherever they stand. Stopping at the first zero would give 1
    // instead of 2, because the 3 comes after a zero.
    EXPECT_EQ(pExchange->nCountUsed, 2) << "counts 5, 0, 3, 0";
    EXPECT_EQ(m_kTable.GetExchangeMap().size(), 2u) << "column 0 of 0 ends the sheet";
}

TEST_F(ItemTableTest, AMissingItemWorkbookShowsItsBoxPerSheetAndTheQuestItemsStillLoad)
{
    g_nCountryCode = 102;
    WriteItemWorkbooks(WorkbookFile(L"Helmet"), 102);
    // The workbooks are written first and one is removed, so the quest-item workbook stays in
    // place and supplies the single item expected at the end.
    std::filesystem::remove(std::filesystem::current_path() / GetWorkbookPath("QV_Item_List"));
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_EXCEL));
    // The count must hold before the loop and the last check index into the list. The first ten
    // boxes name the missing file; the XAI reader has its own text, which names the sheet even
    // though the whole file is absent.
    ASSERT_EQ(kBoxes.Count(), 11u) << "nine sheets, the crafting sheet and the XAI sheet";
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(kBoxes.Boxes()[i].text, L"GameData\\English\\QV_Item_List_E.xls 이 존재 하지 않습니다.") << i;
    EXPECT_EQ(kBoxes.Boxes()[10].text, L"GameData\\English\\QV_Item_List_E.xls 파일에 XAI_Data 씨트가 존재 하지 않습니다.");
    EXPECT_EQ(m_kTable.GetItemMap().size(), 1u);
    EXPECT_NE(Find(95000), nullptr);
}

TEST_F(ItemTableTest, TheXaiSheetStopsAtCodeZeroAndKeepsTheFirstOfADuplicate)
{
    g_nCountryCode = 100;
    // The last argument leaves out the XAI sheet. The load reports that with one box and still
    // succeeds with the other tables filled.
    WriteItemWorkbooks(WorkbookFile(L"투구"), 100, false);
    {
        // The inner scope ends this recorder before another is created below, so the boxes of the
        // two loads are not mixed.
        test::MessageBoxRecorder kBoxes;
        ASSERT_TRUE(m_kTable.Load(kKoreaBin, FT_EXCEL));
        ASSERT_EQ(kBoxes.Count(), 1u);
        EXPECT_EQ(kBoxes.Boxes()[0].text, L"GameData\\Korea\\QV_Item_List.xls 파일에 XAI_Data 씨트가 존재 하지 않습니다.");
        EXPECT_EQ(m_kTable.FindXaiInfo(7001), nullptr);
        EXPECT_FALSE(m_kTable.GetItemMap().empty()) << "the load goes on";
        m_kTable.Delete();
    }
    test::WorkbookWriter kList;
    kList.Sheet(L"Item_Make");
    kList.Sheet(L"XAI_Data").Row(0, { L"heading" });
    // Entries start at row 2. The crystal count 258 is 0x102, whose low 8 bits are 2. Row 3
    // repeats the code, and row 4 has none, which ends the sheet before 7003.
    kList.Row(2, { 7001, test::Cell(), 50, 258 })    // crystals: the low 8 bits
        .Row(3, { 7001, test::Cell(), 99, 9 })
        .Row(4, { test::Cell(), test::Cell(), 1, 1 })
        .Row(5, { 7003, test::Cell(), 1, 1 });
    ASSERT_TRUE(table_test::SaveWorkbook(kList, GetWorkbookPath("QV_Item_List")));
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kTable.Load(kKoreaBin, FT_EXCEL));
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"중복된 아이템이 있습니다. ItemCode : 7001");
    ASSERT_NE(m_kTable.FindXaiInfo(7001), nullptr);
    EXPECT_EQ(m_kTable.FindXaiInfo(7001)->nGauge, 50);
    EXPECT_EQ(m_kTable.FindXaiInfo(7001)->nCrystal, 2);
    EXPECT_EQ(m_kTable.FindXaiInfo(7003), nullptr) << "an empty code ends the sheet";
}

TEST_F(ItemTableTest, TheCraftingSheetGroupsRecipesAndEndsMaterialsAtTheFirstEmptyId)
{
    g_nCountryCode = 102;
    test::WorkbookWriter kList;
    // Row 2 has an NPC id and a recipe number and would pass for a recipe, but recipes start at
    // row 3. Expecting exactly two recipes later confirms that it is skipped.
    kList.Sheet(L"Item_Make").Row(0, { L"heading" }).Row(1, { L"heading" }).Row(2, { 90018, 1 });
    const auto recipe = [](int nRecipe, const wchar_t* szGroup, const wchar_t* szSub, std::vector<int> vMaterials) {
        std::vector<test::Cell> kRow(46);
        kRow[0] = 90018;
        kRow[1] = nRecipe;
        kRow[2] = 1;
        kRow[3] = L"무기";
        // Columns 4 and 7 hold the names used for country 102. The Korean texts beside them in
        // columns 3 and 6 would appear in the result if the wrong column were read.
        kRow[4] = szGroup;
        kRow[5] = 2;
        kRow[6] = L"검";
        kRow[7] = szSub;
        kRow[8] = 15000;
        kRow[10] = 3;
        kRow[12] = 4000;
        // Each material takes three columns from 13 on: id, a value that is not loaded, and the
        // count. The filler 777 would show up as an id or count if the step were wrong. The tenth
        // material ends at column 42, within the 46 cells.
        for (size_t i = 0; i < vMaterials.size(); ++i) {
            kRow[13 + 3 * i] = vMaterials[i];
            kRow[14 + 3 * i] = 777;
            kRow[15 + 3 * i] = static_cast<int>(i) + 1;
        }
        return kRow;
    };
    // Recipe 501 has an id of 0 in fourth place, so 104 after it is not read. Recipe 502 fills all
    // ten places and has no zero to stop at, so its list ends at the limit.
    kList.Row(3, recipe(501, L"Weapons", L"Swords", { 100, 101, 102, 0, 104 }))
        .Row(4, recipe(502, L"other name", L"other name", { 200, 201, 202, 203, 204, 205, 206, 207, 208, 209 }));
    ASSERT_TRUE(table_test::SaveWorkbook(kList, GetWorkbookPath("QV_Item_List")));
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_EXCEL));
    const CsItemMng::sMAKE_NPC* pNpc = m_kTable.FindMakeNpc(90018);
    ASSERT_NE(pNpc, nullptr);
    ASSERT_EQ(pNpc->mapGroup.size(), 1u);
    const CsItemMng::sMAKE_GROUP& kGroup = pNpc->mapGroup.at(1);
    EXPECT_EQ(kGroup.kName, L"Weapons") << "102 names from column 4, the first row's";
    ASSERT_EQ(kGroup.mapSubGroup.size(), 1u);
    const CsItemMng::sMAKE_SUBGROUP& kSub = kGroup.mapSubGroup.at(2);
    EXPECT_EQ(kSub.kName, L"Swords");
    ASSERT_EQ(kSub.vItem.size(), 2u) << "the heading rows are no recipes";
    EXPECT_EQ(kSub.vItem[0].nRecipeId, 501);
    EXPECT_EQ(kSub.vItem[0].nResultItemId, 15000);
    EXPECT_EQ(kSub.vItem[0].nResultCount, 3);
    EXPECT_EQ(kSub.vItem[0].nPrice, 4000);
    ASSERT_EQ(kSub.vItem[0].vMaterial.size(), 3u) << "a fourth material of 0 gives three";
    EXPECT_EQ(kSub.vItem[0].vMaterial[2].nItemId, 102);
    EXPECT_EQ(kSub.vItem[0].vMaterial[2].nCount, 3);
    EXPECT_EQ(kSub.vItem[1].vMaterial.size(), 10u);
}

TEST_F(ItemTableTest, OverLongTextsShowTheirBoxesAndAreCut)
{
    g_nCountryCode = 102;
    test::WorkbookWriter kList;
    kList.Sheet(L"Item").Row(0, { L"heading" });
    std::vector<test::Cell> kRow(46);
    kRow[1] = 15000;
    kRow[45] = std::wstring(600, L'c');
    kList.Row(2, kRow);
    kRow[1] = 15001;
    // 510 characters fit into the 512 units with their terminator, so this row must add no box.
    // Only the 600 of the row before goes over the limit.
    kRow[45] = std::wstring(510, L'c');
    kList.Row(3, kRow);
    kList.Sheet(L"Data").Row(2, { test::Cell(), test::Cell(), 2104, 1, std::wstring(70, L'd') });
    // An absent XAI_Data sheet would show a box of its own, so an empty one is added to keep the
    // expected list to the cases under test.
    kList.Sheet(L"Item_Make").Sheet(L"XAI_Data");
    ASSERT_TRUE(table_test::SaveWorkbook(kList, GetWorkbookPath("QV_Item_List")));
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English", FT_EXCEL));
    std::vector<std::wstring> kTexts;
    for (const auto& kBox : kBoxes.Boxes())
        kTexts.push_back(kBox.text);
    // The order is part of the check: the item sheet is read first, then the quest-item workbook,
    // which is absent here, and after that the Data sheet.
    const std::vector<std::wstring> kExpected = {
        L"itemID = 15000, 의 Comment의 문자열이 너무 깁니다. \n현재길이 : 600 / 제한길이 : 512",
        L"GameData\\English\\QV_QuestItem_List_E.xls 이 존재 하지 않습니다.",
        L"ItemList.xls_Data시트\n소분류ID = 2104, 의 소분류 타입 설명 문자열이 너무 깁니다. \n현재길이 : 63 / 제한길이 : 64",
    };
    EXPECT_EQ(kTexts.size(), 3u);
    // The size check above does not stop the test, so the loop is bounded by both lists and still
    // compares the boxes that did appear.
    for (size_t i = 0; i < kExpected.size() && i < kTexts.size(); ++i)
        EXPECT_EQ(kTexts[i], kExpected[i]) << i;
    ASSERT_NE(Find(15000), nullptr);
    // The cut leaves room for the terminator: 511 characters in the 512-unit comment and 63 in the
    // 64-unit text. The item itself is kept despite its box.
    EXPECT_EQ(std::wstring(Find(15000)->szComment), std::wstring(511, L'c'));
    EXPECT_EQ(std::wstring(m_kTable.GetSubCategoryText(2104)), std::wstring(63, L'd'));
}
