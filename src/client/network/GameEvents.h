#pragma once
// What the game handlers share to reach the interface above them without a window: game events on the
// shell's bus and chat lines (game event 35).

#include <cstdint>
#include <string>

namespace net {

// Fires a game event when the bus exists; the payload lives on the caller's stack.
void FireGameEvent(int nEventID, void* pPayload);
// A chat line (event 35) of a line kind: 3334 plain server texts, 3339 buff and state notices.
void ShowChatLine(const std::wstring& kText, int32_t nLineKind);

constexpr int32_t kChatLineServerText = 3334;
constexpr int32_t kChatLineNotice = 3339;

} // namespace net
