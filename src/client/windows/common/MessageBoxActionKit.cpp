/*
 * Helpers for the code that answers message boxes: finding the row for a code, opening a further
 * box, and passing requests on to the server, the windows and the browser. Those that go through
 * the data, interface or configuration pointer test it first and otherwise do nothing or answer
 * false or an empty text. Game hands its pointer out as it is, so its callers must test for null
 * themselves.
 */
#include "client/windows/common/MessageBoxActions.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellLaunch.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/cMessageBox.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/ICharacters.h"
#include "client/object/CsC_AvObject.h"

#include <windows.h>

#include <algorithm>

namespace MessageBoxActions {

// The first row that lists the code wins. The result points into the caller's rows and is valid
// only as long as they are.
const sROW* FindRow(std::span<const sROW> kRows, int nCode)
{
    if (nCode == 0)  // 0 ends a row's code list
        return nullptr;
    const auto it = std::find_if(kRows.begin(), kRows.end(), [nCode](const sROW& kRow) {
        return std::find(kRow.aCodes.begin(), kRow.aCodes.end(), nCode) != kRow.aCodes.end();
    });
    return it != kRows.end() ? &*it : nullptr;
}

void Quit()
{
    PostQuitMessage(0);
}

void AnswerRecommendRequest(cMessageBox& kBox)
{
    constexpr int kRecommendAnswered = 76;
    int32_t nResult = kBox.GetResult();
    // The event receives the address of a local variable, so a receiver must read the result
    // during this call and not keep the pointer.
    FireGameEvent(kRecommendAnswered, &nResult);
}

cMessageBox* Print(int nCode, void* pArgument)
{
    // The new box is recognised by comparing the end of the list before and after printing. Null
    // means that the last box did not change or carries another code, so callers must test the
    // answer.
    const cMessageBox* pBefore = g_MessageBoxList.GetLastBox();
    PrintMessageByCode(nCode, pArgument);
    cMessageBox* pAfter = g_MessageBoxList.GetLastBox();
    return pAfter != pBefore && pAfter != nullptr && pAfter->GetCode() == nCode ? pAfter : nullptr;
}

cCliGame* Game()
{
    return net::g_pGame;
}

void Wait(int nKind, void* pA, void* pB, void* pC)
{
    if (g_pDataMng != nullptr)
        g_pDataMng->GetServerSync().AddWait(nKind, 0, pA, pB, pC);
}

void Lock(int nPos)
{
    if (g_pDataMng != nullptr)
        g_pDataMng->LockPos(nPos);
}

void Unlock(int nPos)
{
    if (g_pDataMng != nullptr)
        g_pDataMng->UnlockPos(nPos);
}

void UseItem(int nTarget, int nPos)
{
    // Both numbers are narrowed to 16 bits, the position without a sign: positions 0 to 65535
    // arrive unchanged.
    if (net::g_pGame != nullptr)
        net::g_pGame->SendItemUse_3901(static_cast<int16_t>(nTarget), static_cast<uint16_t>(nPos));
}

bool IsShown(int nWindowType)
{
    return cGameInterface::IsShowWindowSafe(nWindowType);
}

void CloseWindow(int nWindowType)
{
    if (g_pGameIF != nullptr)
        g_pGameIF->CloseWindow(nWindowType);
}

CsC_AvObject* PlayerTamer()
{
    return GetCharacters().GetPlayerTamer();
}

CsC_AvObject* PlayerPartner()
{
    return GetCharacters().GetPlayerPartner();
}

int PlayerTamerID()
{
    CsC_AvObject* pTamer = PlayerTamer();
    // 0 stands for having no tamer.
    return pTamer != nullptr ? pTamer->GetID() : 0;
}

bool UsesOwnLoginPage()
{
    return g_pServiceConfig != nullptr && g_pServiceConfig->UsesOwnLoginPage();
}

const wchar_t* WebAddress(int nIndex)
{
    if (g_pServiceConfig == nullptr)
        return L"";
    switch (nIndex) {
    case 1:
        return g_pServiceConfig->GetShopPage();
    case 2:
        return g_pServiceConfig->GetNewsPage();
    case 3:
        return g_pServiceConfig->GetSecondShopPage();
    default:
        return L"";
    }
}

const wchar_t* HomePage()
{
    return g_pServiceConfig != nullptr ? g_pServiceConfig->GetHomePage() : L"";
}

std::wstring HomeSiteAddress(const wchar_t* szPath)
{
    const std::wstring strHome = g_pServiceConfig != nullptr ? g_pServiceConfig->GetHomePage() : L"";
    const size_t nScheme = strHome.find(L"://");
    if (nScheme == std::wstring::npos)
        return L"";
    // The search starts behind the three characters of "://", so it finds the slash that ends the
    // host. Without one it answers npos, and substr keeps the whole text. No slash is added, so
    // szPath must bring its own.
    const size_t nPathStart = strHome.find(L'/', nScheme + 3);
    return strHome.substr(0, nPathStart) + szPath;
}

void OpenPage(const wchar_t* szProgram, const wchar_t* szAddress)
{
    // The address helpers above answer an empty text when they have nothing, and such an address
    // starts no program.
    if (szAddress != nullptr && szAddress[0] != L'\0')
        LaunchProgram(szProgram, szAddress);
}

} // namespace MessageBoxActions
