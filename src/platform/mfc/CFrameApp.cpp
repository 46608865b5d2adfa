/*
 * Carries a program through start, optional message loop and exit, and keeps a process-wide
 * pointer to its application object. Run stores its arguments, calls InitInstance, and takes the
 * exit code from ExitInstance whether or not the loop ran. m_bOleInitialized records that
 * EnableControlHosting started OLE, which Run or, failing that, the destructor ends.
 */
#include "platform/mfc/CFrameApp.h"

#include <commctrl.h>
#include <ole2.h>

namespace {

CFrameApp* g_pCurrentApp = nullptr;

} // namespace

CFrameApp::CFrameApp()
{
    // An object constructed while another is registered does not replace it.
    if (g_pCurrentApp == nullptr)
        g_pCurrentApp = this;
}

CFrameApp::~CFrameApp()
{
    if (m_bOleInitialized)
        OleUninitialize();
    if (g_pCurrentApp == this)
        g_pCurrentApp = nullptr;
}

CFrameApp* CFrameApp::GetCurrent()
{
    return g_pCurrentApp;
}

HINSTANCE CFrameApp::GetResourceModule()
{
    if (g_pCurrentApp != nullptr && g_pCurrentApp->m_hInstance != nullptr)
        return g_pCurrentApp->m_hInstance;
    return GetModuleHandleW(nullptr);
}

int CFrameApp::Run(HINSTANCE instance, const wchar_t* commandTail)
{
    m_hInstance = instance != nullptr ? instance : GetModuleHandleW(nullptr);
    m_strCommandTail = commandTail != nullptr ? commandTail : L"";

    if (InitInstance()) {
        MSG message;
        // GetMessageW returns 0 for WM_QUIT and -1 for an error; both end the loop.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    const int exitCode = ExitInstance();
    // OLE is undone while the program still runs normally, not during the process's static clean-up.
    if (m_bOleInitialized) {
        OleUninitialize();
        // Cleared so that the destructor does not end OLE a second time.
        m_bOleInitialized = false;
    }
    return exitCode;
}

bool CFrameApp::InitInstance()
{
    return false;
}

int CFrameApp::ExitInstance()
{
    return 0;
}

bool CFrameApp::InitCommonControls()
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES;
    return InitCommonControlsEx(&controls) != FALSE;
}

bool CFrameApp::EnableControlHosting()
{
    if (m_bOleInitialized)
        return true;
    const HRESULT result = OleInitialize(nullptr);
    m_bOleInitialized = SUCCEEDED(result); // S_FALSE (already initialised) is balanced too
    return m_bOleInitialized;
}
