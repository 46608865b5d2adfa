// The account client's server list, the choice of a server and the hand-over to the gate server.
#include "client/network/cCliAccount.h"

#include "client/network/AccountPayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/MessageFields.h"

#include "client/shell/CServiceConfig.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"

#include "base/StringCompare.h"
#include "net/NetLog.h"
#include "net/packet/cPacket.h"

#include <string>

namespace {

constexpr uint8_t kExtraServerByte = 5;

// Editions whose server list carries the web-login texts.
bool ListCarriesWebLoginTexts()
{
    return g_pServiceConfig != nullptr && (g_pServiceConfig->IsServiceType(2) || g_pServiceConfig->IsServiceType(3));
}

bool SameNameNoCase(std::wstring kA, std::wstring kB)
{
    ToLowerW(kA);
    ToLowerW(kB);
    return kA == kB;
}

// The account's settings are read again for every list: the server entered last comes from them.
void LoadAccountSettings()
{
    if (g_pResist == nullptr)
        return;
    g_pResist->m_AccountG.nServerID = 0;
    g_pResist->LoadAccount(g_pServiceConfig != nullptr ? g_pServiceConfig->GetUserIDWide().c_str() : L"");
    g_pResist->CopyDefaultTalkFiles();
}

} // namespace

void cCliAccount::SendServerListRequest()
{
    m_Packet.Begin(protocol::TypeServerList);
    m_Packet.Finish();
    SendPacket();
}

bool cCliAccount::SendSelectServer(int32_t nServerID)
{
    if (!IsRunning())
        return false;
    m_Packet.Begin(protocol::TypeSelectServer);
    m_Packet.push(nServerID);
    m_Packet.Finish();
    SendPacket();
    return true;
}

void cCliAccount::RecvServerList()
{
    cPacket& kPacket = *GetPacket();
    CloseMessageBoxByCode(net::MSG_WAITING, false);
    LoadAccountSettings();

    ServerInfoList kServers;
    uint8_t nCount = 0;
    kPacket.pop(nCount);
    for (int i = 0; i < nCount && !kPacket.IsMalformed(); ++i) {
        sSERVER_INFO kServer{};
        kPacket.pop(kServer.nServerID);
        kPacket.pop(kServer.strName);
        kPacket.pop(kServer.nState1);
        kPacket.pop(kServer.nState2);
        kPacket.pop(kServer.nState3);
        kPacket.pop(kServer.nFront);
        if (kPacket.IsMalformed())
            break; // a server cut by the frame's end is left out
        kServer.nExtra1 = kExtraServerByte;
        kServer.nExtra2 = kExtraServerByte;
        if (g_pResist != nullptr && SameNameNoCase(kServer.strName, g_pResist->m_AccountG.szServerName))
            g_pResist->m_AccountG.nServerID = kServer.nServerID;
        if (kServer.nFront != 0)
            kServers.push_front(std::move(kServer));
        else
            kServers.push_back(std::move(kServer));
    }

    if (ListCarriesWebLoginTexts()) {
        sWEB_LOGIN_TEXTS kTexts{};
        PopNarrowText(kPacket, kTexts.szText1);
        PopNarrowText(kPacket, kTexts.szReloginToken);
        PopNarrowText(kPacket, kTexts.szText2);
        // A cut list keeps the texts of the last whole one.
        if (!kPacket.IsMalformed())
            g_WebLoginTexts = kTexts;
        WipeSecret(&kTexts, sizeof(kTexts));
    }
    IsShortFrame(kPacket, "cCliAccount::RecvServerList");

    FireGameEvent(GE_SERVER_LIST, &kServers);
}

void cCliAccount::RecvSelectServer()
{
    cPacket& kPacket = *GetPacket();
    int32_t nResult = 0;
    kPacket.pop(nResult);
    if (IsShortFrame(kPacket, "cCliAccount::RecvSelectServer"))
        return;
    FireGameEvent(GE_SERVER_SELECT_RESULT, &nResult);
}

void cCliAccount::RecvGateServerInfo()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nValue1 = 0;
    uint32_t nValue2 = 0;
    char szHost[256];
    uint32_t nPort = 0;
    kPacket.pop(nValue1);
    kPacket.pop(nValue2);
    kPacket.pop(szHost);
    kPacket.pop(nPort);
    if (IsShortFrame(kPacket, "cCliAccount::RecvGateServerInfo") ||
        !net::SetSwitchEndpoint(szHost, nPort, "cCliAccount::RecvGateServerInfo")) {
        // Nowhere to go: end this connection, so the user learns it through the lost connection (10003).
        Disconnect();
        return;
    }
    net::g_nAccessValue1 = nValue1;
    net::g_nAccessValue2 = nValue2;
    net::g_nSwitchRequest = net::SWITCH_GATE;
}
