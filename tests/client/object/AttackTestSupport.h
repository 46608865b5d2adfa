#pragma once
// Fakes for the attack playback and animation-event tests: an animation property with settable answers
// that records what it is asked to play, an effect property that records every effect and hands out
// recording effect objects, and a fighter object that records its sounds, deaths, messages and
// reactions. The fixture gives them a path world, a clock, and a sequence table of the test actor with
// the model-table events a test asks for.

#include "LoaderTestSupport.h"
#include "PathTestSupport.h"

#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_LoadSequence.h"
#include "client/object/CsC_ModelTable.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/CsC_PathProp.h"
#include "client/object/CsC_SequencePlayer.h"
#include "client/object/sLOAD_RESULT.h"

#include "engine/animation/sequences/NiKfmActor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace object_test {

// Holds the arguments of one SetAnimation call on the fake property, so a test can compare id,
// flag and speed in call order.
struct PlayedAni {
    int32_t nAniID;
    int32_t nFlag;
    float fSpeed;
};

class FakeAniProp : public CsC_Property {
public:
    FakeAniProp() : CsC_Property(ANIMATION) {}
    // Records the request and changes nothing else: nAniID and fSpeed keep the values the test
    // gave them, so GetAniID does not follow what was played.
    int32_t SetAnimation(int32_t nAniID, int32_t nFlag, float fSpeed) override
    {
        kPlayed.push_back({ nAniID, nFlag, fSpeed });
        return 0;
    }
    bool IsFreeAni() const override { return bFree; }
    bool CanHitReact() const override { return bHitReact; }
    bool CanHitReactEx() const override { return bHitReactEx; }
    int32_t GetHitAniID() const override { return nHitAni; }
    int32_t GetStrongHitAniID() const override { return nStrongHitAni; }
    int32_t GetKnockBackAniID() const override { return nKnockBackAni; }
    int32_t GetAniID() const override { return nAniID; }
    float GetAniSpeed() const override { return fSpeed; }
    CsC_SequencePlayer* GetPlayer() const override { return pPlayer; }

    // The defaults describe a fighter that is free and accepts both reaction tests, so a test
    // turns off just the answer it is about. The three reaction ids differ from one another, which
    // lets kPlayed show which getter was used.
    bool bFree = true, bHitReact = true, bHitReactEx = true;
    int32_t nHitAni = 901501, nStrongHitAni = 901502, nKnockBackAni = 901503, nAniID = 901101;
    float fSpeed = 1.5f;
    CsC_SequencePlayer* pPlayer = nullptr;
    std::vector<PlayedAni> kPlayed;
};

// Stands in for an effect object and stores the last value given to each setter. Hit events and
// other events go to separate lists, so a test can tell by which route an event arrived.
class RecordingEffect : public CsC_AvObject {
public:
    void SetEffectState(int32_t nNewState) override { nState = nNewState; }
    CsC_AvObject* GetNextLinkedEffect() override { return pNext; }
    void SetTarget(CsC_AvObject* pNewTarget) override { pTarget = pNewTarget; }
    void SetEventOffset(float fSeconds) override { fEventOffset = fSeconds; }
    // Copies the value out of the event, so the record stays readable after the event has gone
    // back to its pool.
    void AddHitEvent(const CsC_LoadSequence::sTEXTKEY_EVENT* pEvent) override { kHits.push_back(pEvent->nValue); }
    void AddOtherEvent(const CsC_LoadSequence::sTEXTKEY_EVENT* pEvent) override { kOthers.push_back(pEvent->nValue); }

    std::string kFile;
    float fScale = 0.0f;
    // The -1 here and in fEventOffset marks a value that was not supplied, as opposed to a real 0.
    int32_t nProjectileFlag = -1;
    uint32_t dwPlacementFlags = 0;
    int32_t nState = 0;
    CsC_AvObject* pNext = nullptr;
    CsC_AvObject* pTarget = nullptr;
    float fEventOffset = -1.0f;
    std::vector<int32_t> kHits, kOthers;
};

class FakeEffectProp : public CsC_Property {
public:
    FakeEffectProp() : CsC_Property(EFFECT) {}
    // Records the name and returns null, so a caller gets no effect object to work on from this
    // route; AddAttackEffect is the one that hands out a real recorder.
    CsC_AvObject* AddTableEffect(const char* szName) override
    {
        kTable.emplace_back(szName);
        return nullptr;
    }
    CsC_AvObject* AddAttackEffect(const char* szFile, const CsC_LoadSequence::sTEXTKEY_EVENT* pEvent,
                                  const CsC_SequencePlayer::sPLAY_STATE* pPlacement, float fScale) override
    {
        auto pEffect = std::make_unique<RecordingEffect>();
        pEffect->kFile = szFile;
        pEffect->fScale = fScale;
        // The flag is taken from the third placement value. Without a placement it stays -1, and
        // without an event the flags below are 0, so both pointers may be null.
        pEffect->nProjectileFlag = pPlacement != nullptr ? pPlacement->anValue[2] : -1;
        pEffect->dwPlacementFlags = pEvent != nullptr ? pEvent->dwFlags : 0;
        // The vector holds owning pointers, so the address returned below stays valid when later
        // effects make the vector grow.
        kEffects.push_back(std::move(pEffect));
        return kEffects.back().get();
    }
    CsC_AvObject* AddEffectAt(const char* szFile, float, float, float fZ, float fScale) override
    {
        // Packs the call into one comparable string: file "a.nif", height 12.7 and scale 1.5 give
        // "a.nif z=12 s=1.5". The height is truncated and the scale cut to three characters; x and
        // y are not recorded.
        kAt.push_back(std::string(szFile) + " z=" + std::to_string(static_cast<int>(fZ)) + " s=" +
                      std::to_string(fScale).substr(0, 3));
        return nullptr;
    }
    bool HoldsEvents() const override { return bHold; }

    // Lists the files of the attack effects in the order they were added; table effects and
    // effects placed at a point are kept in their own lists.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> kFiles;
        for (const auto& pEffect : kEffects)
            kFiles.push_back(pEffect->kFile);
        return kFiles;
    }

    std::vector<std::string> kTable;
    std::vector<std::unique_ptr<RecordingEffect>> kEffects;
    std::vector<std::string> kAt;
    bool bHold = false;
};

class Fighter : public TestObject {
public:
    // Counts the call and still runs the base version, so the fighter really enters its death
    // state and repeated deaths show as a count above 1.
    void SetDieStat() override
    {
        ++nDied;
        TestObject::SetDieStat();
    }
    void OnEventMessage(const sEVENT_MESSAGE& kMessage) override { kMessages.push_back(kMessage.nKind); }
    void* PlaySound(const char* szFile) override
    {
        kPlayed.emplace_back(szFile);
        return nullptr;
    }
    void SpawnAbsorbEffect(int32_t nValue, CsC_AvObject*, int32_t nAmount) override
    {
        // One call adds two entries, value then amount, so two calls leave four numbers in
        // kAbsorb.
        kAbsorb.push_back(nValue);
        kAbsorb.push_back(nAmount);
    }
    void OnCriticalHit(CsC_AvObject*) override { ++nCritical; }
    float GetBodyRange() override { return fBodyRange; }
    bool IsPlayVoice() override { return bVoice; }
    void SetAnimation(int32_t nAniID, float fSpeed) override
    {
        // Samples the three locks before the base call can change anything. The entry tells
        // whether a lock was held when the animation was requested, at the same index as the
        // request.
        kLocksAtAni.push_back(IsControlLocked(0) || IsControlLocked(1) || IsControlLocked(2));
        TestObject::SetAnimation(nAniID, fSpeed);
    }
    // Puts the object in the loaded state directly, for tests that need no load result.
    void MarkLoaded() { m_nLoadState = kLoadedState; }

    int32_t nDied = 0, nCritical = 0;
    std::vector<int32_t> kMessages, kAbsorb;
    std::vector<std::string> kPlayed;
    std::vector<bool> kLocksAtAni;
    float fBodyRange = 0.0f;
    bool bVoice = false;
};

class AttackFixture : public testing::Test {
protected:
    // BuildPlayer uses this number for the model data and the sequence table, and the actor file
    // name repeats it as text; change them together.
    static constexpr uint32_t kModel = 12345;

    // A fighter with a stat block, a path property, the fake animation and effect properties and a real
    // attack property.
    Fighter* MakeFighter(float fX, float fY)
    {
        auto pFighter = std::make_unique<Fighter>();
        CsC_AvObject::sCREATE_INFO kCreate;
        kCreate.dwPropFlags = 0x10 | CsC_AvObject::PF_EFFECT;
        kCreate.dwLoadOption = CsC_AvObject::kLoadOptionStatBlock;
        pFighter->Init(1, 80001, fX, fY, 0.0f, 0.0f, &kCreate);
        m_kAni.push_back(std::make_unique<FakeAniProp>());
        m_kEffects.push_back(std::make_unique<FakeEffectProp>());
        m_kAttack.push_back(std::make_unique<CsC_AttackProp>());
        // Whatever Init attached to the faked slots goes back to its pool first.
        for (int32_t nKind : { CsC_Property::ANIMATION, CsC_Property::EFFECT, CsC_Property::ATTACK }) {
            // Slots that Init left empty are skipped. The others are reset before release, and
            // this has to happen before the assignments below overwrite the last pointers to them.
            if (CsC_Property* pAttached = pFighter->m_pProp[nKind]; pAttached != nullptr) {
                pAttached->Reset();
                CsC_ReleaseProperty(pAttached);
            }
        }
        pFighter->m_pProp[CsC_Property::ANIMATION] = m_kAni.back().get();
        pFighter->m_pProp[CsC_Property::EFFECT] = m_kEffects.back().get();
        pFighter->m_pProp[CsC_Property::ATTACK] = m_kAttack.back().get();
        // The attack property needs its fighter to work on; the two fakes answer from their own
        // fields and are given no owner.
        m_kAttack.back()->SetOwner(pFighter.get());
        m_kFighters.push_back(std::move(pFighter));
        return m_kFighters.back().get();
    }
    static FakeAniProp& Ani(Fighter* pFighter)
    {
        // The cast holds for fighters from MakeFighter and until Recycle clears the slot; the
        // reference must not be used after that.
        return *static_cast<FakeAniProp*>(pFighter->GetProp(CsC_Property::ANIMATION));
    }
    static FakeEffectProp& Effects(Fighter* pFighter)
    {
        return *static_cast<FakeEffectProp*>(pFighter->GetProp(CsC_Property::EFFECT));
    }
    static CsC_AttackProp& Attack(Fighter* pFighter) { return *CsC_GetAttackProp(pFighter); }

    // The actor's sequence table with the model-table groups, played by `pOwner`'s animation property.
    void BuildPlayer(Fighter* pOwner, const std::vector<GroupSpec>& kGroups)
    {
        // A failed assertion below leaves this helper but not the calling test, which then runs
        // without a player.
        m_kFolder.WriteActor("12345.kfm");
        m_spActor = NiKfmActor::CreateFromFile("12345.kfm", false, true);
        ASSERT_NE(m_spActor, nullptr);
        ASSERT_TRUE(m_kModels.LoadFromBytes(ModelDatFile(kModel, kGroups)));
        // Set before AttachModelEvents, which is given the model number but not the table.
        g_pModelTable = &m_kModels;
        m_kTable.LoadFromActor(m_spActor, static_cast<int32_t>(kModel));
        m_kTable.AttachModelEvents(kModel);
        // There is one player and one table per fixture, so a second call with another fighter
        // re-initialises the same player for that one.
        m_kPlayer.Init(pOwner, &m_kTable);
        Ani(pOwner).pPlayer = &m_kPlayer;
    }

    // Back to the pool, as the delete thread does (the fakes are owned by the fixture, not the pools).
    static void Recycle(Fighter* pFighter)
    {
        // The slots are emptied before ResetObject so that the reset cannot reach properties owned
        // by the fixture and treat them as pooled ones.
        for (int32_t nKind : { CsC_Property::ANIMATION, CsC_Property::EFFECT, CsC_Property::ATTACK })
            pFighter->m_pProp[nKind] = nullptr;
        pFighter->ResetObject();
    }

    void TearDown() override
    {
        for (auto& pFighter : m_kFighters)
            Recycle(pFighter.get());
        // The attack properties keep a pointer to their fighter, so they are destroyed while the
        // fighters still exist. The player then lets go of the table before the table is cleared,
        // and the pools go last, once their users are gone.
        m_kAttack.clear();
        m_kFighters.clear();
        m_kPlayer.Reset();
        g_pModelTable = nullptr;
        m_kTable.Clear();
        m_kModels.Clear();
        m_spActor = nullptr;
        CsC_AttackProp::DestroyPools();
        CsC_LoadSequence::DestroyPools();
        CsC_DestroyLoadRecordPools();
        CsC_DestroyPropertyPools();
    }

    // Members are destroyed in reverse order, so the world and clock declared first outlive the
    // fighters, properties and tables below.
    PathWorld m_kWorld;
    ScopedTestClock m_kClock;
    SceneFolder m_kFolder;
    NiPointer<NiKfmActor> m_spActor;
    CsC_ModelTable m_kModels;
    CsC_LoadSequence m_kTable;
    CsC_SequencePlayer m_kPlayer;
    std::vector<std::unique_ptr<FakeAniProp>> m_kAni;
    std::vector<std::unique_ptr<FakeEffectProp>> m_kEffects;
    std::vector<std::unique_ptr<CsC_AttackProp>> m_kAttack;
    std::vector<std::unique_ptr<Fighter>> m_kFighters;
};

} // namespace object_test
