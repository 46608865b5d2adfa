// The channel model and the channel bar: the list, the current channel, the query record, the change
// with its question and refusals, the listing, and the bar's inert play mode.
#include "ChannelTestSupport.h"

#include "client/network/GamePayloads.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/contents/UIContentsEventRounter.h"
#include "client/shell/event/sSTATE_QUERY.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/hud/ChannelContents.h"
#include "client/windows/hud/cChannel.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamerUser.h"

#include "support/ByteWriter.h"

#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Packet numbers the tests expect on the wire. The list request has an empty body; both changes
// carry the channel as 32 bits.
constexpr uint16_t kListRequest = 1713;
constexpr uint16_t kChangeRequest = 1050;
constexpr uint16_t kOperatorChange = 9951;

class ChannelTest : public test::ChannelWindowsTest
{
protected:
    // Play mode, pending change and pop-up are globals that would leak into the next test.
    // Deleting the pop-up is fine in tests that made none, as deleting null does nothing.
    void TearDown() override
    {
        g_nPlayMode = 0;
        g_bChannelChange = 0;
        delete g_pPopUpWindow;
        g_pPopUpWindow = nullptr;
        test::ChannelWindowsTest::TearDown();
    }

    // Event 114 with states: the given channels at their values, the others 255.
    static void List(std::initializer_list<std::pair<int, uint8_t>> kStates)
    {
        sCHANNEL_STATES kList;
        // 255 marks a channel that is not offered, so filling with 0xFF withdraws every channel
        // not named in the call.
        std::memset(kList.aState, 0xFF, sizeof(kList.aState));
        for (const auto& [nChannel, nState] : kStates)
            kList.aState[nChannel] = nState;
        Fire(ChannelContents::EVENT_LIST, &kList);
    }
    static void Current(uint32_t nChannel) { Fire(ChannelContents::EVENT_CURRENT, &nChannel); }
    // The handlers read the number through a pointer, so the by-value parameter serves as the
    // payload for the length of the call.
    static void Choose(int32_t nChannel) { Fire(ChannelContents::EVENT_CHOSEN, &nChannel); }
    static void Confirm(int32_t nChannel) { Fire(ChannelContents::EVENT_CHANGE_CONFIRMED, &nChannel); }
    // The model fills in the record while the event is being fired, so the answer is complete when
    // Fire returns.
    static sSTATE_QUERY Query()
    {
        sSTATE_QUERY kQuery = sSTATE_QUERY::AllUnset();
        Fire(ChannelContents::EVENT_QUERY, &kQuery);
        return kQuery;
    }
    // Null while the bar has no window, or if the window of that type were of another class.
    static cChannel* Bar() { return dynamic_cast<cChannel*>(g_pGameIF->GetWindow(cChannel::kWindowType)); }
    // Builds the label from the translated format, just as the bar's text is expected to read, so
    // the test does not depend on the language.
    static std::wstring Label(int nChannel)
    {
        wchar_t szLabel[64];
        std::swprintf(szLabel, 64, TranslateKorToEng(L"채널 %d"), nChannel);
        return szLabel;
    }
    static std::vector<uint8_t> U32(uint32_t n) { return test::ByteWriter().U32(n).Data(); }
};

// The player's tamer in a character manager of its own.
class ScopedOwnTamer
{
public:
    // The tables are set up before the manager becomes the global one, and the tamer is registered
    // last.
    ScopedOwnTamer() : m_pPrevious(g_pCharMng)
    {
        m_kManager.InitTables();
        g_pCharMng = &m_kManager;
        m_kManager.SetMyTamer(&m_kTamer);
    }
    // The tamer is declared after the manager and so destroyed before it; the manager must have
    // let go of it by then.
    ~ScopedOwnTamer()
    {
        m_kManager.SetMyTamer(nullptr);
        g_pCharMng = m_pPrevious;
    }
    CTamerUser& Tamer() { return m_kTamer; }

private:
    CCharMng m_kManager;
    CTamerUser m_kTamer;
    CCharMng* m_pPrevious;
};

// The same event does two things: with the bar hidden it opens it, with the bar shown it opens the
// pop-up list at the bar.
TEST_F(ChannelTest, TheListOpensTheBarWhileHiddenAndOpensThePopUpListWhileShown)
{
    List({{0, 0}, {1, 3}});
    ASSERT_TRUE(g_pGameIF->IsShowWindow(cChannel::kWindowType)) << "the list opens the hidden bar";
    cChannel* pBar = Bar();
    ASSERT_NE(pBar, nullptr);
    ASSERT_EQ(pBar->GetContents(), m_pChannel);
    EXPECT_EQ(pBar->GetRootClient(), (CsPoint{714, 2}));

    Current(4);
    EXPECT_EQ(std::wstring(pBar->GetLabel()->GetInfo().GetText()), Label(4));

    // Made only now, so the first list above has no pop-up to open. TearDown deletes it.
    g_pPopUpWindow = new cPopUpWindow;
    // Disabled by hand, as a click on it would, to show that the arriving list enables it again.
    pBar->GetListButton()->SetEnable(false);
    List({{2, 5}});
    EXPECT_TRUE(pBar->GetListButton()->IsEnable()) << "the list arrived";
    ASSERT_TRUE(g_pPopUpWindow->IsShown());
    EXPECT_EQ(g_pPopUpWindow->GetKind(), cPopUpWindow::KIND_CHANNEL);
    EXPECT_EQ(g_pPopUpWindow->GetDrawnPos(), (CsPoint{cChannel::kDesignX, cChannel::kDesignY})) << "at the bar";
    EXPECT_GE(g_pPopUpWindow->GetFrameSize().x, cChannel::kWidth) << "at least as wide as the bar";
    // The second list replaces the first: channels 0 and 1 are back at 255, and only channel 2
    // remains as a line, with its number in the tag.
    ASSERT_EQ(g_pPopUpWindow->GetLines().GetSize(), 1) << "the menu read the one offered channel through 118";
    EXPECT_EQ(g_pPopUpWindow->GetLines().GetList().front()->m_anTag[0], 2);
}

// Follows one change from request to failure through the query record. Channel 31, the last of the
// states, was not listed and so reads 255.
TEST_F(ChannelTest, TheQueryRecordHoldsTheCurrentAndRequestedChannelsAndTheStates)
{
    List({{0, 0}, {6, 2}});
    Current(4);
    ASSERT_TRUE(m_pChannel->BeginChannelChange(6));
    const sSTATE_QUERY kQuery = Query();
    EXPECT_EQ(kQuery.nCurrent, 4);
    EXPECT_EQ(kQuery.nRequested, 6);
    EXPECT_EQ(kQuery.aState[0], 0);
    EXPECT_EQ(kQuery.aState[6], 2);
    EXPECT_EQ(kQuery.aState[31], 255);
    EXPECT_EQ(g_bChannelChange, 1) << "the change is pending";

    // The failure carries no channel; the model withdraws the one it had requested, here 6.
    Fire(ChannelContents::EVENT_CHANGE_FAILED);
    EXPECT_EQ(Query().aState[6], 255) << "the failed channel is no longer offered";
}

// Three cases in order: the current channel is ignored silently, a fight is refused with a
// message, and otherwise a question is asked. None of them changes the channel by itself.
TEST_F(ChannelTest, ChoosingAChannelAsksUnlessItIsTheCurrentOneOrTheTamerFights)
{
    ScopedOwnTamer kTamer;
    Current(4);
    Choose(4);
    EXPECT_TRUE(Printed().empty()) << "the current channel asks nothing";

    kTamer.Tamer().SetBattle();
    Choose(6);
    EXPECT_EQ(Printed(), std::vector<int>{ChannelContents::kMsgInBattle});
    // A refused choice must not send anything to the server.
    m_kNet.ExpectNothingBeforeMarker();

    kTamer.Tamer().SetBattleEnd();
    Printed().clear();
    std::wstring strText;
    // Stands in for the message display and opens the box during the print, because the model then
    // looks up the box to store the chosen channel in it. The cast holds for this message, whose
    // argument is a wide text.
    m_kNet.printed->kOnPrint = [&strText](int nCode, void* pText) {
        strText = static_cast<const wchar_t*>(pText);
        g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2);
    };
    Choose(6);
    EXPECT_EQ(Printed(), std::vector<int>{ChannelContents::kMsgConfirmChange});
    EXPECT_EQ(strText, L"6 ");
    const cMessageBox* pBox = g_MessageBoxList.FindBox(ChannelContents::kMsgConfirmChange);
    ASSERT_NE(pBox, nullptr);
    // The box carries the channel, so the confirmation can later name the one that was asked
    // about.
    EXPECT_EQ(pBox->m_nValue1, 6);
}

// The first confirmation goes through, both to the server and to the router's observers. The next
// two are refused because a trade or a personal store is open.
TEST_F(ChannelTest, AConfirmedChangeSendsTheChannelUnlessTradingOrSelling)
{
    int nRouted = -1;
    // An observer that does nothing but read the channel from the notification's stream; the other
    // overrides are there because the interface demands them.
    struct Listener final : IUIContentBase
    {
        int* pSeen = nullptr;
        int GetContentsID() const override { return 99; }
        bool Initialize() override { return true; }
        void Uninitialize() override {}
        bool ConnectContents(ContentsSystem*) override { return true; }
        void Update(float) override {}
        void OnRouterEvent(const int&) override {}
        void OnRouterStreamEvent(const int&, ContentsStream& kStream) override { kStream.ReadInt(*pSeen); }
        void OnGameShow() override {}
        void OnGameHide() override {}
    } kListener;
    kListener.pSeen = &nRouted;
    g_pContentsRouter->AddObserver(ChannelContents::kRouterChangeStart, &kListener);

    Confirm(6);
    m_kNet.ExpectNext(kChangeRequest, U32(6));
    EXPECT_EQ(nRouted, 6) << "router notification 8 carries the channel";
    // The listener is a local, so it has to leave the router before the test ends.
    g_pContentsRouter->RemoveObserver(&kListener);

    // The first change left the flag at 1. Clearing it starts the refusals from a state without a
    // pending change, and the last line checks that they did not set it.
    g_bChannelChange = 0;
    g_pGameIF->OpenWindow(WT_TRADE);
    Confirm(7);
    EXPECT_EQ(Printed(), std::vector<int>{ChannelContents::kMsgTrading});
    g_pGameIF->CloseWindow(WT_TRADE);
    // Closing only marks the window; it is deleted here so that the trade is over before the store
    // case.
    g_pGameIF->DeleteClosedWindows();

    Printed().clear();
    g_pGameIF->OpenWindow(WT_PERSON_STORE);
    Confirm(7);
    EXPECT_EQ(Printed(), std::vector<int>{ChannelContents::kMsgPersonStore});
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_EQ(g_bChannelChange, 0);
}

// The states cover channels 0 to 31, so 40 cannot be a target. Instead of a request it prints one
// line for each offered channel and one for the current channel.
TEST_F(ChannelTest, AChannelAbove31ListsTheOfferedChannelsAndRefuses)
{
    List({{0, 0}, {1, 3}});
    Current(1);
    // Drops what the list and the current channel may have printed, so the count below covers the
    // refusal alone.
    m_kNet.lines.clear();
    EXPECT_FALSE(m_pChannel->BeginChannelChange(40));
    ASSERT_EQ(m_kNet.lines.size(), 3u) << "channels 0 and 1, then the current one";
    wchar_t szLine[128];
    std::swprintf(szLine, 128, TranslateKorToEng(L" - - 채널 [%d] 가동중"), 0);
    EXPECT_EQ(m_kNet.lines[0].strText, szLine);
    EXPECT_EQ(m_kNet.lines[0].nCode, ChannelContents::kSystemLineCode);
    std::swprintf(szLine, 128, TranslateKorToEng(L" - - 채널 [%d] 가동중"), 1);
    EXPECT_EQ(m_kNet.lines[1].strText, szLine);
    std::swprintf(szLine, 128, TranslateKorToEng(L"현재 [%d]번째 채널에 접속중"), 1);
    EXPECT_EQ(m_kNet.lines[2].strText, szLine);
    // A negative number is refused as well, and neither call leaves a change pending.
    EXPECT_FALSE(m_pChannel->BeginChannelChange(-1));
    EXPECT_EQ(g_bChannelChange, 0);
}

// The operator's change is sent at once, without a question and with its own packet number, but is
// recorded as the requested channel like any other. The listing prints the offered channels and
// then the current one.
TEST_F(ChannelTest, TheOperatorsCommandsChangeWith9951AndListTheChannels)
{
    int32_t nChannel = 5;
    Fire(ChannelContents::EVENT_OPERATOR_CHANGE, &nChannel);
    m_kNet.ExpectNext(kOperatorChange, U32(5));
    EXPECT_EQ(m_pChannel->GetRequestedChannel(), 5);

    List({{7, 1}});
    m_kNet.lines.clear();
    Fire(ChannelContents::EVENT_OPERATOR_LIST);
    ASSERT_EQ(m_kNet.lines.size(), 2u) << "channel 7, then the current one";
    wchar_t szLine[128];
    std::swprintf(szLine, 128, TranslateKorToEng(L" - - 채널 [%d] 가동중"), 7);
    EXPECT_EQ(m_kNet.lines[0].strText, szLine);
}

// A click sends the request and disables the button, so a second one cannot go out before the
// answer. In the inert mode the same click does nothing.
TEST_F(ChannelTest, TheListButtonAsksForTheListAndWaitsForIt)
{
    List({});
    cChannel* pBar = Bar();
    ASSERT_NE(pBar, nullptr);
    // The bar's corner (714, 2), the button's place in it (101, 5) and 5 more pixels to land
    // inside the button: (820, 12).
    const CsPoint kButton{714 + 101 + 5, 2 + 5 + 5};
    Mouse(*pBar, kButton, CCursor::NONE); // the button sees the mouse over it first
    Mouse(*pBar, kButton, CCursor::PRIMARY_DOWN);
    m_kNet.ExpectNext(kListRequest, {});
    EXPECT_FALSE(pBar->GetListButton()->IsEnable()) << "until the list arrives";
    List({});
    EXPECT_TRUE(pBar->GetListButton()->IsEnable());

    g_nPlayMode = cChannel::kInertPlayMode;
    // The release and the move without a button end the first press, so the next one would count
    // as a new click if the mode did not stop it.
    Mouse(*pBar, kButton, CCursor::PRIMARY_UP);
    Mouse(*pBar, kButton, CCursor::NONE);
    Mouse(*pBar, kButton, CCursor::PRIMARY_DOWN);
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_TRUE(pBar->GetListButton()->IsEnable()) << "play mode 3: the button ignores the mouse";
}

// Covering the game closes the bar and forgets the states, so channel 3 goes from 1 back to 255.
// Uncovering has to ask the server again, as the old list is gone.
TEST_F(ChannelTest, TheGameFlowAsksForTheListAndClosesTheBarWhenLeftOrCovered)
{
    m_pChannel->OnGameEnter();
    m_kNet.ExpectNext(kListRequest, {});
    List({{3, 1}});
    ASSERT_TRUE(g_pGameIF->IsShowWindow(cChannel::kWindowType));
    m_pChannel->OnGameCovered(5);
    EXPECT_FALSE(g_pGameIF->IsShowWindow(cChannel::kWindowType));
    EXPECT_EQ(Query().aState[3], 255) << "states reset";
    m_pChannel->OnGameUncovered(5);
    m_kNet.ExpectNext(kListRequest, {});
}

} // namespace
