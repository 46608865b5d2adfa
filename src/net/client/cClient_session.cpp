// cClient: dispatch of received frames and the library's own control frames (types 0xFFF7..0xFFFF):
// the session opening with its security-code reply, the handshake confirm that sets the server clock,
// the error text, the two server-set values and the access restriction.
#include "net/client/cClient.h"

#include "base/SystemMessageBox.h"
#include "net/NetClock.h"
#include "net/NetLog.h"
#include "net/NetText.h"
#include "net/ProgramPath.h"
#include "net/Random.h"
#include "net/ServerTime.h"
#include "net/SystemInfo.h"
#include "net/WireProtocol.h"
#include "net/cNetBase.h"
#include "net/client/Fnv1a64.h"
#include "net/client/cClientImplicit.h"
#include "net/client/cDecryptorThread.h"
#include "net/client/cEncryptorThread.h"
#include "net/client/cKeepAlive.h"
#include "net/packet/cPacket.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Slept through in OnNewSession while Dispatch holds the client's lock, so other threads that need
// the lock wait as well.
constexpr DWORD kSecurityCodeDelayMs = 30;
// Stands in for a negative remaining time only; a restriction ending exactly now is shown as zero
// seconds.
constexpr int kRestrictionSecondsWhenPast = 9;
constexpr size_t kRestrictionTextSize = 1024;

// These constants are signed because Dispatch switches on the type as int16_t. For example, 0xFFF9
// is matched as -7, and an uncast 65529 would never equal it.
constexpr int16_t kNewSession = static_cast<int16_t>(wire::TypeNewSession);
constexpr int16_t kHandshakeConfirm = static_cast<int16_t>(wire::TypeHandshakeConfirm);
constexpr int16_t kErrorText = static_cast<int16_t>(wire::TypeErrorText);
constexpr int16_t kValueA = static_cast<int16_t>(wire::TypeValueA);
constexpr int16_t kValueB = static_cast<int16_t>(wire::TypeValueB);
constexpr int16_t kRestrictI = static_cast<int16_t>(wire::TypeAccessRestrictI);
constexpr int16_t kRestrictM = static_cast<int16_t>(wire::TypeAccessRestrictM);

// The %ls needs a wide string, which is why the reason is popped into a std::wstring. The argument
// list must stay the same as in the second format.
constexpr wchar_t kRestrictionFormatI[] =
    L"접속 제한(i)중입니다.\n\n접속제한시간 : %02d시 %02d분 %02d초\n\n접속제한사유 : %ls     \n";
constexpr wchar_t kRestrictionFormatM[] =
    L"접속 제한(m)중입니다.\n\n접속제한시간 : %02d시 %02d분 %02d초\n\n접속제한사유 : %ls     \n";

// The machine's identity for the security code: the adapter address, or when there is none a hash of
// the machine's description.
uint64_t SecurityMachineId()
{
    const uint64_t ullAdapter = GetMachineId();
    if (ullAdapter != 0)
        return ullAdapter;
    // Reached only without an adapter address. The four descriptions are joined in a fixed order,
    // and a change to one of them, such as a renamed host, changes the identity sent.
    std::string kText = GetCpuName();
    kText += GetDisplayAdapterName();
    kText += GetOsDescription();
    kText += GetHostName();
    return Fnv1a64(kText.data(), kText.size());
}

} // namespace

// Makes the frame current, picks the handler by its signed type and clears the current frame
// afterwards, all under the client's lock. The handlers fetch the frame themselves with GetPacket.
void cClient::Dispatch(cPacket* pPacket)
{
    cLockGuard kGuard(this);
    m_pCurrentPacket = pPacket;
    switch (static_cast<int16_t>(pPacket->GetType())) {
    case kNewSession:
        OnNewSession();
        break;
    case kHandshakeConfirm:
        OnHandshakeConfirm();
        break;
    case kErrorText:
        OnErrorText();
        break;
    case kValueA:
        OnSetValue(true);
        break;
    case kValueB:
        OnSetValue(false);
        break;
    case kRestrictI:
        OnAccessRestrict(true);
        break;
    case kRestrictM:
        OnAccessRestrict(false);
        break;
    // Frames the library does not handle itself reach the application here, through OnExecute.
    default: // -3 and -7 included
        OnExecute();
        break;
    }
    m_pCurrentPacket = nullptr;
}

// Pops are followed by a single validity check, then state is stored, then the reply is sent.
// Keeping that order means a truncated frame only disconnects and never half-opens a session.
void cClient::OnNewSession()
{
    cPacket* pPacket = GetPacket();
    uint16_t usSessionValue = 0;
    uint32_t uKeyFlag = 0;
    uint32_t uSessionKey = 0;
    pPacket->pop(usSessionValue);
    // The flag and key are read only with the cipher on; otherwise the session value is the only
    // field taken from the frame.
    if (m_pImpl->m_bCipherOn.load()) {
        pPacket->pop(uKeyFlag);
        if (uKeyFlag != 0)
            pPacket->pop(uSessionKey);
    }
    if (pPacket->IsMalformed()) {
        NET_LOG_ERROR("cClient::Implicit::OnNewSession", "short session frame (%d bytes)", pPacket->GetLength());
        Disconnect();
        return;
    }
    // OnHandshakeConfirm later XORs this with a constant to get the answer it will accept.
    m_pImpl->m_usSessionValue = usSessionValue;
    // A key of zero is the cipher halves' own mark for no pending key, so it is not passed on.
    if (uSessionKey != 0) {
        // Both cipher threads start the session before their next frame.
        m_pImpl->m_pEncryptor->SetParam(uSessionKey);
        m_pImpl->m_pDecryptor->SetParam(uSessionKey);
    }
    Sleep(kSecurityCodeDelayMs);
    // Must follow the SetParam calls: the encryptor starts a pending session when the next frame
    // is pushed, and that frame should be this reply.
    SendSecurityCode(usSessionValue);
}

// Composes the security code from the machine identity, the process's random id, the masked
// session value, a random number and two check bytes. The receiver reads the fields by position,
// so their order is fixed.
void cClient::SendSecurityCode(uint16_t usSessionValue)
{
    const uint64_t ullMachineId = SecurityMachineId();
    const int iClientCode = m_pImpl->m_iClientCode;
    cPacket& kPacket = m_pImpl->m_SessionPacket;
    kPacket.Begin(wire::TypeNewSession);
    // The 64-bit identity is split by truncation and by a shift of 32, so the two halves together
    // lose nothing.
    kPacket.push(static_cast<uint32_t>(ullMachineId)); // low half first
    kPacket.push(static_cast<uint32_t>(ullMachineId >> 32));
    kPacket.push(GetProcessRandomId());
    // Without the cast the XOR result would be an int and no longer a 16-bit field.
    kPacket.push(static_cast<uint16_t>(usSessionValue ^ wire::SessionCheckConstant));
    kPacket.push(GetRandom28());
    // Both check bytes are computed from the session value and the client code, so they must use
    // the same usSessionValue as the masked field above.
    kPacket.push(wire::FirstCheckByte(usSessionValue, iClientCode));
    kPacket.push(wire::SecondCheckByte(usSessionValue, iClientCode));
    kPacket.Finish();
    Send(&kPacket); // the first enciphered frame of the session when a key came
    LogTraceBegin(__FILE__, "cClient::Implicit::OnNewSession");
    LogTraceEnd("SEND SECURITY CODE");
}

// Completes the opening begun by OnNewSession. A short frame or a wrong answer disconnects before
// the clock or the ready flag is touched.
void cClient::OnHandshakeConfirm()
{
    cPacket* pPacket = GetPacket();
    uint16_t usAnswer = 0;
    uint32_t uServerTime = 0;
    pPacket->pop(usAnswer);
    pPacket->pop(uServerTime);
    const uint16_t usExpected = static_cast<uint16_t>(m_pImpl->m_usSessionValue ^ wire::HandshakeConstant);
    if (pPacket->IsMalformed() || usAnswer != usExpected) {
        Disconnect();
        return;
    }
    // Unsigned arithmetic allows a server clock on either side of the local one: 1010 against 1000
    // stores 10, and 1000 against 1010 stores -10.
    g_iServerTimeOffset.store(static_cast<int32_t>(uServerTime - static_cast<uint32_t>(GetLocalTimeAdjusted())));
    // Raised ahead of OnConnected so that code run by the handler sees the session as ready.
    m_pImpl->m_bSessionReady.store(true);
    OnConnected();
    // m_pImpl is read afresh here, since a pointer saved before OnConnected could be stale.
    if (m_pImpl != nullptr) // the handler may have stopped the client
        m_pImpl->m_pKeepAlive->run(1);
}

// Only records the server's message through SetNetworkError; the handler itself does not
// disconnect.
void cClient::OnErrorText()
{
    char szText[kNetworkErrorSize];
    GetPacket()->pop(szText);
    SetNetworkError(szText);
}

// One handler for both values; the flag picks the global to write. A short frame returns early and
// leaves the old value in place.
void cClient::OnSetValue(bool bValueA)
{
    cPacket* pPacket = GetPacket();
    uint32_t uValue = 0;
    pPacket->pop(uValue);
    if (pPacket->IsMalformed())
        return;
    (bValueA ? g_nServerValueA : g_nServerValueB).store(uValue);
}

// Formats the message while the frame is current, disconnects, shows the box and finally posts the
// quit message, so the user sees the reason before the program's loop ends.
void cClient::OnAccessRestrict(bool bKindI)
{
    cPacket* pPacket = GetPacket();
    uint32_t uEndTime = 0;
    std::wstring kReason;
    pPacket->pop(uEndTime);
    pPacket->pop(kReason);

    // The 64-bit subtraction keeps the sign, which the test below relies on to recognise an end
    // time already past.
    int64_t llRemaining = static_cast<int64_t>(uEndTime) - GetServerTime();
    if (llRemaining < 0)
        llRemaining = kRestrictionSecondsWhenPast;
    // A 32-bit end time can lie further ahead than an int can hold, so the value is capped before
    // the cast.
    if (llRemaining > INT32_MAX)
        llRemaining = INT32_MAX;
    const int iRemaining = static_cast<int>(llRemaining);
    wchar_t wszText[kRestrictionTextSize];
    // 7384 seconds splits into 7384 / 3600 = 2 hours, 123 % 60 = 3 minutes and 4 seconds.
    swprintf(wszText, kRestrictionTextSize, bKindI ? kRestrictionFormatI : kRestrictionFormatM, iRemaining / 3600,
             (iRemaining / 60) % 60, iRemaining % 60, kReason.c_str());

    // Closed first because the modal box may stay up for as long as the user leaves it.
    Disconnect();
    wchar_t wszTitle[kNetTextBufferSize];
    ToWideACPBuf(GetProgramTitle(), wszTitle);
    SystemMessageBoxW(nullptr, wszText, wszTitle, MB_OK | MB_TOPMOST | MB_SYSTEMMODAL);
    PostQuitMessage(0);
}
