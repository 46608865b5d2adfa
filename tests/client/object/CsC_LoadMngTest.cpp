// The character loader on real threads: the file-table request, two objects sharing one model, a second
// request waiting until the first result was taken, requests of an unknown priority, the drop of
// unserved requests at shutdown, "DeleteChar" recycling, the eviction thread and the failure box shown
// by the load thread.
#include "LoaderTestSupport.h"
#include "ObjectTestSupport.h"

#include "client/object/CsC_LoadMng.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/sTCUnit.h"

#include "support/MessageBoxRecorder.h"
#include "support/client/FakeLoaderHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace object_test;

namespace {

// Answers class 14, which sends a delete request to the host's game object callback instead of the
// object pool.
class GameObject : public TestObject {
public:
    int32_t GetClassID() const override { return 14; }
};

// Gives each test a running loader with its own world, host and model folder. Requests are served
// on the loader's threads, so a test waits for a visible effect before it checks anything, and
// objects take their models only when the test calls Update.
class LoadMngTest : public testing::Test {
protected:
    void SetUp() override
    {
        sCSC_LOADER_TIMING kTiming;
        // With intervals of 50 and 20 ms, the fixed sleeps of 200 and 300 ms in the tests span
        // several rounds of the loader.
        kTiming.dwFlushIntervalMs = 50;
        kTiming.dwRefCheckWaitMs = 20;
        CsC_CreateLoadMng(kTiming);
        m_kFolder.WriteModel("m.nif");
    }
    // The locals of a test body are gone by the time this runs. A test must therefore see its
    // requests served or dropped before it returns, or a loader thread could still reach a
    // destroyed owner.
    void TearDown() override { CsC_DestroyLoadMng(); }

    // Builds a request that the caller then gives away: after PushLoad the unit belongs to the
    // loader, which puts it back on its list. Nothing should read the unit once it was pushed.
    static sTCUnit* NifUnit(CsC_Object* pOwner, uint32_t dwUserValue, const char* szPath = "m.nif")
    {
        sTCUnit* pUnit = sTCUnit::Alloc(sTCUnit::KIND_NIF, dwUserValue);
        pUnit->pOwner = pOwner;
        pUnit->SetPath(szPath);
        return pUnit;
    }
    static void InitObject(CsC_AvObject& kObject)
    {
        CsC_AvObject::sCREATE_INFO kCreate;
        kObject.Init(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
    }

    FakeWorld m_kWorld;
    test::FakeLoaderHost m_kHost; // made before the loader starts, gone after it stopped
    SceneFolder m_kFolder;
};

} // namespace

TEST_F(LoadMngTest, AFileTableRequestRunsTheCallbackOnly)
{
    // The count is read before Alloc. With no free unit on the list Alloc makes a new one, so its
    // return raises the count by one.
    const size_t nPooled = sTCUnit::GetPooledCount();
    g_pCsCLoadMng->PushLoad(sTCUnit::Alloc(sTCUnit::KIND_FILE_TABLE, 0));
    // The unit goes back to its list only after the request was handled, so waiting for the count
    // also guarantees that the callback has run.
    ASSERT_TRUE(WaitFor([&] { return sTCUnit::GetPooledCount() == nPooled + 1; }));
    EXPECT_EQ(m_kHost.nFileTables.load(), 1);
}

TEST_F(LoadMngTest, TwoObjectsShareOneReadAndGetTheirOwnClones)
{
    TestObject kFirst;
    TestObject kSecond;
    InitObject(kFirst);
    InitObject(kSecond);
    g_pCsCLoadMng->PushLoad(NifUnit(&kFirst, 1));
    g_pCsCLoadMng->PushLoad(NifUnit(&kSecond, 2));
    // The second function runs between the checks. It is needed because a finished model is
    // attached by Update on this thread; waiting alone would never make the objects loaded.
    ASSERT_TRUE(WaitFor([&] { return kFirst.IsLoaded() && kSecond.IsLoaded(); },
                        [&] {
                            kFirst.Update(0.01f);
                            kSecond.Update(0.01f);
                        }));
    // Two requests, one file open: the second is served from the cache entry. Each object gets its
    // own clone of the root and holds its own reference, so the block counts 2.
    EXPECT_EQ(m_kFolder.Opens("m.nif"), 1);
    ASSERT_NE(kFirst.GetRoot(), nullptr);
    EXPECT_NE(kFirst.GetRoot(), kSecond.GetRoot());
    sREF_BLOCK* pBlock = g_pCsCLoadMng->GetCache().FindNifBlock("m.nif");
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(pBlock->GetRefCount(), 2);
    EXPECT_EQ(kFirst.m_nLoadedModelID, 1u);
    EXPECT_EQ(kSecond.m_nLoadedModelID, 2u);

    // Each reset gives one reference back, 2 to 0. The entry stays in the cache until it has gone
    // unused long enough, so pBlock can still be read.
    kFirst.ResetObject();
    kSecond.ResetObject();
    EXPECT_EQ(pBlock->GetRefCount(), 0);
}

TEST_F(LoadMngTest, ASecondRequestWaitsUntilTheFirstResultIsTaken)
{
    TestObject kObject;
    InitObject(kObject);
    g_pCsCLoadMng->PushLoad(NifUnit(&kObject, 1));
    g_pCsCLoadMng->PushLoad(NifUnit(&kObject, 2));
    ASSERT_TRUE(WaitFor([&] { return kObject.GetModelLoaded() == 1; }));
    // There is no event to wait for when something must not happen, so the test gives the loader
    // 200 ms in which it could wrongly serve the second request.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(kObject.GetLoadRequest(), 1) << "the second request is deferred";
    EXPECT_EQ(kObject.GetModelLoaded(), 1);

    // Taking the first result is what frees the object for the next one. Update applies model 1,
    // and the loader may then serve the request it had put off.
    kObject.Update(0.01f);
    EXPECT_EQ(kObject.m_nLoadedModelID, 1u);
    // A request count of 0 means the second result was delivered, not yet applied. The following
    // Update attaches it and changes the loaded ID from 1 to 2.
    ASSERT_TRUE(WaitFor([&] { return kObject.GetLoadRequest() == 0; }));
    kObject.Update(0.01f);
    EXPECT_EQ(kObject.m_nLoadedModelID, 2u) << "served after the take";
    kObject.ResetObject();
}

TEST_F(LoadMngTest, AnUnknownPriorityIsNotQueuedAndLeavesTheObjectDeletable)
{
    TestObject kObject;
    InitObject(kObject);
    const size_t nPooled = sTCUnit::GetPooledCount();
    sTCUnit* pUnit = NifUnit(&kObject, 1);
    pUnit->nPriority = 2;
    // No wait is needed after this call: a request that cannot be queued is recycled, and its
    // owner's count settled, before PushLoad returns. A count left at 1 would keep the object from
    // ever being deletable.
    g_pCsCLoadMng->PushLoad(pUnit);
    EXPECT_EQ(sTCUnit::GetPooledCount(), nPooled + 1) << "back on its list at once";
    EXPECT_EQ(kObject.GetLoadRequest(), 0);
    EXPECT_TRUE(kObject.CanDelete());
}

TEST_F(LoadMngTest, AtShutdownAnUntakenResultsFollowerIsDroppedAndRecycled)
{
    TestObject kObject;
    InitObject(kObject);
    g_pCsCLoadMng->PushLoad(NifUnit(&kObject, 1));
    g_pCsCLoadMng->PushLoad(NifUnit(&kObject, 2));
    ASSERT_TRUE(WaitFor([&] { return kObject.GetModelLoaded() == 1; }));
    // The second unit is still held by the loader here, put off because the first result was not
    // taken. Shutdown is what puts it back on its list, hence the one extra.
    const size_t nPooled = sTCUnit::GetPooledCount();
    g_pCsCLoadMng->Shutdown(); // returns once the deferred request was dropped
    EXPECT_EQ(sTCUnit::GetPooledCount(), nPooled + 1);
    // This drop leaves the owner's count as it was. DropQueued, in the last test here, does lower
    // it.
    EXPECT_EQ(kObject.GetLoadRequest(), 1) << "dropped, not served";
    kObject.ResetObject();
}

TEST_F(LoadMngTest, DeleteCharRecyclesOnlyDeletableObjectsAndHandsGameObjectsOn)
{
    // The object comes from the pool because a served delete request returns it there. The test
    // gives up ownership with PushDelete and so does not reset or release it.
    CsC_AvObject* pObject = CsC_AvObjectPool().Take();
    InitObject(*pObject);
    // The count is raised by hand with no request behind it, which is enough to make CanDelete
    // answer false.
    pObject->AddLoadRequest(); // a load in flight
    const size_t nFree = CsC_AvObjectPool().Size();
    sTCUnit* pUnit = sTCUnit::Alloc(sTCUnit::KIND_DELETE, static_cast<uint32_t>(-1));
    pUnit->pOwner = pObject;
    g_pCsCLoadMng->PushDelete(pUnit);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(CsC_AvObjectPool().Size(), nFree) << "not while a load is in flight";
    // Ends the pending request without delivering a model. The delete request had been kept rather
    // than thrown away, so the object is now recycled and the pool grows by one.
    pObject->LoadComplete(0, 0);
    EXPECT_TRUE(WaitFor([&] { return CsC_AvObjectPool().Size() == nFree + 1; }));

    auto* pGame = new GameObject;
    InitObject(*pGame);
    sTCUnit* pGameUnit = sTCUnit::Alloc(sTCUnit::KIND_DELETE, static_cast<uint32_t>(-1));
    pGameUnit->pOwner = pGame;
    g_pCsCLoadMng->PushDelete(pGameUnit);
    ASSERT_TRUE(WaitFor([&] { return m_kHost.nGameObjects.load() == 1; }));
    EXPECT_EQ(m_kHost.pLastGameObject.load(), pGame);
    // The host is told about the object but does not destroy it, so the test still owns it and
    // frees it here.
    delete pGame;
}

TEST_F(LoadMngTest, TheLoadThreadShowsTheFailureBoxOutsideItsLocks)
{
    test::MessageBoxRecorder kBoxes;
    TestObject kObject;
    InitObject(kObject);
    sTCUnit* pUnit = sTCUnit::Alloc(sTCUnit::KIND_KFM, 1);
    pUnit->pOwner = &kObject;
    // No such file was written to the folder, so the load has to fail.
    pUnit->SetPath("Data\\77_gone.kfm");
    g_pCsCLoadMng->PushLoad(pUnit);
    ASSERT_TRUE(WaitFor([&] { return kBoxes.Count() == 1; }));
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"\n오브젝트 로드 실패\n\n\nObject Path = Data\\77_gone.kfm\n");
    EXPECT_EQ(kBoxes.Boxes()[0].caption, L"CsMessage");
    // A failed load must still complete, otherwise the owner would keep its request count and
    // could never be deleted. The result just carries no root.
    EXPECT_TRUE(WaitFor([&] { return kObject.GetModelLoaded() == 1; })) << "the owner still gets its result";
    kObject.Update(0.01f);
    EXPECT_EQ(kObject.GetRoot(), nullptr);
    kObject.ResetObject();
}

TEST_F(LoadMngTest, APathTooLongForARequestLoadsTheDummy)
{
    m_kFolder.WriteDummyNif();
    TestObject kObject;
    InitObject(kObject);
    const std::string kLong(200, 'a');
    // SetPath keeps nothing of a path that does not fit, rather than a cut one that might name
    // another file. The request is still served, with the dummy model as its result.
    sTCUnit* pUnit = NifUnit(&kObject, 1, kLong.c_str());
    EXPECT_EQ(pUnit->szPath[0], '\0');
    g_pCsCLoadMng->PushLoad(pUnit);
    ASSERT_TRUE(WaitFor([&] { return kObject.IsLoaded(); }, [&] { kObject.Update(0.01f); }));
    EXPECT_NE(kObject.GetRoot(), nullptr);
    EXPECT_EQ(m_kFolder.Opens("Data\\Dummy\\dummy.nif"), 1);
    kObject.ResetObject();
}

// Runs without the fixture because it destroys the loader midway, while one object still holds a
// reference, and needs a clock it can move by hand.
TEST(LoadMngLifetime, TheEvictionThreadRunsAndNoBlockOutlivesTheLoader)
{
    FakeWorld kWorld;
    ScopedTestClock kClock;
    SceneFolder kFolder;
    kFolder.WriteModel("m.nif");
    sCSC_LOADER_TIMING kTiming;
    kTiming.dwRefCheckWaitMs = 10;
    CsC_CreateLoadMng(kTiming);

    TestObject kKept;
    TestObject kDropped;
    CsC_AvObject::sCREATE_INFO kCreate;
    kKept.Init(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
    kDropped.Init(2, 1, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
    for (TestObject* pObject : { &kKept, &kDropped }) {
        sTCUnit* pUnit = sTCUnit::Alloc(sTCUnit::KIND_NIF, 1);
        pUnit->pOwner = pObject;
        pUnit->SetPath(pObject == &kKept ? "m.nif" : "n.nif");
        g_pCsCLoadMng->PushLoad(pUnit);
    }
    kFolder.WriteModel("n.nif");
    ASSERT_TRUE(WaitFor([&] { return kKept.IsLoaded() && kDropped.IsLoaded(); },
                        [&] {
                            kKept.Update(0.01f);
                            kDropped.Update(0.01f);
                        }));
    kDropped.ResetObject();
    // A release stamps the block with the current time, so the clock has to move after the reset.
    // Moved before it, the block would have an age of 0 and stay in the cache.
    kClock.Advance(300001);
    EXPECT_TRUE(WaitFor([&] { return g_pCsCLoadMng->GetCache().GetNifCount() == 1; }));
    EXPECT_NE(g_pCsCLoadMng->GetCache().FindNifBlock("m.nif"), nullptr) << "still referenced";

    // The loader goes first while kKept still holds its model. The cache lets go of the block but
    // must not free it, since the object will release it later; that last release takes the live
    // count from 1 to 0.
    CsC_DestroyLoadMng();
    EXPECT_EQ(sREF_BLOCK::GetLiveCount(), 1u) << "the block still held outlives the cache";
    kKept.ResetObject();
    EXPECT_EQ(sREF_BLOCK::GetLiveCount(), 0u);
    CsC_DestroyPropertyPools(); // the fade property the reset gave back
}

TEST_F(LoadMngTest, AnObjectCompletesWithAResultThatHoldsNoNode)
{
    // Two ways to end up without a root: a file that can be read but whose top object is no node,
    // and a file that does not exist. The first leaves a cache entry to refer to, the second has
    // none.
    m_kFolder.WriteNonNode("flat.nif");
    struct Case {
        const char* szPath;
        bool bBlock; // the result carries a cache reference
    } akCases[] = { { "flat.nif", true }, { "absent.nif", false } };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.szPath);
        TestObject kObject;
        InitObject(kObject);
        g_pCsCLoadMng->PushLoad(NifUnit(&kObject, 1, kCase.szPath));
        // Loaded here means the load came to an end, not that there is something to draw, so code
        // that uses GetRoot has to allow for null.
        ASSERT_TRUE(WaitFor([&] { return kObject.IsLoaded(); }, [&] { kObject.Update(0.01f); }));
        EXPECT_EQ(kObject.GetRoot(), nullptr);
        EXPECT_EQ(kObject.GetRefRes() != nullptr, kCase.bBlock);
        EXPECT_TRUE(kObject.CanDelete());
        kObject.ResetObject();
    }
}

// Leaving the world drops the requests still waiting: each owner counts them no more (it can be recycled)
// and each request goes back to its list. A queue nobody serves stands in for the load thread.
TEST(LoadQueueReset, WaitingRequestsAreDroppedAndTheirOwnersFreed)
{
    FakeWorld kWorld;
    CsC_ThreadProc_Load kProc(nullptr);
    TestObject kObject;
    CsC_AvObject::sCREATE_INFO kCreate;
    kObject.Init(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
    sTCUnit* apUnits[] = {sTCUnit::Alloc(sTCUnit::KIND_NIF, 0), sTCUnit::Alloc(sTCUnit::KIND_NIF, 0),
                          sTCUnit::Alloc(sTCUnit::KIND_NIF, 0)};
    // Read after the three Allocs, so the units are out of their lists and each one returned adds
    // exactly one.
    const size_t nPooled = sTCUnit::GetPooledCount();
    int32_t nPriority = sTCUnit::PRIORITY_NORMAL;
    for (sTCUnit* pUnit : apUnits) {
        pUnit->pOwner = &kObject;
        pUnit->nPriority = nPriority;
        // The units alternate between normal, urgent and normal, so the drop has to empty the
        // queues of both priorities and not just one.
        nPriority = nPriority == sTCUnit::PRIORITY_NORMAL ? sTCUnit::PRIORITY_URGENT : sTCUnit::PRIORITY_NORMAL;
        // Queue does not count the request on its owner; the caller has to do so first. Without
        // this the drop would lower a count that was never raised.
        kObject.AddLoadRequest();
        ASSERT_TRUE(kProc.Queue(pUnit));
    }
    ASSERT_EQ(kObject.GetLoadRequest(), 3);

    // Returns how many requests it dropped. For each one the owner's count goes down, here 3 to 0,
    // and the unit goes back to its list.
    EXPECT_EQ(kProc.DropQueued(), 3u);
    EXPECT_EQ(kProc.GetQueuedCount(), 0u);
    EXPECT_EQ(kObject.GetLoadRequest(), 0);
    EXPECT_TRUE(kObject.CanDelete());
    EXPECT_EQ(sTCUnit::GetPooledCount(), nPooled + 3);
    EXPECT_EQ(kProc.DropQueued(), 0u) << "nothing left to drop";
}
