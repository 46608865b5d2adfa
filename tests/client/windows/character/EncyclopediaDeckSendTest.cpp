// The encyclopedia's deck switch over a live game connection: the name button's boxes 30673 (the deck in
// use) and 30672 (another complete deck), whose OK makes the server receive 3236 with 0 or the deck and
// switches the model's deck (event 150); the deck tab is rebuilt with its scroll position kept. Without
// window 141, or offline, the boxes change nothing.
#include "EncyclopediaWindowSupport.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cString.h"
#include "client/windows/common/cMessageBox.h"

#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// The packet's body is one 32-bit deck number, low byte first. Deck 3 arrives as 3, 0, 0, 0, and
// switching off sends four zero bytes.
constexpr uint16_t kDeckPacket = 3236;

// Lets a connection fixture be used as a member of another fixture, which needs FontTest as its
// base. Start and Stop open up the protected set-up and tear-down, and the using lines do the same
// for the checks.
class Connection final : public test::ReadyGameConnectionTest
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using GameConnectionTest::ExpectNext;
    using GameConnectionTest::ExpectNothingBeforeMarker;
    using GameConnectionTest::printed;

private:
    // testing::Test leaves TestBody pure virtual, so an object made by hand must define it. It is
    // never run as a test.
    void TestBody() override {}
};

class EncyclopediaDeckSend : public test::FontTest
{
protected:
    // The connection is started before its printer is hooked, and the window fixture comes last.
    // TearDown undoes this in the opposite order.
    void SetUp() override
    {
        FontTest::SetUp();
        SetScreen(1024, 768);
        m_kNet.Start();
        // A printed code opens its box, as the HUD's printer does.
        m_kNet.printed->kOnPrint = [](int nCode, void*) { g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2); };
        m_kFixture.Start();
    }
    void TearDown() override
    {
        // Boxes a test left open are closed first, while the window fixture and the connection are
        // still running.
        g_MessageBoxList.CloseAll(false);
        m_kFixture.Stop();
        m_kNet.Stop();
        FontTest::TearDown();
    }

    // The result must be set before the box closes, since closing is what delivers the answer.
    // CloseLastBox takes no code, so the box asked for has to be the newest one. A failed
    // assertion here leaves only this helper, not the calling test.
    static void AnswerOk(int nCode)
    {
        cMessageBox* pBox = g_MessageBoxList.FindBox(nCode);
        ASSERT_NE(pBox, nullptr);
        pBox->SetResult(cMessageBox::RESULT_OK);
        g_MessageBoxList.CloseLastBox(0.0f);
    }
    // Eight complete one-creature decks, 1 to 8, over families 201-208.
    void EightDecks()
    {
        std::vector<test::BookFamily> kFamilies;
        std::vector<test::BookDeck> kDecks;
        for (int i = 1; i <= 8; ++i) {
            kFamilies.push_back({200 + i, L"A" + std::to_wstring(i), {1}});
            kDecks.push_back({static_cast<uint16_t>(i), L"Deck " + std::to_wstring(i), {{200 + i, 0, 200 + i}}});
        }
        m_kFixture.Tables(kFamilies, kDecks);
        // Each family has the single slot 1, and one flag opens it, which completes the deck with
        // that creature. The records must follow the tables, because a record for a family without
        // an entry is dropped.
        for (int i = 1; i <= 8; ++i)
            test::FireBookEntry(static_cast<uint32_t>(200 + i), 1, {1}, {0, 0, 0, 0}, 10000, 0);
    }
    // The tabs count from 0 with the groups first, so the number of groups is the index of the
    // deck tab behind them. The tab is checked and built in separate steps, then drawn.
    void OpenDecks()
    {
        ASSERT_NE(m_kFixture.Open(), nullptr);
        const int nDeckTab = m_kFixture.Window()->GetGroupCount();
        m_kFixture.Window()->GetTabs()->SetCheckIndex(nDeckTab, false);
        m_kFixture.Window()->BuildTab(nDeckTab);
        m_kFixture.Draw();
    }
    // Clicks the name button of list row n.
    void ClickButtonOfRow(int nRow)
    {
        m_kFixture.Draw();
        int nIndex = 0;
        for (cListBoxItem* pItem : m_kFixture.Window()->GetList()->GetItems()) {
            if (nIndex++ != nRow)
                continue;
            auto* pElement = static_cast<cString::sBUTTON*>(pItem->GetItem()->FindElementByType(cString::BUTTON));
            const CsPoint kAt = pElement->m_pButton->GetClient();
            m_kFixture.Click({kAt.x + 5, kAt.y + 5});
        }
    }

    Connection m_kNet;
    test::EncyclopediaWindowFixture m_kFixture;
};

TEST_F(EncyclopediaDeckSend, TheConfirmedSwitchesReachTheServerAndTheModelAndKeepTheScroll)
{
    EightDecks();
    // Deck 4 is put in use through the model before the window opens, so the first click meets the
    // switch-off case.
    sBOOK_DECK_USE kUse{4, 1};
    g_pGameEventMng->FireEvent(EncyclopediaContents::EVENT_USE_DECK, &kUse);
    OpenDecks();
    // The list is moved off its start, because a rebuild that returned to position 0 could not be
    // noticed otherwise.
    m_kFixture.Window()->GetScrollBar()->SetCurPosIndex(1);
    ASSERT_EQ(m_kFixture.Window()->GetScrollBar()->GetCurPos(), 1);

    // Deck 4 (row 3) is in use: box 30673 switches it off.
    ClickButtonOfRow(3);
    EXPECT_EQ(m_kNet.printed->kPrinted, std::vector<int>{cEncyclopedia::kMsgDeckOff});
    AnswerOk(cEncyclopedia::kMsgDeckOff);
    m_kNet.ExpectNext(kDeckPacket, {0, 0, 0, 0});
    EXPECT_EQ(m_kFixture.Contents()->GetUseDeck(), EncyclopediaContents::kNoDeck);
    EXPECT_EQ(m_kFixture.Contents()->FindDeckInfo(4)->bInUse, 0);
    EXPECT_EQ(m_kFixture.Window()->GetScrollBar()->GetCurPos(), 1) << "the rebuilt tab keeps its place";
    EXPECT_TRUE(m_kFixture.Window()->GetRowButtons().front()->IsEnable()) << "none in use: deck 1 can be chosen";

    // Deck 3 (row 2): box 30672 switches it on.
    m_kNet.printed->kPrinted.clear();
    ClickButtonOfRow(2);
    EXPECT_EQ(m_kNet.printed->kPrinted, std::vector<int>{cEncyclopedia::kMsgDeckOn});
    AnswerOk(cEncyclopedia::kMsgDeckOn);
    m_kNet.ExpectNext(kDeckPacket, {3, 0, 0, 0});
    EXPECT_EQ(m_kFixture.Contents()->GetUseDeck(), 3);
    EXPECT_EQ(m_kFixture.Contents()->FindDeckInfo(3)->bInUse, 1);
    EXPECT_EQ(m_kFixture.Window()->GetScrollBar()->GetCurPos(), 1);
    EXPECT_FALSE(m_kFixture.Window()->GetRowButtons().front()->IsEnable()) << "deck 3 in use: deck 1 shaded";
}

// The boxes are opened directly and answered with OK while no encyclopedia window exists. There is
// no chosen deck to act on, so neither the server nor the model may see a change.
TEST_F(EncyclopediaDeckSend, WithoutTheWindowTheBoxesSendNothing)
{
    EightDecks();
    for (int nCode : {cEncyclopedia::kMsgDeckOn, cEncyclopedia::kMsgDeckOff}) {
        g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2);
        AnswerOk(nCode);
    }
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_EQ(m_kFixture.Contents()->GetUseDeck(), EncyclopediaContents::kNoDeck);
}

TEST_F(EncyclopediaDeckSend, OfflineTheBoxSwitchesNothing)
{
    EightDecks();
    OpenDecks();
    ClickButtonOfRow(2);
    // The click alone records the choice, 3 for row 2. This makes sure the OK below has a real
    // deck to switch to, so that being offline is the only thing stopping it.
    ASSERT_EQ(m_kFixture.Window()->GetDeckChoice(), 3);
    // Clearing the global pointer makes the client look offline while the connection itself stays
    // up. It is put back before the last check, which needs the connection. A failed assertion in
    // AnswerOk returns only from that helper, so the pointer is restored in that case too.
    cCliGame* pGame = std::exchange(net::g_pGame, nullptr);
    AnswerOk(cEncyclopedia::kMsgDeckOn);
    net::g_pGame = pGame;
    EXPECT_EQ(m_kFixture.Contents()->GetUseDeck(), EncyclopediaContents::kNoDeck);
    m_kNet.ExpectNothingBeforeMarker();
}

} // namespace
