// The part object on the loader's real threads: parts attached under the body with their skins bound
// to the body's bones, results for an older model dropped with their references, results still queued
// when the object is recycled, and the delete thread returning part and event objects to their lists.
#include "LoaderTestSupport.h"
#include "ObjectTestSupport.h"
#include "PartTestSupport.h"

#include "client/object/CEventSceneMng.h"
#include "client/object/CsC_LoadMng.h"
#include "client/object/CsC_ObjectPools.h"

#include "support/animation/AnimatedModel.h"
#include "support/animation/SkinnedModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace object_test;

namespace {

// The order matters: a name's position is the part index, as used with GetPartRes and for the
// child slots under the root.
constexpr const char* kPartNames[] = { "Head", "Up", "Hand", "Down", "Shoes" };

// Builds the path under which the loader's cache knows a part, so it has to match the path the
// part object asks for.
std::string PartPath(const char* szName)
{
    return std::string(kTamerDir) + "\\" + szName + ".nif";
}

// Each test gets a running loader with one tamer model and its five default part files.
class PartLoadTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories("Data/Tamer/T1");
        std::ofstream("Data/Model.dat", std::ios::binary) << ModelTableFile({ { kTamerModel, kTamerPath } });
        m_kFolder.WriteActor(kTamerPath);
        // Each part: "BodyHigh" skinned to a bone named like one of the body's ("Bip01"), "BodyLow" to
        // one the body lacks ("Spine").
        for (const char* szName : kPartNames) {
            test::SkinnedModel kPart = test::BuildSkinnedModel();
            // Puts the part's own "Bip01" into the skin, so the attach step finds a bone of that
            // name in the body and has something to replace.
            kPart.bodyHigh->GetSkinInstance()->SetBone(0, kPart.bip);
            ASSERT_TRUE(test::WriteNifFile("Data/Tamer/T1/" + std::string(szName) + ".nif", { kPart.root }));
        }
        // The loader is created after all files are written, so no request can run before its file
        // exists.
        sCSC_LOADER_TIMING kTiming;
        kTiming.dwFlushIntervalMs = 50;
        CsC_CreateLoadMng(kTiming);
    }
    void TearDown() override { CsC_DestroyLoadMng(); }

    // A part object from its list, loaded with the default parts.
    CsC_PartObject* LoadedTamer()
    {
        CsC_PartObject* pObject = CsC_PartObjectPool().Take();
        CsC_AvObject::sCREATE_INFO kCreate;
        pObject->Init(1, kTamerModel, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
        CsC_PartObject::PartSet kParts;
        // Item 0 selects the default file of each index, and -1 means no end time.
        for (int32_t i = 0; i < CsC_PartObject::kPartInfoCount; ++i)
            kParts[i] = CsC_PartObject::sPART_ENTRY{ 0, i, -1 };
        pObject->SetParts(kParts, true);
        // Update has to run while waiting, as the object takes up finished results there. EXPECT
        // is used because an ASSERT cannot stand in a function that returns a value; after a
        // timeout the object is still returned.
        EXPECT_TRUE(WaitFor([&] { return pObject->IsLoaded(); }, [&] { pObject->Update(0.01f); }));
        return pObject;
    }
    // Hands the object to the delete thread. From here on that thread works on it, so a test must
    // wait for the pool's size before it looks at the object again.
    static void PushDelete(CsC_Object* pObject)
    {
        sTCUnit* pUnit = sTCUnit::Alloc(sTCUnit::KIND_DELETE, 0xFFFFFFFFu);
        pUnit->pOwner = pObject;
        g_pCsCLoadMng->PushDelete(pUnit);
    }
    sREF_BLOCK* PartBlock(const char* szName) { return g_pCsCLoadMng->GetCache().FindPartBlock(PartPath(szName)); }

    FakeWorld m_kWorld;
    SceneFolder m_kFolder;
};

} // namespace

TEST_F(PartLoadTest, PartsAttachUnderTheBodyWithTheirSkinsOnTheBodysBones)
{
    CsC_PartObject* pObject = LoadedTamer();
    NiNode* pRoot = pObject->GetRoot();
    ASSERT_NE(pRoot, nullptr);
    // Loaded parts are not enough: each must hang at its own child slot, counted from kFirstChild,
    // with its skin pointing at the body's bone and no longer at its own.
    EXPECT_TRUE(pObject->IsPartsReady());
    NiAVObject* pBodyBone = pRoot->GetAt(0);
    ASSERT_NE(pBodyBone, nullptr);
    ASSERT_EQ(std::string(pBodyBone->GetName().CStr()), "Bip01");

    for (int32_t i = 0; i < CsC_PartObject::kBodyPartCount; ++i) {
        auto* pPart = NiTypeCastTo<NiNode>(pRoot->GetAt(static_cast<unsigned int>(i + CsC_PartObject::kFirstChild)));
        ASSERT_NE(pPart, nullptr) << kPartNames[i];
        const test::SkinnedModel kPart = test::SkinnedModel::Wrap(pPart);
        ASSERT_NE(kPart.bodyHigh, nullptr) << kPartNames[i];
        EXPECT_EQ(kPart.bodyHigh->GetSkinInstance()->GetBone(0), pBodyBone) << kPartNames[i] << ": rebound by name";
        if (i == 0) {
            EXPECT_EQ(kPart.bodyLow->GetSkinInstance()->GetBone(0), kPart.spine) << "the body has no such bone";
        }
        sREF_BLOCK* pBlock = PartBlock(kPartNames[i]);
        ASSERT_NE(pBlock, nullptr) << kPartNames[i];
        EXPECT_EQ(pObject->GetPartRes(i), pBlock) << kPartNames[i];
        // One reference per part, held by the object, so none is left over from the queue.
        EXPECT_EQ(pBlock->GetRefCount(), 1) << kPartNames[i];
    }
    PushDelete(pObject);
    ASSERT_TRUE(WaitFor([] { return CsC_PartObjectPool().Size() == 1; }));
    // The block is still found in the cache at count 0: releasing the last reference does not
    // remove it at once.
    EXPECT_EQ(PartBlock("Head")->GetRefCount(), 0) << "the reset released the parts";
}

TEST_F(PartLoadTest, AResultForAnOlderModelIsDroppedWithItsReference)
{
    CsC_PartObject* pObject = LoadedTamer();
    NiNode* pRoot = pObject->GetRoot();
    NiAVObject* pHead = pRoot->GetAt(2);
    sREF_BLOCK* pBlock = PartBlock("Head");
    ASSERT_NE(pBlock, nullptr);

    // Asks for the same head file again. No Update runs during the wait, so the result stays
    // queued and the block has two references, one for the attached part and one for the result.
    pObject->SetPart({ 0, CsC_PartObject::PART_HEAD, -1 });
    ASSERT_TRUE(WaitFor([&] { return pObject->GetPartLoaded() == 1; }));
    EXPECT_EQ(pBlock->GetRefCount(), 2) << "the queued result holds its reference";
    // The queued result was requested for kTamerModel, so this makes it out of date without
    // loading a second body.
    pObject->m_nLoadedModelID = kTamerModel + 1; // the body changed meanwhile
    pObject->Update(0.01f);
    EXPECT_EQ(pBlock->GetRefCount(), 1);
    EXPECT_EQ(pRoot->GetAt(2), pHead) << "nothing attached";
    EXPECT_EQ(pObject->GetPartLoaded(), 0);
    EXPECT_EQ(pObject->GetQueuedPartCount(), 0u);
    PushDelete(pObject);
    ASSERT_TRUE(WaitFor([] { return CsC_PartObjectPool().Size() == 1; }));
}

TEST_F(PartLoadTest, TheDeleteThreadDropsQueuedResults)
{
    CsC_PartObject* pObject = LoadedTamer();
    sREF_BLOCK* pBlock = PartBlock("Up");
    pObject->SetPart({ 0, CsC_PartObject::PART_UP, -1 });
    ASSERT_TRUE(WaitFor([&] { return pObject->GetPartLoaded() == 1; }));
    EXPECT_EQ(pBlock->GetRefCount(), 2);

    // Both references have to go here, the attached part's and the queued result's; otherwise the
    // count below would stay at 1.
    PushDelete(pObject);
    ASSERT_TRUE(WaitFor([] { return CsC_PartObjectPool().Size() == 1; })) << "recycled once the queue was dropped";
    EXPECT_EQ(pObject->GetQueuedPartCount(), 0u);
    EXPECT_EQ(pObject->GetPartLoaded(), 0);
    EXPECT_EQ(pBlock->GetRefCount(), 0);
}

TEST_F(PartLoadTest, EventActorsGoBackToTheirOwnLists)
{
    ASSERT_NE(g_pEventSceneMng, nullptr) << "made by the loader's set-up";
    CsC_EventObject* pActor = CsC_EventObjectPool().Take();
    CsC_EventTamerObject* pTamer = CsC_EventTamerObjectPool().Take();
    CsC_AvObject::sCREATE_INFO kCreate;
    pActor->Init(3, 1, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
    pTamer->Init(4, kTamerModel, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
    // The delete thread gets both as plain CsC_Object pointers and has to find the right list by
    // their kind. A tamer actor is also a part object and an AV object, so the lists of those
    // bases must stay empty.
    PushDelete(pActor);
    PushDelete(pTamer);
    ASSERT_TRUE(WaitFor([] { return CsC_EventObjectPool().Size() == 1 && CsC_EventTamerObjectPool().Size() == 1; }));
    EXPECT_EQ(CsC_PartObjectPool().Size(), 0u);
    EXPECT_EQ(CsC_AvObjectPool().Size(), 0u);
}

TEST_F(PartLoadTest, TheLoaderMakesAndEndsTheSceneHolder)
{
    ASSERT_NE(g_pEventSceneMng, nullptr);
    EXPECT_EQ(g_pEventSceneMng->m_nSceneState, 0);
    CsC_DestroyLoadMng();
    EXPECT_EQ(g_pEventSceneMng, nullptr);
    // TearDown destroys the loader, so the test leaves one running again.
    CsC_CreateLoadMng();
}
