// cClient::Implicit: dispatch of received frames and the library's own control frames (0xFFF7..0xFFFF):
// the session opening with its security-code reply, the handshake confirm that sets the server clock,
// the error text, the two server-set values and the access restriction.
#include "net/client/cClientImplicit.h"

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
#include "net/client/cDecryptorThread.h"
#include "net/client/cEncryptorThread.h"
#include "net/client/cKeepAlive.h"
#include "net/packet/cPacket.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Pause in OnNewSession between storing the session values and sending the security code. It is
// spent on the dispatching thread with the client's lock held, so a longer value delays that
// thread too.
constexpr DWORD kSecurityCodeDelayMs = 30;
// Shown when the end time is already behind the server clock, so the box reads 0 hours, 0 minutes,
// 9 seconds instead of a negative time.
constexpr int kRestrictionSecondsWhenPast = 9;
// Counted in wide characters, not bytes, because that is the unit swprintf takes for its limit.
constexpr size_t kRestrictionTextSize = 1024;

// The control types are cast to signed 16 bits just as Dispatch casts the received type, so that
// label and value compare equal: 0xFFFF becomes -1 and 0xFFF7 becomes -9. Casting only one side
// would leave a positive number facing a negative one.
constexpr int16_t kNewSession = static_cast<int16_t>(wire::TypeNewSession);
constexpr int16_t kHandshakeConfirm = static_cast<int16_t>(wire::TypeHandshakeConfirm);
constexpr int16_t kErrorText = static_cast<int16_t>(wire::TypeErrorText);
constexpr int16_t kValueA = static_cast<int16_t>(wire::TypeValueA);
constexpr int16_t kValueB = static_cast<int16_t>(wire::TypeValueB);
constexpr int16_t kRestrictI = static_cast<int16_t>(wire::TypeAccessRestrictI);
constexpr int16_t kRestrictM = static_cast<int16_t>(wire::TypeAccessRestrictM);

// Both formats must take the same arguments in the same order (three ints, then a wide string),
// since one swprintf call serves whichever is chosen.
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
    // The hash depends on the order of these strings as well as their content. Reordering, adding
    // or dropping one gives a machine without an adapter address a different identity.
    std::string kText = GetCpuName();
    kText += GetDisplayAdapterName();
    kText += GetOsDescription();
    kText += GetHostName();
    return Fnv1a64(kText.data(), kText.size());
}

} // namespace

// Runs the handler for one frame under the client's lock. The handlers take no frame argument and
// read it through GetPacket, so m_pCurrentPacket must be set before the switch.
void cClient::Implicit::Dispatch(cClient* pOwner, cPacket* pPacket)
{
    cLockGuard kGuard(pOwner);
    // A handler may pump again (a modal wait dispatches the frames behind this one): its frame is current
    // again once the nested dispatch returns.
    cPacket* const pOuterPacket = pOwner->m_pCurrentPacket;
    pOwner->m_pCurrentPacket = pPacket;
    Implicit* pImpl = pOwner->m_pImpl;
    switch (static_cast<int16_t>(pPacket->GetType())) {
    case kNewSession:
        pImpl->OnNewSession();
        break;
    case kHandshakeConfirm:
        pImpl->OnHandshakeConfirm();
        break;
    case kErrorText:
        pImpl->OnErrorText();
        break;
    case kValueA:
        pImpl->OnSetValueA();
        break;
    case kValueB:
        pImpl->OnSetValueB();
        break;
    case kRestrictI:
        pImpl->OnAccessRestrict(true);
        break;
    case kRestrictM:
        pImpl->OnAccessRestrict(false);
        break;
    // Types without a case above go to the client's own OnExecute, with the frame still current.
    default: // -3 and -7 included
        pOwner->OnExecute();
        break;
    }
    // Goes through pOwner and not pImpl, because a handler such as OnConnected may stop the client
    // and m_pImpl may no longer be the object read above.
    pOwner->m_pCurrentPacket = pOuterPacket;
}

// Reads the 16-bit session value and, only with the cipher on, a 32-bit flag followed by a 32-bit
// key when the flag is nonzero. It then arms the cipher threads and answers with the security
// code.
void cClient::Implicit::OnNewSession()
{
    cPacket* pPacket = m_pOwner->GetPacket();
    uint16_t usSessionValue = 0;
    uint32_t uKeyFlag = 0;
    uint32_t uSessionKey = 0;
    pPacket->pop(usSessionValue);
    if (m_bCipherOn.load()) {
        pPacket->pop(uKeyFlag);
        if (uKeyFlag != 0)
            pPacket->pop(uSessionKey);
    }
    // One check covers all the pops above. Nothing is stored before it, so a short frame leaves
    // the session value and both cipher threads as they were.
    if (pPacket->IsMalformed()) {
        NET_LOG_ERROR("cClient::Implicit::OnNewSession", "short session frame (%d bytes)", pPacket->GetLength());
        m_pOwner->Disconnect();
        return;
    }
    // Kept for OnHandshakeConfirm, which derives the expected answer from it.
    m_usSessionValue = usSessionValue;
    // Zero means no key came, either because the cipher is off or the flag was zero; the cipher
    // threads are then left alone.
    if (uSessionKey != 0) {
        // Both cipher threads start the session before their next frame.
        m_pEncryptor->SetParam(uSessionKey);
        m_pDecryptor->SetParam(uSessionKey);
    }
    // The key has to be handed over before this point, because the reply sent next must already go
    // out under the new session.
    Sleep(kSecurityCodeDelayMs);
    SendSecurityCode(usSessionValue);
}

// Builds the reply in the reused m_SessionPacket. The order and width of the pushes are the wire
// layout, so neither can change on this side alone.
void cClient::Implicit::SendSecurityCode(uint16_t usSessionValue)
{
    const uint64_t ullMachineId = SecurityMachineId();
    cPacket& kPacket = m_SessionPacket;
    kPacket.Begin(wire::TypeNewSession);
    kPacket.push(static_cast<uint32_t>(ullMachineId)); // low half first
    // An identity of 0x0000112233445566 goes out as 0x33445566 and then 0x00001122.
    kPacket.push(static_cast<uint32_t>(ullMachineId >> 32));
    kPacket.push(GetProcessRandomId());
    // The XOR promotes both operands to int; the cast brings the result back to 16 bits so that
    // push writes two bytes.
    kPacket.push(static_cast<uint16_t>(usSessionValue ^ wire::SessionCheckConstant));
    kPacket.push(GetRandom28());
    kPacket.push(wire::FirstCheckByte(usSessionValue, m_iClientCode));
    kPacket.push(wire::SecondCheckByte(usSessionValue, m_iClientCode));
    kPacket.Finish();
    m_pOwner->Send(&kPacket); // the first enciphered frame of the session when a key came
    LogTraceBegin(__FILE__, "cClient::Implicit::OnNewSession");
    LogTraceEnd("SEND SECURITY CODE");
}

// Accepts the session only if the server's answer matches the stored session value, then sets the
// clock offset, marks the session ready, tells the client and starts the keep-alive, in that
// order.
void cClient::Implicit::OnHandshakeConfirm()
{
    // Copied to a local because the test after OnConnected must not read a member of this object,
    // which may be gone by then.
    cClient* const pOwner = m_pOwner;
    cPacket* pPacket = pOwner->GetPacket();
    uint16_t usAnswer = 0;
    uint32_t uServerTime = 0;
    pPacket->pop(usAnswer);
    pPacket->pop(uServerTime);
    const uint16_t usExpected = static_cast<uint16_t>(m_usSessionValue ^ wire::HandshakeConstant);
    if (pPacket->IsMalformed() || usAnswer != usExpected) {
        pOwner->Disconnect();
        return;
    }
    // The subtraction wraps in 32 bits and the cast restores the sign: server time 1000 against
    // local time 1010 gives 0xFFFFFFF6, stored as -10.
    g_iServerTimeOffset.store(static_cast<int32_t>(uServerTime - static_cast<uint32_t>(GetLocalTimeAdjusted())));
    // Set, like the clock offset, before OnConnected, so the handler already finds a ready session
    // and server time.
    m_bSessionReady.store(true);
    pOwner->OnConnected();
    if (pOwner->m_pImpl == this) // the handler may have stopped the client
        m_pKeepAlive->run(1);
}

void cClient::Implicit::OnErrorText()
{
    char szText[kNetworkErrorSize];
    m_pOwner->GetPacket()->pop(szText);
    SetNetworkError(szText);
}

// A short frame is ignored: the earlier value stays and the connection goes on.
void cClient::Implicit::OnSetValueA()
{
    cPacket* pPacket = m_pOwner->GetPacket();
    uint32_t uValue = 0;
    pPacket->pop(uValue);
    if (!pPacket->IsMalformed())
        g_nServerValueA.store(uValue);
}

void cClient::Implicit::OnSetValueB()
{
    cPacket* pPacket = m_pOwner->GetPacket();
    uint32_t uValue = 0;
    pPacket->pop(uValue);
    if (!pPacket->IsMalformed())
        g_nServerValueB.store(uValue);
}

// Ends the connection, tells the user how long the restriction lasts and why, then asks the
// message loop to quit. The frame is read and the text finished before Disconnect, so nothing
// after it needs the frame.
void cClient::Implicit::OnAccessRestrict(bool bKindI)
{
    cPacket* pPacket = m_pOwner->GetPacket();
    uint32_t uEndTime = 0;
    std::wstring kReason;
    pPacket->pop(uEndTime);
    pPacket->pop(kReason);

    // Widened to 64 bits before subtracting, so an end time in the past comes out negative instead
    // of wrapping to a huge unsigned number.
    int64_t llRemaining = static_cast<int64_t>(uEndTime) - GetServerTime();
    if (llRemaining < 0)
        llRemaining = kRestrictionSecondsWhenPast;
    // Keeps the narrowing to int below from overflowing.
    if (llRemaining > INT32_MAX)
        llRemaining = INT32_MAX;
    const int iRemaining = static_cast<int>(llRemaining);
    wchar_t wszText[kRestrictionTextSize];
    // 3725 seconds gives 1 hour, 62 % 60 = 2 minutes and 5 seconds. Hours are not folded into
    // days, so 90000 seconds shows as 25 hours.
    swprintf(wszText, kRestrictionTextSize, bKindI ? kRestrictionFormatI : kRestrictionFormatM, iRemaining / 3600,
             (iRemaining / 60) % 60, iRemaining % 60, kReason.c_str());

    // Comes before the box, which blocks until the user answers, so the connection does not stay
    // open for that time.
    m_pOwner->Disconnect();
    wchar_t wszTitle[kNetTextBufferSize];
    ToWideACPBuf(GetProgramTitle(), wszTitle);
    SystemMessageBoxW(nullptr, wszText, wszTitle, MB_OK | MB_TOPMOST | MB_SYSTEMMODAL);
    // Posts WM_QUIT to the calling thread's queue, so it ends the program's loop only when this
    // runs on the thread that pumps it.
    PostQuitMessage(0);
}
