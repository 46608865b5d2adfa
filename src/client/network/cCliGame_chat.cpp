// The game client's chat: normal chat with its repeat check (1008), whispers (1009), shouts (1056, and
// 1074 with a shout item) and the shout refusal, the slash-command requests (4101, 4106), the cash-shop
// relay (3403) and the own partner's gauge (1086).
#include "client/network/cCliGame.h"

#include "client/network/ChatRepeatMemory.h"
#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/GameRules.h"
#include "client/network/MessageFields.h"
#include "client/network/TextRules.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"

#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsCuidMng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/table/cItemData.h"

#include "net/NetLog.h"
#include "net/packet/cPacket.h"

#include <string>

namespace {

// Checks and sends what the player types as chat, and shows the refusal of a shout. Normal chat is
// held against a shared repeat memory, a whisper's name against the name rule, and a failed check
// shows a message and sends nothing. SendShout also acts on the inventory item it was made with,
// through UseShoutItem. Texts are built in m_Packet and sent by SendGuarded, while the slash
// commands and the shop relay fill their packet inside a SendDirect callback.
constexpr int kMsgBadWhisperName = 11101;
constexpr int kMsgShoutRefused = 20027;
constexpr int32_t kShoutRefusedLine = 3341; // the chat window ends its shout waiting time
constexpr int32_t kShoutRefusedCode = 1;

// The one repeat memory of the program, shared by every game connection.
ChatRepeatMemory s_kChatRepeat;

// The shout items by item class: the first two are used up one at a time, the others are timed.
constexpr uint16_t kShoutCountedFirst = 165;
constexpr uint16_t kShoutCountedLast = 166;
constexpr uint16_t kShoutTimedFirst = 167;
constexpr uint16_t kShoutTimedLast = 169;

// After a shout: the shout item's slot loses one counted item or restarts its timed item's cooldown.
void UseShoutItem(uint32_t nInvenIndex)
{
    cItemData kItem{};
    // An empty or unreadable slot, or an item table that is not loaded, ends the work without
    // changing an item or a cooldown.
    if (!net::GetPlayerData().GetItemSlot(net::IPlayerData::CONTAINER_INVEN, static_cast<int32_t>(nInvenIndex), kItem) ||
        g_pItemMng == nullptr)
        return;
    const CsItemMng::sINFO* pInfo = FindRecord(g_pItemMng->GetItemMap(), kItem.GetId());
    if (pInfo == nullptr)
        return;
    // The class comes from the item table, not from the slot: 165 loses one item, 168 restarts its
    // cooldown, and 164 or 170 does neither.
    if (pInfo->nClass >= kShoutCountedFirst && pInfo->nClass <= kShoutCountedLast) {
        net::TakeOneInvenItem(static_cast<int32_t>(nInvenIndex));
    } else if (pInfo->nClass >= kShoutTimedFirst && pInfo->nClass <= kShoutTimedLast) {
        // An item may have no time group, in which case there is no cooldown to restart.
        if (CsItemMng::sCOOLDOWN* pCooldown = g_pItemMng->GetTimeGroup(*pInfo))
            pCooldown->dLastStart = g_dGameTime;
    }
}

} // namespace

void cCliGame::SendShout(const wchar_t* szText, uint32_t nInvenIndex)
{
    // A copy, because the filter changes the text in place and the caller's string must stay as it
    // is; a null text becomes an empty one.
    std::wstring kText = szText != nullptr ? szText : L"";
    if (g_pCuidMng != nullptr)
        g_pCuidMng->FilterChat(kText);
    m_Packet.Begin(protocol::TypeShout);
    PushWideCString(m_Packet, kText.c_str());
    m_Packet.push(nInvenIndex);
    m_Packet.Finish();
    SendGuarded();
    // The item is used up right after the sending, without waiting for an answer. This step looks
    // the item up by its slot, so the slot must not change before it.
    UseShoutItem(nInvenIndex);
}

void cCliGame::SendChat_1008(const wchar_t* szText)
{
    // A string view must not be built from a null pointer, so a null text is compared as an empty
    // one.
    const std::wstring_view kText = szText != nullptr ? szText : L"";
    if (s_kChatRepeat.IsRepeat(kText, GetClientTick())) {
        net::ShowChatLine(TranslateKorToEng(L"짧은 시간에 같은 내용의 글을 연속적으로 입력하실 수 없습니다."),
                          net::kChatLineServerText);
        return;
    }
    m_Packet.Begin(protocol::TypeChat);
    PushWideCString(m_Packet, szText);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendWhisper_1009(const wchar_t* szName, const wchar_t* szText)
{
    if (szName == nullptr || szText == nullptr)
        return;
    // CheckNameRule answers 0 for an acceptable name; for any other value the player sees a
    // message and the whisper is dropped.
    if (CheckNameRule(szName) != 0) {
        PrintMessageByCode(kMsgBadWhisperName);
        return;
    }
    m_Packet.Begin(protocol::TypeWhisper);
    PushWideCString(m_Packet, szName);
    PushWideCString(m_Packet, szText);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendShout_1056(const wchar_t* szText)
{
    // Unlike SendShout, this frame holds only the text: no filter is run, no inventory index is
    // added and no item is used up.
    m_Packet.Begin(protocol::TypeShoutChat);
    PushWideCString(m_Packet, szText);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::RecvMsgShoutFailure()
{
    int32_t nCode = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvMsgShoutFailure", nCode))
        return;
    // Code 1 is the only refusal known here; another code is logged, and the player sees nothing.
    if (nCode != kShoutRefusedCode) {
        NET_LOG_ERROR("cCliGame::RecvMsgShoutFailure", "unknown shout failure code(%d)", static_cast<int>(nCode));
        return;
    }
    PrintMessageByCode(kMsgShoutRefused);
    // The empty line is a signal rather than a text: its line type ends the waiting time, so it
    // must be sent although there is nothing to read.
    net::ShowChatLine(L"", kShoutRefusedLine);
}

void cCliGame::SendChatCommand_4101(const char* szName)
{
    SendDirect(protocol::TypeChatCommand4101, [szName](cPacket& kPacket) {
        // A zero word stands in front of the name and is part of the frame's layout.
        kPacket.push(static_cast<uint32_t>(0));
        PushCString(kPacket, szName);
    });
}

void cCliGame::SendChatCommand_4106()
{
    // The request has no fields, so the callback adds nothing.
    SendDirect(protocol::TypeChatCommand4106, [](cPacket&) {});
}

void cCliGame::SendCashShopRelayA(uint32_t nFirst, std::span<const uint32_t> kList, const wchar_t* szText)
{
    SendDirect(protocol::TypeCashshop3403, [&](cPacket& kPacket) {
        kPacket.push(nFirst);
        // Only the first id of the list is sent: {501, 502} sends 501, and an empty list sends 0
        // so that the field is still present.
        kPacket.push(kList.empty() ? 0u : kList.front());
        PushWideCString(kPacket, szText);
        // The message type is repeated as the last field, with the width of the constant's own
        // type; changing that type would change the frame.
        kPacket.push(protocol::TypeCashshop3403);
    });
}

void cCliGame::RecvPartnerGauge_1086()
{
    uint16_t nValue = 0;
    uint8_t nRestart = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvPartnerGauge_1086", nValue, nRestart))
        return;
    net::IGameCharacter* pPelko = net::GetGameWorld().GetPelkoUser(0);
    // Without an own partner the value is dropped, not kept for later.
    if (pPelko == nullptr)
        return;
    // A float holds each 16-bit value exactly, so nothing is rounded. The gauge is set before the
    // hold restarts.
    pPelko->SetGauge(static_cast<float>(nValue));
    if (nRestart != 0)
        pPelko->RestartHold();
}
