/*
 * Holds the list of game servers, proposes one of them and sends the player's choice to the
 * account server. ConnectAccount and Refresh ask for the list; it arrives in OnServerList, which
 * replaces the old one, copies it to the service configuration and opens or updates the selection
 * screen. The answer to a choice arrives in OnSelectResult, which on a refusal shows the code and
 * tries a refresh. Refreshes sent and lists received restart the same interval.
 */
#include "client/lobby/ServerSelectContents.h"

#include "client/lobby/LobbyBackground.h"

#include "client/network/cCliAccount.h"
#include "client/network/cNetwork.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/cResist.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/eFlowID.h"

#include <windows.h>

namespace {

ContentsStream s_kEmptyStream;

bool IsFlowOnStack(int nFlowID)
{
    return g_pFlowMgr != nullptr && g_pFlowMgr->IsFlowOnStack(nFlowID);
}

// Copies the name into the settings' field, cut to the field's units on a whole character (a pair of
// surrogates is never split), ended with 0.
template <size_t N> void CopyServerName(wchar_t (&szField)[N], const std::wstring& strName)
{
    // One unit is kept for the closing 0: with a field of 16 a name of 20 units is cut to 15, or
    // to 14 when the 15th is the first half of a pair.
    size_t nLength = strName.size() < N - 1 ? strName.size() : N - 1;
    if (nLength > 0 && nLength < strName.size() && IS_HIGH_SURROGATE(strName[nLength - 1]))
        --nLength;
    strName.copy(szField, nLength);
    // The string's copy writes no terminator of its own.
    szField[nLength] = L'\0';
}

} // namespace

ServerSelectContents::ServerSelectContents()
{
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(GE_SERVER_LIST, this, &ServerSelectContents::OnServerList);
    g_pGameEventMng->AddEvent(GE_SERVER_SELECT_RESULT, this, &ServerSelectContents::OnSelectResult);
}

ServerSelectContents::~ServerSelectContents()
{
    UnsubscribeAll(this);
}

bool ServerSelectContents::Initialize()
{
    m_uRefreshInterval = kRefreshIntervalMs;
    return true;
}

void ServerSelectContents::ConnectAccount()
{
    // A running connection only needs a new request; otherwise the connection has to be started
    // first.
    if (net::g_pAccount != nullptr && net::g_pAccount->IsRunning()) {
        net::g_pAccount->SendServerListRequest();
        return;
    }
    if (g_pServiceConfig == nullptr)
        return;
    g_pServiceConfig->LoadAccountServerAddress();
    if (net::start(net::KIND_ACCOUNT, g_pServiceConfig->GetAccountServerIP(), g_pServiceConfig->GetAccountServerPort()))
        return;
    // Reached only when the connection did not start: no answer will come to close the waiting
    // box, so it is closed here.
    CloseMessageBoxByCode(kMsgWaiting, false);
    GoBack();
}

const sSERVER_INFO* ServerSelectContents::FindServer(int nServerID) const
{
    for (const sSERVER_INFO& kServer : m_kServers) {
        if (kServer.nServerID == nServerID)
            return &kServer;
    }
    return nullptr;
}

int ServerSelectContents::GetDefaultServer() const
{
    // 0 tells the caller that there is no server at all, unlike the fallback id at the end.
    if (m_kServers.empty())
        return 0;
    // The remembered server wins, but only while it is still in the list.
    if (g_pResist != nullptr && FindServer(g_pResist->m_AccountG.nServerID) != nullptr)
        return g_pResist->m_AccountG.nServerID;
    for (const sSERVER_INFO& kServer : m_kServers) {
        if (kServer.nFront != 0)
            return kServer.nServerID;
    }
    const sSERVER_INFO* pBusiest = nullptr;
    for (const sSERVER_INFO& kServer : m_kServers) {
        // The strict comparison keeps the first of equals: values of 0, 3 and 3 choose the second
        // server. Servers at 0 or below are passed over, and if none is left the fallback id is
        // returned.
        if (kServer.nState3 > 0 && (pBusiest == nullptr || kServer.nState3 > pBusiest->nState3))
            pBusiest = &kServer;
    }
    return pBusiest != nullptr ? pBusiest->nServerID : kFallbackServerID;
}

void ServerSelectContents::SelectServer(int nServerID)
{
    const sSERVER_INFO* pServer = FindServer(nServerID);
    if (pServer == nullptr)
        return;
    if (pServer->nState1 == kStatusClosed || pServer->nState1 == kStatusBlocked || pServer->nState2 == kLoadFull) {
        // Closed goes before blocked, and blocked before full, when more than one applies.
        PrintMessageByCode(pServer->nState1 == kStatusClosed    ? kMsgClosed
                           : pServer->nState1 == kStatusBlocked ? kMsgBlocked
                                                                : kMsgFull);
        return;
    }
    if (g_pResist != nullptr) {
        // The choice is remembered before the server answers, so GetDefaultServer proposes it
        // again even after a refusal.
        g_pResist->m_AccountG.nServerID = pServer->nServerID;
        CopyServerName(g_pResist->m_AccountG.szServerName, pServer->strName);
        g_pResist->LoadServer(pServer->strName.c_str());
    }
    // The waiting box is shown only for a request that went out, because OnSelectResult closes it;
    // without a client or a successful send the closed message appears.
    const bool bSent = net::g_pAccount != nullptr && net::g_pAccount->SendSelectServer(nServerID);
    PrintMessageByCode(bSent ? kMsgWaiting : kMsgClosed);
}

void ServerSelectContents::Refresh()
{
    // Until the first request or list m_bRestarted is false and the request goes out at once;
    // later a call that comes too early is dropped without a message.
    const uint32_t uNow = GetClientTick();
    // The elapsed time is an unsigned difference, so the clock's wrap-around never blocks a refresh.
    if ((m_bRestarted && uNow - m_uIntervalStart < m_uRefreshInterval) || net::g_pAccount == nullptr)
        return;
    net::g_pAccount->SendServerListRequest();
    RestartInterval(uNow);
}

void ServerSelectContents::RestartInterval(uint32_t uNow)
{
    m_uIntervalStart = uNow;
    m_bRestarted = true;
}

void ServerSelectContents::GoBack()
{
    if (net::g_pAccount == nullptr)
        return;
    // Set before Disconnect, so that the client already knows the closing is wanted when the
    // connection goes down.
    net::g_pAccount->SetClosingOnPurpose(true);
    net::g_pAccount->Disconnect();
    if (g_pServiceConfig != nullptr && g_pServiceConfig->UsesOwnLoginPage()) {
        PostQuitMessage(0);
        return;
    }
    if (g_pServiceConfig != nullptr)
        g_pServiceConfig->ClearLogin();
    if (g_pFlowMgr != nullptr)
        g_pFlowMgr->ChangeFlow(FLOW_LOGIN);
}

void ServerSelectContents::OnServerList(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    // The whole list is replaced, so pointers obtained from FindServer before this are no longer
    // valid.
    m_kServers = *static_cast<const ServerInfoList*>(pPayload);
    if (g_pServiceConfig != nullptr) {
        // Emptied first, since the loop adds every server of the new list again.
        g_pServiceConfig->ClearServerList();
        for (const sSERVER_INFO& kServer : m_kServers)
            g_pServiceConfig->AddServer(kServer.nServerID, kServer.strName.c_str(), kServer.nState3, kServer.nExtra1,
                                        kServer.nExtra2);
    }
    // The list is already stored at this point, so the screen opened by the flow change can read
    // it; a screen that is already open is notified instead.
    if (IsFlowOnStack(FLOW_LOGIN) || IsFlowOnStack(FLOW_SECOND_PASSWORD)) {
        if (g_pFlowMgr != nullptr)
            g_pFlowMgr->ChangeFlow(FLOW_SERVER_SELECT);
    } else if (IsFlowOnStack(FLOW_SERVER_SELECT)) {
        Notify(kNotifyList, s_kEmptyStream, &IUIContentObserver<ServerSelectContents>::Notify);
    }
    // Counted from the arrival as well, so the wait for the next refresh starts anew with each
    // list.
    RestartInterval(GetClientTick());
}

void ServerSelectContents::OnSelectResult(void* pPayload)
{
    CloseMessageBoxByCode(kMsgWaiting, false);
    if (pPayload == nullptr)
        return;
    const int32_t nResult = *static_cast<const int32_t*>(pPayload);
    if (nResult == 0)
        return;
    PrintMessageByCode(nResult);
    // The interval still applies: a refusal shortly after the last list brings no new request.
    Refresh();
}
