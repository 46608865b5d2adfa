/*
 * Keeps a local copy of the server's channel states and turns game events into channel moves. A
 * choice in the list goes through OnChosen, which asks for confirmation; the confirmed number
 * comes back through OnChangeConfirmed, and BeginChannelChange decides whether the request may be
 * sent. An operator's order passes the same gate but leaves in a different packet. The requested
 * channel is remembered so that a later failure can mark it as not offered. Leaving or covering
 * the game wipes the states, and a new list request brings them and the bar back.
 */
#include "client/windows/hud/ChannelContents.h"

#include "client/network/GamePayloads.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/contents/UIContentsEventRounter.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/shell/event/sSTATE_QUERY.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/cMessageBox.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamerUser.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>

namespace {

// Copies the bytes instead of casting the pointer, so the payload needs no alignment. A null
// payload reads as 0; any other must hold at least four bytes.
int32_t ReadInt(const void* pPayload)
{
    int32_t nValue = 0;
    if (pPayload != nullptr)
        std::memcpy(&nValue, pPayload, sizeof(nValue));
    return nValue;
}

bool IsOwnTamerInBattle()
{
    const CTamerUser* pTamer = g_pCharMng != nullptr ? AsTamerUser(g_pCharMng->GetMyTamer()) : nullptr;
    return pTamer != nullptr && pTamer->IsBattle();
}

// The format is translated before it is filled in, so the translated text must keep exactly one
// integer mark. The buffer leaves room for 127 characters and the terminator.
void PostSystemLine(const wchar_t* szFormat, int nValue)
{
    wchar_t szLine[128] = {};
    std::swprintf(szLine, std::size(szLine), TranslateKorToEng(szFormat), nValue);
    FireChatLine(0, ChannelContents::kSystemLineCode, szLine);
}

} // namespace

ChannelContents::ChannelContents()
{
    ResetStates();
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(EVENT_LIST, this, &ChannelContents::OnList);
    g_pGameEventMng->AddEvent(EVENT_CURRENT, this, &ChannelContents::OnCurrent);
    g_pGameEventMng->AddEvent(EVENT_CHANGE_CONFIRMED, this, &ChannelContents::OnChangeConfirmed);
    g_pGameEventMng->AddEvent(EVENT_OPERATOR_CHANGE, this, &ChannelContents::OnOperatorChange);
    g_pGameEventMng->AddEvent(EVENT_QUERY, this, &ChannelContents::OnQuery);
    g_pGameEventMng->AddEvent(EVENT_CHOSEN, this, &ChannelContents::OnChosen);
    g_pGameEventMng->AddEvent(EVENT_OPERATOR_LIST, this, &ChannelContents::OnOperatorList);
    g_pGameEventMng->AddEvent(EVENT_CHANGE_FAILED, this, &ChannelContents::OnChangeFailed);
}

ChannelContents::~ChannelContents()
{
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

// --- life-cycle ---

void ChannelContents::Uninitialize() { ResetAndCloseBar(); }

void ChannelContents::OnGameEnter()
{
    ResetStates();
    RequestList();
}

void ChannelContents::OnGameLeave() { ResetAndCloseBar(); }

void ChannelContents::OnGameCovered(const int&) { ResetAndCloseBar(); }

// Covering the game wiped the states; the answer to this request arrives as event 114, and OnList
// then opens the bar again.
void ChannelContents::OnGameUncovered(const int&) { RequestList(); }

// Filling by bytes is right only because a state is one byte wide.
void ChannelContents::ResetStates() { std::memset(m_aState, kNotOffered, sizeof(m_aState)); }

void ChannelContents::ResetAndCloseBar()
{
    ResetStates();
    if (g_pGameIF != nullptr)
        g_pGameIF->CloseWindow(WT_CHANNEL);
}

void ChannelContents::RequestList()
{
    if (net::g_pGame != nullptr)
        net::g_pGame->SendChannel_1713();
}

// --- the change ---

bool ChannelContents::BeginChannelChange(int nChannel)
{
    // Both pointers are proved here, so after a true result the callers use net::g_pGame without a
    // check of their own. This refusal is silent, unlike the ones below.
    if (net::g_pGame == nullptr || g_pGameIF == nullptr || nChannel < 0 || net::g_pGame->IsMoving())
        return false;
    if (g_pGameIF->IsShowWindow(WT_TRADE)) {
        PrintMessageByCode(kMsgTrading);
        return false;
    }
    if (g_pGameIF->IsShowWindow(WT_PERSON_STORE)) {
        PrintMessageByCode(kMsgPersonStore);
        return false;
    }
    // Channels 0 to 31 pass. A larger number, such as 40, prints the list of channels and starts
    // no move.
    if (nChannel >= kChannelCount) {
        ListChannels();
        return false;
    }
    // From here the change counts as pending, though the caller still has to send its packet. The
    // number is kept because OnChangeFailed receives no channel.
    g_bChannelChange = 1;
    m_nRequested = nChannel;
    if (g_pContentsRouter != nullptr) {
        ContentsStream kStream;
        kStream.WriteInt(nChannel);
        g_pContentsRouter->Notify(kRouterChangeStart, kStream);
    }
    return true;
}

void ChannelContents::ListChannels() const
{
    // A state of 255 marks a channel the server does not offer, as the pop-up list reads it.
    for (int i = 0; i < kChannelCount; ++i) {
        if (m_aState[i] != kNotOffered)
            PostSystemLine(L" - - 채널 [%d] 가동중", i);
    }
    PostSystemLine(L"현재 [%d]번째 채널에 접속중", m_nCurrent);
}

void ChannelContents::FillQuery(sSTATE_QUERY& kQuery) const
{
    kQuery.nCurrent = m_nCurrent;
    kQuery.nRequested = m_nRequested;
    // The size comes from the destination, so the record's array must not be larger than the 32
    // states held here.
    std::memcpy(kQuery.aState, m_aState, sizeof(kQuery.aState));
}

// --- the events ---

void ChannelContents::OnList(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto* pStates = static_cast<const sCHANNEL_STATES*>(pPayload);
    static_assert(sizeof(pStates->aState) == sizeof(m_aState));
    std::memcpy(m_aState, pStates->aState, sizeof(m_aState));
    if (g_pGameIF == nullptr)
        return;
    // An open bar is only told that the states are new; a closed one is opened by the arrival of
    // the list.
    if (g_pGameIF->IsShowWindow(WT_CHANNEL)) {
        ContentsStream kStream;
        Notify(NOTIFY_LIST_ARRIVED, kStream, &IUIContentObserver<ChannelContents>::Notify);
    } else {
        g_pGameIF->OpenWindow(WT_CHANNEL, 0, 0, true);
    }
}

void ChannelContents::OnCurrent(void* pPayload)
{
    m_nCurrent = ReadInt(pPayload);
    ContentsStream kStream;
    Notify(NOTIFY_CHANNEL_CHANGED, kStream, &IUIContentObserver<ChannelContents>::Notify);
}

void ChannelContents::OnChangeConfirmed(void* pPayload)
{
    const int32_t nChannel = ReadInt(pPayload);
    // The conditions are tested at this point because a trade or store window may have opened
    // while the question was waiting.
    if (BeginChannelChange(nChannel))
        net::g_pGame->SendChannelChange(static_cast<uint32_t>(nChannel));
}

void ChannelContents::OnOperatorChange(void* pPayload)
{
    const int32_t nChannel = ReadInt(pPayload);
    if (BeginChannelChange(nChannel))
        net::g_pGame->SendChannel_9951(nChannel);
}

void ChannelContents::OnQuery(void* pPayload)
{
    if (pPayload != nullptr)
        FillQuery(*static_cast<sSTATE_QUERY*>(pPayload));
}

void ChannelContents::OnChosen(void* pPayload)
{
    const int32_t nChannel = ReadInt(pPayload);
    if (IsOwnTamerInBattle()) {
        PrintMessageByCode(kMsgInBattle);
        return;
    }
    if (nChannel == m_nCurrent)
        return;
    wchar_t szText[16] = {};
    std::swprintf(szText, std::size(szText), L"%d ", nChannel);
    PrintMessageByCode(kMsgConfirmChange, szText);
    // The box itself carries the chosen channel, since m_nRequested changes only once a move
    // begins.
    if (cMessageBox* pBox = g_MessageBoxList.FindBox(kMsgConfirmChange))
        pBox->m_nValue1 = nChannel;
}

void ChannelContents::OnOperatorList(void*) { ListChannels(); }

void ChannelContents::OnChangeFailed(void*)
{
    // The failed channel disappears from the listing until the next list from the server
    // overwrites its state.
    if (m_nRequested >= 0 && m_nRequested < kChannelCount)
        m_aState[m_nRequested] = kNotOffered;
}
