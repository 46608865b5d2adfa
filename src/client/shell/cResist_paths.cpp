// Where the records of the current account, server and character live. Every name from outside passes
// IsPlainFileNameW before it becomes a folder name.
#include "client/shell/cResist.h"

#include "base/PathUtil.h"
#include "pack/PackPathHash.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>

// Cuts the name to kNameLength - 1 units, and the zero fill supplies the ending 0; null gives an
// empty name. szName must not point into szTarget, because the fill would erase it before the
// copy.
void cResist::CopyName(wchar_t (&szTarget)[kNameLength], const wchar_t* szName)
{
    std::fill(std::begin(szTarget), std::end(szTarget), L'\0');
    if (szName != nullptr)
        std::wcsncpy(szTarget, szName, kNameLength - 1);
}

bool cResist::GetAccountFolder(std::wstring& kFolder) const
{
    if (!IsPlainFileNameW(m_szAccountName))
        return false;
    kFolder = std::wstring(kUserDataFolder) + L"\\" + m_szAccountName;
    return true;
}

// When the server name is refused, kFolder already holds the account folder, so its content counts
// only after true.
bool cResist::GetServerFolder(std::wstring& kFolder) const
{
    if (!GetAccountFolder(kFolder) || !IsPlainFileNameW(m_szServerName))
        return false;
    kFolder += L"\\";
    kFolder += m_szServerName;
    return true;
}

bool cResist::GetCharacterFolder(const wchar_t* szCharacterName, std::wstring& kFolder) const
{
    if (!GetServerFolder(kFolder))
        return false;
    // The name becomes a decimal hash, so it needs no plain-name test. Names with equal hashes
    // share one folder.
    kFolder += L"\\" + std::to_wstring(PackPathHashW(szCharacterName));
    return true;
}

// Joins the names unchecked; SaveQuickSlots tests the finished key before writing.
std::wstring cResist::GetQuickSlotPrefix(const wchar_t* szCharacterName) const
{
    return std::wstring(m_szAccountName) + L"\\" + m_szServerName + L"\\" +
           std::to_wstring(PackPathHashW(szCharacterName)) + L"\\";
}

std::wstring cResist::GetQuickSlotKey(const wchar_t* szOwnerName) const
{
    return GetQuickSlotPrefix(m_szCharacterName) + std::to_wstring(PackPathHashW(szOwnerName)) + L".qs";
}
