// The resource cache over scene files written by the test: one read per path, a clone and a reference
// per requester, eviction five minutes after the last release, the dummy fallbacks, the KFM failure
// box shown outside the cache lock, the map lights handed to the owner's apply step, and the user
// property tokens.
#include "LoaderTestSupport.h"
#include "ObjectTestSupport.h"

#include "client/object/CsC_LoadSequence.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/CsC_ResourceCache.h"

#include "base/SystemMessageBox.h"
#include "engine/animation/sequences/NiKfmActor.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/object/NiStringExtraData.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <thread>

using namespace object_test;

namespace {

class ResourceCacheTest : public testing::Test {
protected:
    ResourceCacheTest() { m_kCache.CreateMaps(); }
    void TearDown() override
    {
        // The cache is emptied first because its KFM entries carry sequence tables, whose pools
        // are destroyed two lines further down.
        m_kCache.Clear();
        CsC_DestroyLoadRecordPools();
        CsC_LoadSequence::DestroyPools();
        CsC_DestroyObjectPools();
        CsC_DestroyPropertyPools();
    }

    // The record comes from the free list and the cache fills it in. The caller owns it afterwards
    // and has two things to give back: the counted reference, if the load set one, and the record
    // itself.
    sLOAD_NIF* LoadNif(const char* szPath, uint32_t dwLoadOption = 0)
    {
        sLOAD_NIF* pResult = sLOAD_NIF::FreeList().Take();
        CsC_ResourceCache::sCREATE kCreate;
        kCreate.dwLoadOption = dwLoadOption;
        m_kCache.LoadNif(pResult, szPath, kCreate);
        return pResult;
    }

    sLOAD_KFM* LoadKfm(const char* szPath)
    {
        sLOAD_KFM* pResult = sLOAD_KFM::FreeList().Take();
        m_kCache.LoadKfm(pResult, szPath, CsC_ResourceCache::sCREATE{});
        return pResult;
    }

    // What an owner does when it lets go of a result: its reference, then the record.
    static void Drop(sLOAD_RESULT* pResult)
    {
        // A load that found neither the file nor a dummy leaves the block pointer null. The
        // reference goes first because the pointer is read from the record, and releasing the
        // record does not give up the reference.
        if (pResult->pRefBlock != nullptr)
            pResult->pRefBlock->Release(ScopedTestClock::Now());
        CsC_ReleaseLoadResult(pResult);
    }

    FakeWorld m_kWorld;
    ScopedTestClock m_kClock;
    SceneFolder m_kFolder;
    CsC_ResourceCache m_kCache;
};

// Offers one light as the whole set of map lights and keeps a reference of its own to it, which
// the reference counts in the tests have to allow for.
class LightWorld : public FakeWorld {
public:
    void GetMapLights(std::vector<NiLight*>& kOut) override { kOut.push_back(spLight); }
    NiPointer<NiPointLight> spLight = new NiPointLight;
};

} // namespace

TEST_F(ResourceCacheTest, OnePathIsReadOnceAndEvictedOnlyAfterFiveMinutesUnused)
{
    m_kFolder.WriteModel("m.nif");
    sLOAD_NIF* pFirst = LoadNif("m.nif");
    sLOAD_NIF* pSecond = LoadNif("m.nif");
    EXPECT_EQ(m_kFolder.Opens("m.nif"), 1);
    EXPECT_EQ(m_kCache.GetNifCount(), 1u);
    // Two requests give one file read, one entry and one block with a count of 2, while each
    // result has its own root.
    sREF_BLOCK* pBlock = m_kCache.FindNifBlock("m.nif");
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(pBlock->GetRefCount(), 2);
    EXPECT_EQ(pFirst->pRefBlock, pBlock);
    ASSERT_NE(pFirst->spRoot, nullptr);
    ASSERT_NE(pSecond->spRoot, nullptr);
    EXPECT_NE(pFirst->spRoot, pSecond->spRoot) << "a clone per requester";

    const uint32_t dwRelease = 5000;
    // One release for each of the two results. The count reaches zero at time 5000, and the idle
    // time is measured from there.
    pBlock->Release(dwRelease);
    pBlock->Release(dwRelease);
    CsC_ReleaseLoadResult(pFirst);
    CsC_ReleaseLoadResult(pSecond);
    // 305000 - 5000 is exactly 300000 ms, which is not yet over the limit. One millisecond more
    // is, so the comparison must stay a strict one.
    m_kCache.RefCheck(dwRelease + 300000);
    EXPECT_EQ(m_kCache.GetNifCount(), 1u) << "exactly five minutes keeps the entry";
    m_kCache.RefCheck(dwRelease + 300001);
    EXPECT_EQ(m_kCache.GetNifCount(), 0u);

    Drop(LoadNif("m.nif"));
    EXPECT_EQ(m_kFolder.Opens("m.nif"), 2) << "read again after eviction";
}

TEST_F(ResourceCacheTest, AReferencedEntryIsNeverEvicted)
{
    m_kFolder.WriteModel("m.nif");
    sLOAD_NIF* pResult = LoadNif("m.nif");
    // An almost maximal time makes the entry look idle for far more than five minutes. The held
    // reference alone must keep it.
    m_kCache.RefCheck(0xFFFFFFF0u);
    EXPECT_EQ(m_kCache.GetNifCount(), 1u);
    pResult->pRefBlock->Release(0);
    CsC_ReleaseLoadResult(pResult);
}

TEST_F(ResourceCacheTest, LetterCaseMakesAnotherEntry)
{
    m_kFolder.WriteModel("m.nif");
    // Both loads are dropped at once, but the entries stay, since eviction needs a RefCheck pass.
    // A key that ignored letter case would leave a count of 1.
    Drop(LoadNif("m.nif"));
    Drop(LoadNif("M.nif"));
    EXPECT_EQ(m_kCache.GetNifCount(), 2u);
}

TEST_F(ResourceCacheTest, ARootThatIsNoNodeGivesAResultWithoutNode)
{
    m_kFolder.WriteNonNode("flat.nif");
    sLOAD_NIF* pResult = LoadNif("flat.nif");
    EXPECT_EQ(pResult->spRoot, nullptr);
    // A null root does not mean that there is nothing to release. An owner that skipped the
    // release here would keep the entry in the cache for good.
    EXPECT_NE(pResult->pRefBlock, nullptr) << "the reference is still counted";
    EXPECT_EQ(m_kCache.GetNifCount(), 1u);
    pResult->pRefBlock->Release(0);
    CsC_ReleaseLoadResult(pResult);
}

TEST_F(ResourceCacheTest, MissingFilesFallBackToTheDummyElseLeaveTheResultUntouched)
{
    // With no dummy on disk the load fails outright: no entry, no reference, so the record is all
    // there is to return.
    sLOAD_NIF* pNone = LoadNif("missing.nif");
    EXPECT_EQ(pNone->spRoot, nullptr);
    EXPECT_EQ(pNone->pRefBlock, nullptr);
    EXPECT_EQ(m_kCache.GetNifCount(), 0u);
    CsC_ReleaseLoadResult(pNone);

    m_kFolder.WriteDummyNif();
    // The failed attempt left no entry behind, so the same path is tried again and this time finds
    // the dummy.
    sLOAD_NIF* pDummy = LoadNif("missing.nif");
    EXPECT_NE(pDummy->spRoot, nullptr);
    EXPECT_EQ(m_kCache.GetNifCount(), 1u) << "the dummy is kept under the requested path";
    pDummy->pRefBlock->Release(0);
    CsC_ReleaseLoadResult(pDummy);

    sLOAD_PART* pPart = sLOAD_PART::FreeList().Take();
    // The part's dummy is looked up beside the requested file, so it needs its own file here; the
    // one written above does not serve for parts.
    m_kFolder.WriteModel("Parts\\dummy.nif");
    m_kCache.LoadPart(pPart, "Parts\\hat.nif");
    EXPECT_NE(pPart->spRoot, nullptr) << "a part falls back to the dummy of its own folder";
    EXPECT_EQ(m_kFolder.Opens("Parts\\dummy.nif"), 1);
    pPart->pRefBlock->Release(0);
    CsC_ReleaseLoadResult(pPart);
}

TEST_F(ResourceCacheTest, AKfmEntryCarriesItsSequenceTable)
{
    m_kFolder.WriteActor("Data\\12345_tamer.kfm");
    sLOAD_KFM* pFirst = LoadKfm("Data\\12345_tamer.kfm");
    sLOAD_KFM* pSecond = LoadKfm("Data\\12345_tamer.kfm");
    ASSERT_NE(pFirst->spActor, nullptr);
    EXPECT_NE(pFirst->spActor, pSecond->spActor);
    ASSERT_NE(pFirst->pSequences, nullptr);
    EXPECT_EQ(pFirst->pSequences, pSecond->pSequences) << "the table is shared";
    // The expected model ID is the number at the start of the file name.
    EXPECT_EQ(pFirst->pSequences->GetModelID(), 12345);
    EXPECT_EQ(m_kFolder.Opens("Data\\12345_tamer.kfm"), 1);

    // The actor's two sequences cover both cases: 901101 loops and lasts 1 s, 901301 does not loop
    // and lasts 2 s. An ID that the actor lacks gives null, so callers have to check.
    CsC_LoadSequence::sSEQUENCE_INFO* pRun = pFirst->pSequences->GetSequenceInfo(901101);
    CsC_LoadSequence::sSEQUENCE_INFO* pWalk = pFirst->pSequences->GetSequenceInfo(901301);
    ASSERT_NE(pRun, nullptr);
    ASSERT_NE(pWalk, nullptr);
    EXPECT_FLOAT_EQ(pRun->fEndTime, 1.0f);
    EXPECT_EQ(pRun->nCycleType, 0) << "loops";
    EXPECT_FLOAT_EQ(pWalk->fEndTime, 2.0f);
    EXPECT_NE(pWalk->nCycleType, 0);
    EXPECT_EQ(pFirst->pSequences->GetSequenceInfo(901999), nullptr);

    pFirst->pRefBlock->Release(0);
    pSecond->pRefBlock->Release(0);
    CsC_ReleaseLoadResult(pFirst);
    CsC_ReleaseLoadResult(pSecond);
}

namespace {

// The message box handler is a plain function pointer, so the test shares its state with it
// through these statics. They are set anew at the start of the test that uses them.
CsC_ResourceCache* s_pBoxCache = nullptr;
int s_nBoxes = 0;
bool s_bRefCheckDone = false;
std::wstring s_kBoxText;

// Stands in for the box and runs an eviction pass on a second thread while the box is up. If the
// cache lock were held at this point, RefCheck would wait for it and the join would never return,
// so a mistake shows as a hanging test. It has to be another thread, because a lock that lets its
// own thread in again would hide the problem.
int BoxWhileOtherThreadEvicts(void*, const wchar_t* szText, const wchar_t*, unsigned int)
{
    ++s_nBoxes;
    s_kBoxText = szText;
    std::thread kOther([] {
        s_pBoxCache->RefCheck(0);
        s_bRefCheckDone = true;
    });
    // The join also makes it sound to read the plain bool s_bRefCheckDone afterwards.
    kOther.join();
    return 1;
}

} // namespace

TEST_F(ResourceCacheTest, AFailedKfmIsReportedOnceAndNeverUnderTheCacheLock)
{
    s_pBoxCache = &m_kCache;
    s_nBoxes = 0;
    s_bRefCheckDone = false;
    // The handler is shared by the whole process, so the former one is kept and put back before
    // the test ends.
    SystemMessageBoxHandler pPrevious = SetSystemMessageBoxHandler(BoxWhileOtherThreadEvicts);

    sLOAD_KFM* pResult = LoadKfm("Data\\99_missing.kfm");
    EXPECT_EQ(pResult->spActor, nullptr) << "the result stays untouched";
    EXPECT_EQ(s_nBoxes, 0) << "no box inside the load";
    EXPECT_TRUE(m_kCache.HasPendingFailures());
    m_kCache.ShowPendingFailures();
    EXPECT_EQ(s_nBoxes, 1);
    EXPECT_TRUE(s_bRefCheckDone) << "another thread's eviction pass ran while the box was up";
    EXPECT_EQ(s_kBoxText, L"\n오브젝트 로드 실패\n\n\nObject Path = Data\\99_missing.kfm\n");

    // The same path fails a second time. The cache remembers that it was reported, so nothing new
    // is shown and the box count stays at 1.
    CsC_ReleaseLoadResult(LoadKfm("Data\\99_missing.kfm"));
    m_kCache.ShowPendingFailures();
    EXPECT_EQ(s_nBoxes, 1) << "one box per path";
    SetSystemMessageBoxHandler(pPrevious);
    CsC_ReleaseLoadResult(pResult);
}

TEST_F(ResourceCacheTest, MapLightsJoinTheCloneOnlyInTheOwnersApplyStep)
{
    LightWorld kWorld;
    m_kFolder.WriteModel("m.nif");
    m_kCache.SetMapLights();
    EXPECT_EQ(m_kCache.GetMapLightCount(), 1u);

    TestObject kObject;
    CsC_AvObject::sCREATE_INFO kCreate;
    kObject.Init(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
    // The request is announced before the loader starts. The loader then follows a fixed order:
    // load, hand over the result, report completion. The object changes nothing in the scene until
    // its own Update.
    kObject.AddLoadRequest();
    sLOAD_NIF* pResult = nullptr;
    std::thread kLoader([&] {
        pResult = LoadNif("m.nif", CsC_ResourceCache::LO_MAP_LIGHTS);
        kObject.SetLoadResult(pResult);
        kObject.LoadComplete(2, 1);
    });
    // Joining first means that the light's node list is read when no other thread can be changing
    // it.
    kLoader.join();
    EXPECT_EQ(kWorld.spLight->GetAffectedNodeList().GetSize(), 0u) << "untouched by the loader thread";
    // This update applies the result on the owner's thread: the object becomes loaded and its root
    // joins the light's list.
    kObject.Update(0.01f);
    ASSERT_EQ(kObject.GetLoadState(), CsC_AvObject::kLoadedState);
    ASSERT_EQ(kWorld.spLight->GetAffectedNodeList().GetSize(), 1u);
    EXPECT_EQ(kWorld.spLight->GetAffectedNodeList().GetHead(), kObject.GetRoot());

    kObject.PreDelete();
    kObject.ResetObject();
    m_kCache.ClearMapLights();
    EXPECT_EQ(m_kCache.GetMapLightCount(), 0u);
}

TEST_F(ResourceCacheTest, SettingTheMapLightsReplacesThoseOfTheMapBefore)
{
    NiPointer<NiLight> spOld;
    {
        LightWorld kOldMap;
        // This pointer keeps the light alive after its world is gone, so its count can be read
        // later. Until the next SetMapLights the cache holds a second reference.
        spOld = kOldMap.spLight;
        m_kCache.SetMapLights();
    }
    LightWorld kNewMap;
    m_kCache.SetMapLights();
    EXPECT_EQ(m_kCache.GetMapLightCount(), 1u) << "the new map's light only";
    EXPECT_EQ(spOld->GetRefCount(), 1u) << "the old map's light left the cache in the same step";
    m_kCache.SetMapLights();
    EXPECT_EQ(m_kCache.GetMapLightCount(), 1u) << "setting the same map again does not double its lights";
    m_kCache.ClearMapLights();
    EXPECT_EQ(m_kCache.GetMapLightCount(), 0u);
}

TEST_F(ResourceCacheTest, ABlockStillHeldAtClearFreesItselfOnItsLastRelease)
{
    m_kFolder.WriteModel("m.nif");
    // The count is shared by all blocks, so the test compares against a baseline and not against
    // zero.
    const size_t nLive = sREF_BLOCK::GetLiveCount();
    sLOAD_NIF* pResult = LoadNif("m.nif");
    EXPECT_EQ(sREF_BLOCK::GetLiveCount(), nLive + 1);
    sREF_BLOCK* pBlock = pResult->pRefBlock;
    // Returning the record leaves the block's count at 1. Clear then drops the entry but must not
    // free a block that is still referenced; the final Release frees it, and pBlock is invalid
    // from then on.
    CsC_ReleaseLoadResult(pResult);
    m_kCache.Clear();
    EXPECT_EQ(sREF_BLOCK::GetLiveCount(), nLive + 1) << "still held";
    pBlock->Release(0);
    EXPECT_EQ(sREF_BLOCK::GetLiveCount(), nLive);
}

namespace {

// Records the flag calls in order and does not pass them on, so the nodes keep their flags and the
// log is the evidence.
class FlagWorld : public FakeWorld {
public:
    void SetNodeFlagRecursive(NiAVObject* pRoot, uint16_t wFlag, bool bSet) override
    {
        kCalls.push_back({ std::string(pRoot->GetName()), wFlag, bSet });
    }
    struct Call {
        std::string kNode;
        uint16_t wFlag;
        bool bSet;
    };
    std::vector<Call> kCalls;
};

} // namespace

TEST(CsC_ScanUserProps, TokensSetTheRenderFlagsOfTheNodeAndItsDescendants)
{
    FlagWorld kWorld;
    NiPointer<NiNode> spRoot = new NiNode;
    spRoot->SetName(NiSharedString("root"));
    NiNode* pChild = new NiNode;
    pChild->SetName(NiSharedString("child"));
    spRoot->AttachChild(pChild);
    // Commas and line breaks both separate tokens. "default" gives 0x1000, "alphatex" gives
    // 0x2000, and the unknown "other" is passed over without a call.
    spRoot->AddExtraData(NiSharedString("UserPropBuffer"), new NiStringExtraData(NiSharedString("default,other\nalphatex")));
    // The token is 7 + 70 = 77 characters long. Cut at 63 it still begins with "default", so
    // keywords have to match as a whole, and the scan must skip the rest of the token to find
    // "alphatex" after the comma.
    const std::string kLong(70, 'x');
    pChild->AddExtraData(NiSharedString("UserPropBuffer"),
                         new NiStringExtraData(NiSharedString(("default" + kLong + ",alphatex").c_str())));
    CsC_ScanUserProps(spRoot);
    ASSERT_EQ(kWorld.kCalls.size(), 3u);
    EXPECT_EQ(kWorld.kCalls[0].kNode, "root");
    EXPECT_EQ(kWorld.kCalls[0].wFlag, 0x1000);
    EXPECT_EQ(kWorld.kCalls[1].wFlag, 0x2000);
    EXPECT_EQ(kWorld.kCalls[2].kNode, "child") << "a token cut at 63 characters is no keyword";
    EXPECT_EQ(kWorld.kCalls[2].wFlag, 0x2000);
}
