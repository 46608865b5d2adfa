/*
 * Opens the link to a game server and handles its loss. start takes the server name from net:: and
 * connects; OnConnected then sends the access code with the values kept in net::. Its frame is
 * built in the shared m_Packet and leaves through SendGuarded, which discards it, without
 * queueing, while the close flag is set. OnDisconnected turns the reason text into a message, a
 * return to the login or a chat notice.
 */
#include "client/network/cCliGame.h"

#include "client/network/GameProtocol.h"
#include "client/network/MessageFields.h"

#include "client/shell/CServiceConfig.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"

#include "base/MultiByteCut.h"
#include "net/NetLog.h"
#include "net/NetText.h"
#include "net/packet/cPacket.h"

#include <cstring>
#include <string>

namespace {

constexpr unsigned int kWireCodePage = 949;

// "종료원인:%s" (cause of termination) in code page 949.
constexpr char kCauseOfTermination[] = "\xC1\xBE\xB7\xE1\xBF\xF8\xC0\xCE:%s";

} // namespace

cCliGame::cCliGame()
{
    std::memset(m_szServerName, 0, sizeof(m_szServerName));
    // Copies four letters without a zero; the memset before it supplies the terminator.
    std::memcpy(m_szServerName, "NONE", 4);
}

cCliGame::~cCliGame() = default;

bool cCliGame::start()
{
    // The gate may name the server with up to 99 bytes; the name area keeps whole characters only.
    const char* szName = net::g_szGameServerName;
    // At most 31 bytes are kept, or 30 when byte 31 would be the first half of a double-byte
    // character.
    const size_t uLength =
        WholeCharacterPrefix(szName, strnlen(szName, net::kServerNameSize), ServerNameSize - 1, kWireCodePage);
    std::memset(m_szServerName, 0, sizeof(m_szServerName));
    std::memcpy(m_szServerName, szName, uLength);

    if (!ConnectWithRetries("cCliGame::start"))
        return false;
    m_nConnectTime = GetClientTick();
    return true;
}

void cCliGame::SendGuarded()
{
    if (GetCloseFlag())
        return;
    SendPacket();
}

void cCliGame::PushField(cPacket& kPacket, const wchar_t* szText)
{
    PushWideCString(kPacket, szText);
}

void cCliGame::OnConnected()
{
    SendAccessCode();
}

void cCliGame::SendAccessCode()
{
    m_Packet.Begin(protocol::TypeAccessCode);
    m_Packet.push(net::MakeAccessWord(GetPort()));
    m_Packet.push(net::g_nAccessValue1);
    m_Packet.push(net::g_nAccessValue2);
    m_Packet.push(protocol::FixedClientWord);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::RecvSkipWord(cPacket& kPacket)
{
    // The value is dropped; the pop only moves the read position past the word.
    uint32_t nIgnored = 0;
    kPacket.pop(nIgnored);
}

void cCliGame::OnDisconnected(const char* szReason)
{
    NET_LOG_ERROR("cCliGame::OnDisconnected", kCauseOfTermination, szReason);
    // 999 and 888 are handled before the on-purpose test, so they take effect during a deliberate
    // close too.
    if (std::strcmp(szReason, "999") == 0) {
        PrintMessageByCode(net::MSG_SERVER_CLOSED);
        return;
    }
    if (std::strcmp(szReason, "888") == 0) {
        if (g_pServiceConfig != nullptr)
            g_pServiceConfig->ClearLogin();
        net::ReturnToLogin();
        return;
    }
    if (IsClosingOnPurpose())
        return;
    PrintMessageByCode(net::MSG_CONNECTION_LOST);
    // Without a reason or a window manager, the message above is all the user gets.
    if (szReason[0] == '\0' || !IsWindowManagerCreated())
        return;
    // The reason as a notice line: the text, then the bytes 1 and 0.
    std::wstring kReason;
    ToWideString(szReason, kReason, kWireCodePage);
    ContentsStream kStream;
    kStream.WriteWString(kReason);
    kStream.WriteByte(1);
    kStream.WriteByte(0);
    FireGameEvent(GE_CHAT_NOTICE, &kStream);
}
