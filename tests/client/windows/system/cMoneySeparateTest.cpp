// The money amount dialog with its native fields, on a real top-level window standing in for the game
// window; the trade owner's amount read by the loopback game server.
#include "client/windows/system/cMoneySeparate.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/windows/DialogManager.h"
#include "support/windows/TestGameWindow.h"
#include "support/windows/WindowsTestSupport.h"
#include "support/engine/TestRenderer.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/UITestSupport.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/windows/system/InterfaceDialogs.h"
#include "client/windows/system/SystemWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The owner for which a confirmed amount is sent to the game server. Another owner, such as 55
// further down, sends nothing.
constexpr int kTrade = WT_TRADE;

using GameWindow = test::TestGameWindow;

// Reads a field's text as it stands now. The buffer starts empty, so a failed read gives an empty
// string, and 64 characters are far more than the five numerals the longest field takes.
std::wstring TextOf(HWND hField)
{
    wchar_t szText[64] = L"";
    GetWindowTextW(hField, szText, 64);
    return szText;
}

// Sends the character straight to the field's window procedure and returns once it is handled. The
// field's own filter and limit apply, and neither the focus nor a message loop is needed.
void Type(HWND hField, wchar_t ch)
{
    SendMessageW(hField, WM_CHAR, ch, 1);
}

// Replaces the texts directly instead of typing them, so the filter for single characters does not
// see them. The dialog must exist, as the fields are reached through g_pMoneySeparate.
void SetFields(const wchar_t* pTera, const wchar_t* pMega, const wchar_t* pBit)
{
    SetWindowTextW(g_pMoneySeparate->GetField(cMoneySeparate::FIELD_TERA), pTera);
    SetWindowTextW(g_pMoneySeparate->GetField(cMoneySeparate::FIELD_MEGA), pMega);
    SetWindowTextW(g_pMoneySeparate->GetField(cMoneySeparate::FIELD_BIT), pBit);
}

class MoneyDialogTest : public test::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The window comes before any dialog because the fields are created as its children;
        // without a game window there are none.
        m_pGameWindow = std::make_unique<GameWindow>();
        ASSERT_NE(m_pGameWindow->Get(), nullptr);
    }
    void TearDown() override
    {
        // The dialog goes while its parent window still stands. Some tests have deleted it by
        // then, so the call must also work with no dialog.
        cMoneySeparate::DeleteInstance();
        m_pGameWindow.reset();
        UITest::TearDown();
    }
    HWND Field(int n) const { return g_pMoneySeparate->GetField(n); }

    // Collects the numbers of the message boxes in order. Tests compare the whole list, so an
    // unexpected extra box fails them as well.
    test::FakeMessageBoxes m_kPrinted;
    std::unique_ptr<GameWindow> m_pGameWindow;
};

TEST_F(MoneyDialogTest, FieldsTakeNumeralsUpToTheirLimitAndIgnoreUndo)
{
    // After the owner and the 0 come three amounts: the one shown at first, the minimum and the
    // maximum.
    cMoneySeparate::NewInstance(kTrade, 0, sMONEY(), sMONEY(), sMONEY(999, 0, 0));
    ASSERT_NE(g_pMoneySeparate, nullptr);
    HWND hTera = Field(cMoneySeparate::FIELD_TERA);
    ASSERT_NE(hTera, nullptr);
    EXPECT_EQ(GetParent(hTera), m_pGameWindow->Get());
    EXPECT_EQ(GetDlgCtrlID(hTera), 5001);
    EXPECT_EQ(GetDlgCtrlID(Field(cMoneySeparate::FIELD_BIT)), 5003);

    Type(hTera, L'a');
    EXPECT_EQ(TextOf(hTera), L"") << "a letter is refused";
    Type(hTera, L'7');
    EXPECT_EQ(TextOf(hTera), L"7");
    // A plain edit control would take the 7 back here. The field answers 0 and keeps its text.
    EXPECT_EQ(SendMessageW(hTera, EM_UNDO, 0, 0), 0);
    EXPECT_EQ(TextOf(hTera), L"7") << "undo does nothing";
    // The field already holds the 7, so four of these five numerals fit and the 5 is dropped.
    for (wchar_t ch : std::wstring(L"12345"))
        Type(hTera, ch);
    EXPECT_EQ(TextOf(hTera), L"71234") << "the tera field holds five numerals";
    // Three numerals are enough for mega, as 1000 mega make one tera; the 6 is refused.
    HWND hMega = Field(cMoneySeparate::FIELD_MEGA);
    for (wchar_t ch : std::wstring(L"9876"))
        Type(hMega, ch);
    EXPECT_EQ(TextOf(hMega), L"987");
}

TEST_F(MoneyDialogTest, OwnFieldsAreColouredWhiteOnTheDialogsBrush)
{
    cMoneySeparate::NewInstance(kTrade, 0, sMONEY(), sMONEY(), sMONEY(1, 0, 0));
    HWND hBit = Field(cMoneySeparate::FIELD_BIT);
    HDC hDC = GetDC(hBit);
    ASSERT_NE(hDC, nullptr);
    // Colours that differ from the expected ones, so the checks below prove that the call set them
    // and did not just find them there.
    SetTextColor(hDC, RGB(1, 2, 3));
    SetBkColor(hDC, RGB(4, 5, 6));
    HBRUSH hBrush = cMoneySeparate::OnCtlColorEdit(hBit, hDC);
    EXPECT_NE(hBrush, nullptr);
    EXPECT_EQ(hBrush, g_pMoneySeparate->GetBrush());
    EXPECT_EQ(GetTextColor(hDC), 0xFFFFFFu);
    // A COLORREF holds blue, green and red from the high byte down: 0x241000 is blue 0x24, green
    // 0x10 and red 0. The brush has the same colour, so the ground behind the text matches the
    // rest of the field.
    EXPECT_EQ(GetBkColor(hDC), 0x241000u);
    LOGBRUSH kBrush{};
    ASSERT_EQ(GetObjectW(hBrush, sizeof(kBrush), &kBrush), static_cast<int>(sizeof(kBrush)));
    EXPECT_EQ(kBrush.lbColor, 0x241000u);
    ReleaseDC(hBit, hDC);

    // A foreign edit control (the chat input line, say) gets no brush.
    HWND hForeign = CreateWindowExW(0, L"edit", L"", WS_CHILD, 0, 0, 10, 10, m_pGameWindow->Get(), nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    // This control has the same parent as the dialog's fields, so the parent alone cannot decide:
    // the handle must be one of the dialog's own.
    HDC hForeignDC = GetDC(hForeign);
    EXPECT_EQ(cMoneySeparate::OnCtlColorEdit(hForeign, hForeignDC), nullptr);
    ReleaseDC(hForeign, hForeignDC);
    DestroyWindow(hForeign);

    cMoneySeparate::DeleteInstance();
    // The handle is stale by now and the device context is null, so the answer has to come from
    // the missing dialog before either is used.
    EXPECT_EQ(cMoneySeparate::OnCtlColorEdit(hBit, nullptr), nullptr) << "no dialog, no answer";
}

TEST_F(MoneyDialogTest, TheMaximumIsHeldToFourThousandTera)
{
    sMONEY kMaximum;
    // 5000000000 bits are 5000 tera, which the dialog cuts to 4000. That is 4000000000 bits and
    // still fits the unsigned 32-bit number in which the trade amount is sent, whose limit is
    // 4294967295.
    kMaximum.Set(5000000000ULL);
    cMoneySeparate::NewInstance(kTrade, 0, sMONEY(), sMONEY(), kMaximum);
    EXPECT_EQ(g_pMoneySeparate->GetMaximum().nTera, 4000);
    EXPECT_EQ(g_pMoneySeparate->GetMaximum().nMega, 0);
    EXPECT_EQ(g_pMoneySeparate->GetMaximum().nBit, 0);
    // One tera above the cut maximum. Confirm prints the message for too much, writes the maximum
    // into the fields and leaves its zero units blank.
    SetFields(L"4001", L"", L"");
    g_pMoneySeparate->Confirm();
    EXPECT_EQ(m_kPrinted.kPrinted, (std::vector<int>{30029}));
    EXPECT_EQ(TextOf(Field(cMoneySeparate::FIELD_TERA)), L"4000");
    EXPECT_EQ(TextOf(Field(cMoneySeparate::FIELD_MEGA)), L"");
    EXPECT_EQ(TextOf(Field(cMoneySeparate::FIELD_BIT)), L"");
    EXPECT_TRUE(g_pMoneySeparate->IsShowWindow()) << "a refused amount leaves it open";
}

TEST_F(MoneyDialogTest, FocusStartsInTheLargestUnitTheMaximumHas)
{
    struct sCASE
    {
        sMONEY kMaximum;
        int nField;
    };
    // The last case has no unit above zero, and the focus then falls to the bit field.
    const sCASE kCases[] = {{sMONEY(3, 0, 0), cMoneySeparate::FIELD_TERA},
                            {sMONEY(0, 7, 0), cMoneySeparate::FIELD_MEGA},
                            {sMONEY(0, 0, 0), cMoneySeparate::FIELD_BIT}};
    for (const sCASE& kCase : kCases) {
        // Each pass opens a dialog while the one before is still there, so NewInstance has to
        // replace it. Field reads from the new one.
        cMoneySeparate::NewInstance(kTrade, 0, sMONEY(), sMONEY(), kCase.kMaximum);
        EXPECT_EQ(GetFocus(), Field(kCase.nField)) << "field " << kCase.nField;
    }
}

TEST_F(MoneyDialogTest, EmptyFieldsBelowTheMinimumAreRefusedWithTheMinimumShown)
{
    cMoneySeparate::NewInstance(kTrade, 0, sMONEY(), sMONEY(0, 0, 5), sMONEY(1, 0, 0));
    EXPECT_EQ(TextOf(Field(cMoneySeparate::FIELD_TERA)), L"") << "an initial 0 shows empty";
    // Empty fields count as 0 bits, which is below the minimum of 5.
    g_pMoneySeparate->Confirm();
    EXPECT_EQ(m_kPrinted.kPrinted, (std::vector<int>{30030}));
    EXPECT_EQ(TextOf(Field(cMoneySeparate::FIELD_BIT)), L"5");
    EXPECT_EQ(g_pMoneySeparate->GetCurrent().nBit, 5);
}

TEST_F(MoneyDialogTest, OpeningClosesTheChatInputLine)
{
    // The recorder has to exist before the dialog opens, because the event is sent during
    // NewInstance.
    test::GameEventRecorder kEvents;
    cMoneySeparate::NewInstance(kTrade, 0, sMONEY(), sMONEY(), sMONEY(1, 0, 0));
    ASSERT_EQ(kEvents.kChatLines.size(), 1u);
    EXPECT_EQ(kEvents.kChatLines[0].nKind, 0);
    EXPECT_EQ(kEvents.kChatLines[0].nCode, 3345);
    EXPECT_EQ(kEvents.kChatLines[0].strText, L"");
    EXPECT_EQ(kEvents.kChatLines[0].nFlag, 0);
}

TEST_F(MoneyDialogTest, WithoutAGameWindowThereAreNoFieldsAndTheAmountReadsZero)
{
    // Clears just the global handle; the window itself stays and is put back at the end, before
    // the fixture tears down.
    g_hAppWindow = nullptr;
    cMoneySeparate::NewInstance(kTrade, 0, sMONEY(0, 3, 0), sMONEY(), sMONEY(1, 0, 0));
    ASSERT_NE(g_pMoneySeparate, nullptr);
    EXPECT_EQ(Field(cMoneySeparate::FIELD_TERA), nullptr);
    // The dialog was opened with 3 mega. The 0 shows that ReadMoney takes the amount from the
    // fields and not from the amount it was given.
    EXPECT_EQ(g_pMoneySeparate->ReadMoney().GetTotal(), 0);
    g_hAppWindow = m_pGameWindow->Get();
}

// The window manager's keys and teardown reach the dialog through the dialog table.
class MoneyDialogManagerTest : public MoneyDialogTest {
protected:
    void SetUp() override
    {
        MoneyDialogTest::SetUp();
        m_pManager = std::make_unique<test::DialogManager>();
    }
    void TearDown() override
    {
        // The manager was made last and goes first, while the game window is still there.
        m_pManager.reset();
        MoneyDialogTest::TearDown();
    }

    std::unique_ptr<test::DialogManager> m_pManager;
};

TEST_F(MoneyDialogManagerTest, EnterConfirmsEscCloses)
{
    // The minimum of 5 makes Enter fail on purpose: the refused Confirm leaves the dialog open, so
    // the same dialog can then be closed with Esc.
    cMoneySeparate::NewInstance(kTrade, 0, sMONEY(), sMONEY(0, 0, 5), sMONEY(1, 0, 0));
    EXPECT_TRUE(cGameInterface::IsModalOpen());
    EXPECT_TRUE(g_pGameIF->OnEnter());
    EXPECT_EQ(m_kPrinted.kPrinted, (std::vector<int>{30030})) << "Enter ran Confirm";
    EXPECT_TRUE(g_pGameIF->OnEscape());
    ASSERT_NE(g_pMoneySeparate, nullptr);
    EXPECT_FALSE(g_pMoneySeparate->IsShowWindow());
    EXPECT_FALSE(cGameInterface::IsModalOpen()) << "a closed dialog is no longer open";
    // Esc only hides the dialog. The next UpdateInstance finds it closed, deletes it and answers
    // false.
    EXPECT_FALSE(cMoneySeparate::UpdateInstance(kTrade, 0));
    EXPECT_EQ(g_pMoneySeparate, nullptr);
}

TEST_F(MoneyDialogManagerTest, TheManagersTeardownDeletesIt)
{
    cMoneySeparate::NewInstance(kTrade, 0, sMONEY(), sMONEY(), sMONEY(1, 0, 0));
    // Taken before the teardown, since the fields cannot be asked for once the dialog is deleted.
    HWND hTera = Field(cMoneySeparate::FIELD_TERA);
    cGameInterface::DestroyGameIF();
    EXPECT_EQ(g_pMoneySeparate, nullptr);
    EXPECT_FALSE(IsWindow(hTera)) << "the fields went with it";
}

// The trade owner's amount at the loopback game server.
class MoneyDialogTradeTest : public test::ReadyGameConnectionTest {
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        // This fixture is built on the connection and not on MoneyDialogTest, so it makes the
        // renderer, the shared sprite properties and the window itself. TearDown undoes them in
        // the reverse order, the dialog first.
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        m_pGameWindow = std::make_unique<GameWindow>();
    }
    void TearDown() override
    {
        cMoneySeparate::DeleteInstance();
        m_pGameWindow.reset();
        cSprite::DeleteSharedProperties();
        m_spRenderer = nullptr;
        ReadyGameConnectionTest::TearDown();
    }

    NiPointer<test::TestRenderer> m_spRenderer;
    std::unique_ptr<GameWindow> m_pGameWindow;
};

TEST_F(MoneyDialogTradeTest, TheConfirmedAmountGoesToTheServerInBits)
{
    cMoneySeparate::NewInstance(kTrade, 0, sMONEY(), sMONEY(), sMONEY(999, 0, 0));
    // 12 x 1000000 + 5 x 1000 + 0 for the empty bit field makes the 12005000 expected in message
    // 1509.
    SetFields(L"12", L"5", L"");
    g_pMoneySeparate->Confirm();
    ExpectNext(1509, test::PayloadBuilder().U32(12005000).Data());
    EXPECT_FALSE(g_pMoneySeparate->IsShowWindow()) << "confirmed: closed";
}

TEST_F(MoneyDialogTradeTest, AboveTheMaximumNothingIsSent)
{
    cMoneySeparate::NewInstance(kTrade, 0, sMONEY(), sMONEY(), sMONEY(0, 10, 0));
    // 10 mega and 1 bit are 10001 bits, one more than the maximum of 10000, so the limit is tested
    // on the whole amount and not on each field.
    SetFields(L"", L"10", L"1");
    g_pMoneySeparate->Confirm();
    EXPECT_EQ(printed->kPrinted, (std::vector<int>{30029}));
    EXPECT_EQ(TextOf(g_pMoneySeparate->GetField(cMoneySeparate::FIELD_MEGA)), L"10");
    ExpectNothingBeforeMarker();
}

TEST_F(MoneyDialogTradeTest, CancelAndOtherOwnersSendNothing)
{
    cMoneySeparate::NewInstance(kTrade, 0, sMONEY(), sMONEY(), sMONEY(1, 0, 0));
    // The amount is a valid one, so it is the closing that keeps it from being sent.
    SetFields(L"", L"1", L"");
    EXPECT_TRUE(g_pMoneySeparate->Close(true));  // what Cancel and Esc do
    // Confirm accepts the amount and closes for this owner too, but only the trade owner has a
    // message to send.
    cMoneySeparate::NewInstance(55, 0, sMONEY(), sMONEY(), sMONEY(1, 0, 0));
    SetFields(L"", L"1", L"");
    g_pMoneySeparate->Confirm();
    EXPECT_FALSE(g_pMoneySeparate->IsShowWindow());
    ExpectNothingBeforeMarker();
}

TEST_F(MoneyDialogTradeTest, WithoutAGameClientNothingIsSentAndItCloses)
{
    cMoneySeparate::NewInstance(kTrade, 0, sMONEY(), sMONEY(), sMONEY(1, 0, 0));
    SetFields(L"", L"1", L"");
    // The client pointer is missing just for the length of Confirm and is put back before the
    // server is checked.
    cCliGame* pGame = net::g_pGame;
    net::g_pGame = nullptr;
    g_pMoneySeparate->Confirm();
    net::g_pGame = pGame;
    EXPECT_FALSE(g_pMoneySeparate->IsShowWindow());
    ExpectNothingBeforeMarker();
}

} // namespace
