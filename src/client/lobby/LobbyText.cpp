#include "client/lobby/LobbyText.h"

#include "client/network/MessageFields.h"
#include "client/table/CsUITextMng.h"

namespace Lobby {

std::wstring UIText(const char* szKey)
{
    return GetUIText(szKey);
}

} // namespace Lobby

namespace Lobby {

void WipeText(std::string& kText)
{
    WipeSecret(kText.data(), kText.size());
    kText.clear();
}

void WipeText(std::wstring& kText)
{
    WipeSecret(kText.data(), kText.size() * sizeof(wchar_t));
    kText.clear();
}

} // namespace Lobby
