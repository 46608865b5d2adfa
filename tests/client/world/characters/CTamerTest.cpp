// Another player's tamer: the hidden costume, the event costume, the costume and aura effects, the part
// buffs, battle and riding that follow the partner, emotes and the manager's tamers.
#include "CharMngTestSupport.h"
#include "CharacterFakes.h"
#include "PelkoTestSupport.h"
#include "TamerTestSupport.h"

#include "client/object/CsC_EffectProp.h"
#include "client/shell/cResist.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CMonster.h"
#include "client/world/characters/CPat.h"
#include "client/world/characters/CPelko.h"
#include "client/world/ICharacters.h"
#include "client/world/characters/cStateFlags.h"

#include "engine/main/object/NiSharedString.h"
#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace tamer_test;
using world_test::ScopedCharMng;

namespace {

// CTamer::CostumeEffectFile and AuraEffectFile are checked with these ids against fixed effect
// paths, so a costume or aura id changed here no longer matches the path its test expects.
constexpr uint32_t kCostume = 11033;
constexpr uint32_t kOtherCostume = 17279;
constexpr uint32_t kEventCostume = 12000;
constexpr uint32_t kHalloweenAura = 3101;
constexpr uint32_t kStandardAura = 3102;
constexpr uint32_t kPlainBodyItem = 3001;
constexpr uint32_t kBuffPartA = 4001;  // its skill has effect type 14
constexpr uint32_t kBuffPartB = 4002;  // its skill has effect type 15
// A skill id links an item row to a skill row. Part item 4001 names skill 700014, whose one effect
// has type 14, and that chain is what ends in kPartBuffA; 4002 leads through 700015 and type 15 to
// kPartBuffB.
constexpr int32_t kSkillA = 700014;
constexpr int32_t kSkillB = 700015;

// Holds the item, skill and buff tables as members, so they are in place before a test body
// creates its first tamer and outlive every tamer local to that body.
class TamerTest : public ::testing::Test
{
protected:
    // The two part items carry a third value, their skill, while the costumes and auras carry none
    // and so cannot grant a part buff. Each buff the tests look for has its own row in the last
    // list.
    TamerTest()
        : m_kItems({ { static_cast<int32_t>(kCostume), 2100 },
                     { static_cast<int32_t>(kOtherCostume), 2100 },
                     { static_cast<int32_t>(kEventCostume), 2100 },
                     { static_cast<int32_t>(kHalloweenAura), 3101 },
                     { static_cast<int32_t>(kStandardAura), 3102 },
                     { static_cast<int32_t>(kPlainBodyItem), 3001 },
                     { static_cast<int32_t>(kBuffPartA), 1100, kSkillA },
                     { static_cast<int32_t>(kBuffPartB), 1200, kSkillB } }),
          m_kTables({ world_test::Skill(kSkillA, 0.0f, 2, { { 14, 0 } }), world_test::Skill(kSkillB, 0.0f, 2, { { 15, 0 } }) },
                    {},
                    { world_test::Buff(static_cast<uint16_t>(CTamer::kPartBuffA), 1),
                      world_test::Buff(static_cast<uint16_t>(CTamer::kPartBuffB), 1),
                      world_test::Buff(static_cast<uint16_t>(CTamer::kEventCostumeBuff), 1) })
    {
    }

    // Builds a complete part set with one item at the costume part. Parts(11033) gives { 11033,
    // PART_COSTUME, 9 } there and { 0, i, 0 } at every other index i.
    static CsC_PartObject::PartSet Parts(uint32_t nCostume)
    {
        CsC_PartObject::PartSet kParts{};
        // Each record repeats its own position as its part index, because the index travels with
        // the record: the hidden costume is later checked for it.
        for (int32_t i = 0; i < CsC_PartObject::kPartInfoCount; ++i)
            kParts[static_cast<size_t>(i)] = { 0, i, 0 };
        // The costume record has the value 9 even when nCostume is 0, so Parts(0) still differs
        // from an all-zero set in this one field.
        kParts[CsC_PartObject::PART_COSTUME] = { nCostume, CsC_PartObject::PART_COSTUME, 9 };
        return kParts;
    }

    // Counts matching entries over the buffs, the debuffs and the system effects together. A buff
    // granted twice, or once in each of two lists, therefore gives 2, which a plain FindBuff could
    // not show.
    static int BuffCount(CTamer& kTamer, uint32_t nBuffID)
    {
        int nCount = 0;
        for (const cBuffList::BuffList* pList : { &kTamer.GetBuffList()->GetBuffs(), &kTamer.GetBuffList()->GetDebuffs(),
                                                  &kTamer.GetBuffList()->GetSystemEffects() })
            for (const cBuffList::sBUFF& kEntry : *pList)
                if (kEntry.pBuff != nullptr && kEntry.pBuff->nID == nBuffID)
                    ++nCount;
        return nCount;
    }

    ItemTable m_kItems;
    world_test::GameTables m_kTables;
};

// Asks the effect property for the slot's effect; what the effect is does not matter, just whether
// the slot is filled.
bool HasSlot(CTamer& kTamer, int32_t nSlot)
{
    return kTamer.GetEffectProp()->GetSlotEffect(nSlot) != nullptr;
}

} // namespace

// Walks a costume through hidden, shown and hidden again. While the hide bit is set the item sits
// in the hidden record and the worn part reads 0; flipping the bit moves the same item between the
// two places.
TEST_F(TamerTest, AHiddenCostumeIsKeptAcrossSetPartsAndComesBackWhenTheBitClears)
{
    TestTamer kTamer(7, CTamer::kHideCostume);
    // The hide bit was given at creation, so the costume in this set goes straight to the hidden
    // record without being worn first.
    kTamer.SetParts(Parts(kCostume), false);
    EXPECT_EQ(kTamer.GetPartInfo(CsC_PartObject::PART_COSTUME).nItemID, 0u) << "no costume is put on";
    EXPECT_EQ(kTamer.GetHiddenCostume().nItemID, kCostume);
    EXPECT_EQ(kTamer.GetHiddenCostume().nPartIndex, CsC_PartObject::PART_COSTUME);

    // Clearing the bit is enough to wear the costume again. No second SetParts call is made, so
    // the item can have come just from the hidden record.
    kTamer.SetCondition(0);
    EXPECT_EQ(kTamer.GetPartInfo(CsC_PartObject::PART_COSTUME).nItemID, kCostume) << "exactly that costume is back";
    EXPECT_EQ(kTamer.GetCondition(), 0u);

    kTamer.SetCondition(CTamer::kHideCostume);
    EXPECT_EQ(kTamer.GetPartInfo(CsC_PartObject::PART_COSTUME).nItemID, 0u);
    EXPECT_EQ(kTamer.GetHiddenCostume().nItemID, kCostume);
}

// A condition has two values, the requested one and the one in force. They differ while parts
// load, and OnModelApplied brings them together.
TEST_F(TamerTest, AConditionAskedWhilePartsLoadIsOnlyRecordedUntilTheModelIsApplied)
{
    TestTamer kTamer;
    kTamer.SetParts(Parts(kCostume), false);
    // Set after SetParts, so the costume is already worn when the hide request arrives and can be
    // seen to stay on.
    kTamer.SetLoading(true);
    kTamer.SetCondition(CTamer::kHideCostume);
    EXPECT_EQ(kTamer.GetCondition(), 0u);
    EXPECT_EQ(kTamer.GetRequestedCondition(), CTamer::kHideCostume);
    EXPECT_EQ(kTamer.GetPartInfo(CsC_PartObject::PART_COSTUME).nItemID, kCostume);

    // The loading flag is dropped first and OnModelApplied called second; the request recorded
    // above takes effect through that call, with no new SetCondition.
    kTamer.SetLoading(false);
    kTamer.OnModelApplied();
    EXPECT_TRUE(kTamer.HasCondition(CTamer::kHideCostume));
    EXPECT_EQ(kTamer.GetPartInfo(CsC_PartObject::PART_COSTUME).nItemID, 0u);
}

// The event costume is stored before the parts arrive, and the parts name a different costume, so
// the item found after the update shows which of the two wins.
TEST_F(TamerTest, AnEventCostumeReplacesTheCostumeInTheNextUpdateAndGrantsItsBuffOnce)
{
    TestTamer kTamer;
    kTamer.SetEventCostume(static_cast<int32_t>(kEventCostume));
    kTamer.SetParts(Parts(kCostume), false);
    kTamer.Update(0.1f);
    EXPECT_EQ(kTamer.GetPartInfo(CsC_PartObject::PART_COSTUME).nItemID, kEventCostume);
    // A second update runs the same check with the event costume already on. If the grant were
    // tied to the update and not to the change, the count below would be 2.
    kTamer.Update(0.1f);
    EXPECT_EQ(BuffCount(kTamer, CTamer::kEventCostumeBuff), 1);
    const cBuffList::sBUFF* pBuff = kTamer.GetBuffList()->FindBuff(CTamer::kEventCostumeBuff);
    ASSERT_NE(pBuff, nullptr);
    EXPECT_EQ(pBuff->nEndTime, cBuffList::kPermanent);
    EXPECT_EQ(pBuff->nLevel, 0);
}

// Runs both static lookups from one table; no tamer is needed, as the file depends on the item id
// alone.
TEST_F(TamerTest, EffectFilesFollowTheAuraAndCostumeItems)
{
    struct sCASE
    {
        uint32_t nItemID;
        bool bAura;
        const char* szExpected; // null: none
    };
    // Item 3001 is known to the item table but has no aura, and 99999 is in no table. Both answer
    // null, so a caller has to test for null before using the path.
    const sCASE kCases[] = {
        { kHalloweenAura, true, "system\\T_Aura\\T_Aura_Halloween_E.nif" },
        { kStandardAura, true, "system\\T_Aura\\T_Aura_Sorn_Set_E.nif" },
        { kPlainBodyItem, true, nullptr },
        { kCostume, false, "system\\ForU\\Costume09_E3.nif" },
        { kOtherCostume, false, "system\\costume32_E\\costume32_E.nif" },
        { 99999, false, nullptr },
    };
    for (const sCASE& kCase : kCases) {
        const char* szFile = kCase.bAura ? CTamer::AuraEffectFile(kCase.nItemID) : CTamer::CostumeEffectFile(kCase.nItemID);
        if (kCase.szExpected == nullptr)
            EXPECT_EQ(szFile, nullptr) << kCase.nItemID;
        else
            EXPECT_STREQ(szFile, kCase.szExpected) << kCase.nItemID;
    }
}

// Follows the effect slots through a series of costume changes on one tamer. Each ChangePart
// replaces the costume of the step before, so the order of the steps matters.
TEST_F(TamerTest, CostumeAndAuraPartsFillTheirEffectSlots)
{
    TestTamer kTamer;
    CsC_PartObject::PartSet kParts = Parts(kCostume);
    // The aura is worn as the body item, not as part of the costume. That is why the costume
    // changes below leave its slot out of the checks.
    kParts[CsC_PartObject::PART_BODY_ITEM] = { kHalloweenAura, CsC_PartObject::PART_BODY_ITEM, 1 };
    kTamer.SetParts(kParts, false);
    EXPECT_TRUE(HasSlot(kTamer, CTamer::kAuraSlot));
    EXPECT_TRUE(HasSlot(kTamer, CTamer::kCostumeSlot));

    kTamer.ChangePart({ 99999, CsC_PartObject::PART_COSTUME, 1 }, false);
    EXPECT_FALSE(HasSlot(kTamer, CTamer::kCostumeSlot)) << "a costume without an effect leaves slot 7 empty";
    kTamer.ChangePart({ 50, CsC_PartObject::PART_COSTUME, 1 }, false);
    EXPECT_TRUE(HasSlot(kTamer, CTamer::kTamerEffectSlot)) << "costume 50 shows the tamer effect";
    // Going back to an ordinary costume has to clear what costume 50 had put in the tamer effect
    // slot, or both effects would show at once.
    kTamer.ChangePart({ kCostume, CsC_PartObject::PART_COSTUME, 1 }, false);
    EXPECT_FALSE(HasSlot(kTamer, CTamer::kTamerEffectSlot));
}

// First grants both part buffs, then takes them back with the same items at value 0. The value is
// the third field of a record and decides whether the skill behind the part counts at all.
TEST_F(TamerTest, PartsWithAValueWhoseSkillHasTypesFourteenOrFifteenAddTheirBuffsOnce)
{
    TestTamer kTamer;
    CsC_PartObject::PartSet kParts = Parts(0);
    // Item 4001 goes on parts 1 and 3 to offer the same buff twice. With 4002 on part 2 there are
    // three granting parts but two buffs, one entry each.
    kParts[1] = { kBuffPartA, 1, 5 };
    kParts[2] = { kBuffPartB, 2, 5 };
    kParts[3] = { kBuffPartA, 3, 5 };
    kTamer.SetParts(kParts, false);
    EXPECT_EQ(BuffCount(kTamer, CTamer::kPartBuffA), 1);
    EXPECT_EQ(BuffCount(kTamer, CTamer::kPartBuffB), 1);

    // The items stay and just their values fall to 0, so this second SetParts has to remove the
    // buffs the first one added, not merely skip adding them.
    kParts[1] = { kBuffPartA, 1, 0 };
    kParts[2] = { kBuffPartB, 2, 0 };
    kParts[3] = { kBuffPartA, 3, 0 };
    kTamer.SetParts(kParts, false);
    EXPECT_EQ(BuffCount(kTamer, CTamer::kPartBuffA), 0) << "a part with value 0 grants nothing";
    EXPECT_EQ(BuffCount(kTamer, CTamer::kPartBuffB), 0);
}

// Each Update copies the battle state of the partner found under the tamer's partner index. The
// steps go through battle, battle end, an evolving partner and a dead tamer.
TEST_F(TamerTest, BattleFollowsThePartnerAtThePartnerIndexUnlessEvolvingOrDead)
{
    // Declared before the partner, so the creature tables are destroyed after it.
    pelko_test::PelkoTables kCreatures;
    ScopedCharMng kScope;
    pelko_test::TestPelko kPartner(pelko_test::kPlain, 12);
    kPartner.MarkLoaded();
    // The manager key has to equal the index given to SetPartnerIndex, since the tamer holds a
    // number and not a pointer.
    kScope.kManager.AddPelko(12, &kPartner);
    TestTamer kTamer;
    kTamer.SetPartnerIndex(12);

    kPartner.SetBattle();
    kTamer.Update(0.1f);
    EXPECT_TRUE(kTamer.IsBattle());
    kPartner.SetBattleEnd();
    kTamer.Update(0.1f);
    EXPECT_FALSE(kTamer.IsBattle());

    // The tamer is out of battle at this point and the partner enters it while evolving. Staying
    // out shows that the update skips an evolving partner.
    kPartner.StartEvolution(pelko_test::kEvolved, 0);
    kPartner.SetBattle();
    ASSERT_TRUE(kPartner.IsEvolving());
    kTamer.Update(0.1f);
    EXPECT_FALSE(kTamer.IsBattle()) << "an evolving partner changes nothing";

    // Death outranks battle: SetBattle on a dead tamer leaves the state at BS_DEAD.
    kTamer.SetDead();
    kTamer.SetBattle();
    EXPECT_EQ(kTamer.GetBattleState(), CTamer::BS_DEAD);
    // The partner is a local that is destroyed before kScope, so it has to leave the manager here
    // or the manager would keep a pointer to a dead object.
    kScope.kManager.Pelkos().Remove(12);
}

TEST_F(TamerTest, ADeadTamerCannotRideAndPartnerIndexZeroFollowsNobody)
{
    pelko_test::PelkoTables kCreatures;
    ScopedCharMng kScope;
    pelko_test::TestPelko kPartner(pelko_test::kTiltRide, 12);
    kScope.kManager.AddPelko(12, &kPartner);
    ASSERT_TRUE(kPartner.StartRide());
    TestTamer kTamer;
    kTamer.SetPartnerIndex(12);
    kTamer.SetDead();
    // The partner is ready to carry, as kRider mounts the same one further down, so it is the dead
    // state that refuses here. The refusal must also leave no control lock behind.
    EXPECT_FALSE(kTamer.StartRide());
    EXPECT_FALSE(kTamer.IsRide());
    EXPECT_FALSE(kTamer.IsControlLocked(0));

    TestTamer kRider(8);
    kRider.SetPartnerIndex(12);
    ASSERT_TRUE(kRider.StartRide());
    kPartner.SetPos(100.0f, 200.0f, 0.0f);
    // The partner has already moved to x 100 while the rider is at 0. With index 0 the update
    // leaves the rider there; with index 12 back in place the next update carries it to 100.
    kRider.SetPartnerIndex(0);
    kRider.Update(0.1f);
    EXPECT_FLOAT_EQ(kRider.GetPos().x, 0.0f) << "no partner is followed";
    kRider.SetPartnerIndex(12);
    kRider.Update(0.1f);
    EXPECT_FLOAT_EQ(kRider.GetPos().x, 100.0f);
    // A riding tamer's tool height is its model height times its scale times 0.6; a model height
    // of 10 at scale 1 would give 6.
    EXPECT_FLOAT_EQ(kRider.GetToolHeight(), kRider.m_fModelHeight * kRider.GetScale() * 0.6f);
    EXPECT_TRUE(kRider.EndRide());
    kScope.kManager.Pelkos().Remove(12);
}

TEST_F(TamerTest, EmoteThreeChoosesByTheParityOfTheDrawAndABusyTamerDoesNothing)
{
    for (unsigned nSeed : { 1u, 2u, 3u, 4u }) {
        TestTamer kTamer;
        // The generator is seeded twice with the same number. The first draw tells the test what
        // Emote3 will get, the second seeding rewinds to it. This holds as long as Emote3 uses the
        // first draw after seeding, and the tamer is built beforehand for that reason.
        std::srand(nSeed);
        const int nDraw = std::rand();
        std::srand(nSeed);
        kTamer.Emote3();
        // Asserted, not expected, because back() on an empty vector is undefined.
        ASSERT_FALSE(kTamer.kAnimations.empty());
        EXPECT_EQ(kTamer.kAnimations.back(), nDraw % 2 == 0 ? 901805 : 901804);
        EXPECT_TRUE(kTamer.IsControlLocked(0) && kTamer.IsControlLocked(1) && kTamer.IsControlLocked(2));
    }
    TestTamer kBusy;
    kBusy.SetBusy(true);
    // Drops whatever creation recorded, so an entry found below can come just from the two emotes.
    kBusy.kAnimations.clear();
    kBusy.Emote1();
    kBusy.Emote3();
    EXPECT_TRUE(kBusy.kAnimations.empty());
}

// The seated flag drives the animation through the state flags: setting it plays 901108, and
// clearing it while seated plays 901109.
TEST_F(TamerTest, ASeatedTamerSitsAndClearingTheSeatedFlagWhileSeatedStandsUp)
{
    TestTamer kTamer;
    kTamer.GetStateFlags()->Set(CTamer::kSeatedFlag);
    ASSERT_FALSE(kTamer.kAnimations.empty());
    EXPECT_EQ(kTamer.kAnimations.back(), 901108);
    kTamer.kAnimations.clear();
    kTamer.GetStateFlags()->Set(0);
    ASSERT_FALSE(kTamer.kAnimations.empty());
    // The first animation after the clear is checked, since an idle may follow it in the list;
    // back() could pick up that one.
    EXPECT_EQ(kTamer.kAnimations.front(), 901109) << "standing up, not the idle";
}

// Covers creation through the manager, a repeated create under the same index, and the pet, which
// the manager files under its owner's index.
TEST_F(TamerTest, TheManagerMakesTamersWithTheirPartsAndTakesThePetOutWithThem)
{
    ScopedCharMng kScope;
    CTamer* pTamer = kScope.kManager.CreateTamer(9, 80001, 10, 20, 0.0f, L"Sora", Parts(kCostume), CTamer::kHideCostume);
    ASSERT_NE(pTamer, nullptr);
    EXPECT_EQ(kScope.kManager.GetTamer(9), pTamer);
    EXPECT_EQ(pTamer->GetClassID(), 14);
    EXPECT_EQ(pTamer->GetKind(), 2);
    EXPECT_EQ(pTamer->GetHiddenCostume().nItemID, kCostume);
    // Index 9 is taken, so the name, parts and condition passed here are ignored and the existing
    // tamer comes back. The hidden costume and the count of 1 confirm it.
    EXPECT_EQ(kScope.kManager.CreateTamer(9, 80001, 10, 20, 0.0f, L"Rin", Parts(0), 0), pTamer) << "the one in use";
    EXPECT_EQ(pTamer->GetHiddenCostume().nItemID, kCostume) << "a repeated create changes nothing";
    EXPECT_EQ(kScope.kManager.Tamers().GetCount(), 1);

    pTamer->CreatePet(52001, 0.5f);
    ASSERT_NE(pTamer->GetPet(), nullptr);
    EXPECT_EQ(kScope.kManager.GetPat(9), pTamer->GetPet());
    pTamer->DeletePet();
    EXPECT_EQ(pTamer->GetPet(), nullptr);
    EXPECT_EQ(kScope.kManager.GetPat(9), nullptr);

    pTamer->CreatePet(52001, 0.5f);
    // PreDelete alone, without DeletePet, has to take the pet out of the manager as well.
    pTamer->PreDelete();
    EXPECT_EQ(kScope.kManager.GetPat(9), nullptr);
}

TEST_F(TamerTest, APetRidesBehindTheOwnersShoulderOrAtTheOwnerWithoutTheBone)
{
    ScopedCharMng kScope;
    TestTamer kOwner;
    // A heading off the axes gives both direction components a share, so a swapped or missing term
    // in the offset checks below would show.
    kOwner.SetRotation(0.5f, true);
    CPat* pPet = static_cast<CPat*>(kScope.kManager.CreatePat(&kOwner, kOwner.m_nIDX, 52001, 0.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_NE(pPet, nullptr);
    EXPECT_FALSE(pPet->IsPickable());
    EXPECT_EQ(pPet->GetID(), 0);
    EXPECT_EQ(pPet->GetKind(), 0);

    pPet->SetPos(7.0f, 8.0f, 9.0f);
    pPet->FollowOwnerBone();
    EXPECT_FLOAT_EQ(pPet->GetPos().x, 7.0f) << "an unloaded owner leaves the pet where it was";

    NiPointer<NiNode> spRoot = new NiNode;
    NiNode* pBone = new NiNode;
    pBone->SetName(NiSharedString(CPat::kShoulderBone));
    pBone->SetTranslate(NiPoint3(100.0f, 200.0f, 50.0f));
    spRoot->AttachChild(pBone);
    // The tree has to be updated after the bone is attached; that step carries the bone's local
    // translation into its world position.
    spRoot->Update(0.0f);
    kOwner.MarkLoaded(spRoot);
    pPet->FollowOwnerBone();
    const NiPoint3& kDir = kOwner.GetDir();
    // From the bone the pet goes 10 back along the heading, 30 to the side and up by a tenth of
    // the owner's tool height. For a heading of (1, 0) that is x 100 - 10 = 90 and y 200 + 30 =
    // 230.
    EXPECT_NEAR(pPet->GetPos().x, 100.0f - 10.0f * kDir.x - 30.0f * kDir.y, 1e-3f);
    EXPECT_NEAR(pPet->GetPos().y, 200.0f - 10.0f * kDir.y + 30.0f * kDir.x, 1e-3f);
    EXPECT_NEAR(pPet->GetPos().z, 50.0f + 0.1f * kOwner.GetToolHeight(), 1e-3f);
    EXPECT_FLOAT_EQ(pPet->GetRotation(), kOwner.GetRotation());

    // The owner stays loaded but has no shoulder bone any more, which is the case that falls back
    // to the owner's own position.
    spRoot->DetachChild(pBone);
    kOwner.SetPos(3.0f, 4.0f, 5.0f);
    pPet->FollowOwnerBone();
    EXPECT_FLOAT_EQ(pPet->GetPos().x, 3.0f);
    EXPECT_FLOAT_EQ(pPet->GetPos().y, 4.0f);
    // The owner lets go of the test's scene tree, and the pet is deleted while its owner still
    // exists; kOwner is destroyed before the manager in kScope.
    kOwner.MarkLoaded(nullptr);
    kScope.kManager.DeletePat(kOwner.m_nIDX);
}

// Goes through the ICharacters interface and compares each answer with the tamer's own state, so
// both views have to agree.
TEST_F(TamerTest, TheCharactersReachesATamersPartnerRideCostumeLabelAndBuffs)
{
    pelko_test::PelkoTables kCreatures;
    ScopedCharMng kScope;
    pelko_test::TestPelko kPartner(pelko_test::kTiltRide, 12);
    kScope.kManager.AddPelko(12, &kPartner);
    TestTamer kTamer(7, CTamer::kHideCostume);
    kScope.kManager.AddTamer(7, &kTamer);
    ICharacters& kSeam = GetCharacters();

    EXPECT_EQ(kSeam.GetPartnerOfTamer(&kTamer), nullptr) << "partner index 0";
    kTamer.SetPartnerIndex(12);
    EXPECT_EQ(kSeam.GetPartnerOfTamer(&kTamer), &kPartner);

    // No StartRide call is made here. Setting the RIDE bit mounts the tamer and clearing the flags
    // dismounts it.
    kTamer.GetStateFlags()->Set(cStateFlags::RIDE);
    EXPECT_TRUE(kTamer.IsRide()) << "the ride bit seats the tamer on its partner";
    EXPECT_TRUE(kSeam.IsRiding(&kTamer));
    kTamer.GetStateFlags()->Set(0);
    EXPECT_FALSE(kTamer.IsRide());
    EXPECT_FALSE(kSeam.IsRiding(&kTamer));

    // The last argument decides whether the hide condition is respected: with 0 the costume goes
    // to the hidden record, with 1 in the call further down it is worn although the hide bit is
    // still set.
    kSeam.ChangeCostumePart(&kTamer, kCostume, CsC_PartObject::PART_COSTUME, 0);
    EXPECT_EQ(kTamer.GetHiddenCostume().nItemID, kCostume) << "a hidden costume is kept, not worn";
    EXPECT_EQ(kTamer.GetPartInfo(CsC_PartObject::PART_COSTUME).nItemID, 0u);
    kSeam.ChangeCostumePart(&kTamer, kOtherCostume, CsC_PartObject::PART_COSTUME, 1);
    EXPECT_EQ(kTamer.GetPartInfo(CsC_PartObject::PART_COSTUME).nItemID, kOtherCostume) << "the keep flag wears it";

    EXPECT_EQ(kSeam.GetLabel(&kTamer), kTamer.GetLabel());
    EXPECT_EQ(kSeam.GetBuffList(&kTamer), kTamer.GetBuffList());
    EXPECT_EQ(kSeam.GetSkillList(&kTamer), nullptr) << "only the player's own tamer lends its skills";
    CMonster kMonster;
    // A monster shows that labels and buff lists are answered for other character classes too,
    // unlike the skill list.
    EXPECT_EQ(kSeam.GetLabel(&kMonster), kMonster.GetLabel());
    EXPECT_EQ(kSeam.GetBuffList(&kMonster), kMonster.GetBuffList());

    kScope.kManager.Tamers().Remove(7);
    kScope.kManager.Pelkos().Remove(12);
}

TEST_F(TamerTest, TheFailedCapturePoseSoundsFromTheTamersFolderAndOtherStartsGoToTheBase)
{
    class SoundingTamer : public TestTamer
    {
    public:
        const char* GetSoundDir() override { return "Tamer"; }
        // Records the file name in place of playing it. The null return means the caller gets no
        // sound handle.
        void* PlayStaticSound(const char* szFile) override
        {
            kPlayed.emplace_back(szFile);
            return nullptr;
        }
        std::vector<std::string> kPlayed;
    };
    // The settings object is in force while it lives, and its effect switch is turned on so that
    // effect sounds are not muted.
    cResist kResist;
    kResist.m_Global.bEffect = 1;
    SoundingTamer kTamer;
    // Animation 901113 adds one entry, built from the folder "Tamer" and the file name, and 901104
    // adds none. The comparison with a one-element list checks both starts at once.
    kTamer.OnAniStart(901113);
    kTamer.OnAniStart(901104);
    EXPECT_EQ(kTamer.kPlayed, (std::vector<std::string>{ "Tamer\\Tactics_Fail.wav" }))
        << "the base plays no idle sound on a start";
}
