/*
 * Reads the shared pass phrase from the settings file and enciphers the hand-over text with it
 * through the Windows CryptoAPI. The phrase is hashed with SHA-1, an RC4 key is derived from the
 * digest, and the text is enciphered in place in a copy. Both functions report failure by an empty
 * result, and an empty phrase makes EncryptHandOverText return empty too.
 */
#include "launcher/HandOverCipher.h"

#include "launcher/CIniFile.h"

#include <windows.h>
#include <wincrypt.h>

namespace {

// Key length 128 bits in the upper half of the flags, and no other flag.
constexpr DWORD kRc4KeyFlags = 0x00800000;

} // namespace

std::string ReadHandOverPassPhrase(const std::wstring& folder)
{
    CIniFile settings;
    settings.SetFileName(folder + kLauncherSettingsFileName);
    const std::wstring value = settings.GetString(kPassPhraseSection, kPassPhraseKey);
    if (value.size() != kHandOverPassPhraseLength)
        return std::string();
    std::string phrase;
    for (const wchar_t c : value) {
        // Only printable ASCII passes, so the narrowing below loses nothing and gives one byte per
        // character.
        if (c < L' ' || c > L'~')
            return std::string();
        phrase += static_cast<char>(c);
    }
    return phrase;
}

std::vector<wchar_t> EncryptHandOverText(const std::wstring& text, const std::string& passPhrase)
{
    if (passPhrase.size() != kHandOverPassPhraseLength)
        return {};

    HCRYPTPROV provider = 0;
    // The second attempt creates the user's default key container, which the first needs to exist.
    if (!CryptAcquireContextW(&provider, nullptr, MS_ENHANCED_PROV_W, PROV_RSA_FULL, 0) &&
        !CryptAcquireContextW(&provider, nullptr, MS_ENHANCED_PROV_W, PROV_RSA_FULL, CRYPT_NEWKEYSET))
        return {};

    std::vector<wchar_t> buffer;
    HCRYPTHASH hash = 0;
    HCRYPTKEY key = 0;
    bool enciphered =
        CryptCreateHash(provider, CALG_SHA1, 0, 0, &hash) &&
        CryptHashData(hash, reinterpret_cast<const BYTE*>(passPhrase.data()), static_cast<DWORD>(passPhrase.size()), 0);
    if (enciphered) {
        buffer.assign(text.begin(), text.end());
        buffer.push_back(L'\0');
        enciphered = CryptDeriveKey(provider, CALG_RC4, hash, kRc4KeyFlags, &key);
    }
    if (enciphered) {
        // The final block: the text without its terminator, which stays zero. RC4 keeps the length.
        const DWORD textBytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        // For a text of 2 characters the buffer has 3 units, or 6 bytes, but only 4 are
        // enciphered.
        DWORD length = textBytes;
        enciphered = CryptEncrypt(key, 0, TRUE, 0, reinterpret_cast<BYTE*>(buffer.data()), &length,
                                  static_cast<DWORD>(buffer.size() * sizeof(wchar_t))) &&
                     length == textBytes;
    }
    // Failed steps arrive here too, with unmade handles still 0. Key and hash go before the
    // provider they belong to.
    if (key != 0)
        CryptDestroyKey(key);
    if (hash != 0)
        CryptDestroyHash(hash);
    CryptReleaseContext(provider, 0);
    if (!enciphered)
        return {};
    return buffer;
}
