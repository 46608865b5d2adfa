// The game client's new cash shop requests and answers, the rename request, the item reward window's
// notices and the card event.
#include "client/network/cCliGame.h"

#include "client/network/CarePayloads.h"
#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/MessageFields.h"
#include "client/network/port/IPlayerData.h"

#include "net/NetLog.h"
#include "net/packet/cPacket.h"

#include <cstdint>
#include <memory>

namespace {

// Sends the shop, rename and card event requests and passes each answer on as a game event. The
// receivers share one pattern: pop the fields into a local record, ask IsShortFrame once at the
// end, and fire the event only for a complete frame, with a pointer to that local.
// RecvCashshop_3405 is the exception and only drops its data. Two shop requests use a packet of
// their own, the product list goes through SendDirect, and the rename and card requests share
// m_Packet.
constexpr int kSkipped3405 = 48;

// A count then that many words; a count of 0 or less reads none.
template <typename COUNT> std::vector<uint32_t> ReadWordList(cPacket& kPacket, COUNT nCount)
{
    std::vector<uint32_t> kList;
    // The malformed check before each word stops a large count from running on after the frame has
    // ended; the callers then discard the list through IsShortFrame. The index has the count's own
    // type, and the strict comparison lets it end even at that type's largest value.
    for (COUNT i = 0; i < nCount && !kPacket.IsMalformed(); ++i) {
        uint32_t nWord = 0;
        kPacket.pop(nWord);
        kList.push_back(nWord);
    }
    return kList;
}

} // namespace

// ---------------------------------------------------------------- senders

void cCliGame::SendCashshop_3404()
{
    // Built in a packet of its own: the shop may ask while the client's packet is being built.
    auto pPacket = std::make_unique<cPacket>();
    pPacket->Begin(protocol::TypeCashshop3404);
    pPacket->Finish();
    Send(pPacket.get());
}

void cCliGame::SendCashshop_3412()
{
    // A packet of its own for the same reason as in SendCashshop_3404; it is freed when the method
    // returns.
    auto pPacket = std::make_unique<cPacket>();
    pPacket->Begin(protocol::TypeCashshop3412);
    pPacket->Finish();
    Send(pPacket.get());
}

void cCliGame::SendCashShopRelayB(uint32_t nTotal, uint32_t nExtra1, uint32_t nExtra2, std::span<const uint32_t> kIds)
{
    if (kIds.empty())
        return;
    // The count travels as one byte: 255 products fit, while 256 would be written as 0 in front of
    // 256 ids. Such a list is logged and not sent.
    if (kIds.size() > UINT8_MAX) {
        NET_LOG_ERROR("cCliGame::SendCashShopRelayB", "%u products do not fit the count", static_cast<unsigned>(kIds.size()));
        return;
    }
    // The count leads the frame, followed by the total, the two extra values and then the ids.
    SendDirect(protocol::TypeCashshop3413, [&](cPacket& kPacket) {
        kPacket.push(static_cast<uint8_t>(kIds.size()));
        kPacket.push(nTotal);
        kPacket.push(nExtra1);
        kPacket.push(nExtra2);
        for (const uint32_t nID : kIds)
            kPacket.push(nID);
    });
}

void cCliGame::SendMisc_3206(uint32_t nTarget, const wchar_t* szName)
{
    m_Packet.Begin(protocol::TypeRename3206);
    m_Packet.push(nTarget);
    PushWideCString(m_Packet, szName);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::NotifyItemReward(uint32_t nFirst, uint32_t nSecond)
{
    sITEM_REWARD_NOTE kNote;
    // Both values are cut to their low byte, so 300 reaches the window as 44.
    kNote.nSecond = static_cast<uint8_t>(nSecond);
    kNote.nFirst = static_cast<uint8_t>(nFirst);
    net::FireGameEvent(net::GE_ITEM_REWARD, &kNote);
}

void cCliGame::NotifyItemRewardEnd()
{
    sITEM_REWARD_NOTE kNote;
    // The end is told apart by -1 here together with nAll; the other fields keep the defaults of
    // the note.
    kNote.nSecond = -1;
    kNote.nAll = 1;
    net::FireGameEvent(net::GE_ITEM_REWARD, &kNote);
}

void cCliGame::SendCardEvent_5001()
{
    m_Packet.Begin(protocol::TypeCardEvent);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendCardEvent_5002()
{
    m_Packet.Begin(protocol::TypeCardEventResult);
    m_Packet.Finish();
    SendGuarded();
}

// ---------------------------------------------------------------- new cash shop

void cCliGame::RecvCashshop_3401()
{
    cPacket& kPacket = *GetPacket();
    sCASHSHOP_RESULT kResult;
    kPacket.pop(kResult.nResult);
    kPacket.pop(kResult.nSecond);
    // One check after the last pop covers all pops before it, so no event leaves with a half-read
    // result.
    if (!IsShortFrame(kPacket, "cCliGame::RecvCashshop_3401"))
        net::FireGameEvent(net::GE_CASHSHOP_3401, &kResult);
}

void cCliGame::RecvCashshop_3403()
{
    cPacket& kPacket = *GetPacket();
    sCASHSHOP_ANSWER kAnswer;
    kPacket.pop(kAnswer.nResult);
    kPacket.pop(kAnswer.nFirst);
    kPacket.pop(kAnswer.nSecond);
    kPacket.pop(kAnswer.strText);
    kPacket.pop(kAnswer.nThird);
    if (!IsShortFrame(kPacket, "cCliGame::RecvCashshop_3403"))
        net::FireGameEvent(net::GE_CASHSHOP_3403, &kAnswer);
}

void cCliGame::RecvCashshop_3404()
{
    cPacket& kPacket = *GetPacket();
    // The event hands over the bare array, so its listener has to know that it holds three words
    // and that they live only until this method returns.
    uint32_t aValue[3] = {};
    for (uint32_t& nValue : aValue)
        kPacket.pop(nValue);
    if (!IsShortFrame(kPacket, "cCliGame::RecvCashshop_3404"))
        net::FireGameEvent(net::GE_CASHSHOP_3404, aValue);
}

void cCliGame::RecvCashshop_3405()
{
    cPacket& kPacket = *GetPacket();
    uint8_t aSkipped[kSkipped3405];
    // The block goes into a local buffer that nothing reads, and no event follows. It is popped
    // only while more than 48 bytes remain, so PopBlock does not ask for more than the frame has.
    if (kPacket.GetReadRemaining() > kSkipped3405)
        kPacket.PopBlock(aSkipped, kSkipped3405);
}

void cCliGame::RecvCashshop_3412()
{
    cPacket& kPacket = *GetPacket();
    int8_t nValue = 0;
    int16_t nCount = 0;
    kPacket.pop(nValue);
    kPacket.pop(nCount);
    sCASHSHOP_LIST kList;
    kList.nValue = nValue;
    // The count is signed: -1 gives an empty list, and the event is still fired with nValue.
    kList.listValue = ReadWordList(kPacket, nCount);
    if (!IsShortFrame(kPacket, "cCliGame::RecvCashshop_3412"))
        net::FireGameEvent(net::GE_CASHSHOP_3412, &kList);
}

void cCliGame::RecvCashshop_3413()
{
    cPacket& kPacket = *GetPacket();
    sCASHSHOP_LISTS kLists;
    kPacket.pop(kLists.nResult);
    kPacket.pop(kLists.nFirst);
    kPacket.pop(kLists.nSecond);
    kPacket.pop(kLists.nFirstCount);
    kLists.listFirst = ReadWordList(kPacket, kLists.nFirstCount);
    // The second count lies behind the first list, so it can be popped only after that list has
    // been read. With a first count of 2, two words stand between the two counts.
    kPacket.pop(kLists.nSecondCount);
    kLists.listSecond = ReadWordList(kPacket, kLists.nSecondCount);
    if (!IsShortFrame(kPacket, "cCliGame::RecvCashshop_3413"))
        net::FireGameEvent(net::GE_CASHSHOP_3413, &kLists);
}

// ---------------------------------------------------------------- card event

void cCliGame::RecvCardEvent_5001()
{
    cPacket& kPacket = *GetPacket();
    uint64_t nMoney = 0;
    sCARD_EVENT_REWARD kReward;
    kPacket.pop(nMoney);
    kPacket.pop(kReward.nItemID);
    kPacket.pop(kReward.nCount);
    // Tested before anything is changed: a short frame leaves the money alone and shows no reward.
    if (IsShortFrame(kPacket, "cCliGame::RecvCardEvent_5001"))
        return;
    // The money is set before the event is fired, so a listener that reads it sees the new amount.
    net::GetPlayerData().SetMoney(nMoney);
    net::FireGameEvent(net::GE_CARD_EVENT_REWARD, &kReward);
}

void cCliGame::RecvCardEvent_5002()
{
    cPacket& kPacket = *GetPacket();
    int32_t nResult = 0;
    kPacket.pop(nResult);
    if (!IsShortFrame(kPacket, "cCliGame::RecvCardEvent_5002"))
        net::FireGameEvent(net::GE_CARD_EVENT_RESULT, &nResult);
}
