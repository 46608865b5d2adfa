// The mercenaries and the live partner: the partner-change check, taking over the partner's values, the
// swap with the start data's current partner, and the choice of a mercenary for a fusion evolution.
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/cData_Tactics.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsItemMng_records.h"

#include "CharMngTestSupport.h"
#include "CharacterFakes.h"
#include "PelkoTestSupport.h"
#include "PlayerDataTestSupport.h"
#include "TamerTestSupport.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/net/game/FixedServerClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using world_test::PartnerRecord;
using world_test::SetPlayerCharacters;

namespace {

// The fixture's item table holds a record for this ID, but the inventory starts without it; only
// the case that fights with the item puts it in a slot.
constexpr uint32_t kBattleItem = 950; // type 164, sub type 0

// A fixture with one loaded partner, an empty inventory and the fakes that CanChangePartner
// consults. As set up it allows the change, so each case has to spoil one condition to see its
// refusal.
class PartnerChangeTest : public testing::Test
{
public:
    PartnerChangeTest()
    {
        // Only this partner is marked loaded. m_kUnloaded stays as constructed, and the "not
        // loaded" case puts it in the partner's place.
        m_kPartner.MarkLoaded();
        m_pSavedData = g_pDataMng;
        // The global is pointed at the fixture's own data for the length of the test; the
        // destructor puts the saved pointer back, since m_kData dies with the fixture.
        g_pDataMng = &m_kData;
        m_kData.GetInven().SetOpenSlotCount(10);
        SetPlayerCharacters(m_kSeam, nullptr, &m_kPartner);
    }
    ~PartnerChangeTest() override
    {
        g_pDataMng = m_pSavedData;
        // The last case leaves the scene mode at 2, and the global outlives the fixture, so it is
        // set back here for the tests that follow.
        g_nSceneMode = 0;
    }

    // The third argument packs type and sub type as type * 100 + sub type: 164 * 100 + 0 = 16400.
    tamer_test::ItemTable m_kItems{ tamer_test::ItemTable::sRECORDS{ { tamer_test::ItemRecord(kBattleItem, 5, 16400) } } };
    CDataMng m_kData;
    CDataMng* m_pSavedData = nullptr;
    world_test::TestCharacter m_kPartner{ 11, 1, 1 };
    world_test::TestCharacter m_kUnloaded{ 11, 1, 2 };
    test::FakeCharacters m_kSeam;
    test::FakeMessageBoxes m_kMessages;
};

// A buff list holding its owner at level 1 (hold flags 0x11).
class HeldBuffs
{
public:
    HeldBuffs()
    {
        // Runs in the constructor body, when the clock, the tables and the list are all built.
        // Buff 21 is the one defined in m_kTables, whose skill 3001 carries the hold effect.
        m_kList.AddBuff(21, 0, 0xFFFFFFFFu, 1, 0);
    }
    cBuffList* Get() { return &m_kList; }

private:
    // The clock and the tables are declared before the list, so they exist before it and are
    // destroyed after it.
    test::FixedServerClock m_kClock{ 0 };
    world_test::GameTables m_kTables{ { world_test::Skill(3001, 0.0f, 2, { { 1, 0 }, { 39, cBuffList::kHoldEffectClass } }) },
                                      {},
                                      { world_test::Buff(21, 2, 3001, 1) } };
    cBuffList m_kList;
};

} // namespace

// Runs the check once per row. Every row starts from the same allowed state, changes it through
// kSetUp, and then compares both the answer and the complete list of printed message codes.
TEST_F(PartnerChangeTest, EachRefusalHasItsMessageAndOtherwiseTheChangeIsAllowed)
{
    struct sCASE
    {
        const char* szWhat;
        // A std::function rather than a plain function pointer, because the buff row captures
        // kHeld.
        std::function<void(PartnerChangeTest&)> kSetUp;
        bool bAllowed;
        // Empty for an allowed change, but also for a missing or unloaded partner: those two are
        // refused silently.
        std::vector<int> kPrinted;
    };
    // Must be declared before the rows, which capture it by reference, and must live until the
    // loop ends.
    HeldBuffs kHeld;
    const std::vector<sCASE> kCases = {
        { "allowed", [](PartnerChangeTest&) {}, true, {} },
        { "not loaded", [](PartnerChangeTest& t) { t.m_kSeam.pPartner = &t.m_kUnloaded; }, false, {} },
        { "no partner", [](PartnerChangeTest& t) { t.m_kSeam.pPartner = nullptr; }, false, {} },
        { "buff flag 0x10", [&kHeld](PartnerChangeTest& t) { t.m_kSeam.kBuffList[&t.m_kPartner] = kHeld.Get(); }, false, { 30455 } },
        { "battle state 2", [](PartnerChangeTest& t) { t.m_kSeam.kBattleState.kOther = 2; }, false, { 30058 } },
        { "in battle without the item", [](PartnerChangeTest& t) { t.m_kSeam.kBattleState.kOther = 1; }, false, { 30057 } },
        { "in battle with the item",
          [](PartnerChangeTest& t) {
              // The same battle state as the row before, which is refused with 30057; the item in
              // slot 3 is the only difference and turns the answer to allowed.
              t.m_kSeam.kBattleState.kOther = 1;
              t.m_kData.GetInven().SetSlot(3, tamer_test::ItemStack(kBattleItem, 1));
          },
          true, {} },
        { "no animation", [](PartnerChangeTest& t) { t.m_kSeam.kAnimation.kOther = 0; }, false, { 30058 } },
        { "animation 901312", [](PartnerChangeTest& t) { t.m_kSeam.kAnimation.kOther = 901312; }, false, { 30058 } },
        { "animation 901703", [](PartnerChangeTest& t) { t.m_kSeam.kAnimation.kOther = 901703; }, false, { 30058 } },
        { "animation 901406", [](PartnerChangeTest& t) { t.m_kSeam.kAnimation.kOther = 901406; }, true, {} },
        { "riding", [](PartnerChangeTest& t) { t.m_kSeam.kRiding.kOther = true; }, false, { 30014 } },
        { "hatch reveal running", [](PartnerChangeTest&) { g_nSceneMode = 2; }, false, { 30058 } },
    };
    for (const sCASE& kCase : kCases) {
        // Restores the loaded partner, which the "not loaded" and "no partner" rows replace in the
        // seam.
        SetPlayerCharacters(m_kSeam, nullptr, &m_kPartner);
        m_kSeam.kBuffList.kOf.clear();
        m_kSeam.kBattleState.kOther = 0;
        m_kSeam.kRiding.kOther = false;
        // Removes the item that the battle row puts here, so no later row carries it.
        m_kData.GetInven().SetSlot(3, cItemData{});
        g_nSceneMode = 0;
        // The recorder keeps adding codes, and the comparison below is against the whole list, so
        // it must start empty for each row.
        m_kMessages.kPrinted.clear();

        kCase.kSetUp(*this);
        EXPECT_EQ(m_kData.GetTactics().CanChangePartner(), kCase.bAllowed) << kCase.szWhat;
        EXPECT_EQ(m_kMessages.kPrinted, kCase.kPrinted) << kCase.szWhat;
    }
}

namespace {

// Values that differ from those in the records under test (level 44 against 9 and 20), so an
// assertion can tell which side a field came from.
sPARTNER_VALUES LiveValues()
{
    sPARTNER_VALUES kValues;
    kValues.nLevel = 44;
    // Larger than 32 bits can hold (4294967295), so a copy through a narrower type would show.
    kValues.nExp = 123456789012ull;
    kValues.fScale = 1.5f;
    kValues.anEnchantLevel[0] = 1;
    kValues.anEnchantLevel[1] = 2;
    kValues.anEnchantLevel[2] = 3;
    kValues.anEnchantLevel[3] = 4;
    kValues.nPartnerValue = 777;
    kValues.aEvoSlot[3].nFlags = sEVOLUTION_SLOT::FLAG_OPENED;
    kValues.aEvoSlot[3].nPacked = 0xABCD;
    return kValues;
}

} // namespace

// Calls FillFromPartner first without and then with live values for the partner. The record's own
// enchant entry, partner value and base unit act as markers that must survive the second call.
TEST(cData_TacticsPartner, FillFromPartnerWritesTheLiveValuesAndLeavesTheRest)
{
    world_test::TestCharacter kPartner{ 11, 1, 1 };
    test::FakeCharacters kSeam;
    SetPlayerCharacters(kSeam, nullptr, &kPartner);
    sCHAR_INFO kRecord = PartnerRecord(100, 31001, 9);
    // Markers: the live values carry 777 as the partner value, so finding 5 afterwards proves that
    // the field was not copied.
    kRecord.anEnchant[0] = 55;
    kRecord.nPartnerValue = 5;

    cData_Tactics::FillFromPartner(kRecord, &kPartner);
    EXPECT_EQ(kRecord.nLevel, 9) << "without the partner's values nothing changes";

    // The fake looks the values up by character pointer, so this entry is what makes the second
    // call differ from the first.
    kSeam.kPartnerValues[&kPartner] = LiveValues();
    cData_Tactics::FillFromPartner(kRecord, &kPartner);
    EXPECT_EQ(kRecord.nLevel, 44);
    EXPECT_EQ(kRecord.nExp, 123456789012ull);
    EXPECT_EQ(kRecord.fScale, 1.5f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(kRecord.GetEnchantLevel(i), i + 1);
    EXPECT_EQ(kRecord.aEvoSlot[3].nPacked, 0xABCDu);
    EXPECT_TRUE(kRecord.aEvoSlot[3].IsOpened());
    // The four levels 1 to 4 were written and read back, yet entry 0 still holds 55, so none of
    // the four is stored in entry 0.
    EXPECT_EQ(kRecord.anEnchant[0], 55);
    EXPECT_EQ(kRecord.nPartnerValue, 5);
    EXPECT_EQ(kRecord.nBaseEvoUnit, 31001u);
}

// The start data's record and mercenary record 1 change places. The outgoing partner is stored
// with its live values, not with those of the start record.
TEST(cData_TacticsPartner, SwapWithPartnerExchangesTheCurrentPartnerAndTheMercenary)
{
    world_test::TestCharacter kPartner{ 11, 1, 1 };
    test::FakeCharacters kSeam;
    SetPlayerCharacters(kSeam, nullptr, &kPartner);
    test::FakeWorldHost kHooks;
    kHooks.bInventoryShown = true;
    // The start record says level 20 while the live partner is level 44; the difference shows
    // which of the two reaches the mercenary record.
    sCHAR_INFO kCurrent = PartnerRecord(200, 32001, 20);
    kSeam.pStartPartnerRecord = &kCurrent;
    kSeam.kPartnerValues[&kPartner] = LiveValues();
    cData_Tactics kTactics;
    kTactics.Init();
    kTactics.SetRecord(1, PartnerRecord(100, 31001, 9));
    // SetRecord above has already reported frame 1, so the list is emptied to leave only what the
    // swap reports.
    kHooks.kTactics.clear();

    kTactics.SwapWithPartner(&kPartner, 1);
    EXPECT_EQ(kCurrent.kType.GetTypeID(), 100u);
    EXPECT_EQ(kCurrent.nLevel, 9) << "the mercenary keeps its own level";
    const sCHAR_INFO& kStored = *kTactics.GetRecord(1);
    EXPECT_EQ(kStored.kType.GetTypeID(), 200u);
    EXPECT_EQ(kStored.nLevel, 44) << "the partner leaves with its live level";
    EXPECT_EQ(kStored.nExp, 123456789012ull);
    // The swap stores the partner value itself: FillFromPartner on its own leaves that field as it
    // was.
    EXPECT_EQ(kStored.nPartnerValue, 777);
    EXPECT_TRUE(kStored.aEvoSlot[3].IsOpened());
    EXPECT_EQ(kSeam.Calls("RefreshTacticsRecord"),
              std::vector<std::string>{ kSeam.Line("RefreshTacticsRecord", &kPartner, 1) });
    // Frame 1 is told exactly once, with the base unit of the record that has just moved in.
    EXPECT_EQ(kHooks.kTactics, (std::vector<std::pair<int32_t, uint32_t>>{ { 1, 32001u } }));
}

// Two refused swaps, one without a start record and one with a bad index. Neither may change a
// record or tell a frame.
TEST(cData_TacticsPartner, SwapWithPartnerNeedsTheStartRecordAndARecordIndex)
{
    world_test::TestCharacter kPartner{ 11, 1, 1 };
    test::FakeCharacters kSeam;
    SetPlayerCharacters(kSeam, nullptr, &kPartner);
    test::FakeWorldHost kHooks;
    kHooks.bInventoryShown = true;
    cData_Tactics kTactics;
    kTactics.Init();
    kTactics.SetRecord(1, PartnerRecord(100, 31001, 9));
    kHooks.kTactics.clear();
    // The seam has no start record yet, so there is nothing to exchange and the mercenary stays
    // where it is.
    kTactics.SwapWithPartner(&kPartner, 1);
    EXPECT_EQ(kTactics.GetRecord(1)->kType.GetTypeID(), 100u);
    sCHAR_INFO kCurrent = PartnerRecord(200, 32001, 20);
    kSeam.pStartPartnerRecord = &kCurrent;
    // Now the start record exists, but 6 is one past the last index: the six records are 0 to 5.
    kTactics.SwapWithPartner(&kPartner, 6);
    EXPECT_EQ(kCurrent.kType.GetTypeID(), 200u);
    // Covers both refused calls, since nothing has emptied the list in between.
    EXPECT_TRUE(kHooks.kTactics.empty());
}

// ---- fusion evolutions: the tree of 31001 has the fusion entry 31004 in slot 4 ----

namespace {

// Gives the fusion tests an initialised set of records, the evolution tables and a message
// recorder. Tests fill records through Put and then ask the selectors.
class FusionTest : public testing::Test
{
protected:
    FusionTest() { m_kTactics.Init(); }

    // A mercenary of base unit 31001 (or another) with slot 4 opened or not.
    void Put(int32_t nIndex, uint32_t nBase, int16_t nLevel, bool bOpened)
    {
        // The type ID differs by index (500, 501, ...), while the base unit is what the selectors
        // compare with the required ids.
        sCHAR_INFO kRecord = PartnerRecord(500 + static_cast<uint32_t>(nIndex), nBase, nLevel);
        // Assigned in both cases, so calling Put again on an index can also close a slot that was
        // open.
        kRecord.aEvoSlot[4].nFlags = bOpened ? sEVOLUTION_SLOT::FLAG_OPENED : 0;
        *m_kTactics.GetRecord(nIndex) = kRecord;
    }

    pelko_test::PelkoTables m_kTables;
    cData_Tactics m_kTactics;
    test::FakeMessageBoxes m_kMessages;
};

// The target of every selector call below; a mercenary passes for it when its own slot 4 is
// opened.
constexpr uint32_t kFusion = pelko_test::kJointByKind;
constexpr uint32_t kBase = pelko_test::kPlain;

} // namespace

// Two records alike in base unit and level, differing only in the flag of slot 4, so the flag
// alone decides.
TEST_F(FusionTest, CheckEvolutionNeedsTheFusionEntryOpenedInTheRecord)
{
    Put(0, kBase, 30, true);
    Put(1, kBase, 30, false);
    EXPECT_TRUE(m_kTactics.CheckEvolution(kFusion, *m_kTactics.GetRecord(0)));
    EXPECT_FALSE(m_kTactics.CheckEvolution(kFusion, *m_kTactics.GetRecord(1)));
    EXPECT_FALSE(m_kTactics.CheckEvolution(pelko_test::kJointFlagOnly, *m_kTactics.GetRecord(0)))
        << "an entry of another evolution kind is no fusion";
}

// Among passing records the lowest level wins, and a tie keeps the one with the lower index.
TEST_F(FusionTest, OfTwoPassingCandidatesOfEqualLevelTheFirstIsChosen)
{
    // Has the lowest level and an open slot, but its base unit is not among the required ids, so
    // it must not be considered.
    Put(0, 99999, 10, true);
    Put(1, kBase, 30, true);
    Put(2, kBase, 30, true);
    const cData_Tactics::sFUSION kAny = m_kTactics.SelectFusionAny(kFusion, { kBase });
    EXPECT_EQ(kAny.nState, cData_Tactics::FUSION_CHOSEN);
    // Records 1 and 2 both stand at level 30; the second does not replace the first because it is
    // not strictly lower.
    EXPECT_EQ(kAny.nIndex, 1);
    EXPECT_EQ(kAny.pRecord, m_kTactics.GetRecord(1));
    EXPECT_EQ(kAny.kMatchIndex, std::vector<int32_t>{ 1 }) << "the first record matching the id";

    // 29 against 30 now makes record 2 the lower one.
    Put(2, kBase, 29, true);
    EXPECT_EQ(m_kTactics.SelectFusionAll(kFusion, { kBase }).nIndex, 2) << "a strictly lower level wins";
}

// Contrasts two selectors on the same records: both ids are matched, but only record 0 passes.
// SelectFusionAll then chooses nobody, while SelectFusionAny takes the one that passes.
TEST_F(FusionTest, TheFirstSelectorNeedsAPassingRecordPerRequiredId)
{
    Put(0, kBase, 30, true);
    Put(1, 31002, 30, false);
    const cData_Tactics::sFUSION kAll = m_kTactics.SelectFusionAll(kFusion, { kBase, 31002 });
    EXPECT_EQ(kAll.nState, cData_Tactics::FUSION_MATCHED);
    // A matched but unchosen result carries no record, so callers must look at nState before using
    // pRecord.
    EXPECT_EQ(kAll.pRecord, nullptr);
    const cData_Tactics::sFUSION kAny = m_kTactics.SelectFusionAny(kFusion, { kBase, 31002 });
    EXPECT_EQ(kAny.nState, cData_Tactics::FUSION_CHOSEN);
    EXPECT_EQ(kAny.nIndex, 0);
    // One entry per required id in the order asked, including record 1, which matches but does not
    // pass.
    EXPECT_EQ(kAny.kMatchIndex, (std::vector<int32_t>{ 0, 1 }));
    // The first two selectors stay silent; only SelectFusionWithMessage prints.
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
}

// Steps through the outcomes: no matching record gives 30509, a match with its slot closed gives
// 30510, and a successful choice prints nothing.
TEST_F(FusionTest, TheThirdSelectorSaysWhyNoMercenaryJoins)
{
    EXPECT_EQ(m_kTactics.SelectFusionWithMessage(kFusion, { kBase }).nState, cData_Tactics::FUSION_NONE);
    Put(0, kBase, 30, true);
    // Record 0 would pass for the first id, but no record has base unit 31002, and one missing id
    // is enough for FUSION_NONE.
    EXPECT_EQ(m_kTactics.SelectFusionWithMessage(kFusion, { kBase, 31002 }).nState, cData_Tactics::FUSION_NONE);
    EXPECT_EQ(m_kMessages.kPrinted, (std::vector<int>{ 30509, 30509 }));

    m_kMessages.kPrinted.clear();
    Put(0, kBase, 30, false);
    // The id is matched now, so the state is no longer FUSION_NONE, but the closed slot keeps the
    // record from being chosen.
    EXPECT_EQ(m_kTactics.SelectFusionWithMessage(kFusion, { kBase }).nState, cData_Tactics::FUSION_MATCHED);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 30510 });

    m_kMessages.kPrinted.clear();
    Put(0, kBase, 30, true);
    EXPECT_EQ(m_kTactics.SelectFusionWithMessage(kFusion, { kBase }).nIndex, 0);
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
}

TEST_F(FusionTest, OnlyTheRecordsOfTheFramesAreCandidates)
{
    // This record would pass on base unit, level and slot. It is left out because after Init there
    // are three frames, covering records 0 to 2.
    Put(3, kBase, 1, true);
    EXPECT_EQ(m_kTactics.SelectFusionAny(kFusion, { kBase }).nState, cData_Tactics::FUSION_NONE);
}
