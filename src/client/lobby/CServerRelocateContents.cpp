/*
 * Holds the state of one server relocation, from opening its pages to the final request. The open
 * event sets the item position and the first page; choosing a server and checking a name then fill
 * in what Request needs. The name check and the request each send a message to the game server and
 * put up a waiting box, which the matching result event closes before the observers are told the
 * outcome. A server must be chosen before a name can be checked, and choosing again withdraws the
 * confirmation.
 */
#include "client/lobby/CServerRelocateContents.h"

#include "client/lobby/ILobbyHost.h"
#include "client/network/GameRules.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ValidateInputText.h"
#include "client/shell/contents/AdaptCommunityContesnt.h"
#include "client/shell/contents/AdaptTradeContents.h"
#include "client/shell/contents/AdaptUnionStore.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/eFlowID.h"
#include "client/table/CsCuidMng.h"
#include "client/table/CsServerTransferMng.h"

#include <array>
#include <cstring>

namespace {

// A new tamer name: ASCII letters and figures only.
constexpr std::array<int, 2> kNameClasses = {10, 0};

// Copies four bytes, so the payload needs no particular alignment but must be at least that long.
// A null payload reads as 0.
int ReadCode(void* pPayload)
{
    int32_t nCode = 0;
    if (pPayload != nullptr)
        std::memcpy(&nCode, pPayload, sizeof(nCode));
    return nCode;
}

} // namespace

CServerRelocateContents::CServerRelocateContents()
{
    if (g_pGameEventMng != nullptr) {
        g_pGameEventMng->AddEvent(GE_RELOCATE_OPEN, this, &CServerRelocateContents::OnOpen);
        g_pGameEventMng->AddEvent(GE_RELOCATE_NAME_RESULT, this, &CServerRelocateContents::OnNameResult);
        g_pGameEventMng->AddEvent(GE_RELOCATE_RESULT, this, &CServerRelocateContents::OnResult);
        g_pGameEventMng->AddEvent(GE_RELOCATE_QUERY, this, &CServerRelocateContents::OnQuery);
    }
}

CServerRelocateContents::~CServerRelocateContents()
{
    // Ends the subscriptions made in the constructor, so that no game event is delivered to a
    // destroyed object.
    UnsubscribeAll(this);
    m_kScene.Release();
}

bool CServerRelocateContents::ConnectContents(ContentsSystem* pRegistry)
{
    // The adapters are made before the registry is tested, so they exist even when the connection
    // fails.
    m_pCommunity = std::make_unique<AdaptCommunityContesnt>();
    m_pUnionStore = std::make_unique<AdaptUnionStore>();
    m_pTrade = std::make_unique<AdaptTradeContents>();
    if (pRegistry == nullptr)
        return false;
    // Each result is stored first and combined afterwards. Joining the calls with && would leave
    // the later adapters unconnected once an earlier one failed.
    const bool bCommunity = m_pCommunity->SetContents(pRegistry->GetContents(CONTENTS_COMMUNITY));
    const bool bStore = m_pUnionStore->SetContents(pRegistry->GetContents(CONTENTS_UNION_STORE));
    const bool bTrade = m_pTrade->SetContents(pRegistry->GetContents(CONTENTS_TRADE));
    return bCommunity && bStore && bTrade;
}

void CServerRelocateContents::NotifyInt(int nNotifyID, int nValue)
{
    ContentsStream kStream;
    kStream.WriteInt(nValue);
    Notify(nNotifyID, kStream, &IUIContentObserver<CServerRelocateContents>::Notify);
}

void CServerRelocateContents::NotifyByte(int nNotifyID, uint8_t nValue)
{
    ContentsStream kStream;
    kStream.WriteByte(nValue);
    Notify(nNotifyID, kStream, &IUIContentObserver<CServerRelocateContents>::Notify);
}

// The item position is not cleared here: OnOpen stores it just before calling this, and Request
// needs it.
void CServerRelocateContents::Reset()
{
    m_nTargetServer = -1;
    m_nPage = PAGE_CLOSED;
    m_strName.clear();
    m_bNameConfirmed = false;
    m_bWarehouseAgreed = false;
}

// --- opening and pages ---

void CServerRelocateContents::OnOpen(void* pPayload)
{
    // An open trade refuses the opening before anything has changed: no flow is pushed and the
    // earlier state stays.
    if (m_pTrade != nullptr && m_pTrade->IsTrading()) {
        PrintMessageByCode(kMsgTrading);
        return;
    }
    m_nItemPos = ReadCode(pPayload);
    if (g_pFlowMgr != nullptr)
        g_pFlowMgr->PushFlow(FLOW_CHARACTER_SERVER_RELOCATE);
    Reset();
    // Has to follow Reset, which sets the page to closed.
    m_nPage = PAGE_TERMS;
}

// The answer goes back through the payload, so the sender must supply a writable byte and read it
// after the event. A null payload is ignored.
void CServerRelocateContents::OnQuery(void* pPayload)
{
    if (pPayload != nullptr)
        *static_cast<uint8_t*>(pPayload) = m_nPage != PAGE_CLOSED ? 1 : 0;
}

void CServerRelocateContents::SetPage(int nPage)
{
    m_nPage = nPage;
    NotifyInt(NOTIFY_PAGE, nPage);
}

// Moves by adding 1, so the terms, caution and request pages must keep consecutive values in that
// order. On any other page the call does nothing, which makes the request page the last.
void CServerRelocateContents::NextPage()
{
    if (m_nPage == PAGE_TERMS || m_nPage == PAGE_CAUTION)
        SetPage(m_nPage + 1);
}

void CServerRelocateContents::PrevPage()
{
    if (m_nPage == PAGE_CAUTION || m_nPage == PAGE_REQUEST)
        SetPage(m_nPage - 1);
}

void CServerRelocateContents::Close()
{
    if (g_pFlowMgr != nullptr)
        g_pFlowMgr->PopFlow(FLOW_CHARACTER_SERVER_RELOCATE);
    m_nPage = PAGE_TERMS;
}

// --- server and name ---

void CServerRelocateContents::SelectServer(int nServerID)
{
    m_nTargetServer = nServerID;
    // The name was checked for one particular server, as CheckName sends both together, so another
    // target needs a new check.
    m_bNameConfirmed = false;
    NotifyInt(NOTIFY_SERVER, nServerID);
}

// Called for each edit, but it notifies just once per confirmation: after the first changed letter
// the flag is down and further typing returns here.
void CServerRelocateContents::InvalidateName()
{
    if (!m_bNameConfirmed)
        return;
    m_bNameConfirmed = false;
    ContentsStream kEmpty;
    Notify(NOTIFY_NAME_CHANGED, kEmpty, &IUIContentObserver<CServerRelocateContents>::Notify);
}

// Returns true only when the question was sent. The local tests run first, from the chosen server
// through length and characters to the forbidden words, so a name that fails them costs no message
// to the server.
bool CServerRelocateContents::CheckName(const std::wstring& strName)
{
    if (net::g_pGame == nullptr)
        return false;
    if (m_nTargetServer == -1) {
        PrintMessageByCode(kMsgNoServer);
        return false;
    }
    switch (ValidateInputText(strName.c_str(), kNameMinimum, kNameMaximum, kNameClasses, true)) {
    case INPUT_TEXT_OK:
        break;
    case INPUT_TEXT_EMPTY:
    case INPUT_TEXT_TOO_SHORT:
    case INPUT_TEXT_TOO_LONG:
        PrintMessageByCode(kMsgNameLength);
        return false;
    case INPUT_TEXT_BAD_CHARACTER:
        PrintMessageByCode(kMsgNameCharacter);
        return false;
    // Any other validation result refuses the name without a message.
    default:
        return false;
    }
    if (g_pCuidMng != nullptr && !g_pCuidMng->IsAllowedText(strName)) {
        PrintMessageByCode(kMsgForbiddenName);
        return false;
    }
    // The name is kept before the answer arrives because OnNameResult reads just a code from its
    // payload. Request later sends this stored text, not the contents of the edit box.
    m_strName = strName;
    net::g_pGame->SendRelocateRequestA(static_cast<uint32_t>(m_nTargetServer), m_strName.c_str());
    PrintMessageByCode(kMsgWaiting);
    return true;
}

void CServerRelocateContents::OnNameResult(void* pPayload)
{
    const int nCode = ReadCode(pPayload);
    CloseMessageBoxByCode(kMsgWaiting, false);
    if (nCode == kAccepted) {
        m_bNameConfirmed = true;
    } else {
        m_bNameConfirmed = false;
        m_strName.clear();
        // A refusal code doubles as the message code, so the server's reason is shown as received.
        PrintMessageByCode(nCode);
    }
    NotifyByte(NOTIFY_NAME_RESULT, m_bNameConfirmed ? 1 : 0);
}

// --- the request ---

int64_t CServerRelocateContents::GetMaxMoney(int nServerID)
{
    return g_pServerTransferMng != nullptr
               ? g_pServerTransferMng->GetLimit(CsServerTransferMng::kLimitRequest, nServerID)
               : 0;
}

bool CServerRelocateContents::HasFreeSlot(int nServerID)
{
    return g_pServiceConfig != nullptr && g_pServiceConfig->GetFreeSlotCount(nServerID) > 0;
}

bool CServerRelocateContents::IsInGuild() const
{
    return m_pCommunity != nullptr && m_pCommunity->IsGuildMember();
}

bool CServerRelocateContents::HasStoreOpen() const
{
    return m_pUnionStore != nullptr && m_pUnionStore->HasShop();
}

// A stamp of 0 means no waiting time. Otherwise the time is reached once the server's clock equals
// or passes the stamp: with stamp 1000, a server time of 940 returns false with 60 remaining, and
// 1000 returns true. pRemaining is written only when the result is false.
bool CServerRelocateContents::IsRelocateTimeReached(int32_t* pRemaining) const
{
    const int64_t nStamp = GetLobbyHost().GetRelocateTimeStamp();
    const int64_t nServerTime = net::GetGameServerTime();
    if (nStamp == 0 || nStamp <= nServerTime)
        return true;
    if (pRemaining != nullptr)
        *pRemaining = static_cast<int32_t>(nStamp - nServerTime);
    return false;
}

std::vector<CServerRelocateContents::sTARGET> CServerRelocateContents::ListTargetServers()
{
    std::vector<sTARGET> kTargets;
    if (g_pServiceConfig == nullptr)
        return kTargets;
    for (const CServiceConfig::sSERVER& kServer : g_pServiceConfig->GetServerList()) {
        if (kServer.nServerID == g_pServiceConfig->GetCurrentServerID())
            continue;
        // A missing transfer table is treated like a flag of 0, so the list is then empty.
        if (g_pServerTransferMng == nullptr || g_pServerTransferMng->GetFlag(kServer.nServerID) == 0)
            continue;
        kTargets.push_back({kServer.nServerID, kServer.strName});
    }
    return kTargets;
}

// Tests the conditions again at the moment of sending, whatever the page showed when it was built.
// The first one that fails sets the message, so the player is given one reason at a time. 0 stands
// for no objection, which means no message code used here may be 0.
bool CServerRelocateContents::Request()
{
    int nMessage = 0;
    int32_t nRemaining = 0;
    if (m_nItemPos == -1)
        nMessage = kMsgNoItem;
    else if (!m_bWarehouseAgreed)
        nMessage = kMsgWarehouseNotAgreed;
    else if (m_nTargetServer == -1)
        nMessage = kMsgNoServer;
    else if (IsInGuild())
        nMessage = kMsgInGuild;
    else if (HasStoreOpen())
        nMessage = kMsgStoreOpen;
    else if (!IsRelocateTimeReached(&nRemaining))
        nMessage = kMsgTooEarly;
    else if (!HasFreeSlot(m_nTargetServer))
        nMessage = kMsgNoFreeSlot;
    else if (!m_bNameConfirmed || m_strName.empty())
        nMessage = kMsgNameNotConfirmed;

    // The waiting time is passed along with this message; the others need no value.
    if (nMessage == kMsgTooEarly) {
        PrintMessageByCode(nMessage, &nRemaining);
        return false;
    }
    if (nMessage != 0) {
        PrintMessageByCode(nMessage);
        return false;
    }
    // A request that cannot leave is not announced: nothing would ever answer it.
    if (net::g_pGame == nullptr)
        return false;
    // The position is narrowed to 16 bits. The value -1 was refused above, so it cannot go out as
    // 65535.
    net::g_pGame->SendRelocateRequestB(static_cast<uint16_t>(m_nItemPos), static_cast<uint32_t>(m_nTargetServer),
                                       m_strName.c_str());
    PrintMessageByCode(kMsgWaiting);
    return true;
}

// The code is shown for success and failure alike, while the observers get it reduced to 1 or 0.
// The request page unlocks on 0.
void CServerRelocateContents::OnResult(void* pPayload)
{
    const int nCode = ReadCode(pPayload);
    CloseMessageBoxByCode(kMsgWaiting, false);
    PrintMessageByCode(nCode);
    NotifyByte(NOTIFY_RESULT, nCode == kAccepted ? 1 : 0);
}
