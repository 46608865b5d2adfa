#pragma once
// The application object of a dialog program: one instance per process, created before the entry
// point hands control to Run.
//
// Run stores the module and the command-line tail, then calls InitInstance. A program whose whole life
// happens inside modal dialogs does its work there and answers false; only a true answer enters a
// message loop of the application's own.

#include <windows.h>

#include <string>

class CFrameWindow;

class CFrameApp
{
public:
    CFrameApp();
    virtual ~CFrameApp();
    CFrameApp(const CFrameApp&) = delete;
    CFrameApp& operator=(const CFrameApp&) = delete;

    static CFrameApp* GetCurrent(); // the living application object, or null
    // Module that holds the program's resources: the running application's, else the executable.
    static HINSTANCE GetResourceModule();

    int Run(HINSTANCE instance, const wchar_t* commandTail); // the process exit code

    HINSTANCE GetInstance() const { return m_hInstance; }
    const std::wstring& GetCommandTail() const { return m_strCommandTail; } // text after the program name
    void SetMainWindow(CFrameWindow* window) { m_pMainWindow = window; }
    CFrameWindow* GetMainWindow() const { return m_pMainWindow; }

    // Platform set-up a dialog program asks for before its first window.
    static bool InitCommonControls(); // registers the common control classes (progress bars)
    bool EnableControlHosting();      // COM and OLE on this thread, for embedded controls; undone at exit

protected:
    virtual bool InitInstance(); // default: false (no loop)
    virtual int ExitInstance();  // runs after InitInstance answered false, or after the loop; exit code

private:
    HINSTANCE m_hInstance = nullptr;
    std::wstring m_strCommandTail;
    CFrameWindow* m_pMainWindow = nullptr;
    bool m_bOleInitialized = false;
};
