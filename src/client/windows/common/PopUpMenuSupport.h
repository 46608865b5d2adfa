#pragma once
// The small steps every pop-up menu file shares: the cursor states the handlers wait for, UI texts by
// key, the player's own name and a whisper through the chat.

#include <string>

namespace popup_menu {

bool IsPress(int nState);    // a left or right press
bool IsRelease(int nState);  // a left or right release
// The UI text of the key; the key itself without the text table.
std::wstring UIText(const char* szKey);
// The player's own tamer's name; empty without one.
std::wstring OwnName();
// The chat opens a whisper to the name (event 35, line kind 3338).
void Whisper(const std::wstring& strName);

} // namespace popup_menu
