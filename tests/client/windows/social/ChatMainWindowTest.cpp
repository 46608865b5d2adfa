// The main chat panel and the panel base: size steps, the saved position kept on screen, the rows and
// their scrolling and filters, the whisper click, the input line under the panel and the emotion word.
#include "ChatWindowsTestSupport.h"

#include "client/shell/event/sCHAT_MSG.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cButton.h"
#include "client/ui/cString.h"
#include "client/windows/social/ChatEditWindow.h"
#include "client/windows/social/ChatSystemWindow.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace test {
namespace {

// Lines go straight into the chat model and are read back from the panel, so each row test covers
// the whole way from the model to what is drawn.
class ChatMainWindowTest : public ChatWindowsTest
{
protected:
    // Calls the model's AddChatLine directly instead of firing a game event. The text must already
    // hold the speaker, as in "Other : hello", because no speaker is passed.
    void Line(const std::wstring& strText, int32_t nKind = ChatContents::KIND_NORMAL, int32_t nExtra = 0)
    {
        m_kChat.m_pChat->AddChatLine(strText.c_str(), nKind, nExtra);
    }
    // Gives the texts in the order of DrawnRows. With the view at its end the front is the newest
    // row, which the tests below rely on.
    std::vector<std::wstring> Drawn() const
    {
        std::vector<std::wstring> kTexts;
        for (const ChatBase::sDRAWN_ROW& kRow : Main()->DrawnRows())
            kTexts.push_back(TextOf(kRow.pRow));
        return kTexts;
    }
    // A left-button release over the newest drawn row.
    void ClickNewest()
    {
        // The point lies 5 pixels inside the row's corner, so it hits the row and not its border.
        // The view must be at its end, or the front row is not the newest one.
        const std::vector<ChatBase::sDRAWN_ROW> kRows = Main()->DrawnRows();
        ASSERT_FALSE(kRows.empty());
        const CsPoint ptAt{kRows.front().ptPos.x + 5, kRows.front().ptPos.y + 5};
        // The cursor state is set before the handler runs, with the same point given to both, so
        // the handler cannot see a position that differs from the cursor's.
        Mouse(ptAt, CCursor::PRIMARY_UP);
        Main()->OnLButtonUp(ptAt);
    }
    ChatContents& Chat() { return *m_kChat.m_pChat; }
};

CsTamerMng::sEMOTION Emotion(int32_t nID, const wchar_t* szWord)
{
    // The record is zeroed first because wcsncpy writes no terminator once a word has 15
    // characters or more. The words used here are short.
    CsTamerMng::sEMOTION kEmotion{};
    kEmotion.nEmotionID = nID;
    std::wcsncpy(kEmotion.szCommand[0], szWord, 15);
    kEmotion.nCommandCount = 1;
    return kEmotion;
}

TEST_F(ChatMainWindowTest, TheManagerMakesBothFixedPanelsAndTheMainPanelItsEditBar)
{
    MakeInterface();
    EXPECT_NE(cGameInterface::GetWindowSafe<ChatSystemWindow>(), nullptr);
    ASSERT_NE(Main()->GetEditBar(), nullptr);
    // The panel and the interface must hold one and the same window, not two of the same type.
    EXPECT_EQ(Main()->GetEditBar(), g_pGameIF->GetWindow(WT_CHAT_EDIT));
    EXPECT_EQ(Main()->GetEditBar()->GetRootSize().x, ChatEditWindow::kWidth) << "the root stays 361 wide";
    EXPECT_EQ(Main()->GetEditBar()->GetBarAlpha(), 0.0f) << "hidden while the line is inactive";
    EXPECT_EQ(Main()->GetKindGroup()->GetNodeCount(), 5);
    EXPECT_EQ(Main()->GetKindGroup()->GetCheckIndex(), ChatContents::KIND_NORMAL);
}

TEST_F(ChatMainWindowTest, TheSizeButtonStepsThroughEightHeightsKeepingTheBottomEdge)
{
    SetRecord(COptionMng::OPTION_CHAT_MAIN, 0, 100, 600);
    MakeInterface();
    ChatMainWindow* pMain = Main();
    ASSERT_EQ(pMain->GetRootClient().y, 600);
    // A level's height is 85 + 51 * level. The panel starts at level 0, so the first press gives
    // 136, the seventh 442 (level 7), and the eighth wraps round to 85.
    const int kHeights[] = {136, 187, 238, 289, 340, 391, 442, 85};
    int nExpectedY = 600;
    for (int nHeight : kHeights) {
        pMain->NextSize();
        // Growing by 51 moves the top up by 51. The wrap loses 442 - 85 = 357, so the top comes
        // down by that much: 600 falls to 243 after seven presses and returns to 600 with the
        // eighth.
        nExpectedY += nHeight == 85 ? 357 : -51;
        EXPECT_EQ(pMain->GetRootSize().y, nHeight);
        EXPECT_EQ(pMain->GetRootClient().y, nExpectedY) << "height " << nHeight;
        EXPECT_EQ(pMain->GetRootClient().y + nHeight, 685) << "the bottom edge stays";
        // The button keeps its distance from the bottom edge: 67 down at height 85, 118 down at
        // height 136.
        EXPECT_EQ(pMain->GetSizeButton()->GetLocalPos().y, nHeight - 85 + 67);
    }
    EXPECT_EQ(pMain->GetSizeLevel(), 0);
}

TEST_F(ChatMainWindowTest, ASavedPositionIsKeptOnTheScreen)
{
    struct sCASE
    {
        CsPoint ptSaved;
        int nLevel;
        CsPoint ptExpected;
    };
    // The lowest allowed y is the screen height less the panel height of that level: 768 - 85 =
    // 683, 768 - 136 = 632, 768 - 442 = 326. The largest x is 636 on a screen 1024 wide. Negative
    // values become 0, and 683 at level 0 shows that the limit itself is still allowed.
    const sCASE kCases[] = {
        {{2000, 2000}, 0, {636, 683}}, {{500, 500}, 7, {500, 326}}, {{-5, -9}, 0, {0, 0}}, {{10, 683}, 0, {10, 683}},
        {{10, 684}, 1, {10, 632}},
    };
    for (const sCASE& kCase : kCases) {
        const CsPoint ptPos = ChatBase::ClampPosition(kCase.ptSaved, kCase.nLevel, 1024, 768);
        EXPECT_EQ(ptPos.x, kCase.ptExpected.x) << kCase.ptSaved.x << "," << kCase.ptSaved.y;
        EXPECT_EQ(ptPos.y, kCase.ptExpected.y) << kCase.ptSaved.x << "," << kCase.ptSaved.y;
    }
    // Through the option records.
    SetRecord(COptionMng::OPTION_CHAT_MAIN, 0, 2000, 2000);
    // At level 7 the panel is 442 high, so a top at 500 would end at 942. It is moved up to 326,
    // which also shows that the level is applied before the position is limited.
    SetRecord(COptionMng::OPTION_CHAT_SYSTEM, 7, 10, 500);
    MakeInterface();
    EXPECT_EQ(Main()->GetRootClient().x, 636);
    EXPECT_EQ(Main()->GetRootClient().y, 683);
    auto* pSystem = cGameInterface::GetWindowSafe<ChatSystemWindow>();
    ASSERT_NE(pSystem, nullptr);
    EXPECT_EQ(pSystem->GetRootClient().y, 326);
    EXPECT_EQ(pSystem->GetRootSize().y, 442);
}

TEST_F(ChatMainWindowTest, ThePanelsWriteTheirRecordsBackWhenTheyGo)
{
    // Level, position and flag all differ from zero, so a record that was merely cleared could not
    // pass.
    SetRecord(COptionMng::OPTION_CHAT_MAIN, 2, 40, 300, true);
    MakeInterface();
    Main()->NextSize();
    // The panels write their records while they are destroyed, so the record is read only after
    // this. Main() must not be used past this point.
    cGameInterface::DestroyGameIF();
    const COptionUIChat::sDATA* pData = m_pOptions->GetOptionData(COptionMng::OPTION_CHAT_MAIN, true);
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pData->nExLevel, 3);
    EXPECT_EQ(pData->nX, 40);
    // The step from level 2 to 3 moved the top from 300 to 249, and the moved position is the one
    // stored.
    EXPECT_EQ(pData->nY, 249);
    EXPECT_TRUE(pData->bShowEtc) << "the battle-log flag";
}

TEST_F(ChatMainWindowTest, TheHundredAndFirstRowDropsTheOldest)
{
    MakeInterface();
    // The loop runs from 0 to 100 inclusive, which makes 101 lines, one more than the panel keeps.
    for (int i = 0; i <= 100; ++i)
        Line(L"Other : line " + std::to_wstring(i));
    const std::vector<std::wstring> kRows = Texts(Main()->GetRows());
    ASSERT_EQ(kRows.size(), 100u);
    EXPECT_EQ(kRows.front(), L"Other : line 100");
    EXPECT_EQ(kRows.back(), L"Other : line 1");
    EXPECT_EQ(Main()->GetScrollBar()->GetRangeMax(), 100);
    EXPECT_EQ(Drawn().front(), L"Other : line 100") << "the newest row is shown";
}

TEST_F(ChatMainWindowTest, AScrolledBackViewStaysUntilThePlayerSpeaks)
{
    MakeInterface();
    // Twenty rows are more than the panel shows at once, which makes the scroll bar active, yet
    // far below the limit of 100, so no row is dropped and shifts the view.
    for (int i = 0; i < 20; ++i)
        Line(L"Other : line " + std::to_wstring(i));
    cScrollBar* pBar = Main()->GetScrollBar();
    ASSERT_TRUE(pBar->IsActive());
    EXPECT_EQ(pBar->GetCurPos(), pBar->GetMaxPos());
    // The position counts from the oldest row. That is why a new row can leave both the position 5
    // and the drawn rows as they were.
    pBar->SetCurPosIndex(5);
    const std::vector<std::wstring> kBefore = Drawn();
    Line(L"Other : later");
    EXPECT_EQ(pBar->GetCurPos(), 5) << "another player's line leaves the view";
    EXPECT_EQ(Drawn(), kBefore);
    // This line has the same kind and extra value as the one before. Only the name in front, that
    // of the player's own tamer, can make the view jump to the end.
    Line(L"Myself : mine");
    EXPECT_EQ(pBar->GetCurPos(), pBar->GetMaxPos()) << "the player's own line shows the newest row";
    EXPECT_EQ(Drawn().front(), L"Myself : mine");
}

TEST_F(ChatMainWindowTest, TurningAFilterOffHidesItsRowsAtOnceAndShrinksTheRange)
{
    MakeInterface();
    // The two kinds alternate, six rows each, so hiding one must pick rows out from between the
    // others: the range falls from 12 to 6.
    for (int i = 0; i < 6; ++i) {
        Line(L"Other : normal " + std::to_wstring(i));
        Line(L"Other : party " + std::to_wstring(i), ChatContents::KIND_PARTY);
    }
    EXPECT_EQ(Main()->GetScrollBar()->GetRangeMax(), 12);
    Chat().SetFilter(ChatContents::FILTER_NORMAL, false);
    EXPECT_EQ(Main()->GetScrollBar()->GetRangeMax(), 6);
    const std::vector<std::wstring> kDrawn = Drawn();
    // Without this check the loop below would pass on an empty view.
    ASSERT_FALSE(kDrawn.empty());
    for (const std::wstring& strRow : kDrawn)
        EXPECT_NE(strRow.find(L"party"), std::wstring::npos) << strRow;
    EXPECT_EQ(kDrawn.front(), L"Other : party 5");
}

TEST_F(ChatMainWindowTest, CtrlClickOnAnotherPlayersLineStartsAWhisper)
{
    MakeInterface();
    struct sCASE
    {
        const wchar_t* szText;
        int32_t nKind;
        bool bCtrl;
        bool bWhisper;
    };
    // Each of the first four cases lacks one condition: another player's line, a line with a
    // speaker, or the Ctrl key. The last two differ in the key alone, so the key is what decides.
    const sCASE kCases[] = {
        {L"Myself : mine", ChatContents::KIND_NORMAL, true, false},
        {L"Notice words", ChatContents::KIND_NOTICE, true, false},
        {L"System words", ChatContents::KIND_SYSTEM, true, false},
        {L"Other : hello", ChatContents::KIND_NORMAL, false, false},
        {L"Other : hello", ChatContents::KIND_NORMAL, true, true},
    };
    for (const sCASE& kCase : kCases) {
        // Every case starts from normal mode, so a whisper begun by an earlier case cannot be
        // taken for the result of this one.
        Chat().SetChatMode(ChatContents::KIND_NORMAL, nullptr, false);
        Line(kCase.szText, kCase.nKind);
        HoldCtrl(kCase.bCtrl);
        ClickNewest();
        // The key is let go before the checks, so it does not stay held for the next case.
        HoldCtrl(false);
        EXPECT_EQ(Chat().GetChatMode(), kCase.bWhisper ? ChatContents::KIND_WHISPER : ChatContents::KIND_NORMAL)
            << kCase.szText << " ctrl " << kCase.bCtrl;
        if (kCase.bWhisper) {
            // The target is the name in front of " : ", without the separator.
            EXPECT_EQ(std::wstring(Chat().GetWhisperTarget()), L"Other");
            EXPECT_TRUE(Chat().IsEditActive());
        }
    }
}

TEST_F(ChatMainWindowTest, TheInputLineLiesAfterThePrefixUnderTheRows)
{
    // Level 2 gives a height of 85 + 51 * 2 = 187. From y = 200 there is room below for the input
    // line, so the panel is not lifted and the sums below stay simple.
    SetRecord(COptionMng::OPTION_CHAT_MAIN, 2, 30, 200);
    MakeInterface();
    ShowWindow(m_kChat.m_hWindow, SW_SHOW);
    Chat().SetEditActive(true, L"");
    ChatEditWindow* pBar = Main()->GetEditBar();
    ASSERT_NE(pBar, nullptr);
    const int nPrefix = pBar->GetPrefixWidth();
    EXPECT_GT(nPrefix, 0);
    const CsPoint ptPanel = Main()->GetRoot()->GetClient();
    const HWND hEdit = Chat().GetEditWindow();
    RECT kRect{};
    GetWindowRect(hEdit, &kRect);
    // GetWindowRect answers in screen coordinates, while the panel's position is relative to the
    // client area of the parent window. The count of 2 converts both corners of the rectangle.
    MapWindowPoints(HWND_DESKTOP, GetParent(hEdit), reinterpret_cast<POINT*>(&kRect), 2);
    EXPECT_EQ(kRect.left, ptPanel.x + nPrefix + 10);
    EXPECT_EQ(kRect.top, ptPanel.y + 85 + 51 * 2 + 7);
    // The start moves with the prefix and the width shrinks by the same amount, so the right end
    // stays at 10 + 345 = 355 from the panel's left edge whatever the prefix.
    EXPECT_EQ(kRect.right - kRect.left, 345 - nPrefix);
    EXPECT_EQ(kRect.bottom - kRect.top, 11);
    EXPECT_EQ(pBar->GetRootClient().x, ptPanel.x);
    EXPECT_EQ(pBar->GetRootClient().y, ptPanel.y + 85 + 51 * 2);
    EXPECT_EQ(pBar->GetBarAlpha(), 1.0f);

    // The line's text takes the prefix colour.
    const sChatKind* pKind = Chat().FindKind(ChatContents::KIND_NORMAL);
    ASSERT_NE(pKind, nullptr);
    // A memory device context is enough here, since the handler's text colour can be read back
    // from it without painting.
    const HDC hDC = CreateCompatibleDC(nullptr);
    Chat().OnEditCtlColor(hDC);
    // The cast cuts off the fraction, so a part of 0.53 becomes 135. Rounding in the handler could
    // miss the expected value by one.
    EXPECT_EQ(GetTextColor(hDC), RGB(static_cast<int>(pKind->fRed * 255.0f), static_cast<int>(pKind->fGreen * 255.0f),
                                     static_cast<int>(pKind->fBlue * 255.0f)));
    DeleteDC(hDC);
}

TEST_F(ChatMainWindowTest, AnActiveLineAtTheScreenBottomLiftsThePanelAndTakesTheFocus)
{
    // This is the lowest position at level 0: 683 + 85 = 768, so nothing is left below for the
    // input line.
    SetRecord(COptionMng::OPTION_CHAT_MAIN, 0, 0, 683);
    MakeInterface();
    // IsWindowVisible also looks at the parents. With the test window hidden the edit line would
    // count as hidden even while active.
    ShowWindow(m_kChat.m_hWindow, SW_SHOW);
    const HWND hEdit = Chat().GetEditWindow();
    EXPECT_FALSE(IsWindowVisible(hEdit));
    Chat().SetEditActive(true, L"");
    // The line needs 27 pixels. The top rises to 656 and the height grows to 112, so the bottom
    // edge is still at 768.
    EXPECT_EQ(Main()->GetRootClient().y, 683 - 27);
    EXPECT_EQ(Main()->GetRootSize().y, 85 + 27);
    EXPECT_TRUE(IsWindowVisible(hEdit));
    EXPECT_EQ(GetFocus(), hEdit);
    Chat().SetEditActive(false, L"");
    EXPECT_FALSE(IsWindowVisible(hEdit));
    EXPECT_EQ(Main()->GetRootSize().y, 85);
    EXPECT_EQ(Main()->GetEditBar()->GetBarAlpha(), 0.0f);
}

TEST_F(ChatMainWindowTest, EscapeEmptiesAndClosesTheLineAndTheFilterPopUp)
{
    MakeInterface();
    Chat().SetEditActive(true, L"half typed");
    // The result tells whether a pop-up used up the key. Closing the input line does not count, so
    // the answer is false although the line is emptied and closed.
    EXPECT_FALSE(Main()->OnEscape()) << "without the filter pop-up the key stays free";
    EXPECT_FALSE(Chat().IsEditActive());
    EXPECT_EQ(Chat().GetEditText(), L"");

    // The pop-up is opened directly and not through its box, so the box is checked by hand. Escape
    // has to undo both, or the box would show a pop-up that is gone.
    Main()->GetOptionBox()->SetCheck(true);
    ASSERT_NE(g_pGameIF->OpenWindow(WT_CHAT_OPTION), nullptr);
    EXPECT_TRUE(Main()->OnEscape());
    EXPECT_FALSE(Main()->GetOptionBox()->IsCheck());
    EXPECT_FALSE(cGameInterface::IsShowWindowSafe(WT_CHAT_OPTION));
}

TEST_F(ChatMainWindowTest, AnEmotionWordLeadsTheLine)
{
    TamerTable kTable({}, {Emotion(3, L"/wave"), Emotion(4, L"/dance")});
    ASSERT_TRUE(kTable.Loaded());
    MakeInterface();
    struct sCASE
    {
        bool bActive;
        const wchar_t* szBefore;
        const wchar_t* szAfter;
    };
    // An inactive line is opened with the word, a line holding another emotion word has that word
    // replaced, and any other text is kept behind the new word with no space added.
    const sCASE kCases[] = {{false, L"", L"/wave"}, {true, L"/dance", L"/wave"}, {true, L"hello", L"/wavehello"}};
    for (const sCASE& kCase : kCases) {
        Chat().SetEditActive(kCase.bActive, kCase.szBefore);
        sCHAT_MSG kLine(0, ChatContents::KIND_EMOTION);
        // For this kind the flag carries the emotion's id; 3 is "/wave" in the table above.
        kLine.nFlag = 3;
        m_kChat.Fire(ChatContents::EVENT_LINE, &kLine);
        EXPECT_TRUE(Chat().IsEditActive());
        EXPECT_EQ(Chat().GetEditText(), kCase.szAfter) << kCase.szBefore;
    }
}

TEST_F(ChatMainWindowTest, AMegaphoneLineCarriesItsStyleIconItemIconAndBackground)
{
    MakeInterface();
    // Style 1 (kind 166) with a long text that wraps.
    Line(L"Other : " + std::wstring(120, L'w'), 166, 150);
    const cStringList& kRows = Main()->GetRows();
    // The text has to wrap, or the check on the later rows' background would prove nothing.
    ASSERT_GE(kRows.GetSize(), 2);
    const cString* pFirst = kRows.GetList().back(); // the list runs from the newest row
    const auto* pIcon = static_cast<const cString::sICON*>(pFirst->FindElementByType(cString::ICON));
    ASSERT_NE(pIcon, nullptr);
    EXPECT_EQ(pIcon->m_nKind, ChatMainWindow::kItemIconKind);
    EXPECT_EQ(pIcon->m_nIndex, 15);
    std::list<cString::sELEMENT*> kSprites;
    // A row can hold several sprites, the background among them, so the style icon is found by its
    // control and x offset together.
    pFirst->CollectElements(cString::SPRITE, kSprites);
    bool bStyleIcon = false;
    for (const cString::sELEMENT* pElement : kSprites) {
        const auto* pSprite = static_cast<const cString::sSPRITE*>(pElement);
        bStyleIcon = bStyleIcon || (pSprite->m_pControl == Main()->GetMegaphoneIcon(1) &&
                                    pSprite->m_nOffsetX == ChatMainWindow::kMegaphoneIconX);
    }
    EXPECT_TRUE(bStyleIcon);
    // Every wrapped row must carry the background as its first element, not just the row with the
    // icons. The offsets start it 5 pixels left of and 2 above the row.
    for (const cString* pRow : kRows.GetList()) {
        const auto* pBack = static_cast<const cString::sSPRITE*>(pRow->GetElement(0));
        ASSERT_NE(pBack, nullptr);
        EXPECT_EQ(pBack->m_pControl, Main()->GetMegaphoneBack(1));
        EXPECT_EQ(pBack->m_nOffsetX, -5);
        EXPECT_EQ(pBack->m_nOffsetY, -2);
    }
}

} // namespace
} // namespace test
