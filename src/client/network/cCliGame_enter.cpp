// The game client's messages around entering and leaving a map: the loading step's 1703, the portal
// request and its three answers, the channel states, the PC-room status, a tamer's title, an object's HP
// value, the mail notice and the server's error text. The initial game data is in cCliGame_initdata.cpp.
#include "client/network/cCliGame.h"

#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/MessageFields.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/table/CsItemMng.h"

#include "net/NetLog.h"
#include "net/packet/cPacket.h"

#include <cstring>
#include <string>

namespace {

// Carries a portal move from the request to its answer and handles several smaller messages on
// their own. SendPortal_1709 shuts the portal gate, marks the request pending and raises the close
// flag. A failure, a finished channel change or an arrival on the same map undoes all of that
// through OpenPortalGate and EndPortalWait, while a switch to another server stores the new
// endpoint, map and position and leaves the wait standing. Handlers whose messages have fields
// check for a short frame before they change game state.
constexpr int kMsgChannelChanged = 10016;
constexpr int kMsgPcbangStart = 20201;
constexpr int kMsgPcbangEnd = 20202;
constexpr int32_t kPlayModeOther = 3;     // the play mode that keeps the portal gate open
constexpr int32_t kChatCodeServerText = 3334;
constexpr int32_t kPelkoPlaces = 3;       // the character manager's places of the player's partners
constexpr uint32_t kPortalArriveAni = 901101;
constexpr char kClosedScene[] = "system\\ClosedScene.nif";
constexpr int32_t kPcbangItemType = 12;   // items of this type need the PC-room status
constexpr uint32_t kPcbangCostume = 17101; // the PC-room item that changes the tamer's part 5
constexpr int32_t kPcbangCostumePart = 5;
constexpr uint32_t kPcbangBuff = 50115;
constexpr uint32_t kPcbangSlots = 8;      // 3942's slots 0 to 7
constexpr int kInvenSlots = 84;
constexpr int kEquipSlots = 12;
constexpr int32_t kErrorBoxKind = 1;
constexpr size_t kErrorTextUnits = 127;
constexpr size_t kHostTextSize = 256;
constexpr uint8_t kChannelListEnd = 255;

// The first arrival through a portal remembers where the player came from; later arrivals say they did
// not come by a portal (they show the closing scene instead).
bool NoteFirstMove()
{
    // Only a call that finds the flag at 0 gets past this branch, and that call sets it, so later
    // calls return false until something resets the flag.
    if (g_bFirstMove != 0) {
        g_bPortalMove = 0;
        return false;
    }
    // This takes the map ID as it stands at the call, so a caller that changes the map must call
    // this first.
    g_nPrevMapID = net::g_nMapID;
    g_bFirstMove = 1;
    g_bPortalMove = 1;
    return true;
}

// Reverses the gate changes of SendPortal_1709. It leaves the pending mark and the close flag
// alone, so the answers that call it also call EndPortalWait.
void OpenPortalGate()
{
    if (g_pResist == nullptr)
        return;
    g_pResist->SetPortalState(false);
    g_pResist->m_bPortalGate = 1;
}

// An empty slot (ID 0), a missing item table and an ID without a record all give false, so a
// caller that removes PC-room items leaves such slots as they are.
bool IsPcbangItem(const cItemData& kItem)
{
    const uint32_t nID = kItem.GetId();
    if (nID == 0 || g_pItemMng == nullptr)
        return false;
    const CsItemMng::sINFO* pInfo = FindRecord(g_pItemMng->GetItemMap(), nID);
    return pInfo != nullptr && pInfo->nType == kPcbangItemType;
}

} // namespace

// Clearing the pending mark is what lets SendPortal_1709 accept another request; the close flag
// lowered here is the one it raised.
void cCliGame::EndPortalWait()
{
    m_bPortalPending = 0;
    m_bMoving = 0;
    SetCloseFlag(false);
}

// ---------------------------------------------------------------- senders

void cCliGame::SendLoading_1703()
{
    // The message has no fields. Unlike the other senders here it uses SendPastCloseFlag;
    // RecvSelectPortalSuccess does not lower the flag that SendPortal_1709 raised.
    m_Packet.Begin(protocol::TypeEnterGame);
    m_Packet.Finish();
    SendPastCloseFlag();
}

void cCliGame::SendPortal_1709(uint32_t nPortalID)
{
    // A second request before the answer is dropped silently, because the pending mark stays set
    // until EndPortalWait.
    if (nPortalID == 0 || g_pResist == nullptr || g_pResist->m_bPortalGate == 0 || m_bPortalPending != 0)
        return;
    g_pResist->SetPortalState(true);
    // In play mode 3 the gate stays open, but the pending mark set below still holds back a
    // repeated request.
    if (g_nPlayMode != kPlayModeOther)
        g_pResist->m_bPortalGate = 0;
    m_Packet.Begin(protocol::TypePortal);
    m_Packet.push(nPortalID);
    m_Packet.Finish();
    // The request goes out before the close flag is raised, so its own sending still sees the flag
    // as it was on entry.
    SendGuarded();
    m_bPortalPending = 1;
    SetCloseFlag(true);
    if (net::IGameCharacter* pFocus = net::GetGameWorld().GetFocusCharacter())
        pFocus->ClearPortalWait();
}

void cCliGame::SendChannel_1713()
{
    m_Packet.Begin(protocol::TypeChannel);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendPcbang_3942(uint32_t nSlot, uint32_t nFirst, uint32_t nSecond)
{
    // Slot 7 is the last one accepted and slot 8 is dropped; a zero in either of the other values
    // also drops the request.
    if (nSlot >= kPcbangSlots || nFirst == 0 || nSecond == 0)
        return;
    m_Packet.Begin(protocol::TypePcbangItem);
    m_Packet.push(nSlot);
    m_Packet.push(nFirst);
    m_Packet.push(nSecond);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendAchieve_15(uint16_t nTitleID)
{
    m_Packet.Begin(protocol::TypeTitle);
    m_Packet.push(nTitleID);
    m_Packet.Finish();
    SendPacket();
}

void cCliGame::SendMail_76()
{
    m_Packet.Begin(protocol::TypeMailRequest);
    m_Packet.Finish();
    SendGuarded();
}

// ---------------------------------------------------------------- portals

void cCliGame::RecvSelectPortalSuccess()
{
    cPacket& kPacket = *GetPacket();
    char szHost[kHostTextSize];
    uint32_t nPort = 0;
    uint32_t nMapID = 0;
    int32_t nX = 0;
    int32_t nY = 0;
    char szName[net::kServerNameSize];
    kPacket.pop(szHost);
    kPacket.pop(nPort);
    kPacket.pop(nMapID);
    kPacket.pop(nX);
    kPacket.pop(nY);
    PopNarrowText(kPacket, szName);
    // The fields are all popped before this one check, so none of them may be used above it. A
    // short frame leaves the map, the position and the endpoint as they were.
    if (IsShortFrame(kPacket, "cCliGame::RecvSelectPortalSuccess"))
        return;
    // The endpoint is set before the map changes because this step can fail; on failure the map ID
    // and start position are still the old ones.
    if (!net::SetSwitchEndpoint(szHost, nPort, "cCliGame::RecvSelectPortalSuccess")) {
        // Nowhere to go: end this connection, so the user learns it through the lost connection.
        Disconnect();
        return;
    }

    net::g_bDispatchGate = 0;
    g_bChannelChange = 0;
    // On the first move no closing scene is shown. On later moves the tamer and each partner place
    // that is filled get it.
    if (!NoteFirstMove()) {
        net::IGameWorld& kWorld = net::GetGameWorld();
        if (net::IGameCharacter* pTamer = kWorld.GetTamerUser())
            pTamer->AddTableEffect(kClosedScene);
        for (int32_t nPlace = 0; nPlace < kPelkoPlaces; ++nPlace)
            if (net::IGameCharacter* pPelko = kWorld.GetPelkoUser(nPlace))
                pPelko->AddTableEffect(kClosedScene);
    }
    // The old ID must be saved before it is overwritten. Going from map 3 to map 7 gives previous
    // 3 and current 7; in the reverse order both would be 7.
    g_nPrevMapID = net::g_nMapID;
    net::g_nMapID = nMapID;
    net::GetPlayerData().SetStartPosition(nX, nY);
    net::SetGameServerName(szName);
    NET_LOG_ERROR("cCliGame::RecvSelectPortalSuccess", "(%s:%d)", net::g_szSwitchHost, net::g_nSwitchPort);
    NET_LOG_ERROR("cCliGame::RecvSelectPortalSuccess", "(%s:%u-%d,%d)", GetServerName(), nMapID, nX, nY);

    // EndPortalWait is not called here, so the pending mark and the close flag from the request
    // stay set while the client changes servers.
    m_bMoving = 1;
    // The event passes the address of the global map ID, so it must fire after the new ID is
    // stored.
    FireGameEvent(net::GE_MAP_CHANGED, &net::g_nMapID);
    FireGameEvent(net::GE_PORTAL_LOADING, nullptr);
}

void cCliGame::RecvPortal_1710()
{
    // The same message ends two different requests, and only g_bChannelChange tells them apart:
    // set, it means the channel change is done; clear, it means the portal failed. It may
    // therefore be reset only after this test.
    if (g_bChannelChange != 0) {
        PrintMessageByCode(kMsgChannelChanged);
        FireGameEvent(net::GE_CHANNEL_CHANGED, nullptr);
        net::GetGameWindows().ClearPopUpTarget();
    } else {
        FireChatLine(0, kChatCodeServerText, L"portal failure");
    }
    OpenPortalGate();
    g_bChannelChange = 0;
    EndPortalWait();
}

void cCliGame::RecvPortal_1711()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nTamerID = 0;
    uint16_t nPelkoID = 0;
    int32_t nX = 0;
    int32_t nY = 0;
    kPacket.pop(nTamerID);
    kPacket.pop(nPelkoID);
    kPacket.pop(nX);
    kPacket.pop(nY);
    if (IsShortFrame(kPacket, "cCliGame::RecvPortal_1711"))
        return;

    // The gate and the wait are released before the characters are looked up, so a missing
    // character cannot leave later portal requests blocked.
    OpenPortalGate();
    EndPortalWait();
    g_bChannelChange = 0;
    // The result is ignored because here the closing scene is shown on the first move as well.
    NoteFirstMove();
    FireGameEvent(net::GE_MAP_CHANGED, &net::g_nMapID);

    net::IGameWorld& kWorld = net::GetGameWorld();
    net::IGameCharacter* apMoved[] = {kWorld.FindObjectByUID16(nTamerID), kWorld.FindObjectByUID16(nPelkoID)};
    // Both must be found: if only the tamer exists, neither is moved.
    if (apMoved[0] == nullptr || apMoved[1] == nullptr)
        return;
    for (net::IGameCharacter* pCharacter : apMoved) {
        // The position is set and the old path reset while control is locked, so control returns
        // only once the path from the former place is gone.
        pCharacter->LockControl();
        pCharacter->SetPos(static_cast<float>(nX), static_cast<float>(nY));
        pCharacter->ResetPath();
        pCharacter->UnlockControl();
        pCharacter->SetAnimation(kPortalArriveAni, 1.0f);
        pCharacter->AddTableEffect(kClosedScene);
    }
}

// ---------------------------------------------------------------- channels and the PC room

void cCliGame::RecvChannel_1713()
{
    cPacket& kPacket = *GetPacket();
    sCHANNEL_STATES kStates;
    // Channels the list leaves out keep bytes of 0xFF. The pairs (0, 2) and (3, 1) followed by 255
    // set entries 0 and 3 and leave the rest at that fill.
    std::memset(kStates.aState, 0xFF, sizeof(kStates.aState));
    // Pairs until the index 255; a list without its end ends with the frame.
    while (kPacket.GetReadRemaining() > 0) {
        uint8_t nIndex = 0;
        kPacket.pop(nIndex);
        if (nIndex == kChannelListEnd)
            break;
        // A frame that ends between an index and its state returns without the event, so listeners
        // never get a list cut in the middle of a pair.
        uint8_t nState = 0;
        kPacket.pop(nState);
        if (IsShortFrame(kPacket, "cCliGame::RecvChannel_1713"))
            return;
        // The record holds 32 channels; other indexes name nothing it can hold.
        if (nIndex < sCHANNEL_STATES::kCount)
            kStates.aState[nIndex] = nState;
    }
    // The event points at a local record, so a listener must copy whatever it wants to keep after
    // the call.
    FireGameEvent(net::GE_CHANNEL_STATES, &kStates);
}

void cCliGame::RecvPcbang_1716()
{
    net::GetPlayerData().SetPcRoomStatus(1);
    PrintMessageByCode(kMsgPcbangStart);
}

void cCliGame::RecvPcbang_1718()
{
    net::IPlayerData& kData = net::GetPlayerData();
    IWindows& kWindows = GetWindows();
    // The status is cleared and the window closed before the event and the item removal, so
    // listeners of the event already find the status at 0 but the PC-room items still in their
    // slots.
    kData.SetPcRoomStatus(0);
    if (kWindows.IsShowWindow(WT_PCROOM_INVENTORY))
        kWindows.CloseWindow(WT_PCROOM_INVENTORY);
    FireGameEvent(net::GE_PCBANG_END, nullptr);

    const cItemData kEmpty{};
    for (int32_t i = 0; i < kInvenSlots; ++i) {
        cItemData kItem{};
        if (kData.GetItemSlot(net::IPlayerData::CONTAINER_INVEN, i, kItem) && IsPcbangItem(kItem))
            kData.SetItemSlot(net::IPlayerData::CONTAINER_INVEN, i, kEmpty);
    }
    net::IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser();
    for (int32_t i = 0; i < kEquipSlots; ++i) {
        cItemData kItem{};
        if (!kData.GetItemSlot(net::IPlayerData::CONTAINER_EQUIP, i, kItem))
            continue;
        if (IsPcbangItem(kItem))
            kData.SetItemSlot(net::IPlayerData::CONTAINER_EQUIP, i, kEmpty);
        // kItem is a local copy, so it still holds the ID after its slot was emptied above. The
        // test does not depend on the item table: the part is reset even if IsPcbangItem said no.
        if (kItem.GetId() == kPcbangCostume && pTamer != nullptr)
            pTamer->SetParts(0, kPcbangCostumePart, 0);
    }
    // The buff is removed whether or not a PC-room item was found.
    if (pTamer != nullptr)
        pTamer->RemoveBuff(kPcbangBuff);
    PrintMessageByCode(kMsgPcbangEnd);
}

// ---------------------------------------------------------------- title, HP, mail, error text

void cCliGame::RecvAchieve_15()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nTamerID = 0;
    uint16_t nTitleID = 0;
    kPacket.pop(nTamerID);
    kPacket.pop(nTitleID);
    if (IsShortFrame(kPacket, "cCliGame::RecvAchieve_15"))
        return;
    net::IGameCharacter* pTamer = net::GetGameWorld().GetTamer(nTamerID);
    if (pTamer == nullptr)
        return;
    pTamer->SetTitle(nTitleID);
    // The achievements read the title as a 32-bit word, as the log-in data post it.
    int32_t nTitle = nTitleID;
    // The title is set on whichever tamer the message names, but the event fires only for the
    // player's own, so other tamers' titles do not reach the achievements.
    if (pTamer->GetKind() == net::IGameCharacter::KIND_TAMER_USER)
        FireGameEvent(net::GE_TITLE, &nTitle);
}

void cCliGame::RecvHp_1007()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nObjectID = 0;
    uint8_t nValue = 0;
    kPacket.pop(nObjectID);
    kPacket.pop(nValue);
    if (IsShortFrame(kPacket, "cCliGame::RecvHp_1007"))
        return;
    // The HP value arrives as one byte, so it lies between 0 and 255; a message for an unknown
    // object is ignored.
    if (net::IGameCharacter* pObject = net::GetGameWorld().FindObjectByUID16(nObjectID))
        pObject->SetHP(nValue);
}

void cCliGame::RecvMail_75()
{
    cPacket& kPacket = *GetPacket();
    sMAIL_NOTICE kMail;
    kPacket.pop(kMail.strSender);
    kPacket.pop(kMail.nValue);
    kPacket.pop(kMail.strText);
    if (IsShortFrame(kPacket, "cCliGame::RecvMail_75"))
        return;
    FireGameEvent(net::GE_MAIL_NOTICE, &kMail);
}

void cCliGame::RecvErrorMessage_1904()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nIgnored = 0;
    // The leading 32-bit word is unused but must be popped, or the text would be read from the
    // wrong place.
    kPacket.pop(nIgnored);
    std::wstring kText;
    kPacket.pop(kText);
    if (IsShortFrame(kPacket, "cCliGame::RecvErrorMessage_1904"))
        return;
    // A text of 127 units stays whole; one of 200 is cut to its first 127.
    if (kText.size() > kErrorTextUnits)
        kText.resize(kErrorTextUnits);
    GetMessageBoxes().ShowMessageBox(kErrorBoxKind, TranslateKorToEng(L"오류메시지"), kText.c_str());
}
