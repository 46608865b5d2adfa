// cGameInput: screenshots into the program folder's "ScreenShot".
#include "client/ui/cGameInput.h"

#include "client/shell/IMessageBoxes.h"

#include "base/CsLogFile.h"
#include "engine/main/render/NiRenderer.h"

#include <windows.h>

#include <cwchar>
#include <iterator>
#include <string>

// Names a screenshot by its local time, saves it through the renderer and tells the player the
// path. The year keeps two digits, 2031 % 100 = 31, and each part is padded to two, so month 7
// becomes 07. Two pictures within one second get the same name.
std::wstring cGameInput::ScreenShotName(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    wchar_t acName[64];
    std::swprintf(acName, std::size(acName), L"ScreenShot\\%.2d%.2d%.2d_%.2d%.2d%.2d.jpg", nYear % 100, nMonth,
                  nDay, nHour, nMinute, nSecond);
    return acName;
}

bool cGameInput::TakeScreenShot()
{
    SYSTEMTIME kNow{};
    GetLocalTime(&kNow);
    return TakeScreenShot(kNow.wYear, kNow.wMonth, kNow.wDay, kNow.wHour, kNow.wMinute, kNow.wSecond);
}

bool cGameInput::TakeScreenShot(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    // The result is ignored on purpose of the flow: an existing folder makes the call fail too,
    // and a real failure shows up when saving.
    CreateDirectoryW(L".\\ScreenShot", nullptr);
    const std::wstring kName = ScreenShotName(nYear, nMonth, nDay, nHour, nMinute, nSecond);
    const std::string kNarrow(kName.begin(), kName.end());  // digits, letters and separators only

    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    bool bSaved = false;
    if (pRenderer != nullptr) {
        // The save runs between lock and unlock, and the unlock follows whether it succeeded or
        // not.
        pRenderer->LockRenderer();
        bSaved = pRenderer->SaveScreenShot(kNarrow.c_str(), NiRenderer::SCREENSHOT_JPEG);
        pRenderer->UnlockRenderer();
    }
    if (!bSaved) {
        // Telling the player a picture was taken when none was would be a lie.
        WriteTextLog(g_pCriticalLog, L"Screenshot: %s could not be written", kName.c_str());
        return false;
    }
    wchar_t acFolder[MAX_PATH] = {};
    // The file was saved by a relative name, so the current directory completes it to the path
    // shown.
    GetCurrentDirectoryW(MAX_PATH, acFolder);
    std::wstring kPath = acFolder;
    kPath += L"\\";
    kPath += kName;
    PrintMessageByCode(MSG_SCREENSHOT, const_cast<wchar_t*>(kPath.c_str()));
    return true;
}
