// The pending-request table's answer steps: the local effect of a server answer, applied before the
// request stops waiting. The partner change and the evolution slot answers have files of their own.
#include "client/world/playerdata/cData_ServerSync.h"

#include "client/network/cNetwork.h"
#include "client/shell/event/GameEventMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/IWorldHost.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kEventGiftList = 143;
constexpr int kEventGuildFounded = 250;

// A null pointer reads as 0, so an answer that carries no value runs its step with 0.
int32_t Int(const void* p)
{
    return p != nullptr ? *static_cast<const int32_t*>(p) : 0;
}

uint8_t Byte(const void* p)
{
    return p != nullptr ? *static_cast<const uint8_t*>(p) : 0;
}

// A signed 16-bit record count; a negative one counts as none.
int32_t RecordCount(const void* p)
{
    // Copying the bytes avoids any demand on the alignment of the answer data. The bytes FF FF
    // read as -1, which becomes a count of 0.
    int16_t nCount = 0;
    if (p != nullptr)
        std::memcpy(&nCount, p, sizeof(nCount));
    return std::max<int32_t>(nCount, 0);
}

} // namespace

void cData_ServerSync::RunAnswerStep(int32_t nKind, const void* pAnswer, const void* pP, const void* pQ)
{
    // RecvServer has checked the kind before this point. The slot holds what the request kept, and
    // the steps combine it with the answer.
    const sSLOT& kSlot = m_aSlot[nKind];
    switch (nKind) {
    case EVOL_SLOT_OPEN:
    case EVOL_SLOT_SECOND:
        AnswerEvolutionSlot(nKind, Int(pAnswer));
        break;
    case ELEMENT_SCAN:
        if (g_pDataMng == nullptr)
            break;
        // The cast through uint32_t prevents sign extension: a stored -1 would be taken as
        // 4294967295, not as a 64-bit number near the maximum.
        g_pDataMng->GetInven().SubMoney(static_cast<uint64_t>(static_cast<uint32_t>(kSlot.nValueB)));
        if (cItemData* pItem = g_pDataMng->GetInven().GetSlot(kSlot.nValueA))
            pItem->m_nRate = Byte(pAnswer);
        GetWorldHost().RefreshElementScan();
        break;
    case CASH_STORAGE: {
        if (g_pDataMng == nullptr)
            break;
        cData_Cash& kCash = g_pDataMng->GetCash();
        kCash.Clear();
        // The count is cut to the storage's slots, and without a record array it is 0, which
        // leaves the storage empty after the Clear above.
        const int32_t nCount = pP != nullptr ? std::min(RecordCount(pAnswer), cData_Cash::kSlotCount) : 0;
        kCash.SetCount(nCount);
        for (int32_t i = 0; i < nCount; ++i)
            *kCash.GetSlot(i) = static_cast<const cItemData*>(pP)[i];
        kCash.CheckEnded();
        break;
    }
    case QUEST_ITEM:
        if (g_pDataMng == nullptr)
            break;
        // The position is unlocked whatever the server answered; only an answer byte of 1 uses up
        // one of the item.
        g_pDataMng->UnlockPos(kSlot.nValueA);
        if (Byte(pAnswer) == 1)
            if (cItemData* pItem = g_pDataMng->GetInven().GetSlot(kSlot.nValueA))
                pItem->DecreaseCount(1);
        break;
    case REWARD_ITEM:
        // The record is parked in the inventory's pending item, where Update picks it up to finish
        // the reward box.
        if (g_pDataMng != nullptr && pAnswer != nullptr)
            g_pDataMng->GetInven().GetPendingItem() = *static_cast<const cItemData*>(pAnswer);
        break;
    case GIFT_LIST: {
        sGIFT_LIST kList;
        const int32_t nCount = pP != nullptr ? RecordCount(pAnswer) : 0;
        // The index is the key, so three records get the keys 0, 1 and 2. The event is fired for
        // an empty list too.
        for (int32_t i = 0; i < nCount; ++i)
            kList.kRecords.emplace(i, static_cast<const cItemData*>(pP)[i]);
        FireGameEvent(kEventGiftList, &kList);
        break;
    }
    case GUILD_CREATE: {
        // SendGuildCreate also comes through here with a result of 0 when it refuses, so the
        // event's receivers learn of local refusals the same way as of server answers.
        sGUILD_FOUNDED kFounded{Byte(pAnswer), kSlot.nValueA};
        FireGameEvent(kEventGuildFounded, &kFounded);
        break;
    }
    case EVOLUTION:
        AnswerEvolution(pAnswer);
        break;
    case UNSEAL:
        GetWorldHost().AnswerUnseal(Int(pAnswer), Int(pP), Int(pQ));
        break;
    case RESEAL:
        GetWorldHost().AnswerReseal(Int(pAnswer), Int(pP), Int(pQ));
        break;
    default:
        break;
    }
}

void cData_ServerSync::AnswerEvolution(const void* pAnswer)
{
    // The order matters: the distance check prints a message when it fails, so it runs only for an
    // answer of 1. The last test keeps a second running evolution from being counted.
    if (Int(pAnswer) != 1 || !CheckEvolutionDistance() || IsPending(EVOLUTION_RUNNING))
        return;
    // Registering the running evolution sends nothing, with a connection or without.
    Count(EVOLUTION_RUNNING, 0);
}
