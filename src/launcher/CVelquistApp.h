#pragma once
// The launcher's application object. InitInstance does the whole start-up and decides which of three
// things happens: the launcher ends at once (another launcher or the game runs, or the configuration
// cannot be fetched), it hands over to the update manager and ends, or it runs the launcher dialog and
// ends when that closes. It always answers false: the program has no message loop of its own.
//
// Files: CVelquistApp.cpp (the sequence, paths, build number), CVelquistApp_checks.cpp (restart wait,
// single instance, game running, downloader), CVelquistApp_handover.cpp (update manager download and
// elevated start).
//
// The steps that reach other programs or the network are virtual, so a test can answer them.

#include "platform/mfc/CFrameApp.h"

#include <cstdint>
#include <string>

struct sCONFIG_INFO;

class CVelquistApp : public CFrameApp
{
public:
    // Names by which start-up recognises the other programs' windows.
    struct sWINDOW_NAMES
    {
        std::wstring launcherTitle;   // a running launcher's window title
        std::wstring clientClass;     // the game client's main window class
        std::wstring downloaderTitle; // a downloader window that is asked to close
    };
    static sWINDOW_NAMES DefaultWindowNames();

    CVelquistApp();

    bool InitInstance() override; // the start-up sequence; always false

    // Restart wait: when the first argument of the command-line tail is exactly "true", waits (without a
    // time limit) until the process whose decimal id is the second argument has ended. True when the
    // restart argument was given, whether or not there was a process to wait for.
    static bool WaitForRestartedLauncher(const std::wstring& commandTail);
    // Restart wait, single launcher, game not running, downloader closed. False when the launcher must
    // end (the user has been told why).
    static bool PassesInstanceChecks(const std::wstring& commandTail, const sWINDOW_NAMES& names);

    // Folder (drive and directory, with its trailing separator) and file name of the running program.
    static bool GetModulePathParts(std::wstring& folder, std::wstring& fileName);
    // The fourth part of the file's version (its build number); 0 without a readable version resource.
    static uint16_t GetFileBuildNumber(const std::wstring& path);

    void SetWindowNames(const sWINDOW_NAMES& names) { m_names = names; }
    const std::wstring& GetLauncherFolder() const { return m_strLauncherFolder; }

protected:
    virtual bool DownloadConfig(sCONFIG_INFO& config);
    // Makes sure the update manager is present and recent enough for the configuration.
    virtual bool UpdateHelperProgram(const sCONFIG_INFO& config, uint16_t ownBuild);
    // Starts the update manager with the configuration address and the command-line tail.
    virtual bool RunHelperProgram(const std::wstring& exeFileName, const std::wstring& configUrl,
                                  const std::wstring& commandTail);
    // Downloads downloadPath + fileName into the launcher folder and unpacks it there when it is a ZIP
    // archive (the archive is then deleted). True when the file is in place.
    bool DownloadProgramFile(const std::wstring& downloadPath, const std::wstring& fileName);
    // The folder start-up found the launcher in; the hand-over steps work in it.
    void SetLauncherFolder(const std::wstring& folder) { m_strLauncherFolder = folder; }
    // Runs the launcher dialog modally as the main window.
    virtual void RunLauncherDialog(uint16_t ownBuild, const sCONFIG_INFO& config);

private:
    std::wstring m_strLauncherFolder;
    sWINDOW_NAMES m_names;
};

// True when the staff marker file "GM마스터.101" exists in `folder` (folder + name).
bool IsGmMarkerPresent(const std::wstring& folder);
