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

namespace Lobby {

// The account confirmation prompt of a password kind (the edition's, CServiceConfig::GetPasswordKind):
// 1 the e-mail, 2 the password and 3 the second password (both typed masked), 4 a typed word, whose
// message names "Delete" for its "#Value#". Other kinds have empty texts. The character deletion and the
// evolution store ask with it.
struct sPASSWORD_PROMPT
{
    std::wstring strTitle;
    std::wstring strMessage;
    bool bMasked = false;
};
sPASSWORD_PROMPT PasswordPrompt(int nKind);

} // namespace Lobby
