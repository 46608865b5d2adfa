// The objects of the terrain leaves: read from each leaf's "_object" block and from the table objects,
// written back by the map tool's writers, and the map tool's data of the objects.
#include "MapObjectFixture.h"

#include "client/map/CsGBSortList.h"
#include "client/map/CsGBTerrainLeaf.h"
#include "client/table/CsTableObjMng.h"

#include "support/MessageBoxRecorder.h"
#include "support/map/TestMapBuilder.h"

#include "engine/main/object/NiBinaryExtraData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class TerrainObjects : public map_test::MapObjects {
protected:
    TerrainObjects() { RegisterCsNiNode(); }
    // The tree is released here, while m_spMapRoot and the base class members are still alive;
    // they are destroyed only after this body has run.
    ~TerrainObjects() override { m_kRoot.ReleaseTree(); }

    // Hands the map's info and root node to m_kRoot before CreateTree, which makes the leaves and
    // their objects from them. Changes to kMap must therefore be made before this call.
    bool Build(test::TestMapBuilder& kMap)
    {
        m_kRoot.GetInfo() = kMap.Info();
        m_spMapRoot = kMap.Build();
        m_kRoot.SetMapRoot(m_spMapRoot);
        return m_kRoot.CreateTree();
    }
    // Valid for depth-1 maps only, where the root's four children are the leaves; the cast is not
    // checked. The builder's Leaf(x, y) is child x + 2 * y here, so Leaf(0, 1) is child 2 and
    // Leaf(1, 1) is child 3.
    CsGBTerrainLeaf* Leaf(int i) { return static_cast<CsGBTerrainLeaf*>(m_kRoot.GetRootNode().GetChild(i)); }
    test::TestMapObject Full(int32_t nID) const
    {
        test::TestMapObject kObject;
        kObject.id = nID;
        kObject.path = m_strBox;
        return kObject;
    }
    static test::TestMapObject Reference(int32_t nID)
    {
        test::TestMapObject kObject;
        kObject.id = nID;
        kObject.reference = true;
        return kObject;
    }

    // Runs after the base class is built and before any test body, so the model file is there when
    // Full puts its path into a record.
    std::string m_strBox = WriteModel("Box", nullptr);
    NiPointer<CsNiNode> m_spMapRoot;
};

TEST_F(TerrainObjects, AFullRecordMakesTheObjectAndAReferenceInALaterLeafFindsIt)
{
    test::TestMapBuilder kMap(1);
    kMap.Leaf(0, 0).objects = {Full(20001)};
    kMap.Leaf(1, 0).objects = {Reference(20001), Full(20002)};
    kMap.Leaf(0, 1).objects = {Reference(29999)}; // no leaf made it: nothing
    ASSERT_TRUE(Build(kMap));

    CsGBObject* pFirst = Leaf(0)->FindObject(20001);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(Leaf(1)->FindObject(20001), pFirst) << "the reference finds the same object";
    // One count for each leaf that holds the object: leaf 0 through the full record, leaf 1
    // through the reference.
    EXPECT_EQ(pFirst->m_nRefCount, 2u);
    EXPECT_NE(Leaf(1)->FindObject(20002), nullptr);
    EXPECT_TRUE(Leaf(2)->GetObjectMap(CsGBTerrainLeaf::MAP_ALL).empty());
    EXPECT_TRUE(Leaf(3)->GetObjectMap(CsGBTerrainLeaf::MAP_ALL).empty());
}

TEST_F(TerrainObjects, TheHeaderCountsTheRecordsReadWithinTheBlock)
{
    // The count in the header is set apart from the records, once to none, once to fewer than
    // there are and once to more. Reading ends at whichever comes first, the count or the end of
    // the block.
    test::TestMapBuilder kMap(1);
    kMap.Leaf(0, 0).objects = {Full(20001)};
    kMap.Leaf(0, 0).objectCount = 0; // a block is there, but the header counts none
    kMap.Leaf(1, 0).objects = {Full(20002), Full(20003)};
    kMap.Leaf(1, 0).objectCount = 1;
    kMap.Leaf(0, 1).objects = {Full(20004)};
    kMap.Leaf(0, 1).objectCount = 1000; // more than the block holds
    ASSERT_TRUE(Build(kMap));

    EXPECT_TRUE(Leaf(0)->GetObjectMap(CsGBTerrainLeaf::MAP_ALL).empty()) << "no \"_object\" block is read";
    EXPECT_NE(Leaf(1)->FindObject(20002), nullptr);
    EXPECT_EQ(Leaf(1)->FindObject(20003), nullptr) << "only as many records as the header counts";
    EXPECT_NE(Leaf(2)->FindObject(20004), nullptr) << "the block's end stops the count";
    EXPECT_EQ(Leaf(2)->GetObjectMap(CsGBTerrainLeaf::MAP_ALL).size(), 1u);
}

TEST_F(TerrainObjects, ARecordThatDoesNotFitItsSizeIsSteppedOver)
{
    std::vector<uint8_t> aDamaged = test::ObjectRecordBytes(Full(20001));
    const int32_t nObstacles = 5; // the obstacle tail it promises is not in the record
    // The obstacle count sits at byte 348 of the record's bytes. Only this number changes, not the
    // size the record states, so the reader can still find where the next record starts.
    std::memcpy(aDamaged.data() + 8 + 340, &nObstacles, sizeof(nObstacles));
    const std::vector<uint8_t> aGood = test::ObjectRecordBytes(Full(20002));

    test::TestMapBuilder kMap(1);
    // The two records are laid end to end as raw bytes, the damaged one first, so that finding
    // 20002 proves the reader moved on by the right amount.
    kMap.Leaf(0, 0).rawObjectBytes = aDamaged;
    kMap.Leaf(0, 0).rawObjectBytes.insert(kMap.Leaf(0, 0).rawObjectBytes.end(), aGood.begin(), aGood.end());
    kMap.Leaf(0, 0).objectCount = 2;
    ASSERT_TRUE(Build(kMap));

    EXPECT_EQ(Leaf(0)->FindObject(20001), nullptr);
    EXPECT_NE(Leaf(0)->FindObject(20002), nullptr) << "the next record starts at the damaged one's end";
}

TEST_F(TerrainObjects, ALoadedObjectRegistersItsModelAndAnActorIsNamedOnce)
{
    test::TestMapObject kDoor = Full(20002);
    kDoor.path = WriteModel("Door", "actor,door"); // no KFM beside it: the actor property is still made
    test::TestMapBuilder kMap(1);
    kMap.Leaf(0, 0).objects = {Full(20001), kDoor};
    kMap.Leaf(1, 0).objects = {Reference(20002)};
    // The sort list is global, so it is emptied before Build; otherwise models registered earlier
    // could widen the range checked below.
    g_SortList.Init();
    ASSERT_TRUE(Build(kMap));

    const CsGBObject* pBox = Leaf(0)->FindObject(20001);
    const CsGBObject* pDoor = Leaf(0)->FindObject(20002);
    ASSERT_NE(pBox, nullptr);
    ASSERT_NE(pDoor, nullptr);
    // Which model gets the lower id is left open, so the ends of the range are compared with the
    // smaller and the larger of the two.
    EXPECT_EQ(g_SortList.GetMinIndex(), std::min(pBox->m_nModelID, pDoor->m_nModelID));
    EXPECT_EQ(g_SortList.GetMaxIndex(), std::max(pBox->m_nModelID, pDoor->m_nModelID));
    ASSERT_EQ(m_kRoot.GetNamedObjects().size(), 1u) << "the reference names nothing again";
    EXPECT_EQ(m_kRoot.GetNamedObjects()[0], pDoor);
    // Released early to see the name list emptied. The fixture's destructor releases again, so
    // ReleaseTree has to accept a tree that is already gone.
    m_kRoot.ReleaseTree();
    EXPECT_TRUE(m_kRoot.GetNamedObjects().empty());
    g_SortList.Init();
}

TEST_F(TerrainObjects, ARecordWhoseModelCannotBeLoadedIsConsumed)
{
    test::MessageBoxRecorder kBoxes;
    test::TestMapObject kMissing = Full(20001);
    kMissing.path = "Map\\none.nif";
    test::TestMapBuilder kMap(1);
    kMap.Leaf(0, 0).objects = {kMissing, Full(20002)};
    ASSERT_TRUE(Build(kMap));

    EXPECT_EQ(kBoxes.Count(), 1u) << "the model cache names the missing model";
    EXPECT_EQ(Leaf(0)->FindObject(20001), nullptr);
    EXPECT_NE(Leaf(0)->FindObject(20002), nullptr) << "the next record is read from its start";
}

TEST_F(TerrainObjects, TableObjectsJoinTheLeafOfTheirNodeIdAndRaiseTheHighestId)
{
    CsTableObjMng kTable;
    // Must be set before Build, which reads the table objects while making the tree. It is cleared
    // right after because kTable is local to this test.
    g_pTableObjMng = &kTable;
    // The lambda returns nothing because ASSERT_TRUE needs a void function; a failure there leaves
    // the lambda, not the test.
    auto addItem = [&](int32_t nNodeID, const std::vector<uint8_t>& aBytes) {
        CsTableObjMng::sITEM* pItem = kTable.GetMap(7).AddItem(nNodeID, static_cast<int32_t>(aBytes.size()));
        ASSERT_TRUE(pItem->Alloc());
        std::memcpy(pItem->pData.get(), aBytes.data(), aBytes.size());
    };
    // In this map child i has node id 50 + i: the records under 53 turn up in Leaf(3) and the one
    // under 51 in Leaf(1).
    addItem(53, test::ObjectRecordBytes(Full(30000)));
    addItem(53, test::ObjectRecordBytes(Reference(20001)));
    addItem(51, test::ObjectRecordBytes(Full(9000)));

    test::TestMapBuilder kMap(1);
    // The same number as in GetMap(7) above; it ties the table's items to this map.
    kMap.Info().dwMapID = 7;
    kMap.Leaf(0, 0).objects = {Full(20001)};
    ASSERT_TRUE(Build(kMap));
    g_pTableObjMng = nullptr;

    EXPECT_NE(Leaf(3)->FindObject(30000), nullptr);
    EXPECT_EQ(Leaf(3)->FindObject(20001), Leaf(0)->FindObject(20001)) << "a table reference";
    // Leaf 3 has no records of its own, so the count is 0 + 2, and the reference counts like the
    // full record.
    EXPECT_EQ(Leaf(3)->GetData().nObjectCount, 2u) << "the table's records add to the leaf's count";
    EXPECT_NE(Leaf(1)->FindObject(9000), nullptr);
    EXPECT_EQ(m_kRoot.GetInfo().dwMaxObjectID, 30000u) << "raised by a larger id, never lowered";
}

TEST_F(TerrainObjects, WrittenBlocksReadBackByteForByte)
{
    test::TestMapBuilder kMap(1);
    kMap.Leaf(0, 0).objects = {Full(20001), Full(20005)};
    kMap.Leaf(1, 0).objects = {Reference(20001), Full(20002)};
    kMap.Leaf(1, 1).heights = {1.0f, 2.0f, 3.0f};
    ASSERT_TRUE(Build(kMap));

    // The marks tell the writer which objects have already gone out in full. Object 20001 is
    // written whole for leaf 0 and must become a reference for leaf 1, or the bytes would differ
    // from the original.
    m_kRoot.GetRootNode().MarkObjectsUnvisited();
    NiPointer<CsNiNode> spWritten = new CsNiNode;
    m_kRoot.GetRootNode().WriteBlocks(spWritten);

    int nCompared = 0;
    for (uint32_t i = 0; i < m_spMapRoot->GetExtraDataCount(); ++i)
    {
        const auto* pOriginal = dynamic_cast<const NiBinaryExtraData*>(m_spMapRoot->GetExtraDataAt(i));
        const char* szName = pOriginal->GetName();
        if (szName[0] != '_')
            continue; // the map-wide blocks are not the tree's
        const auto* pCopy = dynamic_cast<const NiBinaryExtraData*>(spWritten->FindExtraDataByName(szName));
        ASSERT_NE(pCopy, nullptr) << szName;
        ASSERT_EQ(pCopy->GetSize(), pOriginal->GetSize()) << szName;
        EXPECT_EQ(std::memcmp(pCopy->GetValue(), pOriginal->GetValue(), pCopy->GetSize()), 0) << szName;
        ++nCompared;
    }
    // The 5 node blocks are the root's and those of its 4 leaves; each leaf adds a "_data" block,
    // and only leaves 0 and 1 have objects.
    EXPECT_EQ(nCompared, 5 + 4 + 2) << "node blocks, \"_data\" blocks and the two \"_object\" blocks";
    // The loop above goes from the original to the copy and would not notice an extra block; this
    // total does.
    EXPECT_EQ(spWritten->GetExtraDataCount(), 11u) << "no \"_object\" block for a leaf without objects";

    m_kRoot.GetRootNode().MarkObjectsUnvisited();
    m_kRoot.GetRootNode().WriteBlocks(spWritten);
    EXPECT_EQ(spWritten->GetExtraDataCount(), 11u) << "writing again replaces the blocks";
}

TEST_F(TerrainObjects, ToolDataIsReadBackWhereItWasWritten)
{
    g_nLoadMode = LOAD_MODE_TOOL;
    test::TestMapBuilder kMap(1);
    kMap.Leaf(0, 0).objects = {Full(20001), Full(20003)};
    kMap.Leaf(1, 0).objects = {Reference(20001), Full(20002)};
    ASSERT_TRUE(Build(kMap));
    CsGBObject* pFirst = Leaf(0)->FindObject(20001);
    CsGBObject* pSecond = Leaf(1)->FindObject(20002);
    pFirst->AddToolEntry(1, 2);
    pFirst->AddToolEntry(3, 4);
    pSecond->AddToolEntry(5, 6);

    CsGBTerrainNode& kTree = m_kRoot.GetRootNode();
    kTree.MarkObjectsUnvisited();
    std::vector<char> aData;
    kTree.WriteToolObjects(aData);
    // Each leaf starts with its number of objects; each object follows with its number of entries,
    // its id and then the pairs. That makes 7 + 5 + 2 = 14 numbers, or 56 bytes, and leaves 2 and
    // 3 write just a 0.
    const std::vector<int32_t> aExpected = {1, 2, 20001, 1, 2, 3, 4, // leaf 0: 20003 has no entries
                                            1, 1, 20002, 5, 6,       // leaf 1: 20001 was written
                                            0, 0};
    ASSERT_EQ(aData.size(), 4 * aExpected.size());
    EXPECT_EQ(std::memcmp(aData.data(), aExpected.data(), aData.size()), 0);

    size_t nPos = 0;
    kTree.MarkObjectsUnvisited();
    // nPos is moved on by the read, from 0 to the full 56 bytes, so a caller can go on with
    // whatever follows in the same buffer.
    EXPECT_TRUE(kTree.ReadToolObjects(aData.data(), aData.size(), nPos));
    EXPECT_EQ(nPos, aData.size());
    ASSERT_NE(pFirst->GetToolHeader(), nullptr);
    // Still 2 and not 4: reading replaces the entries the object already had and does not add to
    // them.
    EXPECT_EQ(pFirst->GetToolHeader()[0], 2);
    EXPECT_EQ(pFirst->GetToolHeader()[1], 20001);
    EXPECT_EQ(pSecond->GetToolHeader()[1], 20002);

    kTree.MarkObjectsUnvisited();
    std::vector<char> aAgain;
    kTree.WriteToolObjects(aAgain);
    EXPECT_EQ(aAgain, aData);

    nPos = 0;
    // Cutting 9 bytes takes the two closing zeros, 8 bytes, and one byte of the 6 in object
    // 20002's pair. With 47 bytes left, that last number, at bytes 44 to 47, is incomplete and the
    // read has to fail.
    EXPECT_FALSE(kTree.ReadToolObjects(aData.data(), aData.size() - 9, nPos)) << "a cut entry";
}

} // namespace
