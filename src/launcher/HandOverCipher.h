#pragma once
// The parameter the launcher hands to the update manager: the configuration address, "||" and the
// launcher's own command-line tail, as UTF-16, enciphered with RC4 under a 128-bit key derived from the
// SHA-1 digest of a pass phrase that the update manager shares. This keeps the text from casual eyes;
// it is no protection.
//
// The pass phrase is a setting, not part of the program: key "PassPhrase" of section "UpdateManager" in
// the launcher's settings file "Velquist.ini" in the launcher folder, 128 printable ASCII characters.
// The update manager reads the same setting.

#include <cstddef>
#include <string>
#include <vector>

inline constexpr size_t kHandOverPassPhraseLength = 128;
inline constexpr wchar_t kLauncherSettingsFileName[] = L"Velquist.ini";
inline constexpr wchar_t kPassPhraseSection[] = L"UpdateManager";
inline constexpr wchar_t kPassPhraseKey[] = L"PassPhrase";

// The pass phrase from the settings file in `folder` (which ends with a separator); empty when the
// setting is missing or is not 128 printable ASCII characters.
std::string ReadHandOverPassPhrase(const std::wstring& folder);

// `text` enciphered in a new buffer of length + 1 units whose last unit stays zero. Empty when the pass
// phrase does not have its 128 characters or a cryptographic step fails. Enciphered units may be zero:
// whoever takes the result as a string ends it at the first one.
std::vector<wchar_t> EncryptHandOverText(const std::wstring& text, const std::string& passPhrase);
