// The chat model as the running game wires it: the contents factory makes it (content 11), the option
// manager reads its filters through the windows library's answer, the slash key opens its line through the
// window manager's seam while the main chat window exists, and the game window colours its line.
#include "client/app/startup/WndProc.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/option/IOptionHost.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/social/ChatContents.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/engine/TestRenderer.h"
#include "ProgramRegistries.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

namespace {

// The main chat window's place in the manager, until the chat windows stand in it.
class ChatMainStandIn : public cBaseWindow
{
public:
    int GetWindowType() const override { return WT_CHAT_MAIN; }
    void Destroy() override { DeleteScript(); }
    void Create(int) override
    {
        if (BeginCreate())
            InitScript(nullptr, 0, 0, 100, 100, false);
    }
    void Update(float*) override {}
    void Render() override {}
    void ResetDevice() override {}
    // The history keys: the line the chat model keeps.
    bool OnHistoryPrev() override { ++nPrev; return true; }
    // Refusing the key is deliberate: the chat line must report a key that was not taken
    // differently from one that was.
    bool OnHistoryNext() override { return false; }
    int nPrev = 0;
};

// Has the shape of a window creator, so it can be registered by address; the caller takes over the
// new window.
cBaseWindow* MakeChatMain()
{
    return new ChatMainStandIn;
}

// Each test gets a chat model whose edit line is a real Windows control inside a hidden game
// window, and a manager in which the main chat window is not open yet.
class ChatWiring : public testing::Test
{
protected:
    ChatWiring()
    {
        EngineStartup(m_pHolder.get());
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        cString::CreateElementPools();
        app_test::InstallGameWindows();
        m_pFlows = std::make_unique<CFlowMgr>();
        m_pFlows->Init();
        // The manager opens its default windows without the main chat window; the tests open it.
        m_pSavedCreator = UI::RegisterWindowCreator(WT_CHAT_MAIN, nullptr);
        // The flow manager above is already initialised, and the creator for the main chat window
        // is null for the length of this call.
        cGameInterface::Create();
        UI::RegisterWindowCreator(WT_CHAT_MAIN, &MakeChatMain);
        m_pSavedWindow = g_hAppWindow;
        // STATIC is a class Windows provides, so none has to be registered, and without WS_VISIBLE
        // the window does not appear on the screen.
        m_hWindow = CreateWindowExW(0, L"STATIC", L"game", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        // Has to be set before the chat content is made, because the content creates its edit line
        // as a child of this window.
        g_hAppWindow = m_hWindow;
        m_pProgramContents = std::make_unique<app_test::ProgramContents>();
        m_pRegistry = std::make_unique<ContentsSystem>();
        m_pRegistry->CreateContents(CONTENTS_CHAT);
        m_pRegistry->ConnectAll();
        // Null if the factory made nothing or another class; the tests assert it before use.
        m_pChat = dynamic_cast<ChatContents*>(m_pRegistry->GetContents(CONTENTS_CHAT));
    }
    ~ChatWiring() override
    {
        // The chat model goes first, while the parent of its edit line still exists; DestroyWindow
        // further down would take a remaining child window with it.
        m_pRegistry.reset();
        m_pProgramContents.reset();
        g_hAppWindow = m_pSavedWindow;
        // CreateWindowExW returns null on failure, and then there is nothing to destroy.
        if (m_hWindow != nullptr)
            DestroyWindow(m_hWindow);
        cGameInterface::DestroyGameIF();
        m_pFlows.reset();
        // Puts back the creator that InstallGameWindows had registered, so the removal that
        // follows finds the registrations as they were made.
        UI::RegisterWindowCreator(WT_CHAT_MAIN, m_pSavedCreator);
        app_test::RemoveGameWindows();
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
        m_spRenderer = nullptr;
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
    NiPointer<test::TestRenderer> m_spRenderer;
    test::FakeMessageBoxes m_kMessages;
    GameEventMng m_kEvents;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<app_test::ProgramContents> m_pProgramContents;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    ChatContents* m_pChat = nullptr;
    UI::WindowCreator m_pSavedCreator = nullptr;
    HWND m_hWindow = nullptr;
    void* m_pSavedWindow = nullptr;
};

TEST_F(ChatWiring, ContentElevenIsTheChatWhoseFiltersTheOptionsRead)
{
    ASSERT_NE(m_pChat, nullptr);
    ASSERT_NE(m_pChat->GetEditWindow(), nullptr) << "its line is a child of the game window";
    EXPECT_EQ(GetParent(m_pChat->GetEditWindow()), m_hWindow);
    m_pChat->SetFilter(ChatContents::FILTER_GUILD, false);
    // Starts as true, the opposite of the expected answer, so the false below must have been
    // written by the option host.
    bool bOn = true;
    ASSERT_TRUE(GetOptionHost().GetChatChannelFilter(m_pChat, ChatContents::FILTER_GUILD, bOn));
    EXPECT_FALSE(bOn);
    // The variable still holds false from the guild filter, so true here is a fresh answer:
    // switching one filter off leaves this one on.
    ASSERT_TRUE(GetOptionHost().GetChatChannelFilter(m_pChat, ChatContents::FILTER_SHOUT, bOn));
    EXPECT_TRUE(bOn);
}

TEST_F(ChatWiring, TheSlashKeyOpensTheLineOnlyWhileTheMainChatWindowExists)
{
    ASSERT_NE(m_pChat, nullptr);
    UI::GetInterfaceHost().OpenChatInput(L"/");
    EXPECT_FALSE(m_pChat->IsEditActive()) << "no main chat window";

    ASSERT_NE(g_pGameIF->OpenWindow(WT_CHAT_MAIN), nullptr);
    UI::GetInterfaceHost().OpenChatInput(L"/");
    EXPECT_TRUE(m_pChat->IsEditActive());
    EXPECT_EQ(m_pChat->GetEditText(), L"/");
    UI::GetInterfaceHost().OpenChatInput(L"/x");
    EXPECT_EQ(m_pChat->GetEditText(), L"/") << "an active line is left alone";

    // Up released in the line asks the main window for the older line; down it does not take.
    auto* pMain = dynamic_cast<ChatMainStandIn*>(g_pGameIF->GetWindow(WT_CHAT_MAIN));
    ASSERT_NE(pMain, nullptr);
    EXPECT_EQ(SendMessageW(m_pChat->GetEditWindow(), WM_KEYUP, VK_UP, 0), 1);
    EXPECT_EQ(pMain->nPrev, 1);
    EXPECT_EQ(SendMessageW(m_pChat->GetEditWindow(), WM_KEYUP, VK_DOWN, 0), 0);
}

TEST_F(ChatWiring, TheGameWindowColoursTheChatLineWhileTheMainChatWindowIsShown)
{
    ASSERT_NE(m_pChat, nullptr);
    const HWND hEdit = m_pChat->GetEditWindow();
    const HDC hDC = GetDC(hEdit);
    // Asks the helper directly, without a message; null means that it has no brush to offer.
    EXPECT_EQ(AnswerEditColour(hEdit, hDC), nullptr) << "no main chat window";

    ASSERT_NE(g_pGameIF->OpenWindow(WT_CHAT_MAIN), nullptr);
    // Windows sends this message to the parent of an edit control about to be drawn, with the
    // device context in wParam and the control in lParam. The result is the brush for the
    // background.
    const LRESULT nAnswer =
        WndProc(m_hWindow, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hEdit));
    EXPECT_NE(nAnswer, 0);
    // Asking the model again yields the same handle, so it keeps one brush and does not make a new
    // one at each call.
    EXPECT_EQ(reinterpret_cast<HBRUSH>(nAnswer), m_pChat->OnEditCtlColor(hDC));
    // The answer has a second half, the background colour behind the text, which is set on the
    // device context itself and read back from it.
    EXPECT_EQ(GetBkColor(hDC), ChatContents::kEditBackground);
    // A context from GetDC has to be given back with the window it was taken from.
    ReleaseDC(hEdit, hDC);
}

} // namespace
