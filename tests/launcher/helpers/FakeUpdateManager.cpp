// Stands in for the update manager: records its whole command line in "<own path>.cmdline" and the
// deciphered hand-over text in "<own path>.handover" (both UTF-16), then ends.
//
// It deciphers as the update manager does, independently of the launcher's code: the pass phrase from
// the launcher's settings file in its own folder, its SHA-1 digest, an RC4 key of 128 bits made from
// the digest, and the parameter text (the command line after the program name) deciphered whole.
#include "HelperRecord.h"

#include <wincrypt.h>

#include <string>
#include <vector>

namespace {

std::string ReadPassPhrase()
{
    char value[1024] = {};
    const std::wstring settings = helper::OwnFolder() + L"Velquist.ini";
    const std::string path(settings.begin(), settings.end()); // the test folders are plain ASCII
    GetPrivateProfileStringA("UpdateManager", "PassPhrase", "", value, sizeof(value), path.c_str());
    return value;
}

bool Decipher(const std::string& passPhrase, std::wstring& text)
{
    HCRYPTPROV provider = 0;
    if (!CryptAcquireContextW(&provider, nullptr, MS_ENHANCED_PROV_W, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT))
        return false;
    HCRYPTHASH hash = 0;
    HCRYPTKEY key = 0;
    DWORD length = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    const bool done = CryptCreateHash(provider, CALG_SHA1, 0, 0, &hash) &&
                      CryptHashData(hash, reinterpret_cast<const BYTE*>(passPhrase.data()),
                                    static_cast<DWORD>(passPhrase.size()), 0) &&
                      CryptDeriveKey(provider, CALG_RC4, hash, 128u << 16, &key) &&
                      CryptDecrypt(key, 0, TRUE, 0, reinterpret_cast<BYTE*>(text.data()), &length);
    if (key != 0)
        CryptDestroyKey(key);
    if (hash != 0)
        CryptDestroyHash(hash);
    CryptReleaseContext(provider, 0);
    return done;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR parameters, int)
{
    helper::WriteRecord(L".cmdline", GetCommandLineW());
    std::wstring text = parameters != nullptr ? parameters : L"";
    if (!Decipher(ReadPassPhrase(), text))
        text = L"<not deciphered>";
    helper::WriteRecord(L".handover", text);
    return 0;
}
