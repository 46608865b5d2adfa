/*
 * Hands chat text and its line kind to the shell's FireChatLine.
 */
#include "client/network/GameEvents.h"

#include "client/shell/event/sCHAT_MSG.h"

namespace net {

void ShowChatLine(const std::wstring& kText, int32_t nLineKind)
{
    FireChatLine(0, nLineKind, kText);
}

} // namespace net
