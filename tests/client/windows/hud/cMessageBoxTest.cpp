/*
 * Drives the message boxes through the global list that owns them, from opening to the answer that
 * removes them. The code given to a box selects its size, timer, checks and reaction to keys, and
 * the button set selects which answers it offers. An answer is first recorded as the box's result;
 * the list's step then removes the box. The fixture watches the effects from outside: a quit
 * message in the thread's queue, fired events and printed codes. Both the list and that queue
 * outlive a test, so the fixture empties them around each one.
 */
#include "client/windows/common/cMessageBox.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cText.h"
#include "client/windows/common/MessagePrint.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/cType.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/QuitMessage.h"
#include "support/windows/TamerDeletePrompt.h"
#include "support/windows/WindowsTestSupport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using test::MessageRow;

constexpr int ORDINARY = 500;
constexpr int QUIT_BOX = 19999;  // answering OK quits
constexpr int EXIT_BOX = 99999;  // counts down, then quits

// A world object standing at a ground point.
class Standing : public CsC_AvObject
{
public:
    Standing(float fX, float fY) { SetPos(fX, fY, 0.0f); }
};

// After the code come the type, where 1 opens a box, and the button set, where 2 gives OK and
// Cancel.
const std::vector<MessageRow> kRows = {
    {ORDINARY, 1, 2, L"Question", L"Go on?"},
    {QUIT_BOX, 1, 2, L"Quit", L"Quit the game?"},
};

class cMessageBoxTest : public test::FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        // The parser is created after the element pools and destroyed before them.
        cString::CreateElementPools();
        cStringParser::Create();
        g_pGameEventMng->AddEvent(76, this, &cMessageBoxTest::OnAnnounced);
        // A quit message left in the thread's queue would be taken for one posted by this test, so
        // it is removed first.
        test::TakeQuitMessage();
    }
    void TearDown() override
    {
        // The boxes go while the parser and the pools still exist, since their texts are built
        // from pool elements. Passing false closes them without their answers, so an open exit box
        // does not quit here.
        g_MessageBoxList.CloseAll(false);
        test::TakeQuitMessage();
        // The event manager holds a handler bound to this fixture, which must be gone before the
        // fixture is.
        g_pGameEventMng->RemoveOwnerEvents(this);
        cStringParser::Destroy();
        cString::DestroyElementPools();
        FontTest::TearDown();
    }
    void OnAnnounced(void*) { ++m_nAnnounced; }

    // Button set 1 is OK, 2 is OK and Cancel, 3 is Cancel alone and 4 has no buttons. The
    // reference is good until the list removes the box, and a call that is expected to open
    // nothing has to use ShowBox directly.
    static cMessageBox& Show(int nCode, int nButtonSet = 1)
    {
        cMessageBox* pBox = g_MessageBoxList.ShowBox(L"title", L"text", nCode, nButtonSet);
        EXPECT_NE(pBox, nullptr);
        return *pBox;
    }
    static int Count() { return g_MessageBoxList.GetCount(); }
    static CsPoint Place(const cMessageBox& kBox) { return kBox.GetRootClient(); }
    // The x is taken relative to the box, so the cascade offset of a second or third box does not
    // matter.
    static int ButtonX(const cMessageBox& kBox, const cButton* pButton)
    {
        return pButton->GetClient().x - kBox.GetRootClient().x;
    }
    // The text of the body's first line.
    static std::wstring FirstLine(const cMessageBox& kBox)
    {
        const cString* pLine = kBox.GetBody().GetString(0);
        if (pLine == nullptr)
            return L"";
        const auto* pText = dynamic_cast<const cString::sTEXT*>(pLine->FindElementByType(cString::TEXT));
        return pText != nullptr ? pText->m_kText.GetTextInfo().GetText() : L"";
    }
    // Steps the newest box once with the frame time.
    static bool Step(float fElapsed) { return g_MessageBoxList.CloseLastBox(fElapsed); }
    // Whether a box posted the quit message since the last look (taken from the thread's queue).
    static bool Quit() { return test::TakeQuitMessage(); }

    test::GameEventRecorder m_kEvents;
    test::FakeMessageBoxes m_kMessages;
    int m_nAnnounced = 0;
};

// --- opening ---

TEST_F(cMessageBoxTest, BoxesCascadeAndStartAgainAfterForty)
{
    std::vector<CsPoint> kPlaces;
    // All 41 boxes stay open, so each takes the next place in the cascade; the one at index 40 is
    // back on the first place.
    for (int i = 0; i < 41; ++i)
        kPlaces.push_back(Place(Show(ORDINARY)));

    EXPECT_EQ(kPlaces[5].x - kPlaces[0].x, 30);
    EXPECT_EQ(kPlaces[5].y - kPlaces[0].y, 25);
    EXPECT_EQ(kPlaces[10].x - kPlaces[0].x, 10);
    EXPECT_EQ(kPlaces[10].y - kPlaces[0].y, 40);
    EXPECT_EQ(kPlaces[40].x, kPlaces[0].x);
    EXPECT_EQ(kPlaces[40].y, kPlaces[0].y);
    // The first box is centred across a 1024 pixel wide screen: (1024 - 356) / 2 = 334.
    EXPECT_EQ(kPlaces[0].x, (1024 - 356) / 2);
}

TEST_F(cMessageBoxTest, AFocusedEditBoxOutsideTheLoginMovesTheColumnDown)
{
    EXPECT_EQ(Place(Show(ORDINARY)).y, 100);
    // The list is emptied so that the second box is again the first of the cascade, and the
    // difference from 100 to 270 comes from the focus alone.
    g_MessageBoxList.CloseAll(false);

    cEditBox kEdit;
    g_pFocusEditBox = &kEdit;
    const int nTop = Place(Show(ORDINARY)).y;
    // The global points at a local edit box, so it is cleared right after the box is placed.
    g_pFocusEditBox = nullptr;
    EXPECT_EQ(nTop, 270);
}

struct SIZE_CASE
{
    int nCode;
    int nWidth;
    int nHeight;
};

class cMessageBoxSizeTest : public cMessageBoxTest, public testing::WithParamInterface<SIZE_CASE> {};

TEST_P(cMessageBoxSizeTest, TheCodeSetsTheSize)
{
    const CsPoint kSize = Show(GetParam().nCode).GetRootSize();
    EXPECT_EQ(kSize.x, GetParam().nWidth);
    EXPECT_EQ(kSize.y, GetParam().nHeight);
}

// Three codes have sizes of their own, and ORDINARY shows the default of 356 by 157. Code 30463
// keeps the default width and is 30 pixels higher.
INSTANTIATE_TEST_SUITE_P(Codes, cMessageBoxSizeTest,
                         testing::Values(SIZE_CASE{20039, 700, 210}, SIZE_CASE{30740, 690, 260},
                                         SIZE_CASE{30463, 356, 187}, SIZE_CASE{ORDINARY, 356, 157}));

TEST_F(cMessageBoxTest, ButtonSetsPlaceTheirButtons)
{
    const cMessageBox& kOk = Show(ORDINARY, 1);
    ASSERT_NE(kOk.GetOkButton(), nullptr);
    EXPECT_EQ(kOk.GetCancelButton(), nullptr);
    // A single button stands at 138, whether it is OK or Cancel; a pair stands at 94 and 192. The
    // row begins 31 pixels above the lower edge, at 157 - 31 = 126.
    EXPECT_EQ(ButtonX(kOk, kOk.GetOkButton()), 138);
    EXPECT_EQ(kOk.GetOkButton()->GetClient().y - kOk.GetRootClient().y, 157 - 31);

    const cMessageBox& kYesNo = Show(ORDINARY, 2);
    ASSERT_NE(kYesNo.GetOkButton(), nullptr);
    ASSERT_NE(kYesNo.GetCancelButton(), nullptr);
    EXPECT_EQ(ButtonX(kYesNo, kYesNo.GetOkButton()), 94);
    EXPECT_EQ(ButtonX(kYesNo, kYesNo.GetCancelButton()), 192);

    const cMessageBox& kCancel = Show(ORDINARY, 3);
    EXPECT_EQ(kCancel.GetOkButton(), nullptr);
    ASSERT_NE(kCancel.GetCancelButton(), nullptr);
    EXPECT_EQ(ButtonX(kCancel, kCancel.GetCancelButton()), 138);

    EXPECT_FALSE(Show(ORDINARY, 4).HasButtons());
}

TEST_F(cMessageBoxTest, NothingOpensOverTheQuitBox)
{
    Show(QUIT_BOX, 2);
    // ShowBox is called directly because null is the expected result, which Show would report as a
    // failure.
    EXPECT_EQ(g_MessageBoxList.ShowBox(L"t", L"x", ORDINARY, 1), nullptr);
    EXPECT_EQ(Count(), 1);
}

TEST_F(cMessageBoxTest, AReplacingCodeClosesEveryOpenBoxWithItsAnswerFirst)
{
    // The deletion prompt needs the flow manager and the game interface, so both are set up before
    // it.
    CFlowMgr kFlows;
    kFlows.Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);
    {
    // The inner scope ends the prompt before the game interface is destroyed.
    test::TamerDeletePrompt kPrompt;
    ASSERT_TRUE(kPrompt.IsOpen());
    Show(ORDINARY, 2);
    Show(EXIT_BOX, 1);  // OK only: closing it runs OK, which quits

    // Code 3 replaces what is open. The ordinary box and the exit box are answered and removed,
    // which posts the quit message, and the new box is left alone on the list.
    Show(3, 1);

    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(g_MessageBoxList.GetLastBox()->GetCode(), 3);
    EXPECT_TRUE(Quit());
    EXPECT_FALSE(kPrompt.IsOpen()) << "the tamer status window's deletion prompt closes too";
    }
    cGameInterface::DestroyGameIF();
}

TEST_F(cMessageBoxTest, OpeningTheAnnouncedBoxFiresItsEvent)
{
    Show(ORDINARY);
    EXPECT_EQ(m_nAnnounced, 0);
    // The fixture listens to event 76. The ordinary code leaves the counter at 0, and 30492 raises
    // it to 1 on opening, without an answer.
    Show(30492);
    EXPECT_EQ(m_nAnnounced, 1);
}

TEST_F(cMessageBoxTest, ABoxActsOnce)
{
    cMessageBox& kBox = Show(EXIT_BOX, 1);
    // The first call handles the box; the later OK and Cancel meet a box that is already handled.
    kBox.OnOk();
    kBox.OnOk();
    kBox.OnCancel();
    EXPECT_TRUE(kBox.IsHandled());
    EXPECT_TRUE(Quit());
}

TEST_F(cMessageBoxTest, AnUnforcedAnswerWithoutItsButtonRunsTheOtherOne)
{
    Show(QUIT_BOX, 1).OnCancel();  // OK only: Cancel runs the forced OK
    EXPECT_TRUE(Quit());
    // The quit box must go first, as no other box opens while it is on the list.
    g_MessageBoxList.CloseAll(false);

    cMessageBox& kCancelOnly = Show(QUIT_BOX, 3);
    kCancelOnly.OnOk();  // Cancel only: OK runs the forced Cancel
    EXPECT_TRUE(kCancelOnly.IsHandled());
    EXPECT_FALSE(Quit()) << "the forced Cancel does not quit";
}

TEST_F(cMessageBoxTest, ATypeOneMessageOpensABoxWithItsTitleAndButtons)
{
    // The table has to exist during the print call, which looks the code up in it. The null
    // arguments mean that the text has nothing to fill in.
    test::MessageTable kTable{kRows};
    PrintMessageEntry(ORDINARY, nullptr, nullptr, nullptr, nullptr, nullptr);

    const cMessageBox* pBox = g_MessageBoxList.GetLastBox();
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->GetCode(), ORDINARY);
    ASSERT_NE(pBox->GetTitle(), nullptr);
    EXPECT_EQ(std::wstring(pBox->GetTitle()->GetTextInfo().GetText()), L"Question");
    EXPECT_NE(pBox->GetOkButton(), nullptr);
    EXPECT_NE(pBox->GetCancelButton(), nullptr);
    EXPECT_GT(pBox->GetBody().GetSize(), 0);
}

// --- the per-frame step ---

TEST_F(cMessageBoxTest, ATimedBoxCountsItsTenSecondsThenCancels)
{
    cMessageBox& kBox = Show(30065, 2);
    ASSERT_NE(kBox.GetTimerBar(), nullptr);
    EXPECT_EQ(kBox.GetTimerBar()->m_nRangeMax, 10);

    float fStep = 4.0f;
    // Two steps of 4 seconds leave 10 - 8 = 2, on the clock and on the bar, and the box is still
    // open. The next step of 2.5 passes zero and cancels.
    kBox.Update(&fStep);
    kBox.Update(&fStep);
    EXPECT_EQ(kBox.GetResult(), cMessageBox::RESULT_OPEN);
    EXPECT_FLOAT_EQ(kBox.GetTimeLeft(), 2.0f);
    EXPECT_EQ(kBox.GetTimerBar()->GetValue(), 2);

    fStep = 2.5f;
    kBox.Update(&fStep);
    EXPECT_EQ(kBox.GetResult(), cMessageBox::RESULT_CANCEL);
    // Update merely records the result. The box leaves the list in the list's own step, which
    // needs no further time to pass.
    EXPECT_TRUE(Step(0.0f));
    EXPECT_EQ(Count(), 0);
}

TEST_F(cMessageBoxTest, AnOlderTimedBoxWaitsWhileANewerOneIsOpen)
{
    const cMessageBox& kTimed = Show(30065, 2);
    Show(ORDINARY, 2);

    // The list steps its newest box alone, so the 3 seconds go to the ordinary box and the timed
    // one keeps its full 10.
    EXPECT_TRUE(Step(3.0f));
    EXPECT_FLOAT_EQ(kTimed.GetTimeLeft(), 10.0f);
}

TEST_F(cMessageBoxTest, TheExitBoxShowsEachSecondThenQuits)
{
    test::UITextTable kTexts{{{"IN_GAME_EXIT_MESSAGE", L"Exit in #time#"},
                              {"IN_GAME_NEXT_EXP_MESSAGE", L" (#value#)"}}};
    cMessageBox& kBox = Show(EXIT_BOX, 1);
    // This value replaces #value# in the second text, while the seconds left replace #time# in the
    // first.
    kBox.m_nValue2 = 7;

    std::vector<std::wstring> kShown;
    // The countdown starts at 5, so after the first step it shows 4 and after the fifth 0. At 0
    // the box is still open; the half second after that takes it below zero, where it closes and
    // quits.
    for (int i = 0; i < 5; ++i) {
        Step(1.0f);
        ASSERT_EQ(Count(), 1);
        kShown.push_back(FirstLine(kBox));
    }
    EXPECT_EQ(kShown, (std::vector<std::wstring>{L"Exit in 4 (7)", L"Exit in 3 (7)", L"Exit in 2 (7)",
                                                   L"Exit in 1 (7)", L"Exit in 0 (7)"}));
    EXPECT_FALSE(Quit()) << "not while it counts";
    Step(0.5f);
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(Quit());
}

TEST_F(cMessageBoxTest, ABusyPlayerCancelsTheRequestBoxAndIsTold)
{
    cMessageBox& kBox = Show(30160, 2);
    float fStep = 0.1f;
    kBox.Update(&fStep);
    EXPECT_EQ(kBox.GetResult(), cMessageBox::RESULT_OPEN);

    CDataMng kData;
    // The box is stepped three times: with the fixture's own player data pointer, with idle data,
    // and with a request under way. Only the last cancels it and prints 30024. The global is put
    // back before the final checks because kData is local.
    CDataMng* pSaved = std::exchange(g_pDataMng, &kData);
    kBox.Update(&fStep);
    EXPECT_EQ(kBox.GetResult(), cMessageBox::RESULT_OPEN) << "player data without a request under way";
    kData.SetBusy(1, true);
    kBox.Update(&fStep);
    g_pDataMng = pSaved;
    EXPECT_EQ(kBox.GetResult(), cMessageBox::RESULT_CANCEL);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{30024});
}

TEST_F(cMessageBoxTest, TheNearbyBoxCancelsWhenTheObjectIsFarOrGone)
{
    // The player's tamer at the origin; monster 5 stands 1400 away, monster 6 1600 away, monster 7 is gone.
    CCharMng kChars;
    // The character tables are set up before the tamer and the monsters are entered.
    kChars.InitTables();
    CCharMng* pSaved = std::exchange(g_pCharMng, &kChars);
    Standing kTamer{0.0f, 0.0f}, kNear{1400.0f, 0.0f}, kFar{0.0f, 1600.0f};
    kChars.AddTamer(1, &kTamer);
    kChars.SetMyTamer(&kTamer);
    kChars.AddMonster(5, &kNear);
    kChars.AddMonster(6, &kFar);
    float fStep = 0.1f;
    // Result 0 is a box still open and 2 a cancelled one. The distance limit therefore lies
    // between 1400 and 1600, and an object that cannot be found counts as too far.
    for (const auto& [nObject, nResult] : {std::pair{5, 0}, std::pair{6, 2}, std::pair{7, 2}}) {
        cMessageBox& kBox = Show(30018, 2);
        // The target is packed into one number, with the kind above bit 12 and the object's index
        // in the low 12 bits; for monster 5 that is the monster kind shifted up, plus 5.
        kBox.m_nValue1 = (cType::MONSTER << 12) | nObject;
        kBox.Update(&fStep);
        EXPECT_EQ(kBox.GetResult(), nResult) << "object " << nObject;
    }
    // The tables hold pointers to the local objects, so these entries are taken out and the global
    // is restored before the locals end.
    kChars.SetMyTamer(nullptr);
    kChars.Tamers().Remove(1);
    kChars.Monsters().Remove(5);
    kChars.Monsters().Remove(6);
    g_pCharMng = pSaved;
}

// --- input ---

struct KEY_CASE
{
    // The name becomes part of the test's name, so it must be unique within its suite and consist
    // of letters, digits or underscores.
    const char* szName;
    int nCode;
    int nButtonSet;
    bool bStaysOpen;
    bool bQuits;
};

class cMessageBoxEnterTest : public cMessageBoxTest, public testing::WithParamInterface<KEY_CASE> {};

TEST_P(cMessageBoxEnterTest, EnterAnswersOkUnlessTheCodeIgnoresIt)
{
    Show(GetParam().nCode, GetParam().nButtonSet);
    // The key counts as taken even when the code ignores it and the box stays open.
    EXPECT_TRUE(g_MessageBoxList.OnEnterKey());
    EXPECT_EQ(Count() == 1, GetParam().bStaysOpen);
    EXPECT_EQ(Quit(), GetParam().bQuits);
}

// Enter runs OK itself: the quit box with Cancel alone quits here, while a plain OnOk on the same
// box falls back to Cancel and does not.
INSTANTIATE_TEST_SUITE_P(Boxes, cMessageBoxEnterTest,
                         testing::Values(KEY_CASE{"Ignored", 10019, 1, true, false},
                                         KEY_CASE{"CancelOnlyRunsOk", QUIT_BOX, 3, false, true},
                                         KEY_CASE{"YesNoRunsOk", QUIT_BOX, 2, false, true}),
                         [](const auto& kInfo) { return std::string(kInfo.param.szName); });

class cMessageBoxEscapeTest : public cMessageBoxTest, public testing::WithParamInterface<KEY_CASE> {};

TEST_P(cMessageBoxEscapeTest, EscAnswersCancelUnlessTheCodeIgnoresIt)
{
    Show(GetParam().nCode, GetParam().nButtonSet);
    EXPECT_TRUE(g_MessageBoxList.OnEscapeKey());
    EXPECT_EQ(Count() == 1, GetParam().bStaysOpen);
    EXPECT_EQ(Quit(), GetParam().bQuits);
}

// Escape likewise runs Cancel itself: the quit box with OK alone closes without quitting, while a
// plain OnCancel on it runs OK.
INSTANTIATE_TEST_SUITE_P(Boxes, cMessageBoxEscapeTest,
                         testing::Values(KEY_CASE{"Ignored", 3, 1, true, false},
                                         KEY_CASE{"OkOnlyRunsCancel", QUIT_BOX, 1, false, false},
                                         KEY_CASE{"YesNoRunsCancel", QUIT_BOX, 2, false, false}),
                         [](const auto& kInfo) { return std::string(kInfo.param.szName); });

class cMessageBoxReleaseTest : public cMessageBoxTest, public testing::WithParamInterface<KEY_CASE> {};

TEST_P(cMessageBoxReleaseTest, AReleaseOutsideAnswersTheBoxUnlessTheCodeKeepsIt)
{
    Show(GetParam().nCode, GetParam().nButtonSet);
    // The point (2, 2) is outside the box, whose first place is at x 334 and y 100.
    EXPECT_TRUE(g_MessageBoxList.OnMouseInput({2, 2}));
    EXPECT_EQ(Count() == 1, GetParam().bStaysOpen);
    EXPECT_EQ(Quit(), GetParam().bQuits);
}

// A release outside means No when there is a Cancel button and OK when OK is the single button. A
// box without buttons has no answer to give and stays, as does a code that keeps its box.
INSTANTIATE_TEST_SUITE_P(Boxes, cMessageBoxReleaseTest,
                         testing::Values(KEY_CASE{"YesNoAnswersNo", QUIT_BOX, 2, false, false},
                                         KEY_CASE{"OkOnlyAnswersOk", QUIT_BOX, 1, false, true},
                                         KEY_CASE{"Kept", 20029, 2, true, false},
                                         KEY_CASE{"NoButtons", ORDINARY, 4, true, false}),
                         [](const auto& kInfo) { return std::string(kInfo.param.szName); });

TEST_F(cMessageBoxTest, AReleaseInsideTheBoxIsTakenWithoutAnAnswer)
{
    const cMessageBox& kBox = Show(QUIT_BOX, 2);
    // Five pixels from the corner is inside the box but away from its buttons, which start at x
    // 94.
    const CsPoint kInside{kBox.GetRootClient().x + 5, kBox.GetRootClient().y + 5};
    EXPECT_TRUE(g_MessageBoxList.OnMouseInput(kInside));
    EXPECT_EQ(Count(), 1);
}

TEST_F(cMessageBoxTest, AClickOnTheOkButtonAnswersTheBoxInTheNextStep)
{
    // The cursor runs without a host during this test. The old host is put back at the end, after
    // the test's own cursor is gone.
    UI::ICursorHost* pSavedHooks = UI::SetCursorHost(nullptr);
    auto pCursor = std::make_unique<CCursor>();
    const cMessageBox& kBox = Show(QUIT_BOX, 2);
    // The positions are copied now because the box no longer exists after the last frame.
    const CsPoint kOk = kBox.GetOkButton()->GetClient();
    const CsPoint kCancel = kBox.GetCancelButton()->GetClient();
    // One frame: the cursor, the box's step, the draw, the end of the frame.
    auto Frame = [&](CsPoint kAt, int nState) {
        pCursor->SetPos({kAt.x + 10, kAt.y + 5});
        pCursor->SetButtonState(nState);
        Step(0.0f);
        g_MessageBoxList.RenderAll();
        pCursor->EndFrame();
    };

    // The cursor starts over Cancel and moves to OK before anything is pressed, so the answer must
    // follow the button under the press and release. Quitting shows that it was OK.
    Frame(kCancel, CCursor::NONE);
    Frame(kOk, CCursor::NONE);
    Frame(kOk, CCursor::PRIMARY_DOWN);
    EXPECT_EQ(Count(), 1) << "a press alone does not answer";
    Frame(kOk, CCursor::PRIMARY_UP);

    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(Quit());
    pCursor.reset();
    UI::SetCursorHost(pSavedHooks);
}

TEST_F(cMessageBoxTest, WithNoBoxOpenTheInputIsNotTaken)
{
    // With an empty list the calls return false, which tells the caller that the input was not
    // used here.
    EXPECT_FALSE(g_MessageBoxList.OnEnterKey());
    EXPECT_FALSE(g_MessageBoxList.OnEscapeKey());
    EXPECT_FALSE(g_MessageBoxList.OnMouseInput({0, 0}));
    EXPECT_FALSE(Step(0.1f));
}

TEST_F(cMessageBoxTest, CloseBoxAnswersEveryBoxOfTheCode)
{
    Show(EXIT_BOX, 1);
    // The ordinary box stands between the two exit boxes, so closing by code has to pass over it
    // and go on; it is the one left.
    Show(ORDINARY, 2);
    Show(EXIT_BOX, 1);

    EXPECT_TRUE(g_MessageBoxList.CloseBox(EXIT_BOX, true));
    EXPECT_TRUE(Quit()) << "OK only: each ran its OK, which quits";
    EXPECT_EQ(Count(), 1);
    EXPECT_FALSE(g_MessageBoxList.IsOpen(EXIT_BOX));
    // No box of the code is left, so the second call reports that it closed nothing.
    EXPECT_FALSE(g_MessageBoxList.CloseBox(EXIT_BOX, true));
}

TEST_F(cMessageBoxTest, CloseAllWithoutTheFlagRunsNothing)
{
    // Answering either of these boxes would quit, so the missing quit message shows that both were
    // removed without their answers.
    Show(EXIT_BOX, 1);
    Show(EXIT_BOX, 1);
    g_MessageBoxList.CloseAll(false);
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(Quit());
}

// --- the scanner boxes ---

TEST_F(cMessageBoxTest, TheScannerBoxesShowTheirOwnLeftAlignedLines)
{
    // Every fixed text goes through the dictionary: a text without a row would fail the test.
    for (const auto& [nCode, nLines] : {std::pair{20039, 4}, std::pair{20040, 4}, std::pair{20041, 2}}) {
        const cMessageBox& kBox = Show(nCode, 2);
        EXPECT_FALSE(kBox.IsCentred()) << nCode;
        // The number is a lower bound, since a fixed line that wraps adds to the body's size.
        EXPECT_GE(kBox.GetBody().GetSize(), nLines) << nCode;
        EXPECT_EQ(kBox.GetTexts().size(), 2u) << nCode << ": the title and the closing line";
    }

    // This box has the longest body of the four, at least 12 lines, and is centred, unlike the
    // three scanner boxes above.
    const cMessageBox& kTrouble = Show(20061, 2);
    EXPECT_TRUE(kTrouble.IsCentred());
    EXPECT_GE(kTrouble.GetBody().GetSize(), 12);
}

} // namespace
