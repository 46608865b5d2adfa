// The loot notice windows: the lines per member, the notices the model's loot rolls queue with their
// three seconds each, the roll and rule icon shown, a member leaving, the player's own window and a short
// notification; and neither window takes the mouse from the windows beneath.
#include "PartyWindowsTestSupport.h"

#include "client/network/ItemPayloads.h"
#include "client/shell/event/ContentsStream.h"
#include "client/table/cItemData.h"
#include "client/ui/cListBox.h"
#include "client/ui/cPtrArray.h"
#include "client/windows/social/cMyItemLoot.h"
#include "client/windows/social/cPartyItemLoot.h"
#include "support/net/game/GameTables.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace test {
namespace {

using Names = std::vector<std::wstring>;

// A window under the loot windows that counts the mouse passes it gets with the cursor over it.
class MouseCountWindow : public cBaseWindow
{
public:
    // Static, so a test can read it without holding the window. It is not cleared by a new window:
    // set it to 0 before each measurement.
    static inline int s_nPassesOver = 0;
    int GetWindowType() const override { return WT_FRIEND_LIST; }
    void Destroy() override { DeleteScript(); }
    void Create(int) override
    {
        if (BeginCreate())
            InitScript(nullptr, 100, 100, 600, 500, false);
    }
    void Update(float*) override {}
    int Update_ForMouse() override
    {
        // The base class decides whether the cursor is over the window; its answer is counted and
        // handed on unchanged.
        const int nResult = cBaseWindow::Update_ForMouse();
        if (nResult != 0)
            ++s_nPassesOver;
        return nResult;
    }
    void Render() override {}
    void ResetDevice() override {}
};

class cBaseLootTest : public PartyWindowsTest
{
protected:
    void SetUp() override
    {
        PartyWindowsTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pTables = std::make_unique<GameTables>(std::vector<GameTables::Item>{{5001, 4001, L"Sword"},
                                                                              {5002, 4001, L"Shield"},
                                                                              {5003, 4001, L"Helm"}},
                                                 std::vector<GameTables::TimeGroup>{}, 0, 0);
        // A fatal failure here makes the test framework skip the test's body, so no test runs
        // without its item names.
        ASSERT_TRUE(m_pTables->Loaded());
    }
    void TearDown() override
    {
        m_pTables.reset();
        PartyWindowsTest::TearDown();
    }

    static cPartyItemLoot* Members() { return cGameInterface::GetWindowSafe<cPartyItemLoot>(); }
    static cMyItemLoot* Mine() { return cGameInterface::GetWindowSafe<cMyItemLoot>(); }
    // Ann (1) and Bob (2), the player (0) leads.
    void JoinTwo() { Join(77, 0, 0, {Member(1, L"Ann"), Member(2, L"Bob")}); }
    // The model's loot roll (event 196): the winner got two of the item with the roll (none for 0).
    static void Drop(const std::wstring& strWinner, uint32_t nItem, uint8_t nRoll = 0)
    {
        net::sITEM_LETTER kLetter;
        kLetter.strText = strWinner;
        // Item id and count share one word: the id lies in the low bits and the count, 2, is
        // shifted above it. The icon test reads them back as 5002 and 2.
        kLetter.nItemWord = nItem | (2u << cItemData::COUNT_SHIFT);
        // Without a roll the letter has no lines at all; with one it has a single line that pairs
        // the roll with the winner.
        if (nRoll != 0)
            kLetter.kLines = {{nRoll, strWinner}};
        Fire(CPartyContents::EVENT_LOOT_ROLL, &kLetter);
    }
    static void Tick(cBaseLoot* pWindow, float fSeconds) { pWindow->Update(&fSeconds); }
    // What a member's line shows: the item name while shown, "" while hidden.
    static std::wstring Shown(const cBaseLoot* pWindow, int32_t nSlot)
    {
        // A slot without a line makes at() throw, which fails the test instead of passing for a
        // hidden line.
        const cBaseLoot::sLOOT_FRAME& kFrame = pWindow->GetFrames().at(nSlot);
        return kFrame.pLine->m_bShow ? kFrame.pItemName->m_kText.GetTextInfo().szText : std::wstring();
    }
    static Names MemberLines(const cBaseLoot* pWindow)
    {
        Names kNames;
        // Element 4 of a line is the member's name, the same index the drawing test uses.
        for (const cListBoxItem* pItem : pWindow->GetList()->GetItems())
            kNames.push_back(TextAt(pItem, 4));
        return kNames;
    }

    std::unique_ptr<GameTables> m_pTables;
};

TEST_F(cBaseLootTest, EachOtherMemberHasAHiddenLineInTheMemberOrder)
{
    JoinTwo();
    ASSERT_NE(Members(), nullptr);
    EXPECT_EQ(Members()->GetRootClient(), (CsPoint{210, 207}));
    EXPECT_EQ(Members()->GetRootSize(), (CsPoint{202, 260}));
    EXPECT_EQ(MemberLines(Members()), (Names{L"Ann", L"Bob"}));
    for (const cListBoxItem* pItem : Members()->GetList()->GetItems()) {
        EXPECT_FALSE(pItem->m_bShow);
        EXPECT_EQ(pItem->m_nHeight, cBaseLoot::kLineHeight);
    }
    sPARTY_MEMBER kCid = Member(3, L"Cid");
    // The same member is announced twice; the second event must find the line of slot 3 and add
    // none.
    Fire(CPartyContents::EVENT_MEMBER_JOINED, &kCid);
    Fire(CPartyContents::EVENT_MEMBER_JOINED, &kCid);
    EXPECT_EQ(MemberLines(Members()), (Names{L"Ann", L"Bob", L"Cid"})) << "one line a member";
}

TEST_F(cBaseLootTest, ThreeDropsForOneMemberShowOneAfterAnotherForThreeSecondsEach)
{
    JoinTwo();
    Drop(L"Bob", 5001);
    // Half a second of the first notice passes before the other two arrive. They wait behind it
    // with their full time.
    Tick(Members(), 0.5f);
    Drop(L"Bob", 5002);
    Drop(L"Bob", 5003);
    struct sSTEP
    {
        float fSeconds;
        const wchar_t* szShown;
    };
    // Quarters of a second add up exactly.
    const sSTEP kSteps[] = {{0.0f, L"Sword"},   {2.25f, L"Sword"}, {0.25f, L"Shield"}, {2.75f, L"Shield"},
                            {0.25f, L"Helm"},   {2.75f, L"Helm"},  {0.25f, L""}};
    for (const sSTEP& kStep : kSteps) {
        Tick(Members(), kStep.fSeconds);
        EXPECT_EQ(Shown(Members(), 2), kStep.szShown);
    }
    EXPECT_EQ(Shown(Members(), 1), L"") << "Ann's line stayed hidden";
    EXPECT_TRUE(Members()->GetQueues().at(2).empty());
}

TEST_F(cBaseLootTest, AtMostOneNoticeEndsInAFrame)
{
    JoinTwo();
    Drop(L"Ann", 5001);
    Drop(L"Bob", 5002);
    // Both notices are due with this tick, but only Ann's is ended. Bob's loses nothing in this
    // frame, so it still needs 0.5 + 2.5 = 3.0 seconds.
    Tick(Members(), 3.0f);
    EXPECT_EQ(Shown(Members(), 1), L"");
    EXPECT_EQ(Shown(Members(), 2), L"Shield") << "not counted down behind the notice that ended";
    Tick(Members(), 0.5f);
    EXPECT_EQ(Shown(Members(), 2), L"Shield");
    Tick(Members(), 2.5f);
    EXPECT_EQ(Shown(Members(), 2), L"");
}

TEST_F(cBaseLootTest, ANoticeShowsItsItemRollAndRuleIcon)
{
    JoinTwo();
    struct sROW
    {
        uint8_t nRule;
        uint8_t nRandom;
        uint8_t nRoll;
        int nIcon;
        const wchar_t* szRoll;
    };
    // Rule 1 is the one tried with both values of the random flag: 1 gives icon 15 and 0 gives 17.
    // A roll of 0 shows as an empty text, not as "0".
    const sROW kRows[] = {{0, 0, 0, 14, L""}, {1, 1, 57, 15, L"57"}, {1, 0, 0, 17, L""}, {2, 0, 9, 16, L"9"}};
    for (const sROW& kRow : kRows) {
        // The rule is set before the drop, so the notice is built under the rule of its row.
        m_pModel->SetLootRule(kRow.nRule, kRow.nRandom, 1);
        Drop(L"Ann", 5002, kRow.nRoll);
        // The frame belongs to the member's line and not to the notice, so the reference is still
        // good after the tick that hides the line.
        const cBaseLoot::sLOOT_FRAME& kAnn = Members()->GetFrames().at(1);
        ASSERT_TRUE(kAnn.pLine->m_bShow);
        EXPECT_EQ(kAnn.pRoll->m_kText.GetTextInfo().szText, kRow.szRoll);
        EXPECT_EQ(kAnn.pRuleIcon->m_nKind, 34);
        EXPECT_EQ(kAnn.pRuleIcon->m_nIndex, kRow.nIcon) << "rule " << int(kRow.nRule) << ", random " << int(kRow.nRandom);
        EXPECT_EQ(kAnn.pItemIcon->m_nIndex, 5002) << "the item id";
        EXPECT_EQ(kAnn.pItemIcon->m_nSubIndex, 2) << "the count";
        EXPECT_EQ(kAnn.pItemName->m_kText.GetTextInfo().szText, L"Shield");
        // Uses up the notice's whole time. Otherwise the next row's drop would wait behind it and
        // the checks would read the old one.
        Tick(Members(), 3.0f);
        EXPECT_FALSE(kAnn.pLine->m_bShow);
    }
}

// Where a shown line's elements are drawn, from the line's origin: each at its own point, as if alone on
// the line.
TEST_F(cBaseLootTest, EveryElementOfALineIsDrawnAtItsOwnPointFromTheLinesOrigin)
{
    JoinTwo();
    Drop(L"Bob", 5002, 57);
    // The elements get their screen points while drawing, so the window is rendered before any
    // position is read.
    Members()->Render();
    const cBaseLoot::sLOOT_FRAME& kBob = Members()->GetFrames().at(2);
    ASSERT_TRUE(kBob.pLine->IsDrawn());
    const cString* pLine = kBob.pLine->GetItem();
    const CsPoint kRoot = Members()->GetRootClient();
    // Bob is second in the member order, so his line starts one line height and one gap below the
    // window's origin, although Ann's line above is hidden.
    const CsPoint kOrigin{kRoot.x, kRoot.y + cBaseLoot::kLineHeight + cBaseLoot::kLineGap}; // the 2nd line
    // For a text the drawn point is read from its sprite's render offset, while icons and the
    // background answer through GetPos.
    const auto TextAtPoint = [](cString::sELEMENT* pText) {
        return static_cast<cString::sTEXT*>(pText)->m_kText.GetSprite()->GetRenderOffset();
    };
    struct sROW
    {
        const char* szWhat;
        CsPoint kDrawn;
        CsPoint kAt; // from the line's origin
    };
    // The points do not follow from one another: the roll at (48, 64) lies below the member name
    // and 4 to the left of it. A layout that placed each element after the previous one would fail
    // here.
    const sROW kRows[] = {
        // The background texture sits at (6, 6) inside its point.
        {"background", pLine->GetElement(0)->GetPos(), {0, 0}},
        {"item icon", kBob.pItemIcon->GetPos(), {7, 12}},
        {"item name", TextAtPoint(kBob.pItemName), {52, 12}},
        {"rule icon", kBob.pRuleIcon->GetPos(), {22, 46}},
        {"member name", TextAtPoint(pLine->GetElement(4)), {52, 45}},
        {"roll", TextAtPoint(kBob.pRoll), {48, 64}},
    };
    for (const sROW& kRow : kRows)
        EXPECT_EQ(kRow.kDrawn, (CsPoint{kOrigin.x + kRow.kAt.x, kOrigin.y + kRow.kAt.y})) << kRow.szWhat;
}

TEST_F(cBaseLootTest, AMemberLeavingTakesItsLineAndItsWaitingNotices)
{
    JoinTwo();
    // Bob gets one notice that shows and one that waits, so the departure has to drop both kinds.
    // Ann's notice is there to prove that other slots are left alone.
    Drop(L"Bob", 5001);
    Drop(L"Bob", 5002);
    Drop(L"Ann", 5003);
    uint8_t nSlot = 2;
    // The event's data is the bare slot number, not a member record.
    Fire(CPartyContents::EVENT_MEMBER_LEFT, &nSlot);
    EXPECT_EQ(MemberLines(Members()), (Names{L"Ann"}));
    EXPECT_EQ(Members()->GetFrames().count(2), 0u);
    EXPECT_EQ(Members()->GetQueues().count(2), 0u);
    EXPECT_EQ(Shown(Members(), 1), L"Helm");
}

TEST_F(cBaseLootTest, ThePlayersOwnNoticesShowOnlyInItsOwnOneLineWindow)
{
    JoinTwo();
    ASSERT_NE(Mine(), nullptr);
    EXPECT_EQ(Mine()->GetRootClient(), (CsPoint{428, 520}));
    EXPECT_EQ(Mine()->GetRootSize(), (CsPoint{202, 80}));
    EXPECT_EQ(MemberLines(Mine()), (Names{kOwnName}));
    // The player holds slot 0, which has a line in the own window only; the winner's name decides
    // which of the two windows takes the notice.
    Drop(kOwnName, 5001, 80);
    EXPECT_EQ(Shown(Mine(), 0), L"Sword");
    EXPECT_EQ(Mine()->GetFrames().at(0).pRoll->m_kText.GetTextInfo().szText, L"80");
    EXPECT_EQ(Shown(Members(), 1), L"");
    EXPECT_EQ(Shown(Members(), 2), L"");
    Drop(L"Ann", 5002);
    EXPECT_EQ(Shown(Mine(), 0), L"Sword");
    EXPECT_EQ(Shown(Members(), 1), L"Shield");
    // This counts the slots that have a queue, not the notices: slot 0 is the only key.
    EXPECT_EQ(Mine()->GetQueues().size(), 1u) << "the member's notice never reached the own window";
}

TEST_F(cBaseLootTest, AShortNotificationQueuesANoticeOfCountOneAndZeros)
{
    JoinTwo();
    // Two values are too few for a whole notice, so the defaults stand. Even the 5001 written here
    // does not become the item id, which stays 0.
    ContentsStream kShort;
    kShort.WriteInt(7);
    kShort.WriteInt(5001);
    Members()->Notify(CPartyContents::NOTIFY_MEMBER_LOOT, kShort);
    ASSERT_EQ(Members()->GetQueues().count(0), 1u) << "slot 0: no member has a line";
    const cBaseLoot::sLOOT_ENTRY& kEntry = Members()->GetQueues().at(0).front();
    EXPECT_EQ(kEntry.nCount, 1);
    EXPECT_EQ(kEntry.nItemID, 0);
    EXPECT_EQ(kEntry.nRoll, 0);
    EXPECT_FLOAT_EQ(kEntry.fTimeLeft, cBaseLoot::kNoticeSeconds);
    EXPECT_TRUE(kEntry.strItemName.empty());
    // The queue of slot 0 is counted down although this window has no line for it, so such notices
    // do not pile up.
    Tick(Members(), 3.0f);
    EXPECT_TRUE(Members()->GetQueues().at(0).empty()) << "it expires unseen";
}

TEST_F(cBaseLootTest, NeitherLootWindowTakesAClickFromTheWindowsBeneath)
{
    // Takes the place of the friend window's creator for this test; the fixture's TearDown
    // registers the saved one again.
    UI::RegisterWindowCreator(WT_FRIEND_LIST, []() -> cBaseWindow* { return new MouseCountWindow; });
    cBaseWindow* pBeneath = g_pGameIF->OpenWindow(WT_FRIEND_LIST);
    ASSERT_NE(pBeneath, nullptr);
    JoinTwo();
    Drop(L"Ann", 5001);
    Drop(kOwnName, 5002);
    // No time passes in the updates of this test, so both notices stay up while the mouse is
    // tried.
    float fElapsed = 0.0f;
    Mouse({0, 0}, CCursor::NONE);
    g_pGameIF->Update(&fElapsed); // the raises of the windows opened last
    const cPtrArray& kShown = g_pGameIF->GetShownWindows();
    const auto IndexOf = [&kShown](const cBaseWindow* pWindow) {
        for (int i = 0; i < kShown.GetSize(); ++i) {
            if (kShown.GetAt<cBaseWindow>(i) == pWindow)
                return i;
        }
        return -1;
    };
    for (cBaseLoot* pWindow : {static_cast<cBaseLoot*>(Members()), static_cast<cBaseLoot*>(Mine())}) {
        ASSERT_GE(IndexOf(pWindow), 0);
        // A lower index means nearer to the front. Without this order the window beneath could get
        // its mouse pass first and the count below would prove nothing.
        ASSERT_LT(IndexOf(pWindow), IndexOf(pBeneath)) << pWindow->GetWindowName() << " lies above";
        const CsPoint kRoot = pWindow->GetRootClient();
        // The point has to lie in both windows. For the own window it is (528, 540), inside the
        // area from (100, 100) to (700, 600) that the counting window covers.
        const CsPoint kOver{kRoot.x + 100, kRoot.y + 20};
        MouseCountWindow::s_nPassesOver = 0;
        Mouse(kOver, CCursor::NONE);
        g_pGameIF->Update(&fElapsed);
        // One update must bring exactly one pass: 0 would mean the loot window kept the mouse.
        EXPECT_EQ(MouseCountWindow::s_nPassesOver, 1) << pWindow->GetWindowName() << ": the manager went on";
        for (const int nState : {CCursor::PRIMARY_DOWN, CCursor::PRIMARY_UP, CCursor::SECONDARY_DOWN}) {
            Mouse(kOver, nState);
            // Asks the loot window directly, since a result other than 0 is how a window reports
            // the mouse as its own.
            EXPECT_EQ(pWindow->Update_ForMouse(), 0) << pWindow->GetWindowName() << ", state " << nState;
        }
    }
}

} // namespace
} // namespace test
