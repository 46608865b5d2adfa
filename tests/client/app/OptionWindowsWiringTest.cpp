// The option windows as the running game wires them: the windows library's installation registers the
// hub and its pages, so Esc through the game input opens the hub and closes it again; a key the
// key-binding page waits for comes through the game input and the window manager, and box 20000's OK row
// of the message boxes moves the key to the waiting action.
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/WindowsInstall.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/system/option/cMainOption.h"
#include "client/windows/system/option/cOptionMacro.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/ui/FontTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <utility>

namespace {

class OptionWindowsWiring : public test::FontTest
{
protected:
    void SetUp() override
    {
        m_pEngine = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
        EngineStartup(m_pEngine.get());
        FontTest::SetUp();
        InstallWindows();
        m_pMessages = std::make_unique<test::FakeMessageBoxes>();
        m_pMessages->kOnPrint = [](int nCode, void*) { g_MessageBoxList.ShowBox(L"", L"", nCode, 2); };
        m_pResist = std::make_unique<cResist>();
        m_pResist->m_MacroKey.SetDefaults();
        m_pInput = std::make_unique<cGameInput>();
        m_pInput->SetBindings(&m_pResist->m_MacroKey);
        // The game input takes keys while the game window has the focus.
        m_pSavedWindow = std::exchange(g_hAppWindow, static_cast<void*>(GetFocus()));
        ASSERT_NE(cGameInterface::Create(), nullptr);
    }
    void TearDown() override
    {
        g_MessageBoxList.CloseAll(false);
        cGameInterface::DestroyGameIF();
        g_hAppWindow = m_pSavedWindow;
        m_pInput.reset();
        m_pResist.reset();
        m_pMessages.reset();
        RemoveWindows();
        FontTest::TearDown();
        EngineShutdown();
    }
    void KeyDown(uint32_t uKey, uint32_t uScan)
    {
        cGameInput::sKEY_MESSAGE kMessage;
        kMessage.uMessage = WM_KEYDOWN;
        kMessage.wParam = uKey;
        kMessage.lParam = static_cast<intptr_t>(uScan << 16 | 1u);
        m_pInput->OnMessage(kMessage);
    }

    std::unique_ptr<NiAllocatorHolder> m_pEngine;
    std::unique_ptr<test::FakeMessageBoxes> m_pMessages;
    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<cGameInput> m_pInput;
    void* m_pSavedWindow = nullptr;
};

TEST_F(OptionWindowsWiring, EscOpensTheInstalledHubAndClosesItAgain)
{
    KeyDown(VK_ESCAPE, 0x01);
    EXPECT_NE(cGameInterface::GetShownWindowSafe<cMainOption>(), nullptr);
    KeyDown(VK_ESCAPE, 0x01);
    EXPECT_FALSE(g_pGameIF->IsShowWindow(WT_MAIN_OPTION));
}

TEST_F(OptionWindowsWiring, AKeyAnotherActionHoldsMovesToTheWaitingActionWhenBox20000IsAccepted)
{
    auto* pPage = dynamic_cast<cOptionMacro*>(g_pGameIF->OpenWindow(WT_OPTION_MACRO));
    ASSERT_NE(pPage, nullptr);
    constexpr int kNextTarget = 32;
    constexpr int kFriends = 34;
    for (cOptionBase::sOP_BASE* pItem : pPage->GetItems()) {
        if (pItem->GetType() == cOptionBase::KIND_CHECK_RADIO && pItem->nID == kNextTarget) {
            auto* pKeyItem = static_cast<cOptionBase::sOP_CHECK_RADIO*>(pItem);
            pKeyItem->pButton->SetCheck(true);
            pPage->SetPendingRadio(pKeyItem);
        }
    }
    ASSERT_NE(pPage->GetPendingRadio(), nullptr);
    KeyDown('F', 0x21);
    cMessageBox* pBox = g_MessageBoxList.FindBox(cOptionMacro::kMsgConflict);
    ASSERT_NE(pBox, nullptr) << "the page asked";
    pBox->OnOk();
    EXPECT_EQ(pPage->GetWorkingMap().aBinding[kNextTarget].nKey, static_cast<uint32_t>('F'));
    EXPECT_EQ(pPage->GetWorkingMap().aBinding[kFriends].nKey, 0u);
    EXPECT_EQ(pPage->GetPendingRadio(), nullptr);
    EXPECT_EQ(m_pResist->m_MacroKey.aBinding[kFriends].nKey, static_cast<uint32_t>('F')) << "only OK hands it over";
}

} // namespace
