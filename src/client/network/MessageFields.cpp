/*
 * Converts texts and passwords between the program's form and the packet's code page 949 fields.
 * The push functions narrow or digest before writing, and the pop functions read into a temporary
 * string before filling the caller's array. Narrowed passwords go through SecretText, and digests
 * are wiped once pushed.
 */
#include "client/network/MessageFields.h"

#include "client/shell/CServiceConfig.h"

#include "base/MultiByteCut.h"
#include "net/NetLog.h"
#include "net/NetMd5.h"
#include "net/NetText.h"
#include "net/packet/cPacket.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

constexpr unsigned int kWireCodePage = 949;
constexpr int kDigestSize = 33; // 32 hexadecimal characters and a zero

// Narrow copies of secrets are wiped when they go out of scope.
class SecretText
{
public:
    explicit SecretText(const wchar_t* szText) { ToNarrowString(szText, m_kText, kWireCodePage); }
    // Runs on every way out of the scope, so early returns need no wipe of their own.
    ~SecretText() { WipeSecret(m_kText.data(), m_kText.size()); }
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;

    const char* c_str() const { return m_kText.c_str(); }

private:
    std::string m_kText;
};

} // namespace

void WipeSecret(void* pBuffer, size_t uSize)
{
    if (pBuffer != nullptr && uSize != 0)
        SecureZeroMemory(pBuffer, uSize);
}

void PushCString(cPacket& kPacket, const char* szText)
{
    kPacket.push(szText != nullptr ? szText : "");
}

void PushWideCString(cPacket& kPacket, const wchar_t* szText)
{
    std::string kNarrow;
    if (szText != nullptr)
        ToNarrowString(szText, kNarrow, kWireCodePage);
    kPacket.push(kNarrow);
}

void PopWideText(cPacket& kPacket, wchar_t* szOut, size_t uCount)
{
    std::wstring kText;
    // Read before the output is checked, so the packet moves past the field even when there is
    // nowhere to store it.
    kPacket.pop(kText);
    if (szOut == nullptr || uCount == 0)
        return;
    const size_t uLength = kText.size() < uCount - 1 ? kText.size() : uCount - 1;
    kText.copy(szOut, uLength);
    szOut[uLength] = L'\0';
}

void PopNarrowText(cPacket& kPacket, char* szOut, size_t uSize)
{
    std::string kText;
    kPacket.pop(kText);
    if (szOut == nullptr || uSize == 0)
        return;
    // A plain byte cut could split a two-byte character. Three such characters in a 6-byte area
    // leave room for 5 bytes, so 4 are copied.
    const size_t uLength = WholeCharacterPrefix(kText.data(), kText.size(), uSize - 1, kWireCodePage);
    std::memset(szOut, 0, uSize);
    std::memcpy(szOut, kText.data(), uLength);
}

bool IsShortFrame(const cPacket& kPacket, const char* szFunction)
{
    if (!kPacket.IsMalformed())
        return false;
    NET_LOG_ERROR(szFunction, "short frame (type %d, %d bytes)", static_cast<int>(kPacket.GetType()),
                  static_cast<int>(kPacket.GetLength()));
    return true;
}

bool PushAccountPassword(cPacket& kPacket, const wchar_t* szPassword)
{
    if (szPassword == nullptr)
        return false;
    // Converted before the digest is taken, so the MD5 covers the code page 949 bytes and not the
    // UTF-16 ones.
    const SecretText kText(szPassword);
    if (g_pServiceConfig != nullptr && g_pServiceConfig->UsesPasswordDigest()) {
        char szDigest[kDigestSize];
        MD5HexString(kText.c_str(), szDigest);
        kPacket.push(szDigest);
        WipeSecret(szDigest, sizeof(szDigest));
    } else {
        kPacket.push(kText.c_str());
    }
    return true;
}

bool PushSecondPassword(cPacket& kPacket, const char* szPassword)
{
    if (szPassword == nullptr)
        return false;
    char szDigest[kDigestSize];
    MD5HexString(szPassword, szDigest);
    // The explicit size writes all 33 bytes as a fixed field, whereas the account digest goes out
    // as a `str`.
    kPacket.push(szDigest, kDigestSize);
    WipeSecret(szDigest, sizeof(szDigest));
    return true;
}

bool PushSecondPassword(cPacket& kPacket, const wchar_t* szPassword)
{
    if (szPassword == nullptr)
        return false;
    const SecretText kText(szPassword);
    // kText stays alive until the call returns, so the pointer is valid throughout and the copy is
    // wiped afterwards.
    return PushSecondPassword(kPacket, kText.c_str());
}
