// The pending-request table's sending steps: what each kind sends or fires once it is counted. A step
// that is refused shows its message and uncounts the request again.
#include "client/world/playerdata/cData_ServerSync.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsZavoViruziMng.h"
#include "client/table/CsZavoViruziMng_records.h"
#include "client/object/CsC_AvObject.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"
#include "client/world/playerdata/cData_Tactics.h"

#include <climits>
#include <string>

namespace {

// Events the contents answer for the kinds without a packet.
constexpr int kEventGuildRequest = 243;  // kinds 22-26: {kind, A}
constexpr int kEventShopFinder = 134;    // kinds 27, 28: {1 for 27, 0 for 28; the text}
constexpr int kEventSummon = 405;        // kind 14: {*B}
// Both events are questions: SendPartnerChange passes each one a byte set to 0, and a receiver
// objects by writing a value other than 0 into it.
constexpr int kEventAskChangeFirst = 330;
constexpr int kEventAskChangeSecond = 332;
constexpr int kEventGuildFounded = 250;
// Kinds 19, 20, 21: the guild window's events.
constexpr int kGuildEvents[] = {240, 237, 241};
// Guild founding: the item that founds a guild, and the name the refusal gives it.
constexpr int32_t kGuildItemType = 75;
constexpr int32_t kGuildItemSubType = 0;
constexpr uint32_t kGuildItemNameID = 26001;
constexpr int32_t kGuildFoundingLevel = 1;

int32_t Int(const void* p)
{
    return p != nullptr ? *static_cast<const int32_t*>(p) : 0;
}

// The cash data's request time: the storage windows wait a while before they ask again.
void StampCashRequest()
{
    if (g_pDataMng != nullptr)
        g_pDataMng->GetCash().StartWait();
}

} // namespace

// Meant for a request that is already counted. True means that the message is shown and the count
// taken back, so the caller must stop without sending or uncounting again.
bool cData_ServerSync::RefuseWhileTrading(int32_t nKind, int32_t nKey)
{
    if (!GetWorldHost().IsTradeShown())
        return false;
    PrintMessageByCode(kMsgTradeOpen);
    Uncount(nKind, nKey);
    return true;
}

// SendRequest has checked and counted the kind before this runs. A game connection must exist,
// because g_pGame is dereferenced before the switch. Kinds that do not finish here stay pending
// until RecvServer is called for them.
void cData_ServerSync::RunSendStep(int32_t nKind, int32_t nKey, void* pA, void* pB, void* pC, void* pD)
{
    sSLOT& kSlot = m_aSlot[nKind];
    cCliGame& kGame = *net::g_pGame;
    switch (nKind) {
    case EVOL_SLOT_OPEN: {
        // C is the item code and B the quantity, laid out as in SimulateRequest. They are stored
        // first because the RecvServer call below reads them back.
        kSlot.nValueA = Int(pC);
        kSlot.nValueB = Int(pB);
        const int32_t nSlot = Int(pA);
        kGame.SendCapsuleEvolution_1055(static_cast<uint32_t>(nSlot), -1);
        // The slot is opened locally right after the packet goes out, without waiting for a reply,
        // and the request is no longer pending when AddWait returns.
        RecvServer(nKind, nKey, &nSlot);
        break;
    }
    case EVOL_SLOT_SECOND: {
        kSlot.nValueA = Int(pC);
        kSlot.nValueB = Int(pB);
        const int32_t nSlot = Int(pA);
        kGame.SendItem_1063(static_cast<uint32_t>(nSlot), static_cast<uint32_t>(kSlot.nValueA));
        RecvServer(nKind, nKey, &nSlot);
        break;
    }
    case ELEMENT_SCAN:
        // B is the inventory index and C the amount of money. The answer step later takes the
        // money and sets the rate of the item at that index, so both must outlast this call.
        kSlot.nValueA = Int(pB);
        kSlot.nValueB = Int(pC);
        // The check goes out as the open value (*D), the NPC id (*A) and the 16-bit inventory index.
        kGame.SendItem_3929(static_cast<uint32_t>(Int(pD)), static_cast<uint32_t>(Int(pA)),
                            static_cast<int16_t>(kSlot.nValueA));
        break;
    case CARE_SLOTS:
        // The list's second word is always 0 on the wire.
        kGame.SendItem_3204(static_cast<uint32_t>(Int(pA)));
        break;
    case CASH_STORAGE:
        StampCashRequest();
        kGame.SendCashStorageOpen_3930();
        break;
    case QUEST_ITEM:
    case PARTNER_SKILL:
        // Nothing is sent here. For QUEST_ITEM the kept value is the inventory position that the
        // answer unlocks and from which it takes one item.
        kSlot.nValueA = Int(pA);
        break;
    case 14: {
        // The event gets the address of this local copy, not the caller's pointer, so a null B
        // still gives the receiver a readable 0.
        int32_t nValue = Int(pB);
        FireGameEvent(kEventSummon, &nValue);
        break;
    }
    case GIFT_LIST:
        StampCashRequest();
        kGame.SendCashList_3935();
        break;
    case 17:
        kGame.SendGuild_2109(static_cast<const wchar_t*>(pA));
        break;
    case GUILD_CREATE:
        SendGuildCreate(nKey, pA);
        break;
    case 19:
    case 20:
        // The kind picks the event by its distance from 19: kind 19 fires event 240 and kind 20
        // fires 237. Kind 21 uses the third entry, 241, and passes A along.
        FireGameEvent(kGuildEvents[nKind - 19], nullptr);
        break;
    case 21:
        FireGameEvent(kGuildEvents[2], pA);
        break;
    case 22: case 23: case 24: case 25: case 26: {
        // The payload carries the pointer A itself and not the value behind it, so receivers must
        // agree on this layout and on what A points to for each kind.
        struct { int32_t nKind; void* pA; } kPayload{nKind, pA};
        FireGameEvent(kEventGuildRequest, &kPayload);
        break;
    }
    case 27:
    case 28: {
        const auto* szText = static_cast<const wchar_t*>(pA);
        if (szText == nullptr || szText[0] == L'\0')
            break;
        sFRIEND_ADD kPayload{nKind == 27 ? 1 : 0, szText};
        FireGameEvent(kEventShopFinder, &kPayload);
        break;
    }
    case EVOLUTION:
        // A goes out as 16 bits and B as 8, so larger values would lose their upper bits. After a
        // refusal the count is already taken back and nothing is sent.
        if (!RefuseWhileTrading(nKind, nKey))
            kGame.SendItem_1028(static_cast<uint16_t>(Int(pA)), static_cast<uint8_t>(Int(pB)));
        break;
    case PARTNER_CHANGE:
        SendPartnerChange(nKey, pA);
        break;
    case FUSION_EVOLUTION:
        SendFusionEvolution(nKey);
        break;
    case RIDE_ON:
    case RIDE_OFF:
        if (RefuseWhileTrading(nKind, nKey))
            break;
        if (nKind == RIDE_ON)
            kGame.SendRideOn_1325();
        else
            kGame.SendRideOff_1326();
        break;
    case ITEM_REWARD:
        StampCashRequest();
        kGame.SendItemReward_16001();
        break;
    case UNSEAL:
        // Like the slot kinds, this one applies its result at once: the same three values go on as
        // the answer, and AnswerUnseal gets them as ints in the order A, B, C.
        kSlot.nValueA = Int(pB);
        kSlot.nValueB = Int(pC);
        kGame.SendItem_3971(static_cast<uint16_t>(Int(pA)));
        RecvServer(nKind, nKey, pA, pB, pC);
        break;
    case RESEAL: {
        kSlot.nValueA = Int(pA);
        kSlot.nValueB = Int(pB);
        const CsZavoViruziMng::sMASTER_SEAL* pSeal =
            g_pZavoViruziMng != nullptr ? g_pZavoViruziMng->FindSeal(static_cast<uint32_t>(kSlot.nValueA)) : nullptr;
        // If no seal belongs to the kept A value, the packet carries 0 as the seal's id.
        kGame.SendItem_3972(pSeal != nullptr ? static_cast<uint16_t>(pSeal->nId) : 0,
                            static_cast<uint32_t>(kSlot.nValueB));
        RecvServer(nKind, nKey, pA, pB, pC);
        break;
    }
    default:
        break; // the kinds that only count
    }
}

void cData_ServerSync::SendGuildCreate(int32_t nKey, void* pA)
{
    sSLOT& kSlot = m_aSlot[GUILD_CREATE];
    const CsBaseMng::sGUILD* pLevel = g_pBaseMng != nullptr ? g_pBaseMng->FindSetting(kGuildFoundingLevel) : nullptr;
    // A missing level setting gives 0 here, which would let any quantity pass; the test of pLevel
    // further down turns that case into a refusal instead.
    const int32_t nRequired = pLevel != nullptr ? pLevel->nCol5 : 0;
    // INT_MAX marks that no founding item was found. It is set before the search because the
    // answer step copies this value into event 250 on every outcome.
    kSlot.nValueA = INT_MAX;
    bool bEnough = false;
    if (g_pDataMng != nullptr) {
        const cData_Inven& kInven = g_pDataMng->GetInven();
        const int32_t nIndex = kInven.FindItemByType(kGuildItemType, kGuildItemSubType);
        if (nIndex >= 0) {
            kSlot.nValueA = nIndex;
            // The total held must reach the required number: with 3 required, 2 are refused and 3
            // pass. The index only names where the search found the item.
            bEnough = pLevel != nullptr &&
                      kInven.GetCountByType(kGuildItemType, kGuildItemSubType) >= static_cast<uint32_t>(nRequired);
        }
    }
    uint32_t nNpc = 0;
    // The NPC is asked for only when the items suffice. If there is no talk NPC, the founding ends
    // in the same refusal and message as a lack of items.
    if (bEnough && GetWorldHost().GetTalkNpc(nNpc)) {
        net::g_pGame->SendGuild_2101(static_cast<const wchar_t*>(pA), static_cast<uint16_t>(kSlot.nValueA), nNpc);
        return;
    }
    const CsItemMng::sINFO* pItem = cData_Inven::FindItemInfo(kGuildItemNameID);
    int32_t nCount = nRequired;
    PrintMessageByCode(kMsgNoGuildItem, pItem != nullptr ? const_cast<wchar_t*>(pItem->szName) : nullptr, &nCount);
    // The refusal ends through RecvServer rather than a plain Uncount, so the request is released
    // and event 250 is fired with a result of 0.
    const uint8_t nRefused = 0;
    RecvServer(GUILD_CREATE, nKey, &nRefused);
}

void cData_ServerSync::SendPartnerChange(int32_t nKey, void* pA)
{
    if (RefuseWhileTrading(PARTNER_CHANGE, nKey))
        return;
    // Both bytes start at 0, so silence counts as consent. The second question is asked even if
    // the first was already refused, and one objection is enough to stop the change.
    uint8_t nFirst = 0;
    FireGameEvent(kEventAskChangeFirst, &nFirst);
    uint8_t nSecond = 0;
    FireGameEvent(kEventAskChangeSecond, &nSecond);
    if (nFirst != 0 || nSecond != 0) {
        PrintMessageByCode(kMsgChangeRefused);
        Uncount(PARTNER_CHANGE, nKey);
        return;
    }
    ICharacters& kSeam = GetCharacters();
    // The current partner's record is filled before the packet goes out, while GetPlayerPartner
    // still gives the partner that is about to be replaced.
    if (sCHAR_INFO* pCurrent = kSeam.GetStartPartnerRecord())
        cData_Tactics::FillFromPartner(*pCurrent, kSeam.GetPlayerPartner());
    // The request stays counted after sending; RecvPartnerChange ends it when the answer arrives.
    net::g_pGame->SendChangePartner(static_cast<uint8_t>(Int(pA)));
}

void cData_ServerSync::SendFusionEvolution(int32_t nKey)
{
    if (RefuseWhileTrading(FUSION_EVOLUTION, nKey))
        return;
    ICharacters& kSeam = GetCharacters();
    if (!kSeam.HasFusionTarget(kSeam.GetPlayerPartner())) {
        // Left pending, no answer would ever come and every later fusion would be refused: a failure
        // leaves the count as it was.
        Uncount(FUSION_EVOLUTION, nKey);
        return;
    }
    IWorldHost& kHooks = GetWorldHost();
    CsC_AvObject* pTarget = kHooks.GetQuickEvolTarget();
    // Without a target the id is 0, and the evolution request below is still made.
    int32_t nTargetID = pTarget != nullptr ? pTarget->GetID() : 0;
    int32_t nFirst = 0;
    int32_t nSecond = 0;
    kHooks.GetQuickEvolValues(nFirst, nSecond);
    // The fusion goes out as an EVOLUTION request with key 0, so AddWait's distance and
    // one-at-a-time rules apply to it as well. The addresses of locals are enough, because that
    // kind reads its values before AddWait returns.
    AddWait(EVOLUTION, 0, &nTargetID, &nFirst, &nSecond);
}
