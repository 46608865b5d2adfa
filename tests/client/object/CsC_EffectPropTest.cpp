// The effect property: slots, buff and keyed effects, table effects with their scale rule and timed
// sounds, the animation switch, and every removal path handing each effect to "DeleteChar" once.
#include "EffectTestSupport.h"
#include "LoaderTestSupport.h"

#include "client/object/CsC_EffectProp.h"
#include "client/object/CsC_EffectTable.h"
#include "client/object/CsC_LoadMng.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/CsC_SequencePlayer.h"
#include "client/object/sLOAD_RESULT.h"
#include "client/object/sTCUnit.h"

#include "pack/PackPathHash.h"
#include "support/ByteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace object_test;

namespace {

constexpr uint32_t kFollow = CsC_EffectObject::AT_FOLLOW;
constexpr uint32_t kEndsWithAni = CsC_EffectObject::AT_ENDS_WITH_ANI;
constexpr uint32_t kFlight = CsC_EffectObject::AT_FLIGHT; // without a target: finished at the first update

struct SoundSpec { float fTime; std::string kFile; };

// One EffectSound.dat record.
void WriteRecord(test::ByteWriter& kOut, const std::string& kName, const std::string& kFile, int32_t nScaleMode,
                 float fScale, uint32_t dwAttach, const std::vector<SoundSpec>& kSounds = {})
{
    // The record holds only the hash of the effect name, never the name itself, so a lookup has to
    // hash its argument in the same way. The sound count stands before the scale and offset
    // fields, while the sounds themselves follow after them.
    kOut.I32(static_cast<int32_t>(PackPathHash(kName.c_str())));
    kOut.FixedText(kFile, 260);
    kOut.I32(static_cast<int32_t>(kSounds.size())).I32(nScaleMode).F32(fScale).U32(dwAttach);
    // Every record carries this offset, but only "Offset.nif" has the flag that makes it count.
    kOut.F32(1.0f).F32(2.0f).F32(3.0f);
    for (const SoundSpec& kSound : kSounds)
        kOut.F32(kSound.fTime).FixedText(kSound.kFile, 160);
}

// An object that records the sounds played on it.
class SoundOwner : public TestObject {
public:
    void* PlaySound(const char* szFile) override
    {
        kPlayed.emplace_back(szFile);
        return this;
    }
    std::vector<std::string> kPlayed;
};

// Exposes the slots, so one effect can stand in two of them or an unlisted one in one.
class SlotProp : public CsC_EffectProp {
public:
    using CsC_EffectProp::m_pSlots;
};

// The owner gets a real effect property and the table is filled from memory. No loader is created,
// so a removed effect is reset at once on this thread and its use count can be read directly after
// the removal.
class EffectPropTest : public testing::Test {
protected:
    void SetUp() override
    {
        test::ByteWriter kFile;
        // Must match the number of records written below.
        kFile.I32(3);
        WriteRecord(kFile, "Owner.nif", "table\\owner.nif", 1, 2.0f, kFollow);
        WriteRecord(kFile, "Sound.nif", "table\\sound.nif", 0, 1.5f, kFollow | kEndsWithAni,
                    { { 0.0f, "first.wav" }, { 0.5f, "second.wav" } });
        WriteRecord(kFile, "Offset.nif", "table\\offset.nif", 0, 1.0f, CsC_EffectObject::AT_OFFSET);
        g_pEffectTable = new CsC_EffectTable;
        ASSERT_TRUE(g_pEffectTable->LoadFromBytes(kFile.Data()));
        CsC_AvObject::sCREATE_INFO kCreate;
        // An object only gets an effect property if it is created with this flag; every test here
        // works through that property.
        kCreate.dwPropFlags = CsC_AvObject::PF_EFFECT;
        m_kOwner.Init(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
        m_pProp = m_kOwner.GetEffectProp();
        ASSERT_NE(m_pProp, nullptr);
    }
    void TearDown() override
    {
        // The owner's effects and its property come from the pools, so it is reset while these
        // still exist. The global table is set to null after the delete, so no later test meets a
        // dangling pointer.
        m_kOwner.ResetObject();
        delete g_pEffectTable;
        g_pEffectTable = nullptr;
        CsC_DestroyObjectPools();
        CsC_DestroyLoadRecordPools();
        CsC_DestroyPropertyPools();
    }

    EffectWorld m_kWorld;
    SoundOwner m_kOwner;
    // Borrowed from the owner and valid only until the owner is reset.
    CsC_EffectProp* m_pProp = nullptr;
};

} // namespace

TEST_F(EffectPropTest, ASlotEffectReplacesTheOldOneAndOneRemoveClearsEverySlotHoldingIt)
{
    CsC_EffectObject* pOld = m_pProp->SetSlotEffect(3, "plain_a.nif");
    ASSERT_NE(pOld, nullptr);
    EXPECT_EQ(pOld->GetAttach(), 0x111u);
    // The owner's size of 100 times the slot factor gives a scale of 3.34.
    EXPECT_FLOAT_EQ(pOld->GetScale(), 100.0f * 0.0334f);
    // The use count changes when an effect is reset. Comparing it with a saved value tells whether
    // the object was recycled, even though its address stays the same.
    const uint32_t nOldUse = pOld->GetUseCount();
    CsC_EffectObject* pNew = m_pProp->SetSlotEffect(3, "plain_b.nif");
    EXPECT_EQ(m_pProp->GetSlotEffect(3), pNew);
    EXPECT_EQ(m_pProp->GetFreeEffectCount(), 1);
    EXPECT_NE(pOld->GetUseCount(), nOldUse) << "the old effect went back to its pool";
    // An index outside the slots is refused with a null pointer, both when setting and when
    // asking.
    EXPECT_EQ(m_pProp->SetSlotEffect(9, "plain_c.nif"), nullptr);
    EXPECT_EQ(m_pProp->GetSlotEffect(-1), nullptr);

    auto* pSlots = static_cast<SlotProp*>(m_pProp);
    // The same effect now stands in slots 3 and 5. A removal that stopped at the first match would
    // leave slot 5 pointing at a recycled effect.
    pSlots->m_pSlots[5] = pNew;
    m_pProp->RemoveEffect(pNew);
    EXPECT_EQ(m_pProp->GetSlotEffect(3), nullptr);
    EXPECT_EQ(m_pProp->GetSlotEffect(5), nullptr);
    EXPECT_EQ(m_pProp->GetFreeEffectCount(), 0);

    // An effect in neither list: only the slot is cleared, nothing goes to "DeleteChar".
    CsC_EffectObject* pLoose = CsC_AllocEffectObject();
    // Allocated but never added to the property, so after the removal the count must be unchanged
    // and the effect still belongs to the test, which deletes it.
    const uint32_t nLooseUse = pLoose->GetUseCount();
    pSlots->m_pSlots[4] = pLoose;
    m_pProp->RemoveEffect(pLoose);
    EXPECT_EQ(m_pProp->GetSlotEffect(4), nullptr);
    EXPECT_EQ(pLoose->GetUseCount(), nLooseUse);
    delete pLoose;
}

TEST_F(EffectPropTest, ABuffAddedTwiceLeavesOneAndKeyedEffectsCarryTheirDelay)
{
    CsC_EffectObject* pFirst = m_pProp->AddBuffEffect("buff.nif", 7, kFollow, false);
    // Read after the first initialisation, so the expected two further counts are the reset by the
    // second call and the initialisation that follows it.
    const uint32_t nFirstUse = pFirst->GetUseCount();
    CsC_EffectObject* pSecond = m_pProp->AddBuffEffect("buff.nif", 7, kFollow, false);
    EXPECT_EQ(m_pProp->GetFreeEffectCount(), 1);
    EXPECT_EQ(m_pProp->FindBuffEffect(7), pSecond);
    EXPECT_EQ(pSecond, pFirst) << "without a loader the first went straight back to its pool";
    EXPECT_EQ(pSecond->GetUseCount(), nFirstUse + 2) << "reset once, initialised again";
    // The buff factor is a tenth of the slot factor: 100 x 0.00334 = 0.334.
    EXPECT_FLOAT_EQ(pSecond->GetScale(), 100.0f * 0.00334f);

    CsC_EffectObject* pKeyed = m_pProp->AddKeyedEffect("keyed.nif", 3, kFollow, false, 2.0f, 1.5f);
    EXPECT_EQ(m_pProp->FindKeyedEffect(3), pKeyed);
    EXPECT_TRUE(m_pProp->RemoveKeyedEffect(3));
    // The first removal also erased the key, so the second finds nothing and reports false.
    EXPECT_FALSE(m_pProp->RemoveKeyedEffect(3));
    EXPECT_EQ(m_pProp->FindKeyedEffect(3), nullptr);
}

TEST_F(EffectPropTest, TableEffectsFollowTheirScaleRuleAndOffset)
{
    CsC_EffectObject* pOwnerScaled = m_pProp->AddTableEffect("Owner.nif");
    ASSERT_NE(pOwnerScaled, nullptr);
    EXPECT_NEAR(pOwnerScaled->GetScale(), 5.4f, 1e-5f) << "owner size 100 x table scale 2 x 0.027";
    // A given size takes the place of the owner's size and the 0.027 factor: 3 x table scale 2 =
    // 6. A given scale, in the next line, replaces the whole product.
    EXPECT_FLOAT_EQ(m_pProp->AddTableEffectSized("Owner.nif", 3.0f)->GetScale(), 6.0f);
    EXPECT_FLOAT_EQ(m_pProp->AddTableEffectScaled("Owner.nif", 0.5f)->GetScale(), 0.5f);
    // This record has scale mode 0, so the table's 1.5 is used as it is and the owner's size plays
    // no part.
    EXPECT_FLOAT_EQ(m_pProp->AddTableEffect("Sound.nif")->GetScale(), 1.5f);
    EXPECT_EQ(m_pProp->AddTableEffect("Missing.nif"), nullptr);
    // Four were added so far; the unknown name added nothing.
    EXPECT_EQ(m_pProp->GetTableEffectCount(), 4);

    CsC_EffectObject* pOffset = m_pProp->AddTableEffect("Offset.nif");
    EXPECT_EQ(pOffset->GetOffset(), NiPoint3(1.0f, 2.0f, 3.0f));
    // The position already includes the offset before any update has run. With the owner at the
    // origin it equals the offset.
    EXPECT_EQ(pOffset->GetPos(), NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(m_pProp->AddTableEffect("Sound.nif")->GetAttach(), kFollow) << "bit 24 is cleared for table effects";
}

TEST_F(EffectPropTest, TableSoundsPlayOnceTheirTimeIsPassed)
{
    m_pProp->AddTableEffect("Sound.nif");
    // A sound plays once the elapsed time is greater than its own time. The clock runs 0, 0.25,
    // 0.5, 0.75, 1.75: "first.wav" (0.0) comes at 0.25 and "second.wav" (0.5) not at 0.5 but at
    // 0.75. The long last step shows that neither is repeated.
    m_pProp->Update(0.0f);
    EXPECT_TRUE(m_kOwner.kPlayed.empty()) << "a sound at 0.0 waits for a positive step";
    m_pProp->Update(0.25f);
    EXPECT_EQ(m_kOwner.kPlayed, std::vector<std::string>{ "first.wav" });
    m_pProp->Update(0.25f);
    EXPECT_EQ(m_kOwner.kPlayed.size(), 1u) << "a sound at exactly the elapsed time waits";
    m_pProp->Update(0.25f);
    EXPECT_EQ(m_kOwner.kPlayed, (std::vector<std::string>{ "first.wav", "second.wav" }));
    m_pProp->Update(1.0f);
    EXPECT_EQ(m_kOwner.kPlayed.size(), 2u);
}

TEST_F(EffectPropTest, AnAnimationSwitchRemovesTheEffectsThatEndWithIt)
{
    m_pProp->AddEffect("stay.nif", 1.0f, kFollow, false);
    m_pProp->AddEffect("ani.nif", 1.0f, kFollow | kEndsWithAni, false);
    // Has another animation bit than the one tested for, so it must survive the switch.
    m_pProp->AddEffect("other.nif", 1.0f, kFollow | 0x2000000u, false);
    m_pProp->AddBuffEffect("buffani.nif", 4, kFollow | kEndsWithAni, false);
    m_pProp->AddTableEffect("Sound.nif");
    // The buff counts among the free effects as well, while the table effect is counted on its
    // own.
    EXPECT_EQ(m_pProp->GetFreeEffectCount(), 4);

    CsC_SequencePlayer kPlayer;
    kPlayer.Init(&m_kOwner, nullptr);
    // The switch goes through a sequence player bound to the owner, so the test covers the way
    // from the animation to the property and not just the removal itself.
    kPlayer.SetNext(901101);
    kPlayer.Update(0.1f);
    EXPECT_EQ(m_pProp->GetFreeEffectCount(), 2);
    // The record asks to end with the animation, but that bit was cleared when the table effect
    // was added, so it stays.
    EXPECT_EQ(m_pProp->GetTableEffectCount(), 1);
    EXPECT_EQ(m_pProp->FindBuffEffect(4), nullptr) << "the buff map forgets the removed effect";
    for (int32_t i = 0; i < m_pProp->GetFreeEffectCount(); ++i)
        EXPECT_NE(m_pProp->GetFreeEffect(i)->GetAttach() & CsC_EffectObject::AT_ANI_MASK, kEndsWithAni);
}

TEST_F(EffectPropTest, AddEffectOfTheObjectNeedsItsEffectProperty)
{
    EXPECT_TRUE(m_kOwner.AddEffect("plain.nif", 1.0f, kFollow, false));
    EXPECT_EQ(m_pProp->GetFreeEffectCount(), 1);
    m_pProp->SetSlotEffect(2, "slot.nif");
    // The slot effect was on the free list too, so its removal brings the count from 2 back to 1.
    m_kOwner.RemoveSlotEffect(2);
    EXPECT_EQ(m_pProp->GetSlotEffect(2), nullptr);
    EXPECT_EQ(m_pProp->GetFreeEffectCount(), 1);

    TestObject kBare;
    CsC_AvObject::sCREATE_INFO kCreate;
    // Created without PF_EFFECT, so there is no property behind the calls below: adding reports
    // false and removing a slot effect does nothing.
    kBare.Init(2, 1, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
    EXPECT_FALSE(kBare.AddEffect("plain.nif", 1.0f, kFollow, false));
    kBare.RemoveSlotEffect(2);
    EXPECT_TRUE(kBare.CanDelete());
}

// After each removal path a later RemoveBuffEffect / RemoveKeyedEffect finds nothing, so every effect
// reaches "DeleteChar" exactly once: each is reset once and lies on its free list once.
TEST(EffectPropDeleteTest, EveryRemovalPathHandsEachEffectToTheDeleteThreadOnce)
{
    // Here a real loader with its threads runs, so removed effects are queued and reset later by
    // the delete thread, unlike in the fixture above.
    EffectWorld kWorld;
    SceneFolder kFolder;
    kFolder.WriteModel("Data\\Effect\\e.nif");
    sCSC_LOADER_TIMING kTiming;
    // A short interval keeps the wait for the delete thread brief.
    kTiming.dwFlushIntervalMs = 50;
    CsC_CreateLoadMng(kTiming);

    TestObject kOwner;
    CsC_AvObject::sCREATE_INFO kCreate;
    kCreate.dwPropFlags = CsC_AvObject::PF_EFFECT;
    kOwner.Init(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
    CsC_EffectProp* pProp = kOwner.GetEffectProp();
    ASSERT_NE(pProp, nullptr);

    // Each effect with its use count right after it was made; one reset raises the count by
    // exactly 1.
    std::vector<std::pair<CsC_EffectObject*, uint32_t>> kMade;
    auto AddPair = [&](uint32_t dwAttach) {
        for (CsC_EffectObject* pEffect : { pProp->AddBuffEffect("e.nif", 1, dwAttach, false),
                                           pProp->AddKeyedEffect("e.nif", 2, dwAttach, false, 1.0f, 0.0f) })
            kMade.emplace_back(pEffect, pEffect->GetUseCount());
    };
    // A key that outlived its effect would make these calls find it and queue it a second time, so
    // both must report false after each path.
    auto ExpectMapsEmpty = [&](const char* szPath) {
        EXPECT_FALSE(pProp->RemoveBuffEffect(1)) << szPath;
        EXPECT_FALSE(pProp->RemoveKeyedEffect(2)) << szPath;
    };

    AddPair(kFollow);
    pProp->RemoveAllEffects();
    ExpectMapsEmpty("RemoveAllEffects");
    AddPair(kFollow | kEndsWithAni);
    pProp->RemoveAniEffects();
    ExpectMapsEmpty("RemoveAniEffects");
    // A flight without a target is finished at its first update, which makes Update itself the
    // removal path.
    AddPair(kFlight);
    pProp->Update(0.1f);
    EXPECT_EQ(pProp->GetFreeEffectCount(), 0) << "both finished at once";
    ExpectMapsEmpty("finished effects");
    AddPair(kFollow);
    pProp->Reset();
    ExpectMapsEmpty("Reset");

    // The resets happen on another thread, so the test polls until every count has moved and only
    // then shuts the loader down.
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& [pEffect, nUse] : kMade)
            if (pEffect->GetUseCount() == nUse)
                return false;
        return true;
    })) << "every effect was recycled";
    g_pCsCLoadMng->Shutdown(); // drains the delete queue and joins the threads
    // The threads have ended, so the counts are final. An effect queued twice would show nUse + 2
    // here and make the free list longer than the eight effects made by the four paths.
    for (const auto& [pEffect, nUse] : kMade)
        EXPECT_EQ(pEffect->GetUseCount(), nUse + 1) << "reset once by the delete thread";
    EXPECT_EQ(CsC_EffectObjectPool().Size(), kMade.size()) << "each effect on its free list once";
    // The owner is reset while the load manager still exists; the manager is destroyed last.
    kOwner.ResetObject();
    CsC_DestroyLoadMng();
}
