#pragma once
// What the game handlers share to reach the interface above them without a window: game events on the
// shell's bus and chat lines (game event 35).

#include "client/shell/event/GameEventMng.h"

#include <cstdint>
#include <cwchar>
#include <iterator>
#include <string>

namespace net {

// The shell's null-safe firing, also reachable as net::FireGameEvent for the handlers here.
using ::FireGameEvent;
// A chat line (event 35) of a line kind: 3334 plain server texts, 3339 buff and state notices.
void ShowChatLine(const std::wstring& kText, int32_t nLineKind);

constexpr int32_t kChatLineServerText = 3334;
constexpr int32_t kChatLineNotice = 3339;

// A developer line: a notice line (3339) formatted like swprintf, at most 255 characters.
template <typename... T> void DeveloperLine(const wchar_t* szFormat, T... values)
{
    wchar_t szLine[256];
    swprintf(szLine, std::size(szLine), szFormat, values...);
    ShowChatLine(szLine, kChatLineNotice);
}

} // namespace net
