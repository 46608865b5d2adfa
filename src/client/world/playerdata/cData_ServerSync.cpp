// The pending-request table's bookkeeping: registering, counting, completing, resetting, the frame step.
#include "client/network/port/WindowTypes.h"
#include "client/world/playerdata/cData_ServerSync.h"

#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/cGameInterface.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"

#include "base/CsLogFile.h"

#include <cmath>

namespace {

// The kinds that may wait for several answers at once.
constexpr int32_t kManyAtOnce[] = {9, 38, 40};
// The reward box's item: one of this type is taken when the box opens.
constexpr int32_t kRewardBoxType = 100;
constexpr int32_t kRewardBoxSubType = 0;
// The window that shows the reward box's item.
constexpr int kRewardSpriteSubID = 1;  // also its open value: the capsule mode

// Kinds on this list skip both the distance check and the one-at-a-time refusal in AddWait, so
// their count can pass 1: two requests of kind 9 leave nPending at 2 with two keys in the list.
bool MayWaitMany(int32_t nKind)
{
    for (int32_t nMany : kManyAtOnce)
        if (nMany == nKind)
            return true;
    return false;
}

} // namespace

bool CheckEvolutionDistance()
{
    if (g_nPlayMode == 2)
        return true;
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pTamer = kSeam.GetPlayerTamer();
    CsC_AvObject* pPartner = kSeam.GetPlayerPartner();
    // A missing tamer or partner is handled like one that stands too far away: the code falls
    // through to the message and the refusal.
    if (pTamer != nullptr && pPartner != nullptr) {
        const float fDX = pPartner->GetPos().x - pTamer->GetPos().x;
        const float fDY = pPartner->GetPos().y - pTamer->GetPos().y;
        // Height is ignored and the limit itself still passes: offsets of 1000 and 2400 give
        // sqrt(1000000 + 5760000) = 2600, which is accepted.
        if (std::sqrt(fDX * fDX + fDY * fDY) <= cData_ServerSync::kEvolutionRange)
            return true;
    }
    PrintMessageByCode(cData_ServerSync::kMsgTooFar);
    return false;
}

cData_ServerSync::cData_ServerSync() = default;

bool cData_ServerSync::IsKind(int32_t nKind)
{
    // This check keeps the kind usable as an index into m_aSlot, so it has to come before a slot
    // is touched.
    return nKind >= 0 && nKind < kKindCount;
}

cData_ServerSync::sSLOT* cData_ServerSync::FindSlot(int32_t nKind, const char* szFunction)
{
    if (IsKind(nKind))
        return &m_aSlot[nKind];
    WriteTextLog(g_pCriticalLog, L"%hs: request kind %d is not one of the table's", szFunction, static_cast<int>(nKind));
    return nullptr;
}

void cData_ServerSync::AddWait(int32_t nKind, int32_t nKey, void* pA, void* pB, void* pC, void* pD)
{
    sSLOT* pSlot = FindSlot(nKind, "cData_ServerSync::AddWait");
    if (pSlot == nullptr)
        return;
    // Tested ahead of the one-at-a-time rule, so a busy partner brings up the message even when a
    // change is already pending.
    if (nKind == PARTNER_CHANGE && GetCharacters().HasActionInState(GetCharacters().GetPlayerPartner(), 2)) {
        PrintMessageByCode(kMsgPartnerBusy);
        return;
    }
    if (!MayWaitMany(nKind)) {
        // The distance comes before the pending count: an evolution asked for from too far away
        // prints its message each time, while a repeated one within range is dropped without a
        // word.
        if ((nKind == EVOLUTION || nKind == EVOLUTION_RUNNING) && !CheckEvolutionDistance())
            return;
        if (pSlot->nPending != 0)
            return;
    }
    if (net::g_pGame != nullptr)
        SendRequest(nKind, nKey, pA, pB, pC, pD);
    else
        SimulateRequest(nKind, nKey, pA, pB, pC, pD);
}

// The kind must already have been checked, since the slot is indexed directly. Equal keys are
// stored once per request, which keeps the list as long as the count.
void cData_ServerSync::Count(int32_t nKind, int32_t nKey)
{
    sSLOT& kSlot = m_aSlot[nKind];
    ++kSlot.nPending;
    kSlot.kKeys.Add(nKey);
}

// The count goes down whether or not the key is found, and it stops at 0. With the keys 4, 7, 4,
// taking out 4 removes one entry, and the other 4 stays for its own request.
void cData_ServerSync::Uncount(int32_t nKind, int32_t nKey)
{
    sSLOT& kSlot = m_aSlot[nKind];
    if (kSlot.nPending > 0)
        --kSlot.nPending;
    for (int32_t i = 0; i < kSlot.kKeys.GetSize(); ++i) {
        if (kSlot.kKeys[i] == nKey) {
            kSlot.kKeys.RemoveAt(i);
            return;
        }
    }
}

void cData_ServerSync::SendRequest(int32_t nKind, int32_t nKey, void* pA, void* pB, void* pC, void* pD)
{
    if (FindSlot(nKind, "cData_ServerSync::SendRequest") == nullptr)
        return;
    // Counting has to come before the sending step. Several steps call RecvServer themselves,
    // which ignores a kind with nothing pending, and a refused step takes the count back with
    // Uncount.
    Count(nKind, nKey);
    RunSendStep(nKind, nKey, pA, pB, pC, pD);
}

void cData_ServerSync::SimulateRequest(int32_t nKind, int32_t nKey, void* pA, void* pB, void* pC, void* /*pD*/)
{
    sSLOT* pSlot = FindSlot(nKind, "cData_ServerSync::SimulateRequest");
    if (pSlot == nullptr)
        return;
    Count(nKind, nKey);
    const auto Int = [](void* p) { return p != nullptr ? *static_cast<int32_t*>(p) : 0; };
    switch (nKind) {
    case EVOL_SLOT_OPEN:
    case EVOL_SLOT_SECOND: {
        // Both values must be in the slot before RecvServer runs, because AnswerEvolutionSlot
        // reads the item and its quantity from there. The slot number itself travels as the
        // answer.
        pSlot->nValueA = Int(pC);
        pSlot->nValueB = Int(pB);
        const int32_t nSlot = Int(pA);
        RecvServer(nKind, nKey, &nSlot);
        break;
    }
    case CARE_SLOTS:
        RecvServer(nKind, nKey);
        break;
    case EVOLUTION: {
        ICharacters& kSeam = GetCharacters();
        CsC_AvObject* pPartner = kSeam.GetPlayerPartner();
        // B chooses the method: 4 evolves with the tamer passed along, 5 takes the second way
        // without it. RecvServer is not called here, so the kind stays pending after this step.
        if (Int(pB) < 5)
            kSeam.EvolvePartner(pPartner, Int(pC), kSeam.GetPlayerTamer());
        else
            kSeam.EvolvePartnerSecond(pPartner, Int(pC));
        break;
    }
    case PARTNER_SKILL:
        pSlot->nValueA = Int(pA);
        break;
    case UNSEAL:
    case RESEAL:
        RecvServer(nKind, nKey, pA, pB, pC);
        break;
    default:
        break;
    }
}

int32_t cData_ServerSync::RecvServer(int32_t nKind, int32_t nKey, const void* pAnswer, const void* pP, const void* pQ)
{
    sSLOT* pSlot = FindSlot(nKind, "cData_ServerSync::RecvServer");
    // An answer for a kind with nothing pending, such as one that arrives after ResetAll or a
    // duplicate, has no effect. The result is 0 here as well, so a caller cannot tell the cases
    // apart.
    if (pSlot == nullptr || pSlot->nPending == 0)
        return 0;
    if (nKind == PARTNER_CHANGE || nKind == FUSION_EVOLUTION) {
        if (!AnswerPartnerChange(nKind, pAnswer))
            return 0;
    } else {
        RunAnswerStep(nKind, pAnswer, pP, pQ);
    }
    // The request is uncounted only after its step. AnswerEvolution and AnswerPartnerChange count
    // their running kind inside the step, so IsSkillPending sees no gap between the request and
    // the running action.
    Uncount(nKind, nKey);
    return 0;
}

bool cData_ServerSync::IsPending(int32_t nKind) const
{
    return GetPendingCount(nKind) != 0;
}

bool cData_ServerSync::IsRequestFree(int32_t nKind, int32_t nKey) const
{
    if (!IsPending(nKind))
        return true;
    const UI::cGrowArray<int32_t>& kKeys = m_aSlot[nKind].kKeys;
    for (int32_t i = 0; i < kKeys.GetSize(); ++i)
        if (kKeys[i] == nKey)
            return true;
    return false;
}

int32_t cData_ServerSync::GetPendingCount(int32_t nKind) const
{
    return IsKind(nKind) ? m_aSlot[nKind].nPending : 0;
}

bool cData_ServerSync::IsSkillPending() const
{
    // The loop relies on the kinds 29 to 32 being consecutive numbers; FUSION_EVOLUTION (33) lies
    // outside it.
    for (int32_t nKind = EVOLUTION; nKind <= PARTNER_CHANGE_RUNNING; ++nKind)
        if (IsPending(nKind))
            return true;
    return false;
}

int32_t cData_ServerSync::GetValueA(int32_t nKind) const
{
    return IsKind(nKind) ? m_aSlot[nKind].nValueA : 0;
}

int32_t cData_ServerSync::GetValueB(int32_t nKind) const
{
    return IsKind(nKind) ? m_aSlot[nKind].nValueB : 0;
}

const UI::cGrowArray<int32_t>* cData_ServerSync::GetKeys(int32_t nKind) const
{
    return IsKind(nKind) ? &m_aSlot[nKind].kKeys : nullptr;
}

// The kept values nValueA and nValueB are not cleared, so GetValueA and GetValueB still give the
// last request's numbers after a reset.
void cData_ServerSync::ResetAll()
{
    for (sSLOT& kSlot : m_aSlot) {
        kSlot.nPending = 0;
        kSlot.kKeys.Empty();
    }
}

void cData_ServerSync::Update()
{
    // The box waits until its animation and its item record have both been answered, because the
    // REWARD_ITEM answer fills the pending item that is used below.
    if (!IsPending(REWARD_BOX) || IsPending(REWARD_NPC) || IsPending(REWARD_ITEM) || g_pDataMng == nullptr)
        return;
    g_pDataMng->ClearLockList();
    cData_Inven& kInven = g_pDataMng->GetInven();
    const int32_t nBox = kInven.FindItemByType(kRewardBoxType, kRewardBoxSubType);
    if (nBox >= 0)
        kInven.RemoveItemAt(nBox, kInven.GetSlot(nBox)->GetId(), 1, false);
    cItemData& kSpare = kInven.GetPendingItem();
    kInven.InitItem(&kSpare, 0);
    // Kind 12 has no answer step, so this only ends the wait. The next frame then leaves at the
    // first test, and the box is opened once.
    RecvServer(REWARD_BOX, 0);
    if (g_pGameIF != nullptr)
        g_pGameIF->OpenWindow(WT_BG_SPRITE, kRewardSpriteSubID, kRewardSpriteSubID);
    // kSpare is a reference to the inventory's pending item, so its id has to be read before the
    // next line empties it.
    GetWorldHost().ShowRewardSpriteItem(kSpare.GetId());
    kSpare = cItemData{};
}
