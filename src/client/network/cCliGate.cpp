/*
 * Handles the client's connection to the gate, from the access code sent on connecting to the
 * messages shown when the connection ends. OnExecute takes the current packet and picks a handler
 * by its type. The answer to SendEnterGame only records a request to switch to the game, in a
 * global that other code acts on. Closing notices go through one shared routine, while
 * OnDisconnected chooses its message from the reason and from whether the client meant to close.
 */
#include "client/network/cCliGate.h"

#include "client/network/ClosingNotice.h"
#include "client/network/GameProtocol.h"
#include "client/network/MessageFields.h"
#include "client/network/cCliGame.h"

#include "client/shell/IMessageBoxes.h"

#include "base/CsMessage.h"
#include "net/NetLog.h"
#include "net/packet/cPacket.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

// "인증 코드 송신 완료" (access code sent) in code page 949.
constexpr char kAccessCodeSent[] = "\xC0\xCE\xC1\xF5 \xC4\xDA\xB5\xE5 \xBC\xDB\xBD\xC5 \xBF\xCF\xB7\xE1";

// The gate's closing notices are start-up style boxes ("CsMessage", no owner).
void ShowGateBox(const wchar_t* szText)
{
    // The text is passed as an argument, not as the format, so a percent sign in it is shown as it
    // is.
    CsMessageW(MB_OK, L"%ls", szText);
}

} // namespace

cCliGate::cCliGate() = default;

cCliGate::~cCliGate() = default;

bool cCliGate::start()
{
    return ConnectWithRetries("cCliGate::start");
}

void cCliGate::OnConnected()
{
    SendAccessCode();
}

void cCliGate::SendAccessCode()
{
    m_Packet.Begin(protocol::TypeAccessCode);
    // The access word is made from the port of this connection; the two global values follow it in
    // fixed order.
    m_Packet.push(net::MakeAccessWord(GetPort()));
    m_Packet.push(net::g_nAccessValue1);
    m_Packet.push(net::g_nAccessValue2);
    m_Packet.Finish();
    SendPacket();
    // Written after every access code, so this entry in the error log marks progress and not a
    // failure.
    NET_LOG_ERROR("cCliGate::SendAccessCode", "%s", kAccessCodeSent);
}

void cCliGate::SendEnterGame()
{
    m_Packet.Begin(protocol::TypeEnterGame);
    m_Packet.Finish();
    SendPastCloseFlag();
}

void cCliGate::OnExecute()
{
    cPacket* pPacket = GetPacket();
    if (pPacket == nullptr)
        return;
    const int nType = pPacket->GetType();
    switch (nType) {
    case protocol::TypeCharacterList:
        RecvCharacterList();
        break;
    case protocol::TypeNameCheck:
        RecvNameCheck();
        break;
    case protocol::TypeCreateSuccess:
        RecvCreateSuccess();
        break;
    case protocol::TypeCreateFailure:
        RecvCreateFailure();
        break;
    case protocol::TypeDeleteCharacter:
        RecvSlotRequest1304();
        break;
    case protocol::TypeTamerSelectSuccess:
        RecvTamerSelectSuccess();
        break;
    case protocol::TypeTamerSelectFailure:
        RecvTamerSelectFailure();
        break;
    case protocol::TypeEnterGame:
        RecvEnterGame();
        break;
    case protocol::TypeCloseNotice:
        RecvCloseNotice();
        break;
    case protocol::TypeGateAccessLimit:
        RecvAccessLimit();
        break;
    case protocol::TypeGateSkipWord:
        // The handler belongs to the game client, so it is given the gate's packet as an argument.
        cCliGame::RecvSkipWord(*pPacket);
        break;
    default:
        // An unknown type is logged with its number and otherwise ignored; the connection stays as
        // it is.
        LogTraceBegin(__FILE__, "cCliGate::OnExecute");
        LogTraceEnd("unknown protocol(%d)", nType);
        break;
    }
}

void cCliGate::RecvEnterGame()
{
    net::g_nSwitchRequest = net::SWITCH_GAME;
}

void cCliGate::RecvCloseNotice()
{
    // Differs from the access limit notice only in the text and the name passed on; both use the
    // gate's own box.
    RecvClosingNotice(*this, "cCliGate::RecvCloseNotice", kCloseNoticeText, &ShowGateBox);
}

void cCliGate::RecvAccessLimit()
{
    RecvClosingNotice(*this, "cCliGate::RecvAccessLimit", kAccessLimitText, &ShowGateBox);
}

void cCliGate::OnDisconnected(const char* szReason)
{
    // Reason "999" is tested first, so its message appears even when the client is closing on
    // purpose. Any other reason is reported only if the close was not intended. strcmp needs a
    // non-null reason.
    if (std::strcmp(szReason, "999") == 0)
        PrintMessageByCode(net::MSG_SERVER_CLOSED);
    else if (!IsClosingOnPurpose())
        PrintMessageByCode(net::MSG_CONNECTION_LOST);
}
