/*
 * Exercises the map object table, which nests map id, object id, groups, and entries of three
 * integers. Files are written field by field where the stored layout matters, or through
 * MapObjectFile where merging matters. After a load, GetMapObjects yields the objects of one map,
 * and static helpers search or extend that container.
 */
#include "client/table/CsMapObjectMng.h"

#include "MapTableFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using table_test::MapObjectFile;
using sENTRY = CsMapObjectMng::sENTRY;

namespace {

constexpr const char* kBin = "Data\\Bin\\Korea_Tr";

class MapObjectTest : public table_test::ManagerTest<CsMapObjectMng> {
protected:
    MapObjectTest() : ManagerTest(kBin, "MapObject.bin") {}
};

} // namespace

TEST_F(MapObjectTest, EntriesAreReadInTheirStoredFieldOrder)
{
    // Each count precedes what it counts: maps, objects of map 40, groups of object 7, entries of
    // the group. The values 1, 3, 2 differ, so reading them in the order a, b, c would swap b and
    // c.
    test::TableFileWriter kFile;
    // One map, one object, one group of one entry stored as a = 1, c = 3, b = 2.
    kFile.Count(1).I32(40).Count(1).I32(7).Count(1).Count(1).I32(1).I32(3).I32(2);
    ASSERT_TRUE(LoadLoose(kFile.Str()));
    const CsMapObjectMng::ObjectMap* pObjects = m_kTable.GetMapObjects(40);
    ASSERT_NE(pObjects, nullptr);
    const CsMapObjectMng::GroupList* pGroups = CsMapObjectMng::FindObject(*pObjects, 7);
    ASSERT_NE(pGroups, nullptr);
    ASSERT_EQ(pGroups->size(), 1u);
    ASSERT_EQ((*pGroups)[0].size(), 1u);
    EXPECT_EQ((*pGroups)[0][0].a, 1);
    EXPECT_EQ((*pGroups)[0][0].b, 2);
    EXPECT_EQ((*pGroups)[0][0].c, 3);
}

TEST_F(MapObjectTest, ARepeatedMapAndObjectAddGroupsInFileOrder)
{
    // Object 9 of map 40 appears in the first and third blocks. Its groups are joined instead of
    // replaced: group 0 holds one entry with c = 3, group 1 holds two entries, the second with b =
    // 11.
    ASSERT_TRUE(LoadLoose(MapObjectFile({
        { 40, { { 9, { { sENTRY{ 1, 2, 3 } } } }, { 7, { {} } } } },
        { 41, { { 7, { { sENTRY{ 4, 5, 6 } } } } } },
        { 40, { { 9, { { sENTRY{ 7, 8, 9 }, sENTRY{ 10, 11, 12 } } } } } },
    })));
    const CsMapObjectMng::ObjectMap* pObjects = m_kTable.GetMapObjects(40);
    ASSERT_NE(pObjects, nullptr);
    const CsMapObjectMng::GroupList* pGroups = CsMapObjectMng::FindObject(*pObjects, 9);
    ASSERT_NE(pGroups, nullptr);
    ASSERT_EQ(pGroups->size(), 2u);
    EXPECT_EQ((*pGroups)[0][0].c, 3);
    ASSERT_EQ((*pGroups)[1].size(), 2u);
    EXPECT_EQ((*pGroups)[1][1].b, 11);

    const CsMapObjectMng::GroupList* pEmpty = CsMapObjectMng::FindObject(*pObjects, 7);
    ASSERT_NE(pEmpty, nullptr);
    ASSERT_EQ(pEmpty->size(), 1u) << "a group without entries is still a group";
    EXPECT_TRUE((*pEmpty)[0].empty());

    // The 123 is a leftover value that would still be in the result if GetObjectKeys appended
    // without clearing.
    std::vector<uint32_t> vecKeys = { 123 };
    CsMapObjectMng::GetObjectKeys(*pObjects, vecKeys);
    EXPECT_EQ(vecKeys, (std::vector<uint32_t>{ 7, 9 })) << "emptied, then every key in ascending order";
    EXPECT_EQ(CsMapObjectMng::FindObject(*pObjects, 8), nullptr);

    EXPECT_TRUE(m_kTable.HasMapObjects(41));
    EXPECT_FALSE(m_kTable.HasMapObjects(42));
    EXPECT_EQ(m_kTable.GetMapObjects(42), nullptr);
}

TEST_F(MapObjectTest, AnEntryCountBeyondTheFileFailsCleanly)
{
    test::TableFileWriter kFile;
    // The group announces 5 entries and one follows. Map 40 and object 7 come before that count,
    // and the empty map afterwards shows that neither is kept.
    kFile.Count(1).I32(40).Count(1).I32(7).Count(1).Count(5).I32(1).I32(3).I32(2);
    EXPECT_FALSE(LoadLoose(kFile.Str()));
    EXPECT_TRUE(m_kTable.GetMapObjectMap().empty());
}

TEST(CsMapObjectMng, AddObjectMakesAnEmptyGroupListUnderANewKey)
{
    CsMapObjectMng::ObjectMap kObjects;
    CsMapObjectMng::GroupList& kGroups = CsMapObjectMng::AddObject(kObjects, 5);
    EXPECT_TRUE(kGroups.empty());
    kGroups.emplace_back().push_back({ 1, 2, 3 });
    // Adding an existing key hands back the same list, so the group pushed in between is still
    // there.
    EXPECT_EQ(&CsMapObjectMng::AddObject(kObjects, 5), &kGroups);
    EXPECT_EQ(CsMapObjectMng::FindObject(kObjects, 5)->size(), 1u);
}
