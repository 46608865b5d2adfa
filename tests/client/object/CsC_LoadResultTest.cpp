/*
 * Checks how a finished model travels from the loader to its object and how the reference on its
 * cache block is counted on the way. A helper makes a record that carries one reference,
 * SetLoadResult stores it in the object, and LoadComplete settles the request and marks a model as
 * waiting. Update, ApplyLoadedModel or CanDelete then attaches the root, and the reference stays
 * with the object until ResetObject or ChangeModel gives it back. Delivery may run on another
 * thread, while applying happens on the thread that makes those calls. The remaining tests cover
 * kept pointers, the pools and their tear-down.
 */
#include "ObjectTestSupport.h"

#include "client/object/CsC_CardObject.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/sLOAD_RESULT.h"

#include "engine/animation/sequences/NiKfmActor.h"
#include "engine/animation/sequences/NiKfmFile.h"
#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace object_test;

namespace {

// A NIF result as the cache makes it: a clone root holding one reference on its entry's block.
sLOAD_NIF* MakeNifResult(sREF_BLOCK& kBlock, uint32_t dwUserValue)
{
    sLOAD_NIF* pRecord = sLOAD_NIF::FreeList().Take();
    pRecord->dwUserValue = dwUserValue;
    pRecord->dwModelOption = 0x5;
    pRecord->pRefBlock = &kBlock;
    pRecord->spRoot = new NiNode;
    // The reference is taken on behalf of whoever receives the record. The receiver releases it
    // once and adds none of its own, so the count stays at 1 while the model is in use.
    kBlock.AddRef();
    return pRecord;
}

// What the loader does for a finished model request.
void DeliverModel(CsC_AvObject& kObject, sLOAD_RESULT* pRecord)
{
    // The record has to be in place before LoadComplete, which is the signal the updating thread
    // acts on. In the other order that thread could go to apply a model whose record is not there
    // yet.
    kObject.SetLoadResult(pRecord);
    kObject.LoadComplete(1, 1);
}

// Released records, objects and properties stay on shared lists after a test. Emptying the lists
// here lets the next test check exact sizes such as 1 or 2 without counting leftovers.
class LoadResultTest : public testing::Test {
protected:
    void TearDown() override
    {
        CsC_DestroyLoadRecordPools();
        CsC_DestroyObjectPools();
        CsC_DestroyPropertyPools();
    }

    FakeWorld m_kWorld;
    ScopedTestClock m_kClock;
};

} // namespace

TEST_F(LoadResultTest, AModelFromTheLoaderThreadIsAppliedByTheNextUpdate)
{
    TestObject kObject;
    TestProperty kProperty;
    CsC_AvObject::sCREATE_INFO kCreate;
    kObject.Init(7, 80001, 1.0f, 2.0f, 3.0f, 0.0f, &kCreate);
    // Init has already put a fade property in this slot. It goes back to its pool first, since
    // overwriting the pointer would lose it.
    CsC_ReleaseProperty(kObject.m_pProp[CsC_Property::ALPHA]);
    kObject.m_pProp[CsC_Property::ALPHA] = &kProperty;
    // There is no root yet, so rotation, scale and the position from Init are kept in the object
    // and reach the node when the model is applied.
    kObject.SetRotation(0.75f, true);
    kObject.SetScale(-2.0f, false);
    // The request is counted before the thread starts, because LoadComplete lowers this count.
    kObject.AddLoadRequest();

    sREF_BLOCK kBlock;
    std::thread kLoader([&] { DeliverModel(kObject, MakeNifResult(kBlock, 80001)); });
    // The main thread keeps updating while the loader works; the first update after the hand-over
    // applies the model.
    while (kObject.GetLoadState() != CsC_AvObject::kLoadedState) {
        // Only Update on this thread attaches a root, so the check holds even if the loader has
        // just delivered its record.
        EXPECT_EQ(kObject.GetRoot(), nullptr) << "nothing is attached before the model is applied";
        kObject.Update(0.01f);
        std::this_thread::yield();
    }
    kLoader.join();

    EXPECT_EQ(kObject.GetLoadRequest(), 0);
    EXPECT_EQ(kObject.GetModelLoaded(), 0);
    EXPECT_EQ(kProperty.nOnLoaded, 1);
    EXPECT_EQ(kObject.m_nLoadedModelID, 80001u);
    EXPECT_EQ(kObject.m_dwModelOption, 0x5u);
    EXPECT_EQ(kObject.GetLoadResult(), nullptr);
    // Still 1, not 2: the reference moved from the record to the object.
    EXPECT_EQ(kBlock.GetRefCount(), 1);
    EXPECT_EQ(kObject.GetRefRes(), &kBlock);

    NiNode* pRoot = kObject.GetRoot();
    ASSERT_NE(pRoot, nullptr);
    EXPECT_EQ(pRoot->GetTranslate().x, 1.0f);
    EXPECT_EQ(pRoot->GetTranslate().z, 3.0f);
    EXPECT_EQ(pRoot->GetScale(), 2.0f) << "the absolute value of the scale";
    // Entry (0, 1) of the first row is the sine, so an angle of 0.75 gives about 0.682 with a
    // positive sign. A transposed matrix would give the negative value.
    EXPECT_NEAR(pRoot->GetRotate().GetEntry(0, 1), std::sin(0.75f), 1e-6f) << "rows (cos, sin, 0), (-sin, cos, 0)";
    EXPECT_EQ(m_kWorld.pLog->Count("SetNode"), 1);
    EXPECT_EQ(m_kWorld.pLog->Count("RecordEntryFlags"), 1);
    EXPECT_EQ(m_kWorld.pLog->Count("ApplyShaders"), 1);
    EXPECT_EQ(kObject.m_bVisible, 1);

    // State 2 is final until the model changes. Asking again must not run the load step a second
    // time, or the properties would be told twice.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(kObject.UpdateLoadState(), 2);
    kObject.Update(0.01f);
    EXPECT_EQ(kProperty.nOnLoaded, 1) << "once per completed load";

    // Once loaded, transforms go straight to the root.
    kObject.SetPos(5.0f, 6.0f, 7.0f);
    EXPECT_EQ(pRoot->GetTranslate().y, 6.0f);

    // A model change goes back to state 0 with the holder cleared and the reference released.
    const int32_t nClears = m_kWorld.pLog->Count("Clear");
    kObject.ChangeModel(80002);
    EXPECT_EQ(kObject.GetLoadState(), 0);
    EXPECT_EQ(kObject.GetRoot(), nullptr);
    EXPECT_EQ(m_kWorld.pLog->Count("Clear"), nClears + 1);
    EXPECT_EQ(kProperty.nFreeResource, 1);
    EXPECT_EQ(kBlock.GetRefCount(), 0);
    EXPECT_EQ(kBlock.GetLastRelease(), ScopedTestClock::Now()) << "the last release stamps the block";
    // kProperty is declared after kObject and so is destroyed before it. The slot is emptied so
    // that the object does not reach a dead property or hand a stack object to a pool.
    kObject.m_pProp[CsC_Property::ALPHA] = nullptr;
}

TEST_F(LoadResultTest, TheEffectObjectsApplySkipsTheShaderStep)
{
    TestObject kObject;
    kObject.Init(1, 5, 0.0f, 0.0f, 0.0f, 0.0f, nullptr);
    sREF_BLOCK kBlock;
    kObject.AddLoadRequest();
    DeliverModel(kObject, MakeNifResult(kBlock, 5));
    EXPECT_EQ(kObject.GetModelLoaded(), 1);
    EXPECT_EQ(kObject.GetLoadRequest(), 0);
    // No request is left, yet the object refuses another load: the waiting result blocks it until
    // it is applied. This is the rule that makes the loader put off a second request.
    EXPECT_FALSE(kObject.CanLoad(false)) << "a finished model not yet applied";
    // Called directly in place of Update, with the class ID choosing the path. The root is
    // attached as usual, but neither the shaders nor the entry flags are touched.
    kObject.ApplyLoadedModel(CSC_EFFECTOBJECT);
    EXPECT_NE(kObject.GetRoot(), nullptr);
    EXPECT_EQ(m_kWorld.pLog->Count("ApplyShaders"), 0);
    EXPECT_EQ(m_kWorld.pLog->Count("RecordEntryFlags"), 0);
    kObject.ResetObject();
    EXPECT_EQ(kBlock.GetRefCount(), 0);
}

TEST_F(LoadResultTest, AnActorModelAttachesTheActorsRootAndItsSequenceModel)
{
    TestObject kObject;
    kObject.Init(1, 80011, 0.0f, 0.0f, 0.0f, 0.0f, nullptr);
    EXPECT_EQ(kObject.GetSequenceModelID(), 80011u) << "its own model until an actor names another";

    NiKfmFile* pKfm = new NiKfmFile;
    pKfm->SetModel("Data\\Tamer\\80011.nif", "Root");
    NiPointer<NiKfmActor> spActor = new NiKfmActor(pKfm, false);
    NiPointer<NiNode> spRoot = new NiNode;
    // The node carries the same name that SetModel was given as the model's root.
    spRoot->SetName(NiSharedString("Root"));
    ASSERT_TRUE(spActor->ReattachModelRoot(spRoot));

    sREF_BLOCK kBlock;
    sLOAD_KFM* pRecord = sLOAD_KFM::FreeList().Take();
    pRecord->dwUserValue = 80011;
    pRecord->pRefBlock = &kBlock;
    pRecord->spActor = spActor;
    // Differs from the object's own 80011 so that the test can tell the two apart. The sequence
    // model reads 80011 before the load, 80001 after it and 0 after the reset.
    pRecord->nSeqModelID = 80001;
    kBlock.AddRef();
    kObject.AddLoadRequest();
    DeliverModel(kObject, pRecord);
    kObject.Update(0.0f);
    EXPECT_EQ(kObject.GetLoadState(), CsC_AvObject::kLoadedState);
    EXPECT_EQ(kObject.GetRoot(), spRoot);
    EXPECT_EQ(m_kWorld.pLog->Count("SetNodeActor"), 1);
    EXPECT_EQ(kObject.GetSequenceModelID(), 80001u);
    // The record is on its free list and still valid memory, so it can be read here. Clearing it
    // on return matters because a pointer left inside would keep the actor alive for as long as
    // the list exists.
    EXPECT_EQ(pRecord->spActor, nullptr) << "the record went back to its list cleared";
    EXPECT_EQ(sLOAD_KFM::FreeList().Size(), 1u);
    kObject.ResetObject();
    EXPECT_EQ(kBlock.GetRefCount(), 0);
    EXPECT_EQ(kObject.GetSequenceModelID(), 0u);
}

TEST_F(LoadResultTest, CanDeleteAppliesPendingResultsAndAnswersFalse)
{
    TestObject kObject;
    kObject.Init(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, nullptr);
    EXPECT_TRUE(kObject.CanDelete());
    sREF_BLOCK kBlock;
    kObject.AddLoadRequest();
    EXPECT_FALSE(kObject.CanDelete()) << "a request is in flight";
    DeliverModel(kObject, MakeNifResult(kBlock, 1));
    // This call is not a plain query: it applies the waiting model and still answers false. Only
    // the next call, with nothing pending, answers true, so a caller that wants to delete has to
    // ask again.
    EXPECT_FALSE(kObject.CanDelete());
    EXPECT_EQ(kObject.GetModelLoaded(), 0) << "applied on the calling thread";
    EXPECT_NE(kObject.GetRoot(), nullptr);
    EXPECT_TRUE(kObject.CanDelete());
    kObject.PreDelete();
    // The state is masked because the deleting mark is one bit among others in the same value.
    EXPECT_EQ(kObject.GetLoadState() & CsC_AvObject::LS_DELETING, CsC_AvObject::LS_DELETING);
    kObject.ResetObject();
    EXPECT_EQ(kBlock.GetRefCount(), 0);
}

TEST_F(LoadResultTest, ReferencesBalanceOverManyLoadsFromAnotherThread)
{
    TestObject kObject;
    sREF_BLOCK kBlock;
    std::atomic<int32_t> nRound{ 0 };
    std::atomic<bool> bStop{ false };
    constexpr int32_t kRounds = 10000;
    kObject.Init(1, 80001, 0.0f, 0.0f, 0.0f, 0.0f, nullptr);
    // The loader delivers a model whenever the object can take one; the main thread applies it and then
    // changes model, releasing the reference.
    std::thread kLoader([&] {
        while (!bStop) {
            // Both conditions are needed. The count says a model is wanted, and it falls to 0 on
            // delivery, which stops a second record in the same round; CanLoad says the previous
            // result was taken.
            if (kObject.GetLoadRequest() > 0 && kObject.CanLoad(false)) {
                DeliverModel(kObject, MakeNifResult(kBlock, 80001));
                ++nRound;
            }
            std::this_thread::yield();
        }
    });
    int32_t nApplied = 0;
    for (int32_t i = 0; i < kRounds; ++i) {
        kObject.AddLoadRequest();
        while (kObject.GetLoadState() != CsC_AvObject::kLoadedState) {
            kObject.Update(0.0f);
            std::this_thread::yield();
        }
        ++nApplied;
        // The old reference is gone before a new one arrives, so the count is 0 or 1 in all
        // rounds. A 2 here would mean that a release was missed.
        ASSERT_LE(kBlock.GetRefCount(), 1);
        // Takes the object out of the loaded state and releases the reference. Without it the
        // inner loop would end at once in the next round, with nothing delivered.
        kObject.ChangeModel(80001);
    }
    bStop = true;
    // The join comes before nRound is read: the last model can be applied here before the loader
    // has reached its increment.
    kLoader.join();
    EXPECT_EQ(nApplied, kRounds);
    EXPECT_EQ(nRound.load(), kRounds);
    EXPECT_EQ(kBlock.GetRefCount(), 0);
    EXPECT_EQ(kObject.GetModelLoaded(), 0);
    EXPECT_EQ(kObject.GetLoadRequest(), 0);
    EXPECT_TRUE(kObject.CanDelete());
}

TEST_F(LoadResultTest, ARecordArrivingWhileAReferenceIsHeldReleasesItFirst)
{
    TestObject kObject;
    kObject.Init(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, nullptr);
    sREF_BLOCK kFirst, kSecond;
    kObject.SetLoadResult(MakeNifResult(kFirst, 1));
    // The first record was never applied, yet its reference has to be given back before the second
    // takes its place. The counts go from 1 and 1 to 0 and 1; without the release the first block
    // could never be evicted.
    kObject.SetLoadResult(MakeNifResult(kSecond, 1));
    EXPECT_EQ(kFirst.GetRefCount(), 0);
    EXPECT_EQ(kSecond.GetRefCount(), 1);
    kObject.ResetObject();
    EXPECT_EQ(kSecond.GetRefCount(), 0);
    EXPECT_EQ(kObject.GetLoadResult(), nullptr) << "the unapplied record went back to its list";
    EXPECT_FALSE(kSecond.Release(0)) << "a block at 0 is never released again";
}

TEST_F(LoadResultTest, AKeptPointerReadsNullOnceTheObjectWasReset)
{
    CsC_AvObject* pObject = CsC_AvObjectPool().Take();
    pObject->Init(3, 1, 0.0f, 0.0f, 0.0f, 0.0f, nullptr);
    // The address alone cannot tell whether this is still the same object, because the pool hands
    // it out again. The reference therefore has to notice the reset, and it stays null even after
    // a new Init at the same address.
    CsC_ObjectRef<CsC_AvObject> kRef(pObject);
    EXPECT_EQ(kRef.Get(), pObject);
    pObject->ResetObject();
    EXPECT_EQ(kRef.Get(), nullptr);
    CsC_AvObjectPool().Release(pObject);

    CsC_AvObject* pAgain = CsC_AvObjectPool().Take();
    EXPECT_EQ(pAgain, pObject) << "the pool hands the same object out again";
    pAgain->Init(4, 1, 0.0f, 0.0f, 0.0f, 0.0f, nullptr);
    EXPECT_EQ(kRef.Get(), nullptr) << "a stranger now";
    CsC_AvObjectPool().Release(pAgain);
}

TEST_F(LoadResultTest, PropertyPoolsKeepReleasedStateAndIgnoreUnknownKinds)
{
    EXPECT_EQ(CsC_AllocProperty(-1), nullptr);
    EXPECT_EQ(CsC_AllocProperty(9), nullptr);

    auto* pForeign = new TestProperty(9);
    // The pool takes only kinds it knows. For any other kind the call does nothing and ownership
    // stays with the caller, who must delete the property.
    CsC_ReleaseProperty(pForeign);
    EXPECT_EQ(CsC_PropertyPoolSize(9), 0u);
    delete pForeign; // still ours: the pool did not take it

    auto* pAlpha = new TestProperty(CsC_Property::ALPHA);
    // The mark shows that neither the release nor the next Alloc resets a property. Whoever
    // returns one has to reset it first, as ResetObject does below.
    pAlpha->nMark = 77;
    CsC_ReleaseProperty(pAlpha);
    EXPECT_EQ(CsC_PropertyPoolSize(CsC_Property::ALPHA), 1u);
    CsC_Property* pBack = CsC_AllocProperty(CsC_Property::ALPHA);
    ASSERT_EQ(pBack, pAlpha);
    EXPECT_EQ(static_cast<TestProperty*>(pBack)->nMark, 77) << "as it was released";

    // Reset by the object, then back on the list, which the tear-down destroys.
    TestObject kObject;
    kObject.Init(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, nullptr);
    CsC_ReleaseProperty(kObject.m_pProp[CsC_Property::ALPHA]); // its own fade property
    kObject.m_pProp[CsC_Property::ALPHA] = pBack;
    kObject.ResetObject();
    EXPECT_EQ(pAlpha->nReset, 1);
    EXPECT_EQ(kObject.m_pProp[CsC_Property::ALPHA], nullptr);
    // The size goes from 1 to 0 when pBack is taken, to 1 when the property from Init is released,
    // and to 2 when the reset returns pAlpha.
    EXPECT_EQ(CsC_PropertyPoolSize(CsC_Property::ALPHA), 2u) << "with the fade property Init had taken";
}

TEST_F(LoadResultTest, PoolTearDownLeavesNoEngineBlock)
{
    const size_t nBefore = LiveEngineBlocks();
    sREF_BLOCK* pBlock = new sREF_BLOCK;
    // Later rounds take the objects that earlier ones released, so this covers reuse as well as
    // first creation. Each round takes one reference on the block and gives it back in
    // ResetObject, which brings the count to 0 after the loop.
    for (int i = 0; i < 3; ++i) {
        CsC_AvObject* pObject = CsC_AvObjectPool().Take();
        CsC_CardObject* pCard = CsC_CardObjectPool().Take();
        CsC_AvObject::sCREATE_INFO kCreate;
        kCreate.dwLoadOption = CsC_AvObject::kLoadOptionStatBlock;
        pObject->Init(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
        pObject->SetLoadResult(MakeNifResult(*pBlock, 1));
        pObject->LoadComplete(1, 1);
        pObject->Update(0.0f);
        pObject->PreDelete();
        pObject->ResetObject();
        CsC_AvObjectPool().Release(pObject);
        CsC_CardObjectPool().Release(pCard);
        // Taking a record and releasing it at once leaves one on the list, so the tear-down has
        // something to destroy for these kinds too.
        sLOAD_KFM::FreeList().Release(sLOAD_KFM::FreeList().Take());
        sLOAD_PART::FreeList().Release(sLOAD_PART::FreeList().Take());
        CsC_ReleaseProperty(new TestProperty(CsC_Property::EFFECT));
    }
    EXPECT_EQ(pBlock->GetRefCount(), 0);
    delete pBlock;
    // The pools must hold engine memory at this point. Otherwise the equal counts after the
    // tear-down would prove nothing.
    EXPECT_GT(LiveEngineBlocks(), nBefore);
    CsC_DestroyLoadRecordPools();
    CsC_DestroyObjectPools();
    CsC_DestroyPropertyPools();
    EXPECT_EQ(LiveEngineBlocks(), nBefore);
    EXPECT_EQ(sLOAD_NIF::FreeList().Size(), 0u);
    EXPECT_EQ(CsC_AvObjectPool().Size(), 0u);
}
