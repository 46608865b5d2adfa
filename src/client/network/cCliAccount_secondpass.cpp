// The account client's second password: registration, check and change, and their answers. The second
// password always travels as the MD5 digest of its code-page-949 text (what the account servers check).
#include "client/network/cCliAccount.h"

#include "client/network/AccountPayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/MessageFields.h"

#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"

#include "net/NetAssert.h"
#include "net/NetText.h"
#include "net/packet/cPacket.h"

#include <string>

// Two steps are needed because # does not expand its argument: the outer macro expands __LINE__ to
// its number first, and this one then quotes it. With one step the text would read __LINE__.
#define SECOND_PASS_STRINGIFY2(x) #x
#define SECOND_PASS_STRINGIFY(x) SECOND_PASS_STRINGIFY2(x)
// Adjacent literals join into one string. __LINE__ takes the place where the macro is used, so the
// two checks in SendChange2ndPass report different locations.
#define SECOND_PASS_LOCATION __FILE__ "(" SECOND_PASS_STRINGIFY(__LINE__) ") : cCliAccount::SendChange2ndPass"

namespace {

constexpr unsigned int kWireCodePage = 949;
constexpr int kDigestFieldSize = 33;

// "암호(prev) 규격에 맞지 않습니다." and "암호(next) 규격에 맞지 않습니다." (the password does not fit the
// rules) in code page 949.
constexpr char kPrevPassRefused[] =
    "\xBE\xCF\xC8\xA3(prev) \xB1\xD4\xB0\xDD\xBF\xA1 \xB8\xC2\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9.";
constexpr char kNextPassRefused[] =
    "\xBE\xCF\xC8\xA3(next) \xB1\xD4\xB0\xDD\xBF\xA1 \xB8\xC2\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9.";

// Characters of a code-page-949 text (a double-byte character counts once).
int CharacterCount(const char* szText)
{
    std::wstring kWide;
    ToWideString(szText, kWide, kWireCodePage);
    // Counted on the wide text, because bytes would mislead: four double-byte characters take 8
    // bytes but count as 4.
    const int nCount = static_cast<int>(kWide.size());
    // The wide copy holds the password in clear, so it is overwritten before its memory is
    // released.
    WipeSecret(kWide.data(), kWide.size() * sizeof(wchar_t));
    return nCount;
}

bool FitsSecondPassRule(int nLength)
{
    // Both ends are included: 4 and 8 pass, 3 and 9 do not.
    return nLength >= cCliAccount::SecondPassMinLength && nLength <= cCliAccount::SecondPassMaxLength;
}

} // namespace

void cCliAccount::SendRegister2ndPass(const char* szPassword)
{
    if (szPassword == nullptr)
        return;
    m_Packet.Begin(protocol::TypeRegister2ndPass);
    PushSecondPassword(m_Packet, szPassword);
    m_Packet.Finish();
    SendPacket();
}

void cCliAccount::SendCheck2ndPass(const char* szPassword)
{
    if (szPassword == nullptr)
        return;
    m_Packet.Begin(protocol::TypeCheck2ndPass);
    // The mode goes before the digest, as in SendCheck2ndPassEmpty; both senders share one message
    // type, and this value tells them apart.
    m_Packet.push(protocol::SecondPassModeCheck);
    PushSecondPassword(m_Packet, szPassword);
    m_Packet.Finish();
    SendPacket();
}

void cCliAccount::SendCheck2ndPassEmpty()
{
    // The empty initializer zeroes the whole array, so no stray stack bytes are sent.
    const char aNoDigest[kDigestFieldSize] = {};
    m_Packet.Begin(protocol::TypeCheck2ndPass);
    m_Packet.push(protocol::SecondPassModeEmpty);
    m_Packet.push(aNoDigest, kDigestFieldSize);
    m_Packet.Finish();
    SendPacket();
}

void cCliAccount::SendChange2ndPass(const char* szOldPassword, const char* szNewPassword)
{
    if (szOldPassword == nullptr || szNewPassword == nullptr)
        return;
    const int nPrevPassLength = CharacterCount(szOldPassword);
    const int nNextPassLength = CharacterCount(szNewPassword);
    // Collects both outcomes instead of returning at the first, so two unfit texts give two boxes.
    bool bFits = true;
    if (!FitsSecondPassRule(nPrevPassLength)) {
        // The refusal text is an argument of "%s", so it is not read as a format itself.
        ShowAssertBox(SECOND_PASS_LOCATION, "nPrevPassLength>=4 && nPrevPassLength<=8", "%s", kPrevPassRefused);
        bFits = false;
    }
    if (!FitsSecondPassRule(nNextPassLength)) {
        ShowAssertBox(SECOND_PASS_LOCATION, "nNextPassLength>=4 && nNextPassLength<=8", "%s", kNextPassRefused);
        bFits = false;
    }
    if (!bFits)
        return;
    // Begun only after both checks have passed, so a refusal leaves m_Packet untouched.
    m_Packet.Begin(protocol::TypeChange2ndPass);
    // Old first, then new: nothing in the frame labels the two, so their order alone tells them
    // apart.
    PushSecondPassword(m_Packet, szOldPassword);
    PushSecondPassword(m_Packet, szNewPassword);
    m_Packet.Finish();
    SendPacket();
}

void cCliAccount::RecvSecondPassResult(uint16_t nType, int nEventID, const char* szFunction)
{
    cPacket& kPacket = *GetPacket();
    // The type travels in the payload beside the result, so a listener can tell which of the three
    // requests was answered.
    sSECOND_PASS_RESULT kResult{nType, 0};
    kPacket.pop(kResult.nResult);
    // szFunction names the calling handler, so a short frame is reported under its own message.
    if (IsShortFrame(kPacket, szFunction))
        return;
    FireGameEvent(nEventID, &kResult);
}

void cCliAccount::RecvRegister2ndPass()
{
    RecvSecondPassResult(protocol::TypeRegister2ndPass, GE_SECOND_PASS_REGISTER_RESULT,
                         "cCliAccount::RecvRegister2ndPass");
}

void cCliAccount::RecvCheck2ndPass()
{
    RecvSecondPassResult(protocol::TypeCheck2ndPass, GE_SECOND_PASS_CHECK_RESULT, "cCliAccount::RecvCheck2ndPass");
}

void cCliAccount::RecvChange2ndPass()
{
    RecvSecondPassResult(protocol::TypeChange2ndPass, GE_SECOND_PASS_CHANGE_RESULT, "cCliAccount::RecvChange2ndPass");
}
