#include "client/lobby/LobbyText.h"

#include "client/table/CsUITextMng.h"

namespace Lobby {

std::wstring UIText(const char* szKey)
{
    if (g_pUITextMng != nullptr)
        return g_pUITextMng->GetText(szKey);
    std::wstring kKey;
    for (const char* p = szKey; p != nullptr && *p != '\0'; ++p)
        kKey.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
    return kKey;
}

} // namespace Lobby

namespace Lobby {

void WipeText(std::string& kText)
{
    volatile char* p = kText.data();
    for (size_t i = 0; i < kText.size(); ++i)
        p[i] = '\0';
    kText.clear();
}

void WipeText(std::wstring& kText)
{
    volatile wchar_t* p = kText.data();
    for (size_t i = 0; i < kText.size(); ++i)
        p[i] = L'\0';
    kText.clear();
}

} // namespace Lobby
