// The system windows as the running game wires them: the window manager's money dialog operations and
// parts answered through the application's seam, the money element's display made by the money widget,
// and the game window's edit-colour answer for the money dialog's fields.
#include "client/app/game/GameWorldSteps.h"
#include "client/app/startup/WndProc.h"
#include "client/network/port/IGameWindows.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/system/SystemWindows.h"
#include "client/windows/system/cAlime.h"
#include "client/windows/system/cCreateName.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/windows/system/cItemSeparate.h"
#include "client/windows/system/cMoneySeparate.h"
#include "client/windows/system/cSeparate.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/engine/TestRenderer.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

namespace {

// Brings up the engine, a test renderer and the application's window seams around each test. The
// dialogs are process-wide singletons, so the destructor deletes whatever a test left behind
// before it takes down what they were built on.
class SystemWindowsWiring : public testing::Test
{
protected:
    SystemWindowsWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        // The renderer is created after the engine has started and released before it shuts down.
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        app_test::InstallGameWindows();
        app_test::InstallRichTextHost();
        m_pSavedWindow = g_hAppWindow;
    }
    ~SystemWindowsWiring() override
    {
        // The dialogs go first, while the game window, the seams and the sprite properties still
        // exist. Tests that already deleted their dialog pass here too, so these calls must also
        // work with no instance.
        cMoneySeparate::DeleteInstance();
        cCreateName::DeleteInstance();
        cItemSeparate::DeleteInstance();
        cSeparate::DeleteInstance();
        g_hAppWindow = m_pSavedWindow;
        // Stays null in tests that never call MakeGameWindow.
        if (m_hWindow != nullptr)
            DestroyWindow(m_hWindow);
        app_test::RemoveRichTextHost();
        app_test::RemoveGameWindows();
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
        // Cleared by hand because the member's own destructor would run after EngineShutdown.
        m_spRenderer = nullptr;
        EngineShutdown();
    }

    // Creates a real window for tests that need true edit controls. It has to run before the
    // dialog is created, so that g_hAppWindow is already set then. STATIC is a predefined class,
    // so no class registration is needed. The ASSERT leaves just this helper, not the calling
    // test.
    void MakeGameWindow()
    {
        m_hWindow = CreateWindowExW(0, L"STATIC", L"game", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_hWindow, nullptr);
        g_hAppWindow = m_hWindow;
    }

    // Declared first, so it is destroyed last, after the renderer pointer.
    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    NiPointer<test::TestRenderer> m_spRenderer;
    test::FakeMessageBoxes m_kMessages;
    HWND m_hWindow = nullptr;
    void* m_pSavedWindow = nullptr;
};

TEST_F(SystemWindowsWiring, TheManagersMoneyDialogOperationsReachTheDialog)
{
    UI::IInterfaceHost& kSeam = UI::GetInterfaceHost();
    EXPECT_FALSE(kSeam.DialogExists(UI::DIALOG_MONEY));
    // The dialog opens with an empty amount while sMONEY(0, 0, 5) is the least it accepts, so
    // confirming at once is refused with message 30030.
    cMoneySeparate::NewInstance(WT_TRADE, 0, sMONEY(), sMONEY(0, 0, 5), sMONEY(1, 0, 0));
    EXPECT_TRUE(kSeam.DialogExists(UI::DIALOG_MONEY));
    kSeam.ConfirmDialog(UI::DIALOG_MONEY);
    EXPECT_EQ(m_kMessages.kPrinted, (std::vector<int>{30030})) << "Enter confirms: below the minimum";
    // Closing and deleting are two stages. After CloseDialog the seam reports no dialog, yet
    // g_pMoneySeparate still points to the object; DeleteDialog is what clears the pointer.
    kSeam.CloseDialog(UI::DIALOG_MONEY);
    EXPECT_FALSE(kSeam.DialogExists(UI::DIALOG_MONEY)) << "Esc closed it";
    ASSERT_NE(g_pMoneySeparate, nullptr);
    kSeam.DeleteDialog(UI::DIALOG_MONEY);
    EXPECT_EQ(g_pMoneySeparate, nullptr);
}

TEST_F(SystemWindowsWiring, TheManagersPartsMakeTheMoneySpritesAndTheAlarms)
{
    UI::IInterfaceHost& kSeam = UI::GetInterfaceHost();
    // The parts are made through the seam and destroyed in the opposite order below, after which
    // both the shared sprite and g_pAlime must be null again.
    kSeam.CreatePart(UI::PART_MONEY_SPRITES);
    kSeam.CreatePart(UI::PART_ALARM);
    EXPECT_NE(cMoneyIF::GetSharedSprite(cMoneyIF::SPRITE_BOX), nullptr);
    ASSERT_NE(g_pAlime, nullptr);
    // RenderPart's result tells whether anything was drawn: false with an empty queue, true once
    // an alarm waits in it.
    EXPECT_FALSE(kSeam.RenderPart(UI::PART_ALARM, UI::LAYER_MAIN)) << "an empty queue draws nothing";
    g_pAlime->AddAlarm(310, cAlime::ALARM_MAIL);
    EXPECT_TRUE(kSeam.RenderPart(UI::PART_ALARM, UI::LAYER_MAIN));
    // ShowAlarm takes the alarm kind first and the number second, the reverse of AddAlarm. Its
    // alarm joins the same queue, so the count goes from 1 to 2.
    ShowAlarm(cAlime::ALARM_PC_ROOM, 310);  // the map entry's PC-room alarm
    EXPECT_EQ(g_pAlime->GetCount(), 2);
    kSeam.DestroyPart(UI::PART_ALARM);
    kSeam.DestroyPart(UI::PART_MONEY_SPRITES);
    EXPECT_EQ(g_pAlime, nullptr);
    EXPECT_EQ(cMoneyIF::GetSharedSprite(cMoneyIF::SPRITE_BOX), nullptr);
}

TEST_F(SystemWindowsWiring, TheMoneyElementShowsTheMoneyWidget)
{
    cString kLine;
    // The amount is split in steps of a thousand: 1005020 is 1 * 1000000 + 5 * 1000 + 20, which
    // gives 1 tera, 5 mega and 20 bit.
    cString::sMONEYIF* pMoney = kLine.AddMoneyIF(0, 1005020, 1.0f, 1.0f, 1.0f, 0, 9, 4, 0, 0, nullptr);
    ASSERT_NE(pMoney, nullptr);
    // The cast gives null both when the element has no display and when the display is another
    // class, so one check covers both cases.
    const cMoneyIF* pWidget = dynamic_cast<const cMoneyIF*>(pMoney->m_pDisplay);
    ASSERT_NE(pWidget, nullptr);
    EXPECT_EQ(pWidget->GetMoney().nTera, 1);
    EXPECT_EQ(pWidget->GetMoney().nMega, 5);
    EXPECT_EQ(pWidget->GetMoney().nBit, 20);
    EXPECT_EQ(kLine.GetMaxSize(), (CsPoint{144 + 4, 20}));
}

TEST_F(SystemWindowsWiring, TheGameWindowColoursOnlyTheMoneyDialogsFields)
{
    // The window comes before the dialog, whose edit fields are real controls.
    MakeGameWindow();
    cMoneySeparate::NewInstance(WT_TRADE, 0, sMONEY(), sMONEY(), sMONEY(1, 0, 0));
    HWND hMega = g_pMoneySeparate->GetField(cMoneySeparate::FIELD_MEGA);
    ASSERT_NE(hMega, nullptr);
    HDC hDC = GetDC(hMega);
    // Windows sends WM_CTLCOLOREDIT to an edit's parent with the device context in wParam and the
    // control in lParam, and takes the returned brush for the background. The procedure is called
    // directly here, since the STATIC window does not use WndProc as its own.
    const LRESULT nAnswer = WndProc(m_hWindow, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hDC),
                                    reinterpret_cast<LPARAM>(hMega));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(nAnswer), g_pMoneySeparate->GetBrush());
    // A COLORREF is laid out as 0x00BBGGRR, so this is blue 0x24, green 0x10 and red 0. The
    // handler sets it on the context itself; the brush alone would not colour the background
    // behind the characters.
    EXPECT_EQ(GetBkColor(hDC), 0x241000u);
    ReleaseDC(hMega, hDC);

    // An edit control that belongs to no dialog, created while the money dialog is still open, so
    // the answer must depend on the control and not just on a dialog being there.
    HWND hOther = CreateWindowExW(0, L"edit", L"", WS_CHILD, 0, 0, 10, 10, m_hWindow, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    HDC hOtherDC = GetDC(hOther);
    // Null means that no dialog owns the field, which lets WndProc fall through to the default
    // handling.
    EXPECT_EQ(AnswerEditColour(hOther, hOtherDC), nullptr);
    const LRESULT nDefault = WndProc(m_hWindow, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hOtherDC),
                                     reinterpret_cast<LPARAM>(hOther));
    EXPECT_NE(reinterpret_cast<HBRUSH>(nDefault), g_pMoneySeparate->GetBrush()) << "the default handling answers";
    ReleaseDC(hOther, hOtherDC);
    DestroyWindow(hOther);
}

TEST_F(SystemWindowsWiring, TheManagersPickerOperationsReachThePicker)
{
    UI::IInterfaceHost& kSeam = UI::GetInterfaceHost();
    EXPECT_FALSE(kSeam.DialogExists(UI::DIALOG_QUANTITY));
    cSeparate::NewInstance(WT_WAREHOUSE, 2, 100, 300, 1, 10, nullptr, 0);
    EXPECT_TRUE(kSeam.DialogExists(UI::DIALOG_QUANTITY));
    kSeam.ConfirmDialog(UI::DIALOG_QUANTITY); // Enter: a warehouse sub id without a drag just closes
    EXPECT_FALSE(kSeam.DialogExists(UI::DIALOG_QUANTITY));
    // A fresh picker is needed because the confirmation above closed the first one. As with the
    // money dialog, CloseDialog hides it and leaves g_pSeparate set until DeleteDialog.
    cSeparate::NewInstance(WT_INVENTORY, 0, 100, 300, 1, 10, nullptr, 0);
    kSeam.CloseDialog(UI::DIALOG_QUANTITY);
    EXPECT_FALSE(kSeam.DialogExists(UI::DIALOG_QUANTITY)) << "Esc closed it";
    ASSERT_NE(g_pSeparate, nullptr);
    kSeam.DeleteDialog(UI::DIALOG_QUANTITY);
    EXPECT_EQ(g_pSeparate, nullptr);
}

TEST_F(SystemWindowsWiring, TheCardVoteAnswerClosesOnlyTheCardVotePicker)
{
    // The fixture installs the window seam but not the network port, so this test installs the
    // port and removes it itself.
    app_test::InstallGameWindowsPort();
    cSeparate::NewInstance(WT_EVENT_TAVRIK, 0, 100, 100, 1, 10, nullptr, 1);
    // CloseSeparate names the owner whose picker should close. The picker belongs to
    // WT_EVENT_TAVRIK, so a call for WT_INVENTORY must leave it shown.
    net::GetGameWindows().CloseSeparate(WT_INVENTORY);
    EXPECT_TRUE(g_pSeparate->IsShowWindow()) << "another owner's picker is not this one";
    net::GetGameWindows().CloseSeparate(WT_EVENT_TAVRIK);
    EXPECT_FALSE(g_pSeparate->IsShowWindow());
    app_test::RemoveGameWindowsPort();
}

TEST_F(SystemWindowsWiring, TheGameWindowColoursTheStoreDialogsFields)
{
    MakeGameWindow();
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(1001, 1);
    cItemSeparate::NewInstance(WT_PERSON_STORE, 0, cItemSeparate::MODE_REGISTER_SALE, &kItem, 5, sMONEY(),
                               cItemSeparate::kDisplayCurrency);
    HWND hField = g_pItemSeparate->GetField(2);
    ASSERT_NE(hField, nullptr);
    HDC hDC = GetDC(hField);
    // Takes the same route as the money dialog's fields, but must come back with the item dialog's
    // brush, and the text colour is checked as well.
    const LRESULT nAnswer =
        WndProc(m_hWindow, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hField));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(nAnswer), g_pItemSeparate->GetBrush());
    EXPECT_EQ(GetTextColor(hDC), 0xFFFFFFu);
    EXPECT_EQ(GetBkColor(hDC), 0x241000u);
    ReleaseDC(hField, hDC);
}

// Esc closes the naming dialog, Enter runs its OK, the manager's delete operation and the tamer rename's
// answer (through the windows port) delete it.
TEST_F(SystemWindowsWiring, TheManagerAndTheRenameAnswerReachTheNamingDialog)
{
    RegisterSystemWindows();
    UI::IInterfaceHost& kSeam = UI::GetInterfaceHost();
    EXPECT_FALSE(kSeam.DialogExists(UI::DIALOG_NAMING));
    ASSERT_NE(cCreateName::NewInstance(cCreateName::PURPOSE_RECOMMEND, 1, -1, -1), nullptr);
    EXPECT_TRUE(kSeam.DialogExists(UI::DIALOG_NAMING));
    kSeam.CloseDialog(UI::DIALOG_NAMING);
    EXPECT_FALSE(kSeam.DialogExists(UI::DIALOG_NAMING)) << "Esc closed it";
    ASSERT_NE(g_pCreateName, nullptr);
    kSeam.DeleteDialog(UI::DIALOG_NAMING);
    EXPECT_EQ(g_pCreateName, nullptr) << "the delete operation (the tamer summon skill's) removed it";
    kSeam.DeleteDialog(UI::DIALOG_NAMING); // none left: nothing happens

    // The second dialog is removed through the network port instead of the manager's seam; both
    // ways must end with g_pCreateName null.
    ASSERT_NE(cCreateName::NewInstance(cCreateName::PURPOSE_TAMER, 0, -1, -1), nullptr);
    // Installed after the test's last ASSERT, so an early return cannot skip the removal at the
    // end.
    app_test::InstallGameWindowsPort();
    net::GetGameWindows().DeleteNameDialog();
    EXPECT_EQ(g_pCreateName, nullptr);
    net::GetGameWindows().DeleteNameDialog();  // none left: nothing happens
    app_test::RemoveGameWindowsPort();
}

} // namespace
