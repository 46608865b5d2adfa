// Map objects and the object model cache: model NIFs with "UserPropBuffer" texts written by the engine's
// own writer into a temporary folder, object records made by the tests, the records' map-buffer form.
#include "MapLightSupport.h"
#include "MapObjectFixture.h"
#include "MapTestSupport.h"

#include "client/map/CsGBObj_Eff.h"
#include "client/map/CsGBObj_Portal.h"
#include "client/map/CsGBObj_Rot.h"
#include "client/map/CsGBObjectRecord.h"
#include "client/map/CsGBObjectResMng.h"
#include "client/map/CsGBSortList.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsNiNode.h"
#include "client/map/CsPathEngine.h"
#include "client/map/MapGlobals.h"
#include "client/map/sUSER_DEFINE.h"
#include "client/table/CsMapPortalMng.h"
#include "client/table/CsTableBase.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiPicker.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiFogProperty.h"
#include "pack/PackArchives.h"
#include "platform/pathfinding/GroundFormat.h"
#include "support/MessageBoxRecorder.h"
#include "support/NifFileBuilder.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace map_test;

namespace {

// Radians in one degree. The tests divide GetAngle by it to compare in degrees.
constexpr float kDegree = 0.017453292f;


// --- the cache ---

TEST_F(MapObjects, TwoRecordsOfOneIdGiveOneObject)
{
    const std::string strPath = WriteModel("house", "table");
    CsGBObject* pFirst = Make(5, strPath);
    ASSERT_NE(pFirst, nullptr);
    // With the file gone a second load would have to fail, so getting the same pointer shows that
    // the object map answered by id.
    std::filesystem::remove(m_kDir.Path() / strPath);
    EXPECT_EQ(Make(5, strPath), pFirst) << "the second record loads nothing";
    EXPECT_EQ(g_ObjectResMng.GetObjectMap().size(), 1u);
}

TEST_F(MapObjects, TwoIdsOfOnePathShareTheModelButNotTheNode)
{
    const std::string strPath = WriteModel("tree", "table");
    CsGBObject* pFirst = Make(5, strPath);
    ASSERT_NE(pFirst, nullptr);
    // Deleting the file between the two records forces the second object to come from the model
    // already in memory.
    std::filesystem::remove(m_kDir.Path() / strPath);
    CsGBObject* pSecond = Make(6, strPath);
    ASSERT_NE(pSecond, nullptr) << "the model was read once and kept";
    EXPECT_EQ(pFirst->m_nModelID, pSecond->m_nModelID);
    // Each id needs a node of its own, because placement and scale are set on the node. The user
    // define belongs to the model and is therefore one object for both.
    EXPECT_NE(pFirst->GetNode(), pSecond->GetNode());
    EXPECT_EQ(pFirst->GetUserDefine(), pSecond->GetUserDefine());
}

TEST_F(MapObjects, ModelIdsKeepGrowingAcrossMaps)
{
    const std::string strPath = WriteModel("rock", nullptr);
    const int32_t nFirst = Make(1, strPath)->m_nModelID;
    // The object is released before the cache is shut down and started again, as at a change of
    // map.
    g_ObjectResMng.ReleaseObject(1);
    g_ObjectResMng.Shutdown();
    g_ObjectResMng.Start();
    // The restart drops the models but not the counter, so the same path gets the next number. An
    // id remembered from before the restart therefore can't name the newly read model.
    EXPECT_EQ(Make(1, strPath)->m_nModelID, nFirst + 1);
}

TEST_F(MapObjects, AMissingModelShowsItsPathForEachRecord)
{
    // Stands in for the real message box, so the test can count the messages and compare their
    // text.
    test::MessageBoxRecorder kBoxes;
    EXPECT_EQ(Make(1, "Map\\x.nif"), nullptr);
    // The failed load is not remembered: a second record with the same path tries again and shows
    // its own message.
    EXPECT_EQ(Make(2, "Map\\x.nif"), nullptr);
    ASSERT_EQ(kBoxes.Count(), 2u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"\nObject load failed\n\n\nObject Path = Map\\x.nif\n");
}

// --- kinds and pools ---

struct KindCase
{
    // A user text and the object type it must lead to.
    const char* szText;
    int32_t nType;
};

TEST_F(MapObjects, TheFlagsChooseTheKindAndItsPool)
{
    // The order matters further down: ids start at 10 and follow the rows, so the portal gets 10
    // and the plain object 14.
    const KindCase kCases[] = {
        {"pt", CsGBObject::PORTAL}, {"ro,60", CsGBObject::ROTATION}, {"rol,60,-30,30", CsGBObject::ROTATION},
        {"ef", CsGBObject::EFFECT}, {"table", CsGBObject::OBJECT},
    };
    test::MessageBoxRecorder kBoxes; // the portal has no table record
    int32_t nID = 10;
    for (const KindCase& kCase : kCases) {
        const std::string strPath = WriteModel(("kind" + std::to_string(nID)).c_str(), kCase.szText);
        CsGBObject* pObject = Make(nID, strPath);
        ASSERT_NE(pObject, nullptr) << kCase.szText;
        EXPECT_EQ(pObject->GetType(), kCase.nType) << kCase.szText;
        ++nID;
    }
    // Read after the creations, so that the two releases alone account for the difference.
    const size_t nFreeObjects = g_pObjectPool->GetFreeCount();
    const size_t nFreePortals = g_pPortalPool->GetFreeCount();
    // Nobody else shares these objects, so one release is enough to remove each from the map and
    // return it to the pool of its own kind.
    g_ObjectResMng.ReleaseObject(14);
    g_ObjectResMng.ReleaseObject(10);
    EXPECT_EQ(g_pObjectPool->GetFreeCount(), nFreeObjects + 1);
    EXPECT_EQ(g_pPortalPool->GetFreeCount(), nFreePortals + 1);
    EXPECT_EQ(g_ObjectResMng.FindObject(14), nullptr);
}

// --- Init ---

TEST_F(MapObjects, InitPlacesTheNodeWithTheAbsoluteScale)
{
    CsGBObject::sINFO kInfo;
    Record(kInfo, 3, WriteModel("scaled", nullptr));
    // A negative scale shows that the sign is dropped: -2 in the record becomes 2 on the node.
    kInfo.fScale = -2.0f;
    kInfo.afTranslate[0] = 100.0f;
    CsGBObject* pObject = g_ObjectResMng.CreateObject(kInfo);
    ASSERT_NE(pObject, nullptr);
    EXPECT_FLOAT_EQ(pObject->GetNode()->GetScale(), 2.0f);
    EXPECT_FLOAT_EQ(pObject->GetNode()->GetTranslate().x, 100.0f);
    // The visit mark starts set, which lets the first Update of a pass run; that update clears it.
    EXPECT_EQ(pObject->m_bVisit, 1);
    // The count holds the additional users of an object, so a fresh one has zero. ShareInstance
    // raises it to one.
    EXPECT_EQ(pObject->m_nRefCount, 0u);
}

TEST_F(MapObjects, RandomStartTimesStayInTheirRange)
{
    // The bounds are thousandths of a second and the upper one is excluded: 0 to 1000 gives at
    // most 0.999.
    CsGBObject* pWide = Make(1, WriteModel("wide", "anir,0,1000"));
    CsGBObject* pFixed = Make(2, WriteModel("fixed", "anir,500,500"));
    ASSERT_NE(pWide, nullptr);
    ASSERT_NE(pFixed, nullptr);
    EXPECT_GE(pWide->m_fAniTime, 0.0f);
    EXPECT_LE(pWide->m_fAniTime, 0.999f + 1e-6f);
    // Times 1000, a value in steps of 0.001 must be close to a whole number; the tolerance covers
    // the float error.
    const float fSteps = pWide->m_fAniTime * 1000.0f;
    EXPECT_NEAR(fSteps, std::round(fSteps), 1e-2f) << "steps of 0.001";
    EXPECT_FLOAT_EQ(pFixed->m_fAniTime, 0.5f) << "equal bounds give the lower one";
}

TEST_F(MapObjects, TheFogIsAttachedUnlessTheModelSaysNf)
{
    CsGBObject* pFogged = Make(1, WriteModel("fogged", "table"));
    CsGBObject* pClear = Make(2, WriteModel("clear", "nf"));
    // Compared with the fixture's own fog property, so the node must hold that very object and not
    // a copy of it.
    EXPECT_EQ(pFogged->GetNode()->GetPropertyByType(NiProperty::TYPE_FOG), m_spFog);
    EXPECT_EQ(pClear->GetNode()->GetPropertyByType(NiProperty::TYPE_FOG), nullptr);
}

// --- Update ---

TEST_F(MapObjects, UpdateRunsOncePerPassAndChoosesTheSortPass)
{
    CsGBObject* pPlain = Make(1, WriteModel("plain", "table"));
    CsGBObject* pLate = Make(2, WriteModel("late", "f1"));
    // The sort list needs this order: Init, then the model id of every object to be updated, then
    // AllocBuckets. An update may file its object in a bucket, so the buckets must exist first.
    g_SortList.Init();
    g_SortList.RegisterIndex(pPlain->m_nModelID);
    g_SortList.RegisterIndex(pLate->m_nModelID);
    g_SortList.AllocBuckets();

    pPlain->Update(0.1f, false);
    EXPECT_EQ(pPlain->m_bDrawn, 1);
    // Cleared by hand, so that a second update which did run would show by setting it again.
    pPlain->m_bDrawn = 0;
    pPlain->Update(0.1f, false);
    EXPECT_EQ(pPlain->m_bDrawn, 0) << "the second update of the pass does nothing";
    // The plain object must not have gone into pass 2, so the one entry counted below belongs to
    // the "f1" model.
    EXPECT_EQ(g_SortList.GetPassListSize(2), 0);

    pLate->Update(0.1f, false);
    EXPECT_EQ(g_SortList.GetPassListSize(2), 1);
    // The sort list is global and would otherwise carry this test's entries into the next one.
    g_SortList.Clear();
}

TEST_F(MapObjects, AnObjectOutsideTheViewIsNotDrawn)
{
    CsGBObject* pObject = Make(1, WriteModel("unseen", "table"));
    pObject->Update(0.1f, true); // no camera: nothing is visible
    EXPECT_EQ(pObject->m_bDrawn, 0);
    // An object outside the view also uses up its visit, so it isn't tested again in the same
    // pass.
    EXPECT_EQ(pObject->m_bVisit, 0);
}

TEST_F(MapObjects, ASwingingObjectTurnsBackAtItsLimits)
{
    auto* pObject = static_cast<CsGBObj_Rot*>(Make(1, WriteModel("swing", "rol,60,-30,30")));
    ASSERT_EQ(pObject->GetType(), CsGBObject::ROTATION);
    // A turn past a limit stops on it: one step at each end is spent there.
    const float kSteps[][2] = {{30.0f, 30.0f}, {61.0f, -30.0f}, {61.0f, 30.0f}};
    // Thirty turns of one degree reach 30. The first of the next 61 would pass the limit and stays
    // on 30, and the other sixty lead down to -30. The last row does the same in the other
    // direction.
    for (const auto& kStep : kSteps) {
        for (int i = 0; i < static_cast<int>(kStep[0]); ++i)
            pObject->Turn(1.0f);
        EXPECT_NEAR(pObject->GetAngle() / kDegree, kStep[1], 0.01f);
    }
}

TEST_F(MapObjects, ASpinningObjectTurnsWithoutBound)
{
    auto* pObject = static_cast<CsGBObj_Rot*>(Make(1, WriteModel("spin", "ro,60")));
    // The angle is not wrapped: 400 degrees stay 400 and do not become 40.
    pObject->Turn(400.0f);
    EXPECT_NEAR(pObject->GetAngle() / kDegree, 400.0f, 0.01f);
}

// --- saving and reading records ---

TEST_F(MapObjects, OnePassWritesOneFullAndThenReferenceRecords)
{
    CsGBObject* pObject = Make(7, WriteModel("saved", "table"));
    std::vector<char> kBuffer(1024);
    size_t nPos = 0;
    // 368 bytes cover the 8-byte head and the fixed part of the record, as this object has no
    // obstacles.
    EXPECT_EQ(pObject->GetSaveSize(), 368);
    EXPECT_TRUE(pObject->Save(kBuffer.data(), nPos));
    EXPECT_EQ(nPos, 368u);
    // True means that the full record was written. From then on Save returns false and writes a
    // 12-byte reference of tag, size and id, so two more calls add 24 bytes.
    EXPECT_FALSE(pObject->Save(kBuffer.data(), nPos));
    EXPECT_FALSE(pObject->Save(kBuffer.data(), nPos));
    EXPECT_EQ(nPos, 368u + 24u);

    size_t nRead = 0;
    CsGBObjectRecord::sRECORD kRecord;
    EXPECT_EQ(CsGBObjectRecord::Read(kBuffer.data(), nPos, nRead, kRecord), CsGBObjectRecord::eREAD::FULL);
    EXPECT_EQ(kRecord.nTag, CsGBObject::TAG_FULL);
    // Reading goes on from the end of the full record, where the first reference begins. The limit
    // given to Read is nPos, the bytes really written, not the 1024 of the buffer.
    nRead = kRecord.nEnd;
    EXPECT_EQ(CsGBObjectRecord::Read(kBuffer.data(), nPos, nRead, kRecord), CsGBObjectRecord::eREAD::REFERENCE);
    // The reference carries nothing but the object's id, by which the reader finds the object read
    // in full earlier.
    EXPECT_EQ(kRecord.nRefID, 7u);
}

TEST_F(MapObjects, ARecordWithTwoObstaclesReadsBackTheSame)
{
    CsGBObject::sINFO kInfo;
    Record(kInfo, 9, WriteModel("fence", "table"));
    // The counts must agree with the arrays: two positions of two floats, two vertex counts whose
    // sum 3 + 4 is the 7 stated here, and seven vertices of two integers.
    kInfo.nObstacleCount = 2;
    kInfo.nObstacleVertexCount = 7;
    kInfo.pObstaclePos = new float[4]{1.5f, 2.5f, -3.0f, 4.0f};
    kInfo.pObstacleVertexCounts = new uint16_t[2]{3, 4};
    kInfo.pObstacleVertices = new int32_t[14]{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    kInfo.aToolBytes[5] = 0x5A;
    CsGBObject* pObject = g_ObjectResMng.CreateObject(kInfo);
    ASSERT_NE(pObject, nullptr);
    std::vector<char> kBuffer(pObject->GetSaveSize());
    // Two obstacles add 2 x (8 + 2) = 20 bytes for position and vertex count, seven vertices add 7
    // x 8 = 56, which makes 444 in total.
    EXPECT_EQ(kBuffer.size(), 368u + 20u + 56u);
    size_t nPos = 0;
    ASSERT_TRUE(pObject->Save(kBuffer.data(), nPos));

    size_t nRead = 0;
    CsGBObjectRecord::sRECORD kRecord;
    ASSERT_EQ(CsGBObjectRecord::Read(kBuffer.data(), kBuffer.size(), nRead, kRecord), CsGBObjectRecord::eREAD::FULL);
    EXPECT_EQ(nRead, kBuffer.size());
    // The 348 bytes end right after the two obstacle counts. The obstacle arrays lie at different
    // addresses in the two records, so the lines below compare them by content.
    EXPECT_EQ(std::memcmp(&kRecord.kInfo, &pObject->GetInfo(), 348), 0);
    EXPECT_EQ(kRecord.kInfo.aToolBytes[5], 0x5A);
    EXPECT_EQ(kRecord.kInfo.pObstaclePos[2], -3.0f);
    EXPECT_EQ(kRecord.kInfo.pObstacleVertexCounts[1], 4);
    EXPECT_EQ(kRecord.kInfo.pObstacleVertices[13], 14);
}

// A full record of the given size, with n and m as stated, zero-filled.
std::vector<char> RawRecord(int32_t nSize, int32_t nID, int32_t n, int32_t m, uint32_t dwFlags = 0)
{
    // The size must be at least 356, because the last of the writes below ends at byte 8 + 344 +
    // 4. The function doesn't check this.
    std::vector<char> kBytes(nSize, 0);
    const int32_t aiHead[2] = {CsGBObject::TAG_FULL, nSize};
    std::memcpy(kBytes.data(), aiHead, 8);
    // Offsets into the fixed part are counted from behind the 8-byte head of tag and size: the id
    // at 0, the flags at 332, the two counts at 340 and 344.
    std::memcpy(kBytes.data() + 8, &nID, 4);
    std::memcpy(kBytes.data() + 8 + 332, &dwFlags, 4);
    std::memcpy(kBytes.data() + 8 + 340, &n, 4);
    std::memcpy(kBytes.data() + 8 + 344, &m, 4);
    return kBytes;
}

TEST_F(MapObjects, ADamagedRecordIsSkippedAndTheNextOneRead)
{
    // A thousand obstacles would need 10000 bytes behind the fixed part, but a record of 400
    // leaves 32.
    std::vector<char> kBlock = RawRecord(400, 1, 1000, 0);
    const std::vector<char> kNext = RawRecord(368, 2, 0, 0);
    kBlock.insert(kBlock.end(), kNext.begin(), kNext.end());
    size_t nPos = 0;
    CsGBObjectRecord::sRECORD kRecord;
    EXPECT_EQ(CsGBObjectRecord::Read(kBlock.data(), kBlock.size(), nPos, kRecord), CsGBObjectRecord::eREAD::DAMAGED);
    // The stated size is still usable although the content is not, so the position moves on by 400
    // and the following record can be read.
    EXPECT_EQ(nPos, 400u);
    ASSERT_EQ(CsGBObjectRecord::Read(kBlock.data(), kBlock.size(), nPos, kRecord), CsGBObjectRecord::eREAD::FULL);
    EXPECT_EQ(kRecord.kInfo.nID, 2);
}

TEST_F(MapObjects, VertexCountsThatDoNotAddUpMakeNoRecord)
{
    // The size is right for one obstacle with four vertices: 368 + 10 + 32 = 410. The vertex count
    // in the tail says 3, so the sum is the one thing that fails.
    std::vector<char> kBlock = RawRecord(368 + 10 + 8 * 4, 1, 1, 4);
    const uint16_t nCount = 3;
    // The tail starts with the position, two floats of 8 bytes together, and the vertex count
    // follows it.
    std::memcpy(kBlock.data() + 368 + 8, &nCount, 2);
    size_t nPos = 0;
    CsGBObjectRecord::sRECORD kRecord;
    EXPECT_EQ(CsGBObjectRecord::Read(kBlock.data(), kBlock.size(), nPos, kRecord), CsGBObjectRecord::eREAD::DAMAGED);
}

TEST_F(MapObjects, ASizeBelowAReferenceOrPastTheBlockEndsTheBlock)
{
    // A reference takes 12 bytes, so 8 is too small, and 5000 reaches past the 12 bytes given.
    // Neither size leads to a next record, so Read reports END and not DAMAGED.
    const int32_t aiSizes[] = {8, 5000};
    for (int32_t nSize : aiSizes) {
        const int32_t aiHead[3] = {CsGBObject::TAG_REFERENCE, nSize, 1};
        size_t nPos = 0;
        CsGBObjectRecord::sRECORD kRecord;
        EXPECT_EQ(CsGBObjectRecord::Read(reinterpret_cast<const char*>(aiHead), sizeof(aiHead), nPos, kRecord),
                  CsGBObjectRecord::eREAD::END)
            << nSize;
    }
}

TEST_F(MapObjects, AStoredDarkMapIsSteppedOverByAModelWithoutTheKey)
{
    CsGBObject* pObject = Make(1, WriteModel("plainrock", "table"));
    // uvCount 2, texelCount 3: 4 + 16 + 4 + 9 bytes, then 8 bytes of the next record.
    std::vector<char> kBytes(33 + 8, 0);
    // The first count is stored at offset 0. Two coordinate pairs of 8 bytes follow it, which puts
    // the texel count at 4 + 16 = 20.
    const uint32_t nUV = 2, nTexels = 3;
    std::memcpy(kBytes.data(), &nUV, 4);
    std::memcpy(kBytes.data() + 20, &nTexels, 4);
    size_t nPos = 0;
    // The flags passed in are those stored with the record, not those of the model. They tell
    // which blocks lie in the data, so the position comes out right even when the model has no use
    // for them.
    EXPECT_TRUE(pObject->LoadExtra(kBytes.data(), nPos, kBytes.size(), UD_DARKMAP | UD_SHADOW));
    EXPECT_EQ(nPos, 33u);
}

TEST_F(MapObjects, APlainModelStoredAsAPortalStepsOverThePortalBlock)
{
    CsGBObject* pObject = Make(1, WriteModel("wasportal", "table"));
    // The portal block is 32 bytes long; the other eight stand for data that follows and must not
    // be consumed.
    std::vector<char> kBytes(40, 0);
    size_t nPos = 0;
    EXPECT_TRUE(pObject->LoadExtra(kBytes.data(), nPos, kBytes.size(), UD_PORTAL));
    EXPECT_EQ(nPos, 32u);
}

TEST_F(MapObjects, ShareInstanceGivesTheFoundObjectItsOwnObstacles)
{
    CsGBObject::sINFO kInfo;
    Record(kInfo, 4, WriteModel("shared", "table"));
    CsGBObject* pFirst = g_ObjectResMng.CreateObject(kInfo);
    ASSERT_NE(pFirst, nullptr);
    // A stand-alone object with the same id and obstacles of its own.
    CsGBObject kOther;
    // The record is filled by hand and the object is not entered in the cache, so the lookup by id
    // 4 can find pFirst alone.
    CsGBObject::sINFO& kOtherInfo = kOther.GetInfo();
    kOtherInfo.nID = 4;
    kOtherInfo.nObstacleCount = 1;
    kOtherInfo.nObstacleVertexCount = 1;
    kOtherInfo.pObstaclePos = new float[2]{5.0f, 6.0f};
    kOtherInfo.pObstacleVertexCounts = new uint16_t[1]{1};
    kOtherInfo.pObstacleVertices = new int32_t[2]{7, 8};
    EXPECT_EQ(kOther.ShareInstance(), pFirst);
    EXPECT_EQ(pFirst->m_nRefCount, 1u);
    // The source arrays are freed before the result is read. Had pFirst taken over the pointers
    // instead of copying the contents, the checks below would read freed memory.
    CsGBObject::sINFO::FreeTail(kOtherInfo);
    ASSERT_NE(pFirst->GetInfo().pObstacleVertices, nullptr);
    EXPECT_EQ(pFirst->GetInfo().pObstacleVertices[1], 8);
}

TEST_F(MapObjects, TheMapToolsListRoundTrips)
{
    CsGBObject* pObject = Make(12, WriteModel("tooled", "table"));
    pObject->AddToolEntry(3, 4);
    pObject->AddToolEntry(5, 6);
    // The saved form is a head of two integers, the number of entries and the object id, and then
    // two integers for each entry: 8 + 2 x 8 = 24.
    EXPECT_EQ(pObject->GetToolSize(), 24);
    std::vector<char> kBuffer(24);
    size_t nPos = 0;
    EXPECT_TRUE(pObject->SaveTool(kBuffer.data(), nPos));
    EXPECT_EQ(nPos, 24u);
    // The mode must be changed before Make, as the header is made during Init. It is put back at
    // once, so the rest of the test runs in the game's mode.
    g_nLoadMode = 1; // outside the game's mode Init makes the tool header
    CsGBObject* pOther = Make(13, WriteModel("tooled2", "table"));
    g_nLoadMode = 3;
    EXPECT_EQ(pObject->GetToolHeader(), nullptr) << "none in the game's mode";
    size_t nRead = 0;
    pOther->LoadTool(kBuffer.data(), nRead);
    EXPECT_EQ(nRead, 24u);
    ASSERT_NE(pOther->GetToolHeader(), nullptr);
    EXPECT_EQ(pOther->GetToolHeader()[0], 2);
    // The header is overwritten by the stored one: it holds the id 12 of the object that was
    // saved, not the 13 of the object that loads it.
    EXPECT_EQ(pOther->GetToolHeader()[1], 12);
}

// --- portals ---

class MapPortals : public MapObjects
{
protected:
    // Map 12 is the map that the stored portal ids are normalised to in these tests.
    MapPortals() { m_kRoot.GetInfo().dwMapID = 12; }
    // The global is put back in the destructor's body, which runs before m_kPortals is destroyed,
    // so it doesn't point at a dead table.
    ~MapPortals() override { g_pMapPortalMng = m_pSaved; }

    // One table record: portal id, map, object key; destination map 40 at (300, 400); source (10, 20).
    void Table(int32_t nPortalID, int32_t nMapID, int32_t nObjectKey)
    {
        // The fields come back on the portal like this: nCol1 as its kind, nTriggerKey as the
        // destination map, the centre as the destination point, nCol3 and nCol4 as the place of
        // its node.
        CsMapPortalMng::sPORTAL kPortal{};
        kPortal.nPortalId = nPortalID;
        kPortal.nCol1 = 2;
        kPortal.nMapId = nMapID;
        kPortal.nCol3 = 10;
        kPortal.nCol4 = 20;
        kPortal.nTriggerKey = 40;
        kPortal.nCenterX = 300;
        kPortal.nCenterY = 400;
        kPortal.nObjectKey = nObjectKey;
        test::TableFileWriter kFile;
        kFile.Count(1).Count(1).Record(kPortal);
        std::filesystem::create_directories(m_kDir.Path() / "bin");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before Load opens it.
        std::ofstream(m_kDir.Path() / "bin" / "MapPortal.bin", std::ios::binary) << kFile.Str();
        // A failed assert leaves just this helper: the test goes on, with the global table pointer
        // unchanged.
        ASSERT_TRUE(m_kPortals.Load((m_kDir.Path() / "bin").string().c_str(), FT_FILE));
        g_pMapPortalMng = &m_kPortals;
    }

    // The portal block with the stored portal id.
    static std::vector<char> Block(int32_t nStoredID)
    {
        // The portal id is the first of the block's 32 bytes' content; the rest stays zero.
        std::vector<char> kBytes(32, 0);
        std::memcpy(kBytes.data(), &nStoredID, 4);
        return kBytes;
    }

    CsMapPortalMng m_kPortals;
    CsMapPortalMng* m_pSaved = g_pMapPortalMng;
};

TEST_F(MapPortals, StoredIdsAreNormalisedToTheMap)
{
    // The last three digits are kept and the map is put in front: 12 x 1000 + 7 = 12007. With
    // 31007 the foreign map number 31 is dropped first.
    EXPECT_EQ(CsGBObj_Portal::NormalisePortalID(7, 12), 12007);
    EXPECT_EQ(CsGBObj_Portal::NormalisePortalID(31007, 12), 12007);
}

TEST_F(MapPortals, AToolObjectKeepsItsNormalisedIdWithoutAMessage)
{
    test::MessageBoxRecorder kBoxes;
    const std::string strPath = WriteModel("gate", "pt");
    // Ids in this high range mark objects of the map tool. They keep the id from the block instead
    // of asking the table, so no message may appear although no table is loaded.
    auto* pLow = static_cast<CsGBObj_Portal*>(Make(2000000001, strPath));
    auto* pHigh = static_cast<CsGBObj_Portal*>(Make(2000000002, strPath));
    const int32_t aiStored[] = {7, 31007};
    CsGBObj_Portal* apPortals[] = {pLow, pHigh};
    for (int i = 0; i < 2; ++i) {
        const std::vector<char> kBlock = Block(aiStored[i]);
        size_t nPos = 0;
        EXPECT_TRUE(apPortals[i]->LoadExtra(kBlock.data(), nPos, kBlock.size(), UD_PORTAL));
        EXPECT_EQ(apPortals[i]->m_nPortalID, 12007);
    }
    EXPECT_EQ(kBoxes.Count(), 0u);
}

TEST_F(MapPortals, TheTableIsAskedByTheObjectId)
{
    // The object key 321 is the id of the object made below. The table's portal id 55 must win
    // over the 7 stored in the block.
    Table(55, 12, 321);
    auto* pPortal = static_cast<CsGBObj_Portal*>(Make(321, WriteModel("door", "pt")));
    const std::vector<char> kBlock = Block(7);
    size_t nPos = 0;
    ASSERT_TRUE(pPortal->LoadExtra(kBlock.data(), nPos, kBlock.size(), UD_PORTAL));
    EXPECT_EQ(pPortal->m_nPortalID, 55);
    EXPECT_EQ(pPortal->m_nKind, 2);
    EXPECT_EQ(pPortal->m_nDestMapID, 40);
    EXPECT_FLOAT_EQ(pPortal->m_vDest.x, 300.0f);
    // The node is moved to the source position of the table record, so the table also overrides
    // where the map placed the portal.
    EXPECT_FLOAT_EQ(pPortal->GetNode()->GetTranslate().x, 10.0f);
    EXPECT_FLOAT_EQ(pPortal->GetNode()->GetTranslate().y, 20.0f);
}

TEST_F(MapPortals, WithoutATableRecordThePortalIsCleared)
{
    Table(55, 12, 321);
    test::MessageBoxRecorder kBoxes;
    // The object id 55 equals the table's portal id but not its object key 321, so a lookup by the
    // wrong column would find a record here.
    auto* pPortal = static_cast<CsGBObj_Portal*>(Make(55, WriteModel("lost", "pt")));
    const std::vector<char> kBlock = Block(7);
    size_t nPos = 0;
    ASSERT_TRUE(pPortal->LoadExtra(kBlock.data(), nPos, kBlock.size(), UD_PORTAL));
    EXPECT_EQ(pPortal->m_nPortalID, 0) << "never found by its portal id";
    EXPECT_EQ(pPortal->m_nKind, 0);
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"There is no portal nearby.");
}

TEST_F(MapPortals, ThePropertyChangeMessageComesOncePerRun)
{
    test::MessageBoxRecorder kBoxes;
    const std::string strPath = WriteModel("changed", "pt");
    for (int32_t nID : {2000000005, 2000000006}) {
        auto* pPortal = static_cast<CsGBObj_Portal*>(Make(nID, strPath));
        size_t nPos = 0;
        // The model says portal while the stored flags are 0, so nothing is read, and null data of
        // length 0 is enough. This mismatch is what the message is about.
        EXPECT_TRUE(pPortal->LoadExtra(nullptr, nPos, 0, 0));
    }
    // Counted by text, as other messages may be recorded too. The loop makes two such portals, so
    // a message per object would give two.
    size_t nChanged = 0;
    for (const test::RecordedBox& kBox : kBoxes.Boxes())
        nChanged += kBox.text.find(L"save again") != std::wstring::npos ? 1 : 0;
    EXPECT_LE(nChanged, 1u) << "once per run (an earlier test may have shown it)";
}

// --- obstacles from box volumes ---

class MapObstacles : public MapObjects
{
protected:
    // An axis-aligned box around the origin, given by its half lengths. The height is fixed, since
    // the outline tests look at x and y alone.
    static NiBoxBV* Box(float fHalfX, float fHalfY)
    {
        auto* pBox = new NiBoxBV();
        pBox->SetCenter(NiPoint3(0.0f, 0.0f, 0.0f));
        pBox->SetAxis(0, NiPoint3(1.0f, 0.0f, 0.0f));
        pBox->SetAxis(1, NiPoint3(0.0f, 1.0f, 0.0f));
        pBox->SetAxis(2, NiPoint3(0.0f, 0.0f, 1.0f));
        pBox->SetExtent(0, fHalfX);
        pBox->SetExtent(1, fHalfY);
        pBox->SetExtent(2, 10.0f);
        return pBox;
    }
};

TEST_F(MapObstacles, ABoxVolumeGivesOneFourCornerObstacle)
{
    CsGBObject::sINFO kInfo;
    Record(kInfo, 1, WriteModel("crate", "table", Box(100.0f, 40.0f)));
    // Called directly on a record, without making an object, so the arrays it allocates stay with
    // kInfo and are freed at the end of the test.
    g_ObjectResMng.BuildBoxObstacles(kInfo);
    ASSERT_EQ(kInfo.nObstacleCount, 1);
    EXPECT_EQ(kInfo.nObstacleVertexCount, 4);
    // The corners as x, y pairs: (100, -40), (-100, -40), (-100, 40), (100, 40). With y pointing
    // up this runs clockwise, and the order is part of the check.
    const int32_t aiExpected[8] = {100, -40, -100, -40, -100, 40, 100, 40};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(kInfo.pObstacleVertices[i], aiExpected[i]) << i;
    CsGBObject::sINFO::FreeTail(kInfo);
}

TEST_F(MapObstacles, AUnionGivesOneObstaclePerBox)
{
    auto* pUnion = new NiUnionBV();
    pUnion->AddChild(Box(10.0f, 10.0f));
    // The sphere stands between the boxes, so it must be passed over without ending the walk: two
    // boxes of four corners give eight vertices.
    pUnion->AddChild(new NiSphereBV());
    pUnion->AddChild(Box(20.0f, 20.0f));
    CsGBObject::sINFO kInfo;
    Record(kInfo, 1, WriteModel("pair", "table", pUnion));
    g_ObjectResMng.BuildBoxObstacles(kInfo);
    EXPECT_EQ(kInfo.nObstacleCount, 2);
    EXPECT_EQ(kInfo.nObstacleVertexCount, 8);
    CsGBObject::sINFO::FreeTail(kInfo);
}

TEST_F(MapObstacles, AnObstacleFileBesideTheModelKeepsTheStoredObstacles)
{
    CsGBObject::sINFO kInfo;
    Record(kInfo, 1, WriteModel("described", "table", Box(100.0f, 40.0f)));
    // The presence of the file decides, not its content. The same box without such a file gives an
    // obstacle, as the crate shows.
    m_kDir.WriteFile("Map/described.csp", std::string("x"));
    g_ObjectResMng.BuildBoxObstacles(kInfo);
    EXPECT_EQ(kInfo.nObstacleCount, 0);
}

// --- the path finder ---

iPathTestHooks* PathHooks()
{
    // GetModuleHandleW finds a DLL that is already loaded and doesn't load it, so the path engine
    // must be started first. The entry is looked up by ordinal, and the cast through void* changes
    // the function pointer's type.
    const auto pfnHooks = reinterpret_cast<tPathFinderTestHooks>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(kPathFinderDllName), MAKEINTRESOURCEA(kPathFinderTestHooksOrdinal))));
    return pfnHooks != nullptr ? pfnHooks() : nullptr;
}

// A path finder that refuses every outline obstacle.
class RefusingPathEngine : public CsPathEngine
{
public:
    // The other calls still go to the real engine, so a ground can be loaded and the refusal is
    // the single thing that differs. The counter shows how often an outline was offered.
    bool AddObstacle(float, float, int32_t, const int32_t*) override
    {
        ++m_nRefused;
        return false;
    }
    int m_nRefused = 0;
};

// The world engine's path finder over a 3000 x 3000 ground.
template <class TEngine>
class MapPathsOf : public MapObstacles
{
protected:
    // The assignment stands in the body, after the member initialisers have run; otherwise the
    // null default of m_pPrevious would overwrite it.
    MapPathsOf() { m_pPrevious = std::exchange(g_pPathEngine, &m_kEngine); }
    ~MapPathsOf() override
    {
        // Done before the members are destroyed, so the global pointer doesn't outlast m_kEngine.
        g_pPathEngine = m_pPrevious;
        PackShutdown();
    }

    void SetUp() override
    {
        // The order is fixed: the engine must be running before it can take a ground, and
        // PathHooks finds the DLL after it has been loaded.
        ASSERT_TRUE(m_kEngine.Init());
        m_kDir.WriteFile("Map\\A.xml", pathfinding::WriteGround(pathfinding::MakeRectangleGround(0, 0, 3000, 3000)));
        ASSERT_TRUE(m_kEngine.LoadGround("Map\\A.xml"));
        m_pHooks = PathHooks();
        ASSERT_NE(m_pHooks, nullptr);
    }

    TEngine m_kEngine;
    CsPathEngine* m_pPrevious = nullptr;
    iPathTestHooks* m_pHooks = nullptr;
};
using MapPaths = MapPathsOf<CsPathEngine>;
using MapRefusedPaths = MapPathsOf<RefusingPathEngine>;

TEST_F(MapPaths, APathModelPlacesOneBoxObstacleAndKeepsItsAgent)
{
    // The count before the object is made is the base, so agents that exist for other reasons
    // don't matter.
    const int32_t nAgents = m_pHooks->GetLiveAgentCount();
    CsGBObject* pObject = Make(1, WriteModel("gate", "path,Gate,1500,1500,100,100"));
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(m_pHooks->GetLiveAgentCount(), nAgents + 1);
    const auto* pPath = static_cast<const sUDD_PATH*>(pObject->GetUserDefine()->Get(UDD_PATH));
    ASSERT_NE(pPath, nullptr);
    EXPECT_NE(pPath->pAgent, nullptr) << "the record keeps the agent for its release";
    CsPath kWalker;
    // The walker stands at (500, 1500) and the box around (1500, 1500), so a straight way to
    // (2500, 1500) is blocked. The second query goes to (500, 500), clear of the box, and proves
    // that the walker can move at all.
    ASSERT_NE(m_kEngine.PlaceAgent(kWalker, 500.0f, 1500.0f), nullptr);
    EXPECT_FALSE(m_kEngine.CanMoveTo(kWalker, 2500.0f, 1500.0f)) << "the box stands in the way";
    EXPECT_TRUE(m_kEngine.CanMoveTo(kWalker, 500.0f, 500.0f));
}

TEST_F(MapRefusedPaths, ARefusedObstacleIsShownAndTheObjectStillMade)
{
    test::MessageBoxRecorder kBoxes;
    // The collision box of the model becomes an outline, which the engine refuses once. That costs
    // a message but not the object.
    CsGBObject* pObject = Make(1, WriteModel("x", "table", Box(100.0f, 40.0f)));
    EXPECT_NE(pObject, nullptr);
    EXPECT_EQ(m_kEngine.m_nRefused, 1);
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Map\\x.nif\n\nThe object's PathEngine outline is wrong.");
}

// --- lights, unseen animation and picking ---

TEST_F(MapObjects, AnObjectTakesTheRootsObjectLightsUnlessItsModelSaysNl)
{
    // The light is loaded before both objects, so they meet the same root and the model's text is
    // the one difference between them.
    m_kRoot.GetLightMng().LoadLights(MapRoot(LightBlock(1).Directional({.affectsObjects = 1}).Str()), 1);
    CsGBObject* pLit = Make(1, WriteModel("lit", "table"));
    CsGBObject* pDark = Make(2, WriteModel("dark", "nl"));
    ASSERT_NE(pLit, nullptr);
    ASSERT_NE(pDark, nullptr);
    EXPECT_EQ(pLit->GetNode()->GetEffectList().GetSize(), 1u);
    EXPECT_EQ(pDark->GetNode()->GetEffectList().GetSize(), 0u);
    m_kRoot.GetLightMng().Clear();
}

TEST_F(MapObjects, AnAlwaysAnimatedObjectMovesEvenWhenUnseen)
{
    const struct {
        const char* szText;
        bool bMoves;
    } kCases[] = {{"awani", true}, {"ani", false}};
    int32_t nID = 0;
    for (const auto& kCase : kCases) {
        CsGBObject::sINFO kInfo;
        Record(kInfo, ++nID, WriteModel(kCase.szText, kCase.szText));
        // Set for both cases, so that the text of the model alone decides whether an unseen object
        // is updated.
        kInfo.bAnimate = 1;
        CsGBObject* pObject = g_ObjectResMng.CreateObject(kInfo);
        ASSERT_NE(pObject, nullptr);
        // This changes the local position. The world position follows when the node is updated, so
        // a world height of 50 shows that the update took place.
        pObject->GetNode()->SetTranslate(NiPoint3(0.0f, 0.0f, 50.0f));
        pObject->Update(0.1f, true); // no camera: nothing is visible
        EXPECT_EQ(pObject->m_bDrawn, 0) << kCase.szText;
        EXPECT_EQ(pObject->GetNode()->GetWorldTranslate().z == 50.0f, kCase.bMoves) << kCase.szText;
    }
}

TEST_F(MapObjects, PickOnceTriesAnObjectOncePerPickPass)
{
    CsGBObject* pObject = Make(1, WriteModel("picked", "table"));
    ASSERT_NE(pObject, nullptr);
    NiPointer<NiPicker> spPicker = new NiPicker();
    // The ray starts ten units above the model's triangle and points straight down, so one try
    // gives one hit.
    const NiPoint3 kOrigin(0.2f, 0.2f, 10.0f);
    const NiPoint3 kDown(0.0f, 0.0f, -1.0f);
    pObject->PickOnce(*spPicker, kOrigin, kDown);
    EXPECT_EQ(spPicker->GetRecordCount(), 1u);
    EXPECT_EQ(pObject->m_bPicked, 1);
    pObject->PickOnce(*spPicker, kOrigin, kDown);
    EXPECT_EQ(spPicker->GetRecordCount(), 1u) << "marked: not tried again in this pass";
    // Clearing the mark is what begins a new pass for the object. The picker itself is not
    // emptied, so the count goes from one to two.
    pObject->m_bPicked = 0;
    pObject->PickOnce(*spPicker, kOrigin, kDown);
    EXPECT_EQ(spPicker->GetRecordCount(), 2u) << "a new pass appends its hits";
}

// --- terrain layer pixels ---

TEST(LayerPixels, AreFilledByteByByteFromTheValue)
{
    // Fill value 0x12345678: one byte takes the lowest, 0x78, and three bytes take 34 56 78. With
    // four the top byte 0x12 comes last, so the value reads as alpha, red, green, blue.
    const struct {
        const NiPixelFormat* pFormat;
        std::vector<uint8_t> kPixel;
    } kCases[] = {
        {&NiPixelFormat::PAL8, {0x78}},
        {&NiPixelFormat::RGB24, {0x34, 0x56, 0x78}},
        {&NiPixelFormat::RGBA32, {0x34, 0x56, 0x78, 0x12}},
    };
    for (const auto& kCase : kCases) {
        NiPointer<NiPixelData> spPixels = CsGBObjectResMng::MakeLayerPixels(2, 2, *kCase.pFormat, nullptr, 0x12345678);
        ASSERT_EQ(spPixels->GetPixelStride(), kCase.kPixel.size());
        // A 2 x 2 image has four pixels; index 3 is the last one, so the fill must have reached
        // the end.
        const uint8_t* pLast = spPixels->GetPixels() + 3 * kCase.kPixel.size();
        EXPECT_EQ(std::vector<uint8_t>(pLast, pLast + kCase.kPixel.size()), kCase.kPixel);
    }
}

// Textures are made without a renderer: no renderer data on creation while it lives.
class NoRendererDataOnLoad
{
public:
    NoRendererDataOnLoad() : m_bSaved(std::exchange(g_bCreateRendererDataOnLoad, false)) {}
    ~NoRendererDataOnLoad() { g_bCreateRendererDataOnLoad = m_bSaved; }

private:
    bool m_bSaved;
};

TEST_F(MapObjects, OneLayerTextureAskedTwiceIsLoadedOnce)
{
    NoRendererDataOnLoad kNoData;
    // Set before the maps are made, because the filter is taken from this global at that time.
    g_nTextureFilter = NiTexturingProperty::FILTER_TRILERP;
    std::unique_ptr<NiTexturingProperty::ShaderMap> pFirst = g_ObjectResMng.GetLayerShaderMap("Map\\grass.dds");
    std::unique_ptr<NiTexturingProperty::ShaderMap> pSecond = g_ObjectResMng.GetLayerShaderMap("Map\\grass.dds");
    std::unique_ptr<NiTexturingProperty::ShaderMap> pOther = g_ObjectResMng.GetLayerShaderMap("Map\\sand.dds");
    // Put back before the first assert, so that a failure can't leave the changed filter to later
    // tests.
    g_nTextureFilter = NiTexturingProperty::FILTER_BILERP;
    ASSERT_NE(pFirst->GetTexture(), nullptr);
    EXPECT_EQ(pSecond->GetTexture(), pFirst->GetTexture()) << "one texturing property per path";
    EXPECT_NE(pOther->GetTexture(), pFirst->GetTexture());
    EXPECT_NE(pSecond.get(), pFirst.get()) << "each caller gets its own shader map";
    EXPECT_EQ(pFirst->GetTextureIndex(), 0u);
    EXPECT_EQ(pFirst->GetClampMode(), NiTexturingProperty::WRAP_S_WRAP_T);
    EXPECT_EQ(pFirst->GetFilterMode(), NiTexturingProperty::FILTER_TRILERP);
    EXPECT_EQ(pFirst->m_uiID, 0u);
}

TEST_F(MapObjects, AFilledLayerTextureStaysEditableOutsideTheBatchMode)
{
    NoRendererDataOnLoad kNoData;
    const struct {
        int32_t nLoadMode;
        bool bStatic;
    } kCases[] = {{3, true}, {0, false}};
    for (const auto& kCase : kCases) {
        // The mode is read while the texture is made: mode 3 gives a static one, mode 0 one whose
        // pixels may still change.
        g_nLoadMode = kCase.nLoadMode;
        std::unique_ptr<NiTexturingProperty::ShaderMap> pMap =
            CsGBObjectResMng::MakeLayerShaderMap(2, 2, NiPixelFormat::RGB24, nullptr, 0x12345678);
        auto* pTexture = static_cast<NiSourceTexture*>(pMap->GetTexture());
        ASSERT_NE(pTexture, nullptr);
        EXPECT_EQ(pTexture->GetStatic(), kCase.bStatic) << kCase.nLoadMode;
        const uint8_t* pPixel = pTexture->GetSourcePixelData()->GetPixels();
        EXPECT_EQ(std::vector<uint8_t>(pPixel, pPixel + 3), (std::vector<uint8_t>{0x34, 0x56, 0x78}));
        EXPECT_EQ(pMap->GetClampMode(), NiTexturingProperty::WRAP_S_WRAP_T);
        EXPECT_EQ(pMap->GetTextureIndex(), 0u);
    }
}

TEST(LayerShaderMap, CopiesTheSourceTexturesPixels)
{
    NoRendererDataOnLoad kNoData;
    NiPointer<NiPixelData> spPixels = CsGBObjectResMng::MakeLayerPixels(2, 2, NiPixelFormat::PAL8, nullptr, 0x12345678);
    NiSourceTexturePtr spSource = NiSourceTexture::CreateFromPixelData(spPixels);
    std::unique_ptr<NiTexturingProperty::ShaderMap> pMap =
        CsGBObjectResMng::MakeLayerShaderMap(4, 4, NiPixelFormat::RGBA32, spSource, 0);
    ASSERT_NE(pMap->GetTexture(), nullptr);
    const NiPixelData* pCopy = static_cast<NiSourceTexture*>(pMap->GetTexture())->GetSourcePixelData();
    ASSERT_NE(pCopy, nullptr);
    EXPECT_NE(pCopy, spPixels.Get()) << "a copy, not the source's own pixels";
    EXPECT_EQ(pCopy->GetPixelStride(), 1u);
    EXPECT_EQ(pCopy->GetPixels()[3], 0x78);
}

// --- the node class ---

TEST(CsNiNode, ClonesAndStreamsAsItsOwnClass)
{
    RegisterCsNiNode();
    NiPointer<CsNiNode> spNode = new CsNiNode();
    // The link is set to something other than null, as otherwise a null link on the clone would
    // prove nothing.
    spNode->SetTerrainNode(spNode);
    NiPointer<NiObject> spClone = spNode->Clone();
    EXPECT_NE(NiTypeCastTo<CsNiNode>(spClone), nullptr);
    EXPECT_EQ(NiTypeCastTo<CsNiNode>(spClone)->GetTerrainNode(), nullptr) << "the terrain's link is not copied";
    NiPointer<NiObject> spCopy = spNode->StreamCopy();
    EXPECT_NE(NiTypeCastTo<CsNiNode>(spCopy), nullptr);
    EXPECT_TRUE(spNode->IsEqualTo(spCopy));
    // The registration is global, so it is taken back to leave the class list as other tests
    // expect it.
    NifStream::UnregisterStreamableClass("CsNiNode");
}

// A map root made by hand after the format's node layout: the class name alone makes it a CsNiNode.
TEST(CsNiNode, AHandMadeBlockLoadsAsTheMapsNodeClassWithItsChild)
{
    RegisterCsNiNode();
    test::NifFileSpec kSpec;
    // Blocks name their class by an index into this list, and objects name themselves by an index
    // into the strings.
    kSpec.types = { "CsNiNode", "NiNode" };
    kSpec.strings = { "map", "leaf" };
    test::NodeFields kRoot;
    kRoot.object.name = 0;
    kRoot.object.translate[2] = 7.0f;
    // The children are links by block number: block 1 is the leaf, and the null link makes an
    // empty slot.
    kRoot.children = { 1, NifStream::NULL_LINK };
    test::NifBytes kRootBlock = kSpec.NewBlock();
    kRoot.Write(kRootBlock);
    // The 0 is the index of "CsNiNode" in the types, and the first block added is block 0. The
    // leaf below uses type 1, "NiNode", and becomes block 1, the number that the root's child link
    // expects.
    kSpec.AddBlock(0, kRootBlock);
    test::NodeFields kLeaf;
    kLeaf.object.name = 1;
    test::NifBytes kLeafBlock = kSpec.NewBlock();
    kLeaf.Write(kLeafBlock);
    kSpec.AddBlock(1, kLeafBlock);
    // Block 0 is the single root of the file, which GetTopObjectAt(0) returns.
    kSpec.tops = { 0 };
    const std::vector<uint8_t> kBytes = test::BuildNif(kSpec);

    NifStream kStream;
    ASSERT_TRUE(kStream.LoadBuffer(kBytes.data(), static_cast<uint32_t>(kBytes.size()))) << kStream.GetLastErrorText();
    auto* pRoot = NiTypeCastTo<CsNiNode>(kStream.GetTopObjectAt(0));
    ASSERT_NE(pRoot, nullptr);
    EXPECT_STREQ(pRoot->GetName().CStr(), "map");
    EXPECT_EQ(pRoot->GetTranslate().z, 7.0f);
    EXPECT_EQ(pRoot->GetTerrainNode(), nullptr);
    ASSERT_EQ(pRoot->GetArrayCount(), 2u) << "the hole is kept";
    ASSERT_NE(pRoot->GetAt(0), nullptr);
    EXPECT_STREQ(pRoot->GetAt(0)->GetName().CStr(), "leaf");
    EXPECT_EQ(pRoot->GetAt(1), nullptr);
    NifStream::UnregisterStreamableClass("CsNiNode");
}

} // namespace
