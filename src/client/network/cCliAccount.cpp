/*
 * Logs in to the account server and routes its answers. After start has connected, OnConnected
 * sends the stored login; SendLogin writes the fields one after another into the shared m_Packet,
 * so their order is the message layout. Received frames reach OnExecute, which picks a handler by
 * type, such as RecvLoginResult, which reads the fields and fires a game event. The web-login
 * texts and the token-sent flag are globals, so they outlast a client object and decide which
 * token the next login carries.
 */
#include "client/network/cCliAccount.h"

#include "client/network/AccountPayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/MessageFields.h"

#include "client/shell/CServiceConfig.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"

#include "base/MultiByteCut.h"
#include "net/NetLog.h"
#include "net/SystemInfo.h"
#include "net/packet/cPacket.h"

#include <windows.h>

#include <cstring>

sWEB_LOGIN_TEXTS g_WebLoginTexts = {};
int32_t g_bLoginTokenSent = 0;

namespace {

constexpr int32_t kEditionWithToken = 3;
constexpr unsigned int kWireCodePage = 949;

// The token area of the login: the launch token on the first login of the run, the re-login token
// afterwards; either ends with a zero inside the area (at most 509 bytes of whole characters), the rest
// of the area is zeros.
void FillLoginToken(char (&szToken)[cCliAccount::TokenFieldSize])
{
    std::memset(szToken, 0, sizeof(szToken));
    // Needs a non-null g_pServiceConfig, which SendLogin checks before it calls here.
    const char* szSource = g_bLoginTokenSent != 0 ? g_WebLoginTexts.szReloginToken : g_pServiceConfig->GetLoginToken();
    // The scan stops at 510 bytes and the cut at 509. A 600-byte token therefore counts as 510 and
    // at most 509 bytes are copied, which leaves the last zero of the memset in place.
    const size_t uLength =
        WholeCharacterPrefix(szSource, strnlen(szSource, sizeof(szToken)), sizeof(szToken) - 1, kWireCodePage);
    std::memcpy(szToken, szSource, uLength);
    g_bLoginTokenSent = 1;
}

} // namespace

cCliAccount::cCliAccount() = default;

cCliAccount::~cCliAccount() = default;

bool cCliAccount::start()
{
    if (!BindAndCipher("cCliAccount::start"))
        return false;
    if (!Connect(GetHost(), GetPort())) {
        NET_LOG_ERROR("cCliAccount::start", "connect(%s:%d) failure...", GetHost(), GetPort());
        // Listeners get a null payload here, so they must not read one for this event.
        FireGameEvent(GE_ACCOUNT_CONNECT_RESULT, nullptr);
        return false;
    }
    return Run(0);
}

void cCliAccount::OnConnected()
{
    SendLoginStored();
}

void cCliAccount::SendLoginStored()
{
    if (g_pServiceConfig == nullptr)
        return;
    SendLogin(g_pServiceConfig->GetStoredUserID(), g_pServiceConfig->GetPassword());
}

void cCliAccount::SendLogin(const char* szUserID, const char* szPassword)
{
    if (g_pServiceConfig == nullptr)
        return;
    m_Packet.Begin(protocol::TypeLogin);
    m_Packet.push(protocol::FixedClientWord);
    PushCString(m_Packet, g_pServiceConfig->GetChannelCode());
    PushCString(m_Packet, szUserID);
    PushCString(m_Packet, szPassword);
    PushCString(m_Packet, GetCpuName());
    PushCString(m_Packet, GetDisplayAdapterName());
    // The size is divided by 1024 and cut to its low 32 bits before it is sent as a signed word.
    m_Packet.push(static_cast<int32_t>(static_cast<uint32_t>(GetPhysicalMemorySize() / 1024)));
    PushCString(m_Packet, GetOsDescription());
    PushCString(m_Packet, GetDirectXVersion());
    m_Packet.push(static_cast<uint32_t>(GetACP()));
    if (g_pServiceConfig->IsServiceType(kEditionWithToken)) {
        // Must be pushed before FillLoginToken, which sets the flag. The first login thus sends 0
        // with the launch token, the next one 1 with the re-login token.
        m_Packet.push(static_cast<uint8_t>(g_bLoginTokenSent != 0 ? 1 : 0));
        char szToken[TokenFieldSize];
        FillLoginToken(szToken);
        m_Packet.push(szToken, TokenFieldSize);
        // Clears the stack copy of the token once the packet has taken it.
        WipeSecret(szToken, sizeof(szToken));
    }
    m_Packet.Finish();
    SendPacket();
    PrintMessageByCode(net::MSG_WAITING);
}

void cCliAccount::OnExecute()
{
    cPacket* pPacket = GetPacket();
    if (pPacket == nullptr)
        return;
    switch (pPacket->GetType()) {
    case protocol::TypeLogin:
        RecvLoginResult();
        break;
    case protocol::TypeLoginValue:
        RecvLogin_3305();
        break;
    case protocol::TypeAccessLimit:
        RecvAccessLimit();
        break;
    case protocol::TypeAccountText:
        RecvAccountText();
        break;
    case protocol::TypeVersionError:
        RecvVersionError();
        break;
    case protocol::TypeRegister2ndPass:
        RecvRegister2ndPass();
        break;
    case protocol::TypeCheck2ndPass:
        RecvCheck2ndPass();
        break;
    case protocol::TypeChange2ndPass:
        RecvChange2ndPass();
        break;
    case protocol::TypeAccountData:
        RecvAccount_9851();
        break;
    case protocol::TypeServerList:
        RecvServerList();
        break;
    case protocol::TypeSelectServer:
        RecvSelectServer();
        break;
    case protocol::TypeGateServerInfo:
        RecvGateServerInfo();
        break;
    case protocol::TypeResourceCheckSettings:
        RecvResourceCheckSettings();
        break;
    case protocol::TypeAccountIgnored:
    default: // unknown types are ignored without a report
        break;
    }
}

void cCliAccount::RecvLoginResult()
{
    cPacket& kPacket = *GetPacket();
    sLOGIN_RESULT kResult{protocol::TypeLogin, 0, 0};
    uint32_t nResult = 0;
    kPacket.pop(nResult);
    kPacket.pop(kResult.nSecondPassState);
    // Tested after both reads, so a cut frame fires no event with half-filled values.
    if (IsShortFrame(kPacket, "cCliAccount::RecvLoginResult"))
        return;
    kResult.nResult = static_cast<int32_t>(nResult);
    // The payload is a local, so a listener that needs it after this call has to copy it.
    FireGameEvent(GE_LOGIN_RESULT, &kResult);
}

void cCliAccount::OnDisconnected(const char* szReason)
{
    NET_LOG_ERROR("cCliAccount::OnDisconnected", "%s", szReason);
    // Reasons are compared as text. 111 and 999 come before the on-purpose test, so their messages
    // appear even while the client is closing itself.
    if (std::strcmp(szReason, "111") == 0)
        PrintMessageByCode(net::MSG_ACCOUNT_REFUSED);
    else if (std::strcmp(szReason, "999") == 0)
        PrintMessageByCode(net::MSG_SERVER_CLOSED);
    else if (!IsClosingOnPurpose())
        PrintMessageByCode(net::MSG_CONNECTION_LOST);
}
