/*
 * Fetches UI texts by key, wipes strings before emptying them and assembles the password prompt of
 * a kind from a table of text keys.
 */
#include "client/lobby/LobbyText.h"

#include "client/network/MessageFields.h"
#include "client/table/CsUITextMng.h"

#include "base/StringReplace.h"

#include <array>

namespace Lobby {

std::wstring UIText(const char* szKey)
{
    return GetUIText(szKey);
}

} // namespace Lobby

namespace Lobby {

void WipeText(std::string& kText)
{
    // clear() resets the length but need not erase the characters, so they are wiped first, while
    // size() still gives their count.
    WipeSecret(kText.data(), kText.size());
    kText.clear();
}

void WipeText(std::wstring& kText)
{
    // The size is passed in bytes: 8 characters of 2 bytes on Windows make 16.
    WipeSecret(kText.data(), kText.size() * sizeof(wchar_t));
    kText.clear();
}

} // namespace Lobby

namespace Lobby {

namespace {

struct sPROMPT_KEYS
{
    const char* szTitle;
    const char* szMessage;
    bool bMasked;
};
// The index is the kind itself; row 0 has no keys and gives an empty, unmasked prompt.
constexpr std::array<sPROMPT_KEYS, 5> kPromptKeys = {{
    {nullptr, nullptr, false},
    {"CHARACTER_SELECT_EMAIL_INPUT_TITLE", "CHARACTER_SELECT_EMAIL_MSG", false},
    {"CHARACTER_SELECT_PASSWORD_INPUT_TITLE", "CHARACTER_SELECT_PASSWORD_MSG", true},
    {"CHARACTER_SELECT_2nd_PASSWORD_INPUT_TITLE", "CHARACTER_SELECT_2nd_PASSWORD_MSG", true},
    {"CHARACTER_SELECT_WORD_INPUT_TITLE", "CHARACTER_SELECT_WORD_MSG", false},
}};
static_assert(kPromptKeys.size() == 5, "no kind, then kinds 1 to 4");
constexpr int kWordKind = 4;

} // namespace

sPASSWORD_PROMPT PasswordPrompt(int nKind)
{
    // Kinds outside 1 to 4 fall back to row 0, so a negative one never reaches the cast, which
    // would make it a huge index.
    const sPROMPT_KEYS& kKeys = nKind >= 1 && nKind <= 4 ? kPromptKeys[static_cast<size_t>(nKind)] : kPromptKeys[0];
    sPASSWORD_PROMPT kPrompt;
    kPrompt.bMasked = kKeys.bMasked;
    if (kKeys.szTitle != nullptr)
        kPrompt.strTitle = UIText(kKeys.szTitle);
    if (kKeys.szMessage != nullptr)
        kPrompt.strMessage = UIText(kKeys.szMessage);
    if (nKind == kWordKind)
        ReplaceAllW(kPrompt.strMessage, L"#Value#", L"Delete");
    return kPrompt;
}

} // namespace Lobby
