// Map-object dark maps and the materials of objects that receive the shadow map: models written by the
// tests, dark-map blocks built by the tests, the object's record written back and read again.
#include "MapLightSupport.h"
#include "MapObjectFixture.h"

#include "client/map/CsGBObjOpt.h"
#include "client/map/CsGBObjProp.h"
#include "client/map/CsGBObjectRecord.h"
#include "client/map/CsGBShadowMap.h"

#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/image/NiTexture.h"
#include "engine/main/render/NiMaterial.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "support/ByteWriter.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <new>
#include <string>
#include <vector>

using namespace map_test;

namespace {

// A mesh of n vertices (n / 3 triangles) with a texturing property; a second coordinate set filled
// with (-1, -1) when asked.
NiTriShape* Mesh(const char* szName, uint16_t nVertices, bool bSecondSet)
{
    // NiMemAlloc hands back raw storage, so each element is built with placement new. The arrays
    // go to the shape at the end and are not freed here.
    auto* pVertices = static_cast<NiPoint3*>(NiMemAlloc(nVertices * sizeof(NiPoint3)));
    for (uint16_t i = 0; i < nVertices; ++i)
        new (&pVertices[i]) NiPoint3(static_cast<float>(i), static_cast<float>(i % 3), 0.0f);
    // The sets share one array, one after the other: with 100 vertices, set 1 starts at element
    // 100. Set 0 is filled with (-1, -1) as well. The pairs of Block have x of 0 or more, so an x
    // of -1 in set 1 later proves that nothing was copied there.
    const uint16_t nSets = bSecondSet ? 2 : 1;
    auto* pUV = static_cast<NiPoint2*>(NiMemAlloc(nSets * nVertices * sizeof(NiPoint2)));
    for (uint32_t i = 0; i < nSets * nVertices; ++i)
        new (&pUV[i]) NiPoint2(-1.0f, -1.0f);
    // The division drops the remainder: 100 vertices make 33 triangles and vertex 99 belongs to
    // none, 50 make 16. The dark-map pairs go by vertices, so the spare ones still take theirs.
    const uint16_t nTriangles = nVertices / 3;
    auto* pTriangles = static_cast<uint16_t*>(NiMemAlloc(3 * nTriangles * sizeof(uint16_t)));
    for (uint16_t i = 0; i < 3 * nTriangles; ++i)
        pTriangles[i] = i;
    auto* pShape = new NiTriShape(nVertices, pVertices, nullptr, nullptr, pUV, nSets, 0, nTriangles, pTriangles);
    pShape->SetName(NiSharedString(szName));
    pShape->AddProperty(new NiTexturingProperty());
    return pShape;
}

// The callers use the result without a null check, which holds for shapes from Mesh because it
// attaches a texturing property to each.
NiTexturingProperty* Texturing(NiAVObject* pObject)
{
    return static_cast<NiTexturingProperty*>(pObject->GetPropertyByType(NiProperty::TYPE_TEXTURING));
}

// The index is the place in the list given to Node when the model was written, so the tests rely
// on the children keeping that order through the file.
NiAVObject* Child(CsGBObject* pObject, unsigned int i)
{
    return pObject->GetNode()->GetAt(i);
}

// A dark-map block: pairs (k, -k) for k = 0 .. uvCount - 1, then texel k as (k, k + 1, k + 2).
std::string Block(uint32_t nUVCount, uint32_t nTexelCount)
{
    // The size is 4 + 8 * pairs + 4 + 3 * texels bytes: Block(150, 4) is 4 + 1200 + 4 + 12 = 1220.
    // Texel bytes wrap at 256, so texel 254 is (254, 255, 0).
    test::ByteWriter kBytes;
    kBytes.U32(nUVCount);
    for (uint32_t k = 0; k < nUVCount; ++k)
        kBytes.F32(static_cast<float>(k)).F32(-static_cast<float>(k));
    kBytes.U32(nTexelCount);
    for (uint32_t k = 0; k < nTexelCount; ++k)
        kBytes.U8(static_cast<uint8_t>(k)).U8(static_cast<uint8_t>(k + 1)).U8(static_cast<uint8_t>(k + 2));
    return kBytes.Str();
}

// Base of all the tests here: it writes a model with a dark-map key, feeds blocks to its object
// and finds the resulting option. It owns a shadow map but does not publish it; only the derived
// fixture points the global at it.
class MapDarkMaps : public MapObjects
{
protected:
    // The body runs before m_kShadowMap is destroyed and before the base destructor releases the
    // objects, so neither step leaves the global pointing at a dead map.
    ~MapDarkMaps() override { g_pShadowMap = nullptr; }

    // "Map\<name>.nif" with the dark-map key of the side: meshes of 100 vertices (second set), 3
    // (none) and 50 (second set).
    std::string WriteDarkModel(const char* szName, int nSide)
    {
        // B lies between the two meshes that have a second set, so the tests can tell a mesh that
        // is skipped from one that uses up pairs. A full block for this model holds 100 + 50 = 150
        // pairs.
        NiPointer<NiNode> spModel =
            Node("Scene Root", {Mesh("A", 100, true), Mesh("B", 3, false), Mesh("C", 50, true)});
        return WriteScene(szName, ("dm," + std::to_string(nSide)).c_str(), spModel);
    }

    // LoadExtra of the block for a record whose stored flags carry the dark-map key.
    static bool LoadBlock(CsGBObject* pObject, const std::string& kBlock, size_t& nPos)
    {
        // Each call reads from the start of the block, so a test can pass the same variable again;
        // afterwards it holds where the reading stopped.
        nPos = 0;
        return pObject->LoadExtra(kBlock.data(), nPos, kBlock.size(), UD_DARKMAP | UD_SHADOW);
    }

    // Null when the object has no such option, which several tests check for. The cast relies on
    // the kind DARKMAP being made as this class.
    static CsGBObjOpt_DarkMap* DarkMap(CsGBObject* pObject)
    {
        return static_cast<CsGBObjOpt_DarkMap*>(pObject->FindOption(CsGBObjOpt::DARKMAP));
    }

    CsGBShadowMap m_kShadowMap;
};

// --- applying ---

TEST_F(MapDarkMaps, EachMeshWithASecondSetTakesItsVertexCountOfPairsInWalkOrder)
{
    CsGBObject* pObject = Make(1, WriteDarkModel("house", 2));
    ASSERT_NE(pObject, nullptr);
    size_t nPos = 0;
    // 150 pairs are exactly what A and C need together, and 4 texels are the square of the side 2
    // in the key.
    const std::string kBlock = Block(150, 4);
    ASSERT_TRUE(LoadBlock(pObject, kBlock, nPos));
    EXPECT_EQ(nPos, kBlock.size());
    ASSERT_NE(DarkMap(pObject), nullptr);

    auto* pA = static_cast<NiTriShape*>(Child(pObject, 0));
    auto* pB = static_cast<NiTriShape*>(Child(pObject, 1));
    auto* pC = static_cast<NiTriShape*>(Child(pObject, 2));
    const NiPoint2* pSetA = pA->GetModelData()->GetTextureSet(1);
    const NiPoint2* pSetC = pC->GetModelData()->GetTextureSet(1);
    // Pair k has x = k, so the value tells which pair arrived: A holds 0 to 99, and C goes on at
    // 100 and ends at 149. Had B used up 3 pairs, C would start at 103.
    EXPECT_EQ(pSetA[0].x, 0.0f);
    EXPECT_EQ(pSetA[99].x, 99.0f);
    EXPECT_EQ(pSetA[99].y, -99.0f);
    EXPECT_EQ(pSetC[0].x, 100.0f) << "the mesh without a second set took none";
    EXPECT_EQ(pSetC[49].x, 149.0f);
    EXPECT_EQ(pB->GetModelData()->GetTextureSets(), 1u);

    // The texture goes on all three meshes, B included, although B has no second coordinate set
    // for texture index 1 to name.
    for (NiAVObject* pMesh : {static_cast<NiAVObject*>(pA), static_cast<NiAVObject*>(pB), static_cast<NiAVObject*>(pC)}) {
        const NiTexturingProperty::Map* pDark = Texturing(pMesh)->GetMap(NiTexturingProperty::DARK_INDEX);
        ASSERT_NE(pDark, nullptr) << static_cast<const char*>(pMesh->GetName());
        EXPECT_EQ(pDark->GetTextureIndex(), 1u);
        EXPECT_EQ(pDark->GetClampMode(), NiTexturingProperty::CLAMP_S_CLAMP_T);
        EXPECT_EQ(pDark->GetFilterMode(), NiTexturingProperty::FILTER_BILERP);
        const auto* pTexture = NiTypeCastTo<NiSourceTexture>(pDark->GetTexture());
        ASSERT_NE(pTexture, nullptr);
        // The width is the side from the model's key, 2, which goes with the 4 texels of the
        // block.
        EXPECT_EQ(pTexture->GetWidth(), 2u);
    }
}

TEST_F(MapDarkMaps, PairsThatWouldRunPastTheArrayAreNotCopied)
{
    CsGBObject* pObject = Make(1, WriteDarkModel("house", 2));
    size_t nPos = 0;
    // The load still succeeds: 120 pairs are all present in the block, they are only too few for
    // the meshes. A takes 100 and C would need 50 of the remaining 20.
    ASSERT_TRUE(LoadBlock(pObject, Block(120, 4), nPos));
    const NiPoint2* pSetA = static_cast<NiTriShape*>(Child(pObject, 0))->GetModelData()->GetTextureSet(1);
    const NiPoint2* pSetC = static_cast<NiTriShape*>(Child(pObject, 2))->GetModelData()->GetTextureSet(1);
    EXPECT_EQ(pSetA[99].x, 99.0f) << "the first mesh still fits";
    // A mesh takes all its pairs or none. Both ends of the set are checked, since a partial copy
    // would have changed the first pair and left the last.
    EXPECT_EQ(pSetC[0].x, -1.0f) << "20 pairs left for 50 vertices: none";
    EXPECT_EQ(pSetC[49].x, -1.0f);
    EXPECT_NE(Texturing(Child(pObject, 2))->GetMap(NiTexturingProperty::DARK_INDEX), nullptr)
        << "the texture is still applied";
}

TEST_F(MapDarkMaps, ATexelCountThatIsNotTheSquareOfTheSizeIsDroppedWithTheSizeBox)
{
    // The recorder has to exist before the load, because the message box is raised during it.
    test::MessageBoxRecorder kBoxes;
    CsGBObject* pObject = Make(1, WriteDarkModel("x", 64));
    size_t nPos = 0;
    // The side 64 calls for 64 * 64 = 4096 texels, so this block is one short. Its own counts
    // still agree with its length, which is why it can be stepped over.
    const std::string kBlock = Block(150, 4095);
    ASSERT_TRUE(LoadBlock(pObject, kBlock, nPos));
    EXPECT_EQ(nPos, kBlock.size()) << "the block is still stepped over";
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"The base texture size has changed. Please save again.\n\nMap\\x.nif");
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_EQ(Texturing(Child(pObject, i))->GetMap(NiTexturingProperty::DARK_INDEX), nullptr);
    // The pairs are dropped together with the texels, although their count of 150 would have
    // fitted the meshes.
    EXPECT_EQ(static_cast<NiTriShape*>(Child(pObject, 0))->GetModelData()->GetTextureSet(1)[0].x, -1.0f);
    // The option itself stays on the object, only without texels: a null array always goes with a
    // count of 0 here.
    ASSERT_NE(DarkMap(pObject), nullptr);
    EXPECT_EQ(DarkMap(pObject)->m_pTexel, nullptr);
    EXPECT_EQ(DarkMap(pObject)->m_nTexelCount, 0);
}

// The counts a block claims, whatever its real length; the label names the case when a check
// fails.
struct ShortBlockCase
{
    const char* szLabel;
    uint32_t nUVCount;
    uint32_t nTexelCount;
};

TEST_F(MapDarkMaps, CountsThatDoNotFitTheRecordAreRefusedBeforeAnythingIsMade)
{
    // The byte sizes of these counts do not fit 32 bits: 8 * 0x7FFFFFFF cut to 32 bits is
    // 0xFFFFFFF8, or -8 when signed, and 3 * 0xFFFFFFFF becomes -3. A length check done in 32 bits
    // could let them through.
    const ShortBlockCase kCases[] = {
        {"texels", 2, 0x7FFFFFFF},
        {"pairs", 0x7FFFFFFF, 4},
        {"both past 32 bits", 0xFFFFFFFF, 0xFFFFFFFF},
    };
    // One object serves all the cases, so a refused block must leave nothing on it that the next
    // case would find.
    CsGBObject* pObject = Make(1, WriteDarkModel("house", 2));
    for (const ShortBlockCase& kCase : kCases) {
        test::ByteWriter kBytes;
        // Every block is really 4 + 16 + 4 + 12 = 36 bytes: room for two pairs and four texels. In
        // the first case the pairs fit and only the texels run past the end.
        kBytes.U32(kCase.nUVCount).F32(0).F32(0).F32(0).F32(0).U32(kCase.nTexelCount).Zeros(12);
        const std::string kBlock = kBytes.Str();
        // The option is loaded directly first, since its arrays can then be looked at after the
        // refusal. Going through the object below leaves no option to look at.
        CsGBObjOpt_DarkMap kOption;
        kOption.Init(pObject);
        size_t nPos = 0;
        EXPECT_FALSE(kOption.Load(kBlock.data(), nPos, kBlock.size())) << kCase.szLabel;
        // A refused load leaves the position where it was, not after the counts it has read.
        EXPECT_EQ(nPos, 0u) << kCase.szLabel;
        EXPECT_EQ(kOption.m_pTexel, nullptr) << kCase.szLabel;
        EXPECT_EQ(kOption.m_pUV, nullptr) << kCase.szLabel;

        EXPECT_FALSE(LoadBlock(pObject, kBlock, nPos)) << kCase.szLabel;
        EXPECT_EQ(DarkMap(pObject), nullptr) << kCase.szLabel;
        EXPECT_EQ(Texturing(Child(pObject, 0))->GetMap(NiTexturingProperty::DARK_INDEX), nullptr);
    }
}

TEST_F(MapDarkMaps, AModelWithoutTheKeyStepsOverTheBlockWithoutAnOption)
{
    // The text "table" carries no dark-map key, while LoadBlock passes flags that say a block was
    // stored. The block must be passed over by its own counts, or whatever follows it would be
    // read from the wrong place.
    CsGBObject* pObject = Make(1, WriteModel("plainrock", "table"));
    size_t nPos = 0;
    const std::string kBlock = Block(150, 4);
    ASSERT_TRUE(LoadBlock(pObject, kBlock, nPos));
    EXPECT_EQ(nPos, kBlock.size());
    EXPECT_EQ(DarkMap(pObject), nullptr);
}

// --- capturing and writing back ---

TEST_F(MapDarkMaps, CaptureSaveAndLoadRoundTripTheBlock)
{
    // As the map tools run: uploaded textures keep their pixels, which the capture reads back.
    const bool bWasReleasing = std::exchange(g_bReleasePixelDataAfterUpload, false);
    CsGBObject* pObject = Make(1, WriteDarkModel("house", 2));
    size_t nPos = 0;
    const std::string kBlock = Block(150, 4);
    ASSERT_TRUE(LoadBlock(pObject, kBlock, nPos));
    CsGBObjOpt_DarkMap* pDarkMap = DarkMap(pObject);

    // The loaded arrays are kept: the meshes' sets and the first mesh's dark-map texels fill them.
    EXPECT_EQ(pDarkMap->GetSaveSize(), 8 + 8 * 150 + 3 * 4);
    EXPECT_EQ(pDarkMap->m_nUVCount, 150);
    std::string kSaved(static_cast<size_t>(pDarkMap->GetSaveSize()), '\0');
    size_t nSaved = 0;
    // Save writes at the given position and moves it on by what it wrote, so the next check
    // compares the real length with the promised one.
    pDarkMap->Save(kSaved.data(), nSaved);
    EXPECT_EQ(nSaved, kSaved.size());
    // The written pairs are the meshes' sets in walk order; the texels are the stored ones.
    EXPECT_EQ(kSaved.substr(4, 8 * 150), kBlock.substr(4, 8 * 150));
    // The last 16 bytes are the texel count (4) and the texels (3 * 4).
    EXPECT_EQ(kSaved.substr(kSaved.size() - 16), kBlock.substr(kBlock.size() - 16));

    // A second object of the same model file loads what the first one saved. Saving it again must
    // give the same bytes, which covers both counts as well as the contents.
    CsGBObject* pCopy = Make(2, pObject->GetInfo().szPath);
    ASSERT_TRUE(LoadBlock(pCopy, kSaved, nPos));
    std::string kAgain(static_cast<size_t>(DarkMap(pCopy)->GetSaveSize()), '\0');
    size_t nAgain = 0;
    DarkMap(pCopy)->Save(kAgain.data(), nAgain);
    EXPECT_EQ(kAgain, kSaved);
    g_bReleasePixelDataAfterUpload = bWasReleasing;
}

TEST_F(MapDarkMaps, AFreshCaptureCountsEveryVisibleMeshAndFillsMissingTexelsWith255)
{
    CsGBObject* pObject = Make(1, WriteDarkModel("house", 2));
    // The option is added by hand with no block loaded, so Capture has no arrays to keep and must
    // size them from the meshes.
    auto* pDarkMap = static_cast<CsGBObjOpt_DarkMap*>(pObject->AddOption(CsGBObjOpt::DARKMAP));
    ASSERT_NE(pDarkMap, nullptr);
    // A mark on the last pair of C shows below where its set lands in the captured array.
    static_cast<NiTriShape*>(Child(pObject, 2))->GetModelData()->GetTextureSet(1)[49] = NiPoint2(5.0f, 6.0f);
    pDarkMap->Capture();
    // 100 + 3 + 50: B is counted by its vertices although it has no second set. A loaded block
    // keeps its own count of 150 instead.
    EXPECT_EQ(pDarkMap->m_nUVCount, 153);
    EXPECT_EQ(pDarkMap->m_nTexelCount, 4);
    // B does not move the write position either, so C follows A directly and its last pair is at
    // 100 + 49 = 149. The three places counted for B are left over at the end, 150 to 152, and
    // stay zero.
    EXPECT_EQ(pDarkMap->m_pUV[149].x, 5.0f) << "the mesh without a second set writes nothing";
    EXPECT_EQ(pDarkMap->m_pUV[152].x, 0.0f);
    // No mesh has a dark map yet, so all 3 * 4 colour bytes take the fill value.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(pDarkMap->m_pTexel[i], 255);
    EXPECT_EQ(pDarkMap->GetSaveSize(), 8 + 8 * 153 + 3 * 4);
}

TEST_F(MapDarkMaps, RebuildRecountsTheLoadedArraysFromTheMeshes)
{
    CsGBObject* pObject = Make(1, WriteDarkModel("house", 2));
    size_t nPos = 0;
    ASSERT_TRUE(LoadBlock(pObject, Block(150, 4), nPos));
    CsGBObjOpt_DarkMap* pDarkMap = DarkMap(pObject);
    ASSERT_EQ(pDarkMap->m_nUVCount, 150);
    // Capture keeps arrays that were loaded; Rebuild makes them anew, so the count goes from the
    // block's 150 to the 153 of a fresh capture. The pairs survive because the load had copied
    // them into the meshes, from where they are read back.
    pDarkMap->Rebuild();
    EXPECT_EQ(pDarkMap->m_nUVCount, 153);
    EXPECT_EQ(pDarkMap->m_pUV[149].x, 149.0f);
    EXPECT_EQ(pDarkMap->m_nTexelCount, 4);
}

TEST_F(MapDarkMaps, PrepareSaveCapturesAndTheRecordCarriesTheBlock)
{
    CsGBObject* pObject = Make(1, WriteDarkModel("house", 2));
    ASSERT_EQ(DarkMap(pObject), nullptr);
    // PrepareSave adds the option itself when the model has the key, so an object that never
    // loaded a block still saves one.
    pObject->PrepareSave();
    CsGBObjOpt_DarkMap* pDarkMap = DarkMap(pObject);
    ASSERT_NE(pDarkMap, nullptr);
    EXPECT_EQ(pDarkMap->m_nTexelCount, 4);
    EXPECT_EQ(pDarkMap->m_pTexel[0], 255) << "no dark map on the first mesh yet";
    // 8 + 1224 + 12 = 1244 bytes on top of the 368 of the record without options, 1612 in all.
    const int32_t nOption = 8 + 8 * 153 + 3 * 4;
    EXPECT_EQ(pObject->GetSaveSize(), 368 + nOption);

    // The buffer has exactly the promised size, so GetSaveSize and Save must agree to the byte.
    std::vector<char> kBuffer(static_cast<size_t>(pObject->GetSaveSize()));
    size_t nPos = 0;
    ASSERT_TRUE(pObject->Save(kBuffer.data(), nPos));
    EXPECT_EQ(nPos, kBuffer.size());
    size_t nRead = 0;
    CsGBObjectRecord::sRECORD kRecord;
    ASSERT_EQ(CsGBObjectRecord::Read(kBuffer.data(), kBuffer.size(), nRead, kRecord), CsGBObjectRecord::eREAD::FULL);
    // After the read, nRead stands at the start of the option data and nEnd behind it, so their
    // difference is the length of the block.
    EXPECT_EQ(kRecord.nEnd - nRead, static_cast<size_t>(nOption)) << "the block follows the record";
}

TEST_F(MapDarkMaps, ReleaseGivesEveryPoolBackItsCount)
{
    // Every property's key and the dark-map key (the actor has no KFM: its property is still taken).
    NiPointer<NiNode> spModel = Node("Scene Root", {Mesh("A", 3, true), Node("capNode", {Mesh("x", 3, false)})});
    const std::string strAll = WriteScene("all", "ca,cap,thp,sd,5,1,2,a.wav,actor,all,dm,2", spModel);
    // Taken before the object is made. The second list must name the pools in the same order,
    // since they are compared by index and a failure prints only that index.
    const size_t anBefore[] = {g_pPropAlphaPool->GetFreeCount(), g_pPropABVPool->GetFreeCount(),
                               g_pPropAvCapPool->GetFreeCount(), g_pPropAvTbpPool->GetFreeCount(),
                               g_pPropSoundPool->GetFreeCount(), g_pPropActorPool->GetFreeCount(),
                               g_pDarkMapPool->GetFreeCount(),     g_pPropMapPool->GetFreeCount(),
                               g_pOptMapPool->GetFreeCount()};
    CsGBObject* pObject = Make(1, strAll);
    ASSERT_NE(pObject, nullptr);
    ASSERT_NE(pObject->GetPropMap(), nullptr);
    // The dark map is not among the six: it is an option and lives in the option map, which has a
    // pool of its own.
    EXPECT_EQ(pObject->GetPropMap()->size(), 6u);
    size_t nPos = 0;
    // Three pairs for the three vertices of A; the mesh under capNode has no second set. Loading
    // the block is what takes a dark map and an option map from their pools.
    ASSERT_TRUE(LoadBlock(pObject, Block(3, 4), nPos));
    ASSERT_NE(DarkMap(pObject), nullptr);

    // Released here and not left to the fixture, which deletes the pools straight after and would
    // leave no counts to read.
    g_ObjectResMng.ReleaseObject(1);
    const size_t anAfter[] = {g_pPropAlphaPool->GetFreeCount(), g_pPropABVPool->GetFreeCount(),
                              g_pPropAvCapPool->GetFreeCount(), g_pPropAvTbpPool->GetFreeCount(),
                              g_pPropSoundPool->GetFreeCount(), g_pPropActorPool->GetFreeCount(),
                              g_pDarkMapPool->GetFreeCount(),     g_pPropMapPool->GetFreeCount(),
                              g_pOptMapPool->GetFreeCount()};
    for (size_t i = 0; i < std::size(anBefore); ++i)
        EXPECT_EQ(anAfter[i], anBefore[i]) << "pool " << i;
}

// --- shadow-receiving materials ---

class MapShadowReceivers : public MapDarkMaps
{
protected:
    MapShadowReceivers()
    {
        // The shadow map is set up and published before the lights are loaded. The fixture never
        // gives it a light itself, yet the first test expects one, so this order matters.
        g_bShadow = true;
        m_kShadowMap.Init(64, 64);
        g_pShadowMap = &m_kShadowMap;
        // One object directional light (the main one) and one object point light: combo key "11".
        m_kRoot.GetLightMng().LoadLights(
            MapRoot(LightBlock(2).Directional({.mainLight = 1}).Point({}).Str()), 1);
    }
    ~MapShadowReceivers() override
    {
        // Both globals are reset before the base destructors release the objects.
        g_bShadow = false;
        g_pShadowMap = nullptr;
    }

    // "tbp" meshes: "Dark" with a dark map (modulate), "Plain" without one, "Flat" in replace mode.
    CsGBObject* MakeReceiver()
    {
        // The dark map has no texture: its presence alone is enough for the "Dark" material name.
        // The order of the three meshes in the node is the order of the expected names in the
        // test.
        NiTriShape* pDark = Mesh("Dark", 3, true);
        Texturing(pDark)->SetMap(NiTexturingProperty::DARK_INDEX, new NiTexturingProperty::Map(nullptr, 1));
        NiTriShape* pFlat = Mesh("Flat", 3, false);
        Texturing(pFlat)->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
        NiPointer<NiNode> spModel = Node("Scene Root", {pDark, Mesh("Plain", 3, false), pFlat});
        // The key text sits on the first mesh only, but the tests expect all three meshes to be
        // treated as receivers.
        return Make(1, WriteScene("floor", "tbp", spModel));
    }

    // The cast needs a geometry, not a node. A mesh without a material gives an empty name, so a
    // string comparison fails readably and never gets a null pointer.
    static const char* MaterialName(NiAVObject* pObject)
    {
        const NiMaterial* pMaterial = static_cast<NiGeometry*>(pObject)->GetActiveMaterial();
        return pMaterial != nullptr ? pMaterial->GetName() : "";
    }
};

TEST_F(MapShadowReceivers, EachMeshGetsTheShadowMapAndAMaterialNamedForItsDarkMapAndApplyMode)
{
    // The expected names contain the combo key, and the shadow map needs its light and texture, so
    // the test stops here if the fixture did not provide them.
    ASSERT_STREQ(m_kRoot.GetLightMng().GetComboKey(), "11");
    ASSERT_NE(g_pShadowMap->GetLight(), nullptr);
    ASSERT_NE(g_pShadowMap->GetTexture(), nullptr);
    CsGBObject* pObject = MakeReceiver();
    ASSERT_NE(pObject, nullptr);
    pObject->ApplyDarkMapShader();
    // The name joins the dark-map part and the combo key: "Dark" or "NoDark", then "11". In
    // replace mode the key gives way to "Replace".
    const char* aszExpected[] = {"ZS_TO_Dark_11", "ZS_TO_NoDark_11", "ZS_TO_NoDark_Replace"};
    for (unsigned int i = 0; i < 3; ++i) {
        NiAVObject* pMesh = Child(pObject, i);
        EXPECT_STREQ(MaterialName(pMesh), aszExpected[i]);
        const NiTexturingProperty::ShaderMap* pShadow = Texturing(pMesh)->GetShaderMap(0);
        ASSERT_NE(pShadow, nullptr) << static_cast<const char*>(pMesh->GetName());
        EXPECT_EQ(pShadow->GetTexture(), g_pShadowMap->GetTexture());
        EXPECT_EQ(pShadow->GetTextureIndex(), 0u);
        EXPECT_EQ(pShadow->m_uiID, 0u);
        EXPECT_EQ(pShadow->GetClampMode(), NiTexturingProperty::WRAP_S_WRAP_T);
        EXPECT_EQ(pShadow->GetFilterMode(), NiTexturingProperty::FILTER_BILERP);
    }
}

TEST_F(MapShadowReceivers, WithTheShadowOptionOffShaderMapZeroIsClearedAndTheDefaultMaterialSelected)
{
    CsGBObject* pObject = MakeReceiver();
    // The first call, with the option on, puts a shadow map and a material on the meshes; without
    // it the checks below would not show that anything was cleared.
    pObject->ApplyDarkMapShader();
    g_bShadow = false;
    pObject->ApplyDarkMapShader();
    for (unsigned int i = 0; i < 3; ++i) {
        NiAVObject* pMesh = Child(pObject, i);
        EXPECT_EQ(Texturing(pMesh)->GetShaderMap(0), nullptr);
        EXPECT_EQ(static_cast<NiGeometry*>(pMesh)->GetActiveMaterial(), m_pRenderer->GetDefaultMaterial());
    }
}

TEST_F(MapShadowReceivers, OutsideTheGamesLoadModeNothingChanges)
{
    CsGBObject* pObject = MakeReceiver();
    std::vector<const NiMaterial*> kBefore;
    for (unsigned int i = 0; i < 3; ++i)
        kBefore.push_back(static_cast<NiGeometry*>(Child(pObject, i))->GetActiveMaterial());
    // Changed only after the object is made, so the loading itself ran in mode 3 as in the other
    // tests. The base fixture sets the mode back.
    g_nLoadMode = 1;
    pObject->ApplyDarkMapShader();
    for (unsigned int i = 0; i < 3; ++i) {
        NiAVObject* pMesh = Child(pObject, i);
        // The count is 0, so no slot was made at all; a cleared shader map, as in the test before,
        // would only show as a null entry.
        EXPECT_EQ(Texturing(pMesh)->GetShaderMapCount(), 0u);
        EXPECT_EQ(static_cast<NiGeometry*>(pMesh)->GetActiveMaterial(), kBefore[i]);
    }
}

} // namespace
