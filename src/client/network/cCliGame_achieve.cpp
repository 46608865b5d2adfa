// Quest progress, achievements, warehouse use and the item reward storage: the senders of the quest
// data, the achievement window and the reward content, and the handlers that pass their answers on.
#include "client/network/cCliGame.h"

#include "client/network/AchievePayloads.h"
#include "client/network/CarePayloads.h"
#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/GameRules.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"
#include "client/shell/cResist.h"
#include "client/table/CsRewardMng.h"

#include "net/packet/cPacket.h"

#include <vector>

namespace {

constexpr int32_t kQuestEventKind = 3; // the attack property's record kind of a quest progress
// Request numbers handed to CompleteRequest: 39 once the reward list has been read, 40 once a take
// answer has been worked through.
constexpr int32_t kRequestRewardList = 39;
constexpr int32_t kRequestRewardTake = 40;
constexpr int kMsgInventoryFull = 11015;
constexpr int32_t kRewardResultInventoryFull = 4;

// The places of a warehouse-use entry that name a warehouse.
enum eWarehousePlace : uint32_t { PLACE_WAREHOUSE = 2, PLACE_SHARE_STASH = 9 };
// Four bytes of place and two of slot leave eight for the count and the item id, so three entries
// take 42 bytes.
constexpr int kWarehouseUseEntrySize = 14; // place, slot, count, item id
constexpr int kRewardIndexSize = 1;

// The reward list of the server the player is on, or null.
const CsRewardMng::GROUP* CurrentServerRewards()
{
    // Either global may still be null; the caller then gets the same null as for a missing list
    // and has to check for it.
    if (g_pRewardMng == nullptr || g_pResist == nullptr)
        return nullptr;
    return g_pRewardMng->GetGroup(g_pResist->m_AccountG.nServerID);
}

} // namespace

// ---------------------------------------------------------------- senders

void cCliGame::SendAchieve_11001(uint16_t nQuestID, uint8_t nCondition, uint8_t nProgress)
{
    // The three values go out in the order in which RecvQuestProgress_11001 reads them back.
    SendValues(protocol::TypeQuestProgress, nQuestID, nCondition, nProgress);
}

void cCliGame::SendAchieve_11002(uint16_t nQuestID) { SendValues(protocol::TypeQuestTaken, nQuestID); }
void cCliGame::SendAchieve_11003(uint16_t nQuestID) { SendValues(protocol::TypeQuestDropped, nQuestID); }
void cCliGame::SendAchieve_11004(uint16_t nQuestID) { SendValues(protocol::TypeQuestDone, nQuestID); }

void cCliGame::SendAchieve_11007(uint32_t nAchieveID)
{
    // The clock is read once, so the time sent and the difference worked out from it belong to the
    // same moment.
    const uint32_t nServerTime = static_cast<uint32_t>(net::GetGameServerTime());
    // The third value is the time minus the id: id 5 at time 1000 sends 5, 1000, 995. The
    // subtraction is unsigned, so an id above the time wraps around instead of going negative.
    SendValues(protocol::TypeAchieveChosen, nAchieveID, nServerTime, nServerTime - nAchieveID);
}

void cCliGame::SendItemReward_16001()
{
    // The request has no fields, hence the empty writer; RecvItemReward_16001 handles the answer.
    SendDirect(protocol::TypeItemRewardList, [](cPacket&) {});
}

// ---------------------------------------------------------------- quests and warehouse use

void cCliGame::RecvQuestProgress_11001()
{
    uint16_t nQuestID = 0;
    uint8_t nCondition = 0, nProgress = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvQuestProgress_11001", nQuestID, nCondition, nProgress))
        return;
    // Queued behind the partner's attacks, so the progress shows in step with them.
    if (net::IGameCharacter* pPartner = net::GetGameWorld().GetPelkoUser(0))
        pPartner->AddEventInfo(kQuestEventKind, nQuestID, nCondition, nProgress, 0);
}

void cCliGame::RecvQuestReset_11006()
{
    // No fields: the player's quest data know which of their completed quests repeat.
    net::GetPlayerData().ResetRepeatableQuests();
}

// Sorts the entries into one list per warehouse and reports each list with a single event, after
// the whole packet has been read.
void cCliGame::RecvWarehouseUse_11008()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvWarehouseUse_11008";
    uint16_t nCount = 0;
    if (!net::ReadFields(kPacket, kFunction, nCount) ||
        !net::CountFits(kPacket, nCount, kWarehouseUseEntrySize, kFunction))
        return;
    net::SlotUses kWarehouse;
    net::SlotUses kShareStash;
    for (uint16_t i = 0; i < nCount; ++i) {
        uint32_t nPlace = 0;
        uint16_t nSlot = 0;
        net::sSLOT_USE kUse;
        // An entry that can't be read ends the method before either event is fired, so listeners
        // don't get a partial list.
        if (!net::ReadFields(kPacket, kFunction, nPlace, nSlot, kUse.nCount, kUse.nItemID))
            return;
        kUse.nSlot = nSlot;
        // An entry with another place value is dropped, but its fields have been read by now,
        // which keeps the next entry aligned.
        if (nPlace == PLACE_WAREHOUSE)
            kWarehouse.push_back(kUse);
        else if (nPlace == PLACE_SHARE_STASH)
            kShareStash.push_back(kUse);
    }
    // An empty list fires nothing. The event carries the address of a local, so a listener must
    // copy whatever it wants to keep after this method returns.
    if (!kWarehouse.empty())
        net::FireGameEvent(net::GE_WAREHOUSE_USE, &kWarehouse);
    if (!kShareStash.empty())
        net::FireGameEvent(net::GE_SHARE_STASH_USE, &kShareStash);
}

// ---------------------------------------------------------------- the item reward storage

void cCliGame::RecvItemReward_16001()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvItemReward_16001";
    uint32_t nCount = 0;
    if (!net::ReadFields(kPacket, kFunction, nCount) || !net::CountFits(kPacket, nCount, kRewardIndexSize, kFunction))
        return;
    net::sITEM_REWARD_LIST kList;
    for (uint32_t i = 0; i < nCount; ++i) {
        uint8_t nIndex = 0;
        if (!net::ReadFields(kPacket, kFunction, nIndex))
            return;
        kList.kIndices[i] = nIndex;
    }
    // A count of zero also gets here and completes the request; a failed read returns earlier and
    // leaves it uncompleted.
    net::GetPlayerData().CompleteRequest(kRequestRewardList, 0);
    net::FireGameEvent(net::GE_ITEM_REWARD_LIST, &kList);
}

void cCliGame::RecvItemReward_16002()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvItemReward_16002";
    uint8_t nCount = 0;
    if (!net::ReadFields(kPacket, kFunction, nCount) || !net::CountFits(kPacket, nCount, kRewardIndexSize, kFunction))
        return;
    // All indices are taken out of the packet before any reward is handed out. The check above has
    // already matched the count against one byte per index.
    std::vector<uint8_t> kIndices(nCount);
    for (uint8_t& nIndex : kIndices)
        kPacket.pop(nIndex);
    const CsRewardMng::GROUP* pRewards = CurrentServerRewards();
    IWindows& kWindows = GetWindows();
    // With no reward list for this server the window is closed if it is showing, and the loop
    // below grants nothing.
    if (pRewards == nullptr && kWindows.IsShowWindow(WT_SERVER_REWARD))
        kWindows.CloseWindow(WT_SERVER_REWARD);
    for (uint8_t nIndex : kIndices) {
        // Leaves only the loop, so the request is still completed at the end.
        if (pRewards == nullptr)
            break;
        const auto it = pRewards->find(nIndex);
        if (it == pRewards->end())
            continue; // an index the list lacks is skipped
        const CsRewardMng::sINFO& kReward = *it->second;
        const uint32_t nItemID = static_cast<uint32_t>(kReward.nItemId);
        net::PrintItemGained(nItemID, kReward.nItemCount);
        // Runs once per index received, so an index that comes twice makes the item twice and
        // fires two events.
        net::GetPlayerData().MakeItem(nItemID, kReward.nItemCount);
        sITEM_REWARD_NOTE kNote;
        kNote.nKind = net::kRewardKindTaken;
        kNote.nSecond = nIndex;
        kNote.nFirst = 0;
        net::FireGameEvent(net::GE_ITEM_REWARD, &kNote);
    }
    // Reached even when no index matched a reward, so the take request doesn't stay open after a
    // readable answer.
    net::GetPlayerData().CompleteRequest(kRequestRewardTake, 0);
}

void cCliGame::RecvResult_16012()
{
    int32_t nResult = 0;
    // The result is compared only after a successful read; any code other than 4 passes without a
    // message.
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvResult_16012", nResult) && nResult == kRewardResultInventoryFull)
        PrintMessageByCode(kMsgInventoryFull);
}
