/*
 * Runs a scripted application object through Run and checks what reaches InitInstance, what comes
 * back and which object counts as current. The script counts its calls and chooses through
 * initAnswer whether the message loop starts. The checks on GetCurrent need every earlier
 * application object to be gone, which is why each test keeps its own on the stack.
 */
#include "platform/mfc/CFrameApp.h"

#include <gtest/gtest.h>

#include <objbase.h>

namespace {

class ScriptedApp : public CFrameApp
{
public:
    bool initAnswer = false;
    int initCalls = 0;
    int exitCalls = 0;
    std::wstring tailSeen;

protected:
    bool InitInstance() override
    {
        ++initCalls;
        tailSeen = GetCommandTail();
        // The quit can be posted before the loop exists because it waits in the thread's queue;
        // without it Run would not return.
        if (initAnswer)
            PostQuitMessage(0); // the application's own loop runs until this quit
        return initAnswer;
    }
    int ExitInstance() override
    {
        ++exitCalls;
        // A distinctive value, so the tests can tell that Run returns this result on both paths,
        // with and without the loop.
        return 42;
    }
};

} // namespace

TEST(CFrameApp, RunHandsTheTailToInitInstanceAndEndsWithoutALoopOnFalse)
{
    ScriptedApp app;
    EXPECT_EQ(CFrameApp::GetCurrent(), &app);
    EXPECT_EQ(app.Run(nullptr, L"true 1234"), 42);
    EXPECT_EQ(app.initCalls, 1);
    EXPECT_EQ(app.exitCalls, 1);
    EXPECT_EQ(app.tailSeen, L"true 1234");
    EXPECT_EQ(app.GetInstance(), GetModuleHandleW(nullptr)) << "no module given: the executable";
    EXPECT_EQ(CFrameApp::GetResourceModule(), GetModuleHandleW(nullptr));
}

TEST(CFrameApp, RunEntersItsOwnLoopOnlyWhenInitInstanceSaysSo)
{
    ScriptedApp app;
    app.initAnswer = true;
    EXPECT_EQ(app.Run(nullptr, nullptr), 42);
    EXPECT_EQ(app.tailSeen, L"");
    MSG message;
    // A quit left in the queue would end the next message loop on this thread.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "the loop took the quit";
}

TEST(CFrameApp, PlatformSetUpForDialogsWithEmbeddedControls)
{
    ScriptedApp app;
    EXPECT_TRUE(CFrameApp::InitCommonControls());
    WNDCLASSEXW progress{};
    progress.cbSize = sizeof(progress);
    EXPECT_TRUE(GetClassInfoExW(nullptr, L"msctls_progress32", &progress)) << "progress bars are registered";
    EXPECT_TRUE(app.EnableControlHosting());
    EXPECT_TRUE(app.EnableControlHosting()) << "a second call is harmless";
    // COM is usable on this thread now.
    IUnknown* object = nullptr;
    // CoCreateInstance fails on a thread without COM, so success here shows the setup took effect.
    const HRESULT created = CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                             reinterpret_cast<void**>(&object));
    EXPECT_TRUE(SUCCEEDED(created));
    if (object != nullptr)
        object->Release();
}

TEST(CFrameApp, OnlyTheFirstLivingObjectIsCurrent)
{
    ScriptedApp first;
    {
        ScriptedApp second;
        EXPECT_EQ(CFrameApp::GetCurrent(), &first);
    }
    EXPECT_EQ(CFrameApp::GetCurrent(), &first);
}
