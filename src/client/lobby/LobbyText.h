#pragma once
// The UI text of a key for the lobby's labels: the UI text table's text, or the key itself while the
// table is not loaded (an untranslated key shows instead of nothing, as the table itself does).

#include <string>

namespace Lobby {

std::wstring UIText(const char* szKey);

} // namespace Lobby

namespace Lobby {

// Overwrites a secret's characters before the text is dropped or reused (the buffer is emptied too).
void WipeText(std::string& kText);
void WipeText(std::wstring& kText);

} // namespace Lobby
