// The demo installation's character models through the real loader: the model table maps each table id
// of the demo world to its actor, each actor loads on the loader's threads with its idle, walk, run,
// attack, hit and death sequences and its boxes skinned to its own bones, and the tamer's five default
// costume parts attach to its bones; every model carries the box the client picks it by, and a ray picks it
// there after its parts attached.
#include "LoaderTestSupport.h"
#include "ObjectTestSupport.h"

#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_LoadMng.h"
#include "client/object/CsC_LoadSequence.h"
#include "client/object/CsC_ModelTable.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/CsC_PartObject.h"
#include "client/object/CsC_ResourceCache.h"
#include "client/object/sTCUnit.h"

#include "engine/collision/NiPickRecord.h"
#include "engine/collision/NiPicker.h"
#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"

#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "support/install/DemoContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace object_test;

namespace {

// A world that picks as the game's does: the triangles below the (hidden) pick node, nearest first, front
// faces only.
class PickingWorld : public test::FakeWorld
{
public:
    bool PickNode(NiAVObject* pPickRoot, const NiPoint3& kOrigin, const NiPoint3& kDir, float& fDistance) override
    {
        m_kPicker.m_uiPickMode = NiPicker::PICK_FIRST;
        m_kPicker.m_spRoot = pPickRoot;
        if (!m_kPicker.Pick(kOrigin, kDir, false) || m_kPicker.GetRecordCount() == 0)
            return false;
        fDistance = m_kPicker.GetRecord(0)->m_fDistance;
        return true;
    }

private:
    NiPicker m_kPicker{0, 8};
};

// A ray at chest height from 200 units in front of a model standing at the origin: it meets the pick box,
// as wide as the model's body, at 200 less the box's half width.
void ExpectPickedFromTheFront(CsC_AvObject& kObject, float fScale)
{
    float fDistance = 1000.0f;
    ASSERT_TRUE(kObject.IsPickable());
    ASSERT_TRUE(kObject.PickTest(NiPoint3(0.0f, -200.0f, 80.0f * fScale), NiPoint3(0.0f, 1.0f, 0.0f), fDistance));
    EXPECT_NEAR(fDistance, 200.0f - 30.0f * fScale, 0.01f);
    float fNearer = 100.0f;
    EXPECT_FALSE(kObject.PickTest(NiPoint3(0.0f, -200.0f, 80.0f * fScale), NiPoint3(0.0f, 1.0f, 0.0f), fNearer))
        << "something nearer was picked already";
    float fAbove = 1000.0f;
    EXPECT_FALSE(kObject.PickTest(NiPoint3(0.0f, -200.0f, 400.0f * fScale), NiPoint3(0.0f, 1.0f, 0.0f), fAbove))
        << "over its head";
}

// The node the object picks by: the loader's wire frame of the model's box, still below the model's root.
void ExpectPickNodeInTheRoot(CsC_AvObject& kObject)
{
    ASSERT_NE(kObject.GetRoot(), nullptr);
    ASSERT_NE(kObject.m_pPickNode, nullptr) << "the model carries a pick box";
    EXPECT_EQ(kObject.GetRoot()->FindByName(NiSharedString(CsC_ResourceCache::kWireFrameName)), kObject.m_pPickNode);
}

class DemoModelsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(demo::WriteDemoModels(m_kDir.Path()));
        std::ofstream(m_kDir.Path() / "Data" / "Model.dat", std::ios::binary) << demo::DemoModelTable();
        sCSC_LOADER_TIMING kTiming;
        kTiming.dwFlushIntervalMs = 50;
        CsC_CreateLoadMng(kTiming);
    }
    void TearDown() override { CsC_DestroyLoadMng(); }

    // Every sequence of the demo models in the object's sequence table.
    static void ExpectSequences(CsC_AvObject& kObject, uint32_t nModel)
    {
        CsC_AniProp* pAni = kObject.GetAniProp();
        ASSERT_NE(pAni, nullptr) << nModel;
        CsC_LoadSequence* pTable = pAni->GetSequenceTable();
        ASSERT_NE(pTable, nullptr) << nModel;
        for (const int32_t nSequence : demo::kSequences)
            EXPECT_TRUE(pTable->HasSequence(nSequence)) << nModel << " " << nSequence;
        // What a fight plays: the battle stance, the battle run, an attack, a hit and the death. A monster ends
        // its attack in its stance; without the stance it stays in the attack and its death never plays.
        for (const int32_t nFought : {901102, 901203, 901301, 901501, 901509})
            EXPECT_TRUE(pTable->HasSequence(nFought)) << nModel << " " << nFought;
        ASSERT_NE(pTable->GetSequenceInfo(901301), nullptr);
        EXPECT_EQ(pTable->GetSequenceInfo(901301)->nHitCount, 1) << nModel << ": the model table's hit";
    }

    PickingWorld m_kWorld;
    test::MessageBoxRecorder m_kBoxes;
    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
};

} // namespace

// The objects read the table's height in metres (100 world units each) and aim the camera and their name
// labels by it: it is the height of the model's own skeleton, its head and a little above.
TEST_F(DemoModelsTest, TheTablesHeightIsTheModelsOwnInMetres)
{
    ASSERT_NE(g_pModelTable, nullptr);
    for (const demo::Model& kModel : demo::kModels) {
        const CsC_ModelTable::sMODEL* pRecord = g_pModelTable->GetModel(kModel.id);
        ASSERT_NE(pRecord, nullptr) << kModel.path;
        std::string strNif = (m_kDir.Path() / std::filesystem::path(kModel.path).relative_path()).string();
        strNif.replace(strNif.size() - 3, 3, "nif"); // the model file beside its KFM
        NifStream kStream;
        ASSERT_TRUE(kStream.LoadFile(strNif.c_str())) << strNif;
        NiPointer<NiNode> spRoot = NiTypeCastTo<NiNode>(kStream.GetTopObjectAt(0));
        ASSERT_NE(spRoot, nullptr) << strNif;
        spRoot->Update(0.0f, false);
        const NiAVObject* pHead = spRoot->FindByName(NiSharedString("Head"));
        ASSERT_NE(pHead, nullptr) << strNif;
        const float fHeadZ = pHead->GetWorldTranslate().z;
        const float fObjectHeight = pRecord->kInfo.fHeight * 100.0f;
        EXPECT_GT(fObjectHeight, fHeadZ) << kModel.path << ": above the head bone";
        EXPECT_LT(fObjectHeight, fHeadZ + 60.0f * kModel.scale) << kModel.path << ": not far above the head";
        EXPECT_GT(pRecord->kInfo.fSize * 100.0f, 0.0f) << kModel.path;
        EXPECT_LT(pRecord->kInfo.fSize * 100.0f, fObjectHeight) << kModel.path << ": narrower than it is tall";
    }
}

TEST_F(DemoModelsTest, TheModelTableNamesAnActorForEveryCharacterOfTheWorld)
{
    ASSERT_NE(g_pModelTable, nullptr);
    EXPECT_EQ(g_pModelTable->GetCount(), std::size(demo::kModels));
    for (const uint32_t nId : {demo::kTamerType, demo::kPartnerType, demo::kSecondPartnerType,
                               demo::kMonsters[0].tableID, demo::kSecondMonsterType, demo::kNpc.tableID}) {
        const CsC_ModelTable::sMODEL* pModel = g_pModelTable->GetModel(nId);
        ASSERT_NE(pModel, nullptr) << nId;
        EXPECT_TRUE(
            std::filesystem::exists(m_kDir.Path() / std::filesystem::path(pModel->kInfo.szPath).relative_path()))
            << pModel->kInfo.szPath;
        EXPECT_GT(pModel->kInfo.fHeight, 0.0f) << nId;
    }
}

TEST_F(DemoModelsTest, EachCreatureAndTheNpcLoadWithTheirSequences)
{
    std::vector<std::unique_ptr<TestObject>> kObjects;
    for (const demo::Model& kModel : demo::kModels) {
        if (kModel.id == demo::kTamerType)
            continue;
        auto pObject = std::make_unique<TestObject>();
        CsC_AvObject::sCREATE_INFO kCreate;
        kCreate.dwPropFlags = CsC_AvObject::PF_ANIMATION;
        kCreate.dwLoadOption = CsC_ResourceCache::LO_WIREFRAME;
        pObject->Init(kModel.id, kModel.id, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
        sTCUnit* pUnit = sTCUnit::Alloc(sTCUnit::KIND_KFM, kModel.id);
        pUnit->pOwner = pObject.get();
        pUnit->dwLoadOption = kCreate.dwLoadOption;
        pUnit->SetPath(g_pModelTable->GetModel(kModel.id)->kInfo.szPath);
        pObject->AddLoadRequest();
        g_pCsCLoadMng->PushLoad(pUnit);
        kObjects.push_back(std::move(pObject));
    }
    for (auto& pObject : kObjects) {
        ASSERT_TRUE(WaitFor([&] { return pObject->IsLoaded(); }, [&] { pObject->Update(0.01f); }));
        ASSERT_NE(pObject->GetRoot(), nullptr);
        auto* pChest = NiTypeCastTo<NiTriShape>(pObject->GetRoot()->FindByName(NiSharedString("Chest")));
        ASSERT_NE(pChest, nullptr) << "its boxes";
        const NiSkinInstance* pSkin = pChest->GetSkinInstance();
        ASSERT_NE(pSkin, nullptr) << "skinned";
        EXPECT_EQ(pSkin->GetBone(0), pObject->GetRoot()->FindByName(NiSharedString("Spine")));
        ASSERT_NE(pSkin->GetSkinData(), nullptr);
        EXPECT_EQ(pSkin->GetSkinData()->GetBoneData()[0].m_usVerts, pChest->GetModelData()->GetVertexCount())
            << "the bone moves every vertex";
        ExpectSequences(*pObject, pObject->m_nLoadedModelID);
        ExpectPickNodeInTheRoot(*pObject);
        const auto* pModel = std::find_if(std::begin(demo::kModels), std::end(demo::kModels),
                                          [&](const demo::Model& k) { return k.id == pObject->m_nLoadedModelID; });
        ASSERT_NE(pModel, std::end(demo::kModels));
        pObject->Update(0.01f); // shown once loaded
        ExpectPickedFromTheFront(*pObject, pModel->scale);
        pObject->ResetObject();
    }
    EXPECT_EQ(m_kBoxes.Count(), 0u) << "no actor failed to load";
}

// The body has fewer children than the first part slot, so the loader's pick node first sits where the head
// part goes: attaching the parts must neither replace it nor leave the object picking by a freed node.
TEST_F(DemoModelsTest, TheTamerLoadsWithItsSequencesAndItsFiveDefaultPartsAndIsPickedByItsBox)
{
    CsC_PartObject* pTamer = CsC_PartObjectPool().Take();
    CsC_AvObject::sCREATE_INFO kCreate;
    kCreate.dwPropFlags = CsC_AvObject::PF_ANIMATION;
    kCreate.dwLoadOption = CsC_ResourceCache::LO_WIREFRAME;
    pTamer->Init(1, demo::kTamerType, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
    CsC_PartObject::PartSet kParts;
    for (int32_t i = 0; i < CsC_PartObject::kPartInfoCount; ++i)
        kParts[i] = CsC_PartObject::sPART_ENTRY{0, i, -1};
    pTamer->SetParts(kParts, true);
    ASSERT_TRUE(WaitFor([&] { return pTamer->IsLoaded() && pTamer->IsPartsReady(); }, [&] { pTamer->Update(0.01f); }));
    ExpectSequences(*pTamer, demo::kTamerType);
    NiNode* pRoot = pTamer->GetRoot();
    ASSERT_NE(pRoot, nullptr);
    NiAVObject* pHead = pRoot->FindByName(NiSharedString("Head"));
    ASSERT_NE(pHead, nullptr);
    for (int32_t i = 0; i < CsC_PartObject::kBodyPartCount; ++i) {
        auto* pPart = NiTypeCastTo<NiNode>(pRoot->GetAt(static_cast<unsigned int>(i + CsC_PartObject::kFirstChild)));
        ASSERT_NE(pPart, nullptr) << "part " << i;
    }
    auto* pHeadPart = NiTypeCastTo<NiNode>(pRoot->GetAt(CsC_PartObject::kFirstChild));
    auto* pHeadBox = NiTypeCastTo<NiTriShape>(pHeadPart->FindByName(NiSharedString("Head.nif")));
    ASSERT_NE(pHeadBox, nullptr);
    ASSERT_NE(pHeadBox->GetSkinInstance(), nullptr);
    EXPECT_EQ(pHeadBox->GetSkinInstance()->GetBone(0), pHead) << "skinned to the body's own head bone";
    ExpectPickNodeInTheRoot(*pTamer);
    pTamer->Update(0.01f);
    ExpectPickedFromTheFront(*pTamer, 1.0f);
    EXPECT_EQ(m_kBoxes.Count(), 0u);
    sTCUnit* pUnit = sTCUnit::Alloc(sTCUnit::KIND_DELETE, 0xFFFFFFFFu);
    pUnit->pOwner = pTamer;
    g_pCsCLoadMng->PushDelete(pUnit);
    ASSERT_TRUE(WaitFor([] { return CsC_PartObjectPool().Size() == 1; }, [] {}));
}
