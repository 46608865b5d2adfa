// The megaphone window as the running game wires it: the start-up registration makes the shout window
// (108), whose edit box takes the keys as it opens; the keyboard's Enter, through the real game input and
// the window manager's Enter handling, reaches the window while its box holds the keys: a text is sent and
// closes the window (no game server here, so nothing goes out), spaces only keep it open.
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/social/cShout.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/client/KeyMessages.h"
#include "support/client/ProgramWindowService.h"
#include "support/engine/TestRenderer.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kShoutPosition = 3;

class ShoutWiring : public testing::Test
{
protected:
    ShoutWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        cString::CreateElementPools();
        m_kSaved.emplace_back(WT_SHOUT, UI::GetWindowCreator(WT_SHOUT));
        app_test::InstallGameWindows();
        test::InstallWindowService();
        m_pSavedManager = std::exchange(g_pGameIF, &m_kManager);
    }
    ~ShoutWiring() override
    {
        m_kManager.Destroy();
        g_IMEContext.SetInputMode(false, 20, nullptr);
        g_pGameIF = m_pSavedManager;
        test::RemoveWindowService();
        app_test::RemoveGameWindows();
        for (const auto& kSaved : m_kSaved)
            UI::RegisterWindowCreator(kSaved.first, kSaved.second);
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
        m_spRenderer = nullptr;
        EngineShutdown();
    }

    static void Type(const std::wstring& strText)
    {
        for (const wchar_t ch : strText)
            g_IMEContext.OnChar(nullptr, ch, 0);
        cEditBox::UpdateFocusEditBox();
    }
    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    NiPointer<test::TestRenderer> m_spRenderer;
    std::vector<std::pair<int, UI::WindowCreator>> m_kSaved;
    test::FakeMessageBoxes m_kMessages;
    GameEventMng m_kEvents;
    cResist m_kResist;
    cGameInterface m_kManager;
    cGameInterface* m_pSavedManager = nullptr;
    cGameInput m_kInput;
};

TEST_F(ShoutWiring, TheKeyboardsEnterReachesTheShoutWindowWhileItsBoxHasTheKeys)
{
    struct sCASE
    {
        const char* pcName;
        const wchar_t* pcTyped;
        bool bStays;
    };
    const sCASE akCases[] = {
        {"spaces only", L"   ", true},
        {"a text", L"hello", false},
    };
    for (const sCASE& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        auto* pShout = dynamic_cast<cShout*>(m_kManager.OpenWindow(WT_SHOUT, 0, kShoutPosition, false));
        ASSERT_NE(pShout, nullptr) << "the start-up registered the shout window";
        ASSERT_EQ(g_pFocusEditBox, pShout->GetEditBox()) << "its box takes the keys";
        Type(kCase.pcTyped);
        test::PressKey(m_kInput, VK_RETURN);
        EXPECT_EQ(kCase.bStays, m_kManager.IsShowWindow(WT_SHOUT));
        m_kManager.CloseWindow(WT_SHOUT);
    }
}

} // namespace
