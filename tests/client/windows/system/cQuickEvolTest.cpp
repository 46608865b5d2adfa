// The quick evolution bar: the slots it builds from the partner's line and state words, the checks of
// an evolution and of a ride with the messages they print and the requests they queue, its mouse and
// keys, and what the world asks of it.
#include "NamingTestSupport.h"
#include "PlayerPair.h"
#include "QuickEvolTestSupport.h"

#include "client/network/cNetwork.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/formula/GameFormula.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cImage.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/system/QuickEvolWindows.h"
#include "client/windows/system/cQuickEvol.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace test {
namespace {

using Forms = QuickEvolTables;

// The bar's slot indexes of the line's forms.
enum eINDEX : int { PLAIN = 0, SECOND = 1, EXEMPT = 2, XFORM = 3, RIDER = 4 };
constexpr double kNow = 1000.0;

class QuickEvolTest : public NamingTest
{
protected:
    void SetUp() override
    {
        NamingTest::SetUp();
        m_pResist = std::make_unique<cResist>();
        m_pTables = std::make_unique<QuickEvolTables>();
        m_pPlayer = std::make_unique<PlayerPair>();
        // The play mode, map and clock are globals of the whole test program, so their old values
        // are kept here and put back in TearDown.
        m_nSavedMode = std::exchange(g_nPlayMode, 1);
        m_nSavedMap = std::exchange(net::g_nMapID, 0u);
        m_dSavedTime = std::exchange(g_dGameTime, kNow);
        Partner().SetCreature(Forms::FORM_BASE, Forms::Creature(Forms::FORM_BASE), Forms::Tree());
        // Level 10 has to match the 10 in Cost. The tamer's 1000 is high enough for the evolutions
        // the cases use, so only the case that lowers it is refused for its level.
        Partner().GetBaseStat()->m_nLevel = 10;
        Tamer().GetBaseStat()->m_nLevel = 1000;
        // Slot words are numbered from 1 and slot 1 belongs to the base form, so bar index k reads
        // word k + 2: PLAIN (0) word 2, RIDER (4) word 6. A word of 1 makes a slot usable.
        for (int nSlot = 1; nSlot <= 6; ++nSlot)
            Partner().SetSlotWord(nSlot, 1);
        m_pBar = dynamic_cast<cQuickEvol*>(g_pGameIF->OpenWindow(cQuickEvol::kWindowType, 0, 2, false));
        ASSERT_NE(m_pBar, nullptr);
        // The bar builds its slots from the words when the partner is set, so a test that changes
        // a word afterwards has to call SetPartner again.
        m_pBar->SetPartner(&Partner());
    }
    void TearDown() override
    {
        // The bar holds a pointer to the partner, so the window closes before the player pair is
        // freed; the base fixture, on which all of it stands, goes last.
        g_pGameIF->CloseWindow(cQuickEvol::kWindowType);
        g_dGameTime = m_dSavedTime;
        net::g_nMapID = m_nSavedMap;
        g_nPlayMode = m_nSavedMode;
        m_pPlayer.reset();
        m_pTables.reset();
        m_pResist.reset();
        NamingTest::TearDown();
    }

public:
    // Public for the case tables' set-up steps.
    CDataMng& Data() { return *m_pData; }
    PlayerPair::Partner& Partner() { return m_pPlayer->kPartner; }
    PlayerPair::Tamer& Tamer() { return m_pPlayer->kTamer; }
    cData_ServerSync& Sync() { return m_pData->GetServerSync(); }
    int Pending(int nKind) { return Sync().GetPendingCount(nKind); }
    // What the evolution from the base form at level 10 costs. The cases use the result both as
    // the bound for the X gauge and as the tamer level an evolution needs.
    static int32_t Cost(int32_t nTarget)
    {
        return GameFormula::GetEvolutionCost(Forms::FORM_BASE, 10, static_cast<uint32_t>(nTarget));
    }
    // The two items the plain form uses up, in the bag.
    void GiveItems()
    {
        m_pData->GetInven().SetOpenSlotCount(20);
        m_pData->GetInven().SetSlot(0, Item(Forms::kConsumedItem, 2));
    }
    void Reset()
    {
        Sync().ResetAll();
        TakePrinted();
    }
    // A screen point of slot k's rectangle.
    CsPoint SlotPoint(int k) const
    {
        const CsRect kRect = m_pBar->GetSlot(k).kRect;
        const CsPoint kRoot = m_pBar->GetRootClient();
        // The rectangle is relative to the root and already holds the shift for the extra bar, so
        // the lift is added back to find where the slot is drawn. With the extra bar, RIDER's y is
        // 578 + 44 - 40 + 5 = 587; the last 5 moves the point inside the rectangle.
        return {kRoot.x + kRect.left + 5, kRoot.y + cQuickEvol::ExtraBarLift() + kRect.top + 5};
    }

    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<QuickEvolTables> m_pTables;
    std::unique_ptr<PlayerPair> m_pPlayer;
    cQuickEvol* m_pBar = nullptr;
    int32_t m_nSavedMode = 0;
    uint32_t m_nSavedMap = 0;
    double m_dSavedTime = 0.0;
};

TEST_F(QuickEvolTest, UseSlotChecksEveryConditionInOrder)
{
    struct sCASE
    {
        const char* szWhat;
        // Brings about one condition on the shared fixture. Whatever a new case changes must also
        // be put back at the end of the loop, or the cases after it run on it.
        std::function<void(QuickEvolTest&)> fnSetUp;
        int nIndex;
        // Quiet drops the message, but not every check: in a limited region the request is still
        // refused, while missing items no longer stop it.
        bool bQuiet;
        std::vector<int> kPrinted;
        bool bRequested;
    };
    const std::vector<sCASE> kCases = {
        {"an ordinary evolution", [](QuickEvolTest&) {}, RIDER, false, {}, true},
        {"no partner", [](QuickEvolTest& t) { t.m_pBar->SetPartner(nullptr); }, RIDER, false, {}, false},
        {"a disabled slot",
         [](QuickEvolTest& t) {
             t.Partner().SetSlotWord(6, 4);
             t.m_pBar->SetPartner(&t.Partner());
         },
         RIDER, false, {}, false},
        {"a busy flag", [](QuickEvolTest& t) { t.Data().SetBusy(2, true); }, RIDER, false, {13005}, false},
        {"8.14 s after the last evolution",
         [](QuickEvolTest& t) {
             // The clock goes to 0, the cooldown starts, and the clock moves to 8.14, just short
             // of the 8.15 the cooldown lasts. The next case stops at exactly 8.15 and is let
             // through, so the end itself counts as over.
             g_dGameTime = 0.0;
             t.m_pBar->StartEvolutionCooldown();
             g_dGameTime = 8.14;
         },
         RIDER, false, {13002}, false},
        {"8.15 s after the last evolution",
         [](QuickEvolTest& t) {
             g_dGameTime = 0.0;
             t.m_pBar->StartEvolutionCooldown();
             g_dGameTime = 8.15;
         },
         RIDER, false, {}, true},
        {"inside a limited region",
         [](QuickEvolTest& t) {
             net::g_nMapID = Forms::kLimitedMap;
             t.Partner().Place(Forms::kRegionX, Forms::kRegionY);
         },
         RIDER, false, {30110}, false},
        {"inside a limited region, quiet",
         [](QuickEvolTest& t) {
             net::g_nMapID = Forms::kLimitedMap;
             t.Partner().Place(Forms::kRegionX, Forms::kRegionY);
         },
         RIDER, true, {}, false},
        {"inside a limited region, evolution kind 3",
         [](QuickEvolTest& t) {
             net::g_nMapID = Forms::kLimitedMap;
             t.Partner().Place(Forms::kRegionX, Forms::kRegionY);
         },
         EXEMPT, false, {}, true},
        {"an X target without the X system", [](QuickEvolTest&) {}, XFORM, false, {32001}, false},
        {"an X target with too little gauge",
         [](QuickEvolTest& t) {
             // Non-zero maxima are what gives the tamer the X system; with them at 0 the answer is
             // 32001. One below the cost gives 32002, and the next case shows that a gauge equal
             // to the cost is enough.
             t.Tamer().GetUserStat()->SetMaxXValues(1000, 3);
             t.Tamer().GetUserStat()->SetXValues(static_cast<uint32_t>(Cost(Forms::FORM_X) - 1), 0);
         },
         XFORM, false, {32002}, false},
        {"an X target with the gauge at the cost",
         [](QuickEvolTest& t) {
             t.Tamer().GetUserStat()->SetMaxXValues(1000, 3);
             t.Tamer().GetUserStat()->SetXValues(static_cast<uint32_t>(Cost(Forms::FORM_X)), 0);
         },
         XFORM, false, {}, true},
        {"short of the items the form uses up", [](QuickEvolTest&) {}, PLAIN, false, {13005}, false},
        {"short of the items, quiet", [](QuickEvolTest&) {}, PLAIN, true, {}, true},
        {"holding the items", [](QuickEvolTest& t) { t.GiveItems(); }, PLAIN, false, {}, true},
        {"a tamer below the level the evolution needs",
         [](QuickEvolTest& t) { t.Tamer().GetBaseStat()->m_nLevel = Cost(Forms::FORM_RIDER) - 1; }, RIDER, false,
         {13001}, false},
        {"battle play without a battle entry", [](QuickEvolTest&) { g_nPlayMode = 2; }, RIDER, false, {}, false},
        {"index 9", [](QuickEvolTest&) {}, 9, false, {}, false},
        {"index -1", [](QuickEvolTest&) {}, -1, false, {}, false},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.szWhat);
        Reset();
        kCase.fnSetUp(*this);
        m_pBar->UseSlot(kCase.nIndex, kCase.bQuiet);
        EXPECT_EQ(TakePrinted(), kCase.kPrinted);
        EXPECT_EQ(Pending(cData_ServerSync::EVOLUTION), kCase.bRequested ? 1 : 0);
        // Back to the fixture's state.
        m_pData->SetBusy(2, false);
        // Restarts the cooldown at 1000 and sets the clock to 1100, so the next case begins with
        // it run out, whatever the last one did to either.
        g_dGameTime = kNow;
        m_pBar->StartEvolutionCooldown();
        g_dGameTime = kNow + 100.0;
        net::g_nMapID = 0;
        Partner().Place(0, 0);
        Partner().SetSlotWord(6, 1);
        Tamer().GetBaseStat()->m_nLevel = 1000;
        Tamer().GetUserStat()->SetMaxXValues(0, 0);
        g_nPlayMode = 1;
        m_pData->GetInven().SetSlot(0, cItemData{});
        // Comes last, because the slots are rebuilt from the word restored above. It also gives
        // the bar its partner back after the case without one.
        m_pBar->SetPartner(&Partner());
    }
}

TEST_F(QuickEvolTest, ARequestNamesThePartnerTheSlotAndTheTarget)
{
    m_pBar->UseSlot(RIDER, false);
    ASSERT_EQ(Pending(cData_ServerSync::EVOLUTION), 1);
    EXPECT_EQ(m_pBar->GetRequestTarget(), &Partner());
    int32_t nFirst = 0;
    int32_t nSecond = 0;
    // The first value is the bar index (4), not the slot number (6); the second is the form to
    // become.
    m_pBar->GetRequestValues(nFirst, nSecond);
    EXPECT_EQ(nFirst, RIDER);
    EXPECT_EQ(nSecond, Forms::FORM_RIDER);
    EXPECT_EQ(m_pSeam->kSeam.Calls("EvolvePartner").size(), 1u) << "offline the evolution is simulated";

    // The fusion evolution request reads the same through the world's questions.
    EXPECT_EQ(QuickEvolWindows::GetRequestTarget(), &Partner());
    int32_t anValues[2] = {};
    QuickEvolWindows::GetRequestValues(anValues[0], anValues[1]);
    EXPECT_EQ(anValues[0], RIDER);
    EXPECT_EQ(anValues[1], Forms::FORM_RIDER);
}

TEST_F(QuickEvolTest, ToggleRideChecksAndQueuesOnce)
{
    struct sCASE
    {
        const char* szWhat;
        std::function<void(QuickEvolTest&)> fnSetUp;
        bool bMount;
        std::vector<int> kPrinted;
        int nKind;  // the request kind queued, 0 for none
    };
    // The reach for mounting is 400 and includes its end: 400 is accepted, 401 answers 30042.
    const std::vector<sCASE> kCases = {
        {"mounting 400 away", [](QuickEvolTest& t) { t.Tamer().Place(400, 0); }, true, {}, cData_ServerSync::RIDE_ON},
        {"mounting 401 away", [](QuickEvolTest& t) { t.Tamer().Place(401, 0); }, true, {30042}, 0},
        {"play mode 3", [](QuickEvolTest&) { g_nPlayMode = 3; }, true, {}, 0},
        {"already riding", [](QuickEvolTest& t) { t.Partner().SetRide(true); }, true, {}, 0},
        {"4.9 s after the last ride",
         [](QuickEvolTest& t) {
             // Starts a ride to set its cooldown going, then drops the request, since a waiting
             // one would stop the second toggle silently and 13006 would never show.
             t.m_pBar->ToggleRide(true);
             t.Sync().ResetAll();
             g_dGameTime += 4.9;
         },
         true, {13006}, 0},
        {"a partner in battle", [](QuickEvolTest& t) { t.Partner().SetBattleState(CPelko::BS_BATTLE); }, true,
         {30017}, 0},
        {"a form that cannot be ridden",
         [](QuickEvolTest& t) {
             t.Partner().SetCreature(Forms::FORM_PLAIN, Forms::Creature(Forms::FORM_PLAIN), Forms::Tree());
         },
         true, {30017}, 0},
        {"inside a limited region",
         [](QuickEvolTest& t) {
             net::g_nMapID = Forms::kLimitedMap;
             t.Partner().Place(Forms::kRegionX, Forms::kRegionY);
             t.Tamer().Place(Forms::kRegionX, Forms::kRegionY);
         },
         true, {30016}, 0},
        {"inside a limited region, creature type 9",
         [](QuickEvolTest& t) {
             t.Partner().SetCreature(Forms::FORM_RIDER, Forms::Creature(Forms::FORM_RIDER), Forms::Tree());
             net::g_nMapID = Forms::kLimitedMap;
             t.Partner().Place(Forms::kRegionX, Forms::kRegionY);
             t.Tamer().Place(Forms::kRegionX, Forms::kRegionY);
         },
         true, {}, cData_ServerSync::RIDE_ON},
        {"dismounting", [](QuickEvolTest& t) { t.Partner().SetRide(true); }, false, {}, cData_ServerSync::RIDE_OFF},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.szWhat);
        Reset();
        // Lets the ride cooldown of the case before run out, so only the case that starts one
        // itself meets it.
        g_dGameTime += 100.0;
        kCase.fnSetUp(*this);
        // Read after the set-up, because the 4.9 s case starts the cooldown there; the refused
        // toggle must leave that start unchanged.
        const double dBefore = m_pBar->GetRideCooldown().dLastStart;
        m_pBar->ToggleRide(kCase.bMount);
        EXPECT_EQ(TakePrinted(), kCase.kPrinted);
        EXPECT_EQ(Pending(cData_ServerSync::RIDE_ON), kCase.nKind == cData_ServerSync::RIDE_ON ? 1 : 0);
        EXPECT_EQ(Pending(cData_ServerSync::RIDE_OFF), kCase.nKind == cData_ServerSync::RIDE_OFF ? 1 : 0);
        // Only a queued mount restarts the cooldown. Refusals and the dismount leave the old start
        // time.
        if (kCase.nKind == cData_ServerSync::RIDE_ON)
            EXPECT_EQ(m_pBar->GetRideCooldown().dLastStart, g_dGameTime) << "the ride cooldown starts";
        else
            EXPECT_EQ(m_pBar->GetRideCooldown().dLastStart, dBefore);
        g_nPlayMode = 1;
        net::g_nMapID = 0;
        Partner().SetRide(false);
        Partner().SetBattleState(CPelko::BS_IDLE);
        Partner().Place(0, 0);
        Tamer().Place(0, 0);
        Partner().SetCreature(Forms::FORM_BASE, Forms::Creature(Forms::FORM_BASE), Forms::Tree());
        g_dGameTime += 100.0;
    }
}

TEST_F(QuickEvolTest, AWaitingRideRequestIsNotQueuedAgain)
{
    m_pBar->ToggleRide(true);
    ASSERT_EQ(Pending(cData_ServerSync::RIDE_ON), 1);
    const double dStart = m_pBar->GetRideCooldown().dLastStart;
    // The later clock would give the cooldown a new start if the toggle went through. It prints
    // nothing, not even the cooldown's 13006: the waiting request alone stops it.
    g_dGameTime += 10.0;
    m_pBar->ToggleRide(true);
    EXPECT_EQ(Pending(cData_ServerSync::RIDE_ON), 1);
    EXPECT_EQ(m_pBar->GetRideCooldown().dLastStart, dStart);
    EXPECT_TRUE(TakePrinted().empty());
}

TEST_F(QuickEvolTest, TheSlotsFollowThePartnersStateWords)
{
    struct sCASE
    {
        const char* szWhat;
        std::vector<std::pair<int, uint32_t>> kWords;  // slot number, word
        int nIndex;
        bool bEnabled;
        int nCell;
    };
    // A word of 3 has bits 0 and 1 set, and bit 1 makes the slot depend on the one before. SECOND
    // (slot 3) with 3 is disabled while slot 2 holds 0 and enabled once slot 2 holds 1. EXEMPT
    // (slot 4) with 3 is enabled although slot 3 holds 4, whose bit 0 is clear, because evolution
    // kind 3 skips the condition.
    const std::vector<sCASE> kCases = {
        {"state 1", {}, PLAIN, true, 0},
        {"state 0", {{2, 0}}, PLAIN, false, 0},
        {"state 4", {{2, 4}}, PLAIN, false, 0},
        {"state 2 shows the third picture", {{2, 2}}, PLAIN, true, 2},
        {"bit 1 while the preceding slot's bit 0 is clear", {{2, 0}, {3, 3}}, SECOND, false, 0},
        {"bit 1 after an opened preceding slot", {{2, 1}, {3, 3}}, SECOND, true, 0},
        {"bit 1 with evolution kind 3", {{3, 4}, {4, 3}}, EXEMPT, true, 0},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.szWhat);
        // Every word returns to 1 first, so a case lists only the words it changes.
        for (int nSlot = 1; nSlot <= 6; ++nSlot)
            Partner().SetSlotWord(nSlot, 1);
        for (const auto& [nSlot, nWord] : kCase.kWords)
            Partner().SetSlotWord(nSlot, nWord);
        m_pBar->SetPartner(&Partner());
        const cQuickEvol::sSLOT& kSlot = m_pBar->GetSlot(kCase.nIndex);
        EXPECT_EQ(kSlot.bEnabled, kCase.bEnabled);
        ASSERT_NE(kSlot.pIcon, nullptr);
        EXPECT_EQ(kSlot.pIcon->GetCurrentCell(), kCase.nCell);
    }
    EXPECT_EQ(m_pBar->GetSlot(5).pLink, nullptr) << "the line has five next forms";
    EXPECT_EQ(m_pBar->GetSlotCountInUse(), 9);

    Reset();
    Partner().SetSlotWord(2, 0);
    m_pBar->SetPartner(&Partner());
    m_pBar->UseSlot(PLAIN, false);
    EXPECT_EQ(Pending(cData_ServerSync::EVOLUTION), 0) << "a disabled slot does nothing";
}

TEST_F(QuickEvolTest, BattlePlayOffersEightSlots)
{
    g_nPlayMode = 2;
    // Nine places become eight when the partner is set in play mode 2, so index 8, the last in
    // ordinary play, is now out of range and ignored without a message.
    m_pBar->SetPartner(&Partner());
    EXPECT_EQ(m_pBar->GetSlotCountInUse(), 8);
    EXPECT_EQ(m_pBar->GetSlot(8).pLink, nullptr);
    m_pBar->UseSlot(8, false);
    EXPECT_TRUE(TakePrinted().empty());
    EXPECT_EQ(Pending(cData_ServerSync::EVOLUTION), 0);
}

TEST_F(QuickEvolTest, TheRideButtonNeedsTheRideBitAndARideableForm)
{
    EXPECT_FALSE(m_pBar->IsRideShown());
    // Nine cells of 29 pixels make 261; the ride button adds one more cell, 290.
    EXPECT_EQ(m_pBar->GetRootSize(), (CsPoint{261, 29}));
    Partner().SetSlotWord(1, 1 | CPelkoUser::SLOT_RIDE);
    m_pBar->SetPartner(&Partner());
    EXPECT_TRUE(m_pBar->IsRideShown());
    EXPECT_EQ(m_pBar->GetRootSize(), (CsPoint{290, 29}));

    Partner().SetCreature(Forms::FORM_PLAIN, Forms::Creature(Forms::FORM_PLAIN), Forms::Tree());
    // The partner now stands in the plain form, whose own word is number 2, so the ride bit goes
    // there. The bit alone is not enough: the form must also be one that can be ridden.
    Partner().SetSlotWord(2, 1 | CPelkoUser::SLOT_RIDE);
    m_pBar->SetPartner(&Partner());
    EXPECT_FALSE(m_pBar->IsRideShown()) << "the plain form is not in the ride list";
    EXPECT_EQ(m_pBar->GetRootSize(), (CsPoint{261, 29}));
}

TEST_F(QuickEvolTest, APressAndAReleaseOverASlotUseIt)
{
    EXPECT_EQ(m_pBar->GetRootClient(), (CsPoint{397, 622})) << "open value 2";
    const CsPoint kAt = SlotPoint(RIDER);
    // The cursor first hovers, then presses: the press is noted by Update_ForMouse, and the
    // release over the same slot uses it and clears the mark.
    Cursor(kAt, CCursor::NONE);
    m_pBar->Update_ForMouse();
    Cursor(kAt, CCursor::PRIMARY_DOWN);
    m_pBar->Update_ForMouse();
    EXPECT_EQ(m_pBar->GetSlot(RIDER).nPress, cQuickEvol::PRESS_DOWN);
    Cursor(kAt, CCursor::PRIMARY_UP);
    EXPECT_TRUE(m_pBar->OnLButtonUp(kAt));
    EXPECT_EQ(Pending(cData_ServerSync::EVOLUTION), 1);
    EXPECT_EQ(m_pBar->GetSlot(RIDER).nPress, cQuickEvol::PRESS_NONE);
}

TEST_F(QuickEvolTest, WithTheExtraBarTheButtonsReactWhereTheyAreDrawn)
{
    m_pResist->m_CenterBar.bExtraQuickSlot = 1;
    m_pBar->Update(nullptr);
    EXPECT_EQ(m_pBar->GetRootClient(), (CsPoint{397, 578}));
    // The root moves up by 622 - 578 = 44, and the rectangle's top moves by the same amount, from
    // 4 to -40.
    EXPECT_EQ(m_pBar->GetSlot(RIDER).kRect, (CsRect{120, -40, 141, -19}));
    const CsPoint kAt = SlotPoint(RIDER);
    EXPECT_EQ(kAt.y, 578 + 4 + 5) << "4 pixels inside the drawn frame";
    Cursor(kAt, CCursor::NONE);
    m_pBar->Update_ForMouse();
    Cursor(kAt, CCursor::PRIMARY_DOWN);
    m_pBar->Update_ForMouse();
    Cursor(kAt, CCursor::PRIMARY_UP);
    EXPECT_TRUE(m_pBar->OnRButtonUp(kAt));
    EXPECT_EQ(Pending(cData_ServerSync::EVOLUTION), 1);
}

TEST_F(QuickEvolTest, TheWorldsCallsReachTheBar)
{
    Partner().SetSlotWord(2, 0);
    QuickEvolWindows::SetPartner(&Partner());
    EXPECT_FALSE(m_pBar->GetSlot(PLAIN).bEnabled) << "re-set from the partner's words";
    QuickEvolWindows::SetPartner(&Tamer());
    EXPECT_EQ(m_pBar->GetPartner(), nullptr) << "only the partner class is taken";

    m_pBar->SetPartner(&Partner());
    QuickEvolWindows::Highlight(RIDER);
    EXPECT_EQ(m_pBar->GetSlot(RIDER).nPress, cQuickEvol::PRESS_HOVER);
    g_dGameTime = kNow + 50.0;
    QuickEvolWindows::StartCooldown();
    EXPECT_EQ(m_pBar->GetEvolutionCooldown().dLastStart, kNow + 50.0);
    EXPECT_EQ(m_pBar->GetEvolutionCooldown().dDuration, 8.15);

    // An evolution asked while riding waits for the dismount, which carries it out.
    g_dGameTime = kNow + 100.0;
    Partner().SetRide(true);
    // A riding partner has to dismount first: the call queues RIDE_OFF and keeps the evolution
    // until ActPending, which uses it up, so a second call adds nothing.
    m_pBar->UseSlot(RIDER, false);
    EXPECT_EQ(Pending(cData_ServerSync::RIDE_OFF), 1);
    EXPECT_EQ(Pending(cData_ServerSync::EVOLUTION), 0);
    Partner().SetRide(false);
    QuickEvolWindows::ActPending();
    EXPECT_EQ(Pending(cData_ServerSync::EVOLUTION), 1);
    QuickEvolWindows::ActPending();
    EXPECT_EQ(Pending(cData_ServerSync::EVOLUTION), 1) << "once";
}

} // namespace
} // namespace test

namespace test {
namespace {

class QuickEvolKeyTest : public QuickEvolTest
{
protected:
    void SetUp() override
    {
        QuickEvolTest::SetUp();
        m_pInput = std::make_unique<cGameInput>();
        m_kKeys.aBinding[16] = {VK_INSERT, 0, 0, {}};
        m_pInput->SetBindings(&m_kKeys);
        m_pTooltips = std::make_unique<cTooltipMng>();
        m_pTooltips->Create();
        // The first slot is the plain form, which is refused with 13005 unless its items are in
        // the bag.
        GiveItems();
    }
    void TearDown() override
    {
        m_pTooltips.reset();
        m_pInput.reset();
        QuickEvolTest::TearDown();
    }
    void Send(uint32_t uMessage, uint32_t uKey)
    {
        cGameInput::sKEY_MESSAGE kMessage;
        kMessage.uMessage = uMessage;
        kMessage.wParam = uKey;
        // The scan code goes in from bit 16 and the low word holds a repeat count of 1, as Windows
        // packs a key message: scan code 0x2A for Shift gives 0x2A0001. The release bits stay
        // clear, so only uMessage tells a press from a release.
        kMessage.lParam = static_cast<intptr_t>((MapVirtualKeyW(uKey, MAPVK_VK_TO_VSC) << 16) | 1u);
        m_pInput->OnMessage(kMessage);
    }
    cTooltip& Tooltip() { return *m_pTooltips->GetTooltip(); }

    std::unique_ptr<cGameInput> m_pInput;
    sMACRO_KEY m_kKeys{};
    std::unique_ptr<cTooltipMng> m_pTooltips;
};

TEST_F(QuickEvolKeyTest, TheFirstSlotsKeyUsesItOnRelease)
{
    Send(WM_KEYDOWN, VK_INSERT);
    EXPECT_EQ(Pending(cData_ServerSync::EVOLUTION), 0) << "nothing on the key's press";
    Send(WM_KEYUP, VK_INSERT);
    EXPECT_EQ(Pending(cData_ServerSync::EVOLUTION), 1);
    // Starts at -1 because the expected index, PLAIN, is 0; a value left untouched would otherwise
    // pass.
    int32_t nFirst = -1;
    int32_t nSecond = 0;
    m_pBar->GetRequestValues(nFirst, nSecond);
    EXPECT_EQ(nFirst, PLAIN);
}

TEST_F(QuickEvolKeyTest, ShiftOverASlotAsksForItsEvolutionTooltip)
{
    Tooltip().ClearRequest();
    Cursor(SlotPoint(RIDER), CCursor::NONE);
    m_pBar->Update_ForMouse();
    EXPECT_FALSE(Tooltip().IsRequested()) << "no tooltip without Shift";

    // Shift is held from here on, as no release is sent; the cursor has not moved, so Shift alone
    // makes the difference.
    Send(WM_KEYDOWN, VK_SHIFT);
    ASSERT_TRUE(m_pInput->IsShiftDown());
    m_pBar->Update_ForMouse();
    ASSERT_TRUE(Tooltip().IsRequested());
    EXPECT_EQ(Tooltip().GetKind(), cTooltip::KIND_EVOL_SLOT);
    EXPECT_EQ(Tooltip().GetMainId(), cQuickEvol::kWindowType);
    EXPECT_EQ(Tooltip().GetMinWidth(), 310);
    EXPECT_EQ(Tooltip().GetAnchorSize(), (CsPoint{21, 21}));
    EXPECT_EQ(Tooltip().GetRequestValue(0), 6) << "the target's slot number, which the tooltip looks up";
    EXPECT_EQ(Tooltip().GetRequestValue(1), Forms::FORM_RIDER);
    EXPECT_EQ(Tooltip().GetRequestValue(2), Forms::FORM_BASE);
    EXPECT_EQ(Tooltip().GetRequestValue(4), RIDER) << "the bar position, for the key the tooltip names";
}

} // namespace
} // namespace test
