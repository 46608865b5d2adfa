// cData_Quest: counting conditions, announcing progress, and the talk, region and item-use counters.
#include "client/world/quest/cData_Quest.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/network/port/IGameWindows.h"
#include "client/table/CsQuestMng_records.h"
#include "client/table/CsSceneDataMng.h"
#include "client/ui/InterfaceResources.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/quest/QuestFields.h"
#include "client/world/quest/QuestWindows.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"
#include "client/world/quest/cData_QuestList.h"
#include "client/world/quest/cQuestProcess.h"

#include "client/shell/IMessageBoxes.h"

#include "client/object/CsC_AvObject.h"

#include <algorithm>
#include <string>

namespace {

// OnUseItem tests kinds 5 to 8 as one range, so the use kinds must stay next to each other. Kinds
// up to 10 without a case of their own in UpdateProgress are read from the stored counter.
enum eCONDITION : int32_t {
    COND_ITEM = 1,
    COND_REGION = 3,
    COND_TALK = 4,
    COND_USE = 5,
    COND_USE_ON_NPC = 6,
    COND_USE_ON_MONSTER = 7,
    COND_USE_IN_REGION = 8,
    COND_TAMER_LEVEL = 9,
    COND_PARTNER_TYPE = 10,
};
constexpr int32_t kNpcClass = 16;
constexpr int32_t kMonsterClass = 15;
constexpr int kMsgQuestAdvanced = 14006;
constexpr int kMsgQuestDone = 14005;
constexpr int32_t kTalkQuestDone = 14005;
constexpr char kQuestEndEffect[] = "system\\QuestEnd.nif";
constexpr uint32_t kQuestEndEffectFlags = 528;
constexpr int kQuestEndSound = 18;
// A place is one number, map id times 1000 plus region: map 12, region 7 gives 12007. Region
// numbers must stay below 1000 or they would run into the next map.
constexpr int32_t kRegionFactor = 1000;

} // namespace

// Brings the conditions of one kind, or of all with kAllKinds, up to date and returns the largest
// answer noted, so the order of the PROGRESS values decides which one wins. It neither sets the
// done flag nor announces anything; CheckConditions does both.
int32_t cData_Quest::UpdateProgress(cQuestProcess& kProcess, int32_t nKind)
{
    const uint32_t nQuestID = kProcess.pQuest != nullptr ? kProcess.pQuest->nQuestID : 0;
    int32_t nAnswer = PROGRESS_NONE;
    const auto Note = [&nAnswer](int32_t nValue) { nAnswer = std::max(nAnswer, nValue); };
    for (size_t i = 0; i < kProcess.listCondition.size(); ++i) {
        CsQuestMng::sCONDITION& kCondition = kProcess.listCondition[i];
        const int32_t nCondKind = nQuestField::Kind(kCondition);
        if (nKind != kAllKinds && nCondKind != nKind)
            continue;
        const int32_t nNeeded = nQuestField::Needed(kCondition);
        int32_t& nCurrent = kCondition.nProgress;
        switch (nCondKind) {
        case COND_ITEM: {
            // The held count is unsigned and is capped at INT32_MAX, so the cast cannot turn a
            // huge count negative.
            const auto nHeld = static_cast<int32_t>(std::min<uint32_t>(CountItem(static_cast<uint32_t>(nQuestField::Target(kCondition))), INT32_MAX));
            // Item progress can fall as well as rise. With 5 needed, holding 8 gives 5; dropping
            // to 3 held gives 3 and the answer PROGRESS_CHANGED.
            const int32_t nNew = std::min(nNeeded, nHeld);
            if (nNew != nCurrent) {
                Note(nNew > nCurrent ? PROGRESS_ADVANCED : PROGRESS_CHANGED);
                nCurrent = nNew;
            }
            // For items the inventory is the source and the slot's counter byte only follows it,
            // the reverse of the default case. Condition i belongs to counter i, so the order of
            // listCondition must not change.
            if (uint8_t* pCounter = CounterByte(nQuestID, i))
                *pCounter = static_cast<uint8_t>(nCurrent);
            break;
        }
        case COND_TAMER_LEVEL:
            // Progress is 0 or 1 here, not the level itself. Only the step up from 0 is reported.
            if (TamerLevel() < nQuestField::Target(kCondition)) {
                nCurrent = std::min(nNeeded, 0);
            } else {
                if (nCurrent == 0)
                    Note(PROGRESS_ADVANCED);
                nCurrent = std::min(nNeeded, 1);
            }
            break;
        case COND_PARTNER_TYPE:
            if (PartnerType() == static_cast<uint32_t>(nQuestField::Target(kCondition))) {
                if (nCurrent == 0)
                    Note(PROGRESS_ADVANCED);
                nCurrent = std::min(nNeeded, 1);
            } else {
                if (nCurrent == 1)
                    Note(PROGRESS_ADVANCED);
                nCurrent = std::min(nNeeded, 0);
            }
            break;
        default: {
            if (nCondKind > COND_PARTNER_TYPE)
                break;
            // Talk, region and use conditions cannot be recounted from the world, so the counter
            // byte in the quest's slot is the source. It is capped at the needed number: 5 stored
            // with 3 needed shows as 3.
            const uint8_t* pCounter = CounterByte(nQuestID, i);
            if (pCounter == nullptr)
                break;
            const int32_t nStored = std::min<int32_t>(nNeeded, *pCounter);
            if (nStored != nCurrent) {
                Note(nStored > nCurrent ? PROGRESS_ADVANCED : PROGRESS_CHANGED);
                nCurrent = nStored;
            }
            break;
        }
        }
    }
    return nAnswer;
}

// Returns whether the flag flipped, which lets CheckConditions skip the mark when an advance did
// not finish the quest.
bool cData_Quest::SetDoneFlag(cQuestProcess& kProcess)
{
    const uint8_t bDone = kProcess.AreConditionsDone() ? 1 : 0;
    const bool bChanged = bDone != kProcess.bAllDone;
    kProcess.bAllDone = bDone;
    return bChanged;
}

// Uses FindNpcList, so an NPC that has no list does not get one just for a recompute.
void cData_Quest::RecomputeTurnInMark(const CsQuestMng::sINFO& kQuest)
{
    if (cNpcQuestList* pList = m_kLists.FindNpcList(GetTurnInNpc(kQuest)))
        pList->RecomputeMark();
}

void cData_Quest::CheckConditions(int32_t nKind)
{
    bool bChanged = false;
    for (auto& [nQuestID, pProcess] : m_mapProcess) {
        const int32_t nAnswer = UpdateProgress(*pProcess, nKind);
        // Progress that only fell can take a finished quest back to running, so flag and mark are
        // renewed without any announcement.
        if (nAnswer == PROGRESS_CHANGED) {
            SetDoneFlag(*pProcess);
            RecomputeTurnInMark(*pProcess->pQuest);
        } else if (nAnswer == PROGRESS_ADVANCED) {
            // The flag is set before OnProgress, which is told by it whether the quest is finished
            // and refreshes the marks itself.
            if (SetDoneFlag(*pProcess))
                RecomputeTurnInMark(*pProcess->pQuest);
            OnProgress(pProcess->bAllDone != 0, *pProcess->pQuest);
        }
        bChanged = bChanged || nAnswer != PROGRESS_NONE;
    }
    // The windows are refreshed once after the loop, however many quests changed.
    if (bChanged)
        GetWorldHost().RefreshQuestWindows(true);
}

// An unfinished quest gets one message line. A finished one gets the effect, sound, talk and,
// where the scene table has it, a scene.
void cData_Quest::OnProgress(bool bDone, const CsQuestMng::sINFO& kQuest)
{
    if (!bDone) {
        PrintWithTitle(kMsgQuestAdvanced, kQuest);
        return;
    }
    const int32_t nTurnIn = nQuestField::TurnInKind(kQuest);
    // The quest button is offered only when no NPC takes the quest back: it is handed in anywhere,
    // or at a giver that does not exist.
    if ((nQuestField::GiverKind(kQuest) == nQuestField::kGiverNone && nTurnIn == nQuestField::kTurnInGiver) ||
        nTurnIn == nQuestField::kTurnInAnywhere)
        ShowQuestButton();
    if (CsC_AvObject* pTamer = GetCharacters().GetPlayerTamer())
        pTamer->AddEffect(kQuestEndEffect, 1.0f, kQuestEndEffectFlags, false);
    PlayInterfaceSound(kQuestEndSound);
    PrintWithTitle(kMsgQuestDone, kQuest);
    IWorldHost& kHooks = GetWorldHost();
    const auto kTalkQuest = net::sPELKO_TALK_CONTEXT::Quest(static_cast<int32_t>(kQuest.nQuestID));
    net::GetGameWindows().ShowPelkoTalk(kTalkQuestDone, &kTalkQuest);
    const int32_t nSceneID = nQuestField::SceneID(kQuest);
    if (g_pSceneDataMng != nullptr && g_pSceneDataMng->FindScene(nSceneID) != nullptr)
        kHooks.PlayQuestScene(nSceneID);
    m_kLists.RefreshMarks(*this);
}

// Counts one event for a condition and reports it to the server. The callers have checked that the
// condition matches and is not yet full; nIndex must be valid in listCondition and is also the
// counter index sent.
void cData_Quest::AdvanceEventCondition(cQuestProcess& kProcess, size_t nIndex, bool bTalk)
{
    const CsQuestMng::sINFO& kQuest = *kProcess.pQuest;
    CsQuestMng::sCONDITION& kCondition = kProcess.listCondition[nIndex];
    const int32_t nNeeded = nQuestField::Needed(kCondition);
    kCondition.nProgress = std::min(nNeeded, kCondition.nProgress + 1);
    if (uint8_t* pCounter = CounterByte(kQuest.nQuestID, nIndex)) {
        // A talk is stored and sent as plain 1. Other events add one and stop at the needed
        // number: with 3 needed, 2 becomes 3 and 3 stays.
        if (bTalk)
            *pCounter = 1;
        else if (*pCounter < nNeeded)
            ++*pCounter;
    }
    if (net::g_pGame != nullptr)
        net::g_pGame->SendAchieve_11001(static_cast<uint16_t>(kQuest.nQuestID), static_cast<uint8_t>(nIndex),
                                        static_cast<uint8_t>(bTalk ? 1 : kCondition.nProgress));
    const bool bDone = kProcess.AreConditionsDone();
    OnProgress(bDone, kQuest);
    if (bDone) {
        // RecomputeMark reads bAllDone from the process, so the flag must be set first or the NPC
        // would keep the running mark.
        kProcess.bAllDone = 1;
        RecomputeTurnInMark(kQuest);
    }
}

// The first pass advances each open talk condition aimed at this NPC, so one talk can serve
// several quests; the text of the last one advanced is returned. If none matched, the NPC repeats
// the progress text of a running quest it gave. Null means it has nothing to say about running
// quests.
const wchar_t* cData_Quest::OnTalkToNpc(uint32_t nNpcID)
{
    const wchar_t* szText = nullptr;
    for (auto& [nQuestID, pProcess] : m_mapProcess) {
        for (size_t i = 0; i < pProcess->listCondition.size(); ++i) {
            const CsQuestMng::sCONDITION& kCondition = pProcess->listCondition[i];
            if (nQuestField::Kind(kCondition) != COND_TALK || static_cast<uint32_t>(nQuestField::Target(kCondition)) != nNpcID ||
                kCondition.nProgress >= nQuestField::Needed(kCondition))
                continue;
            // The talk flag is cleared only on an NPC the manager currently has; the condition
            // advances either way.
            if (g_pNpcObjMng != nullptr && g_pNpcObjMng->IsUsedIndex(nNpcID))
                g_pNpcObjMng->GetNpc(nNpcID)->SetQuestTalk(false);
            AdvanceEventCondition(*pProcess, i, true);
            szText = nQuestField::TalkText(*pProcess->pQuest);
        }
    }
    if (szText != nullptr) {
        GetWorldHost().RefreshQuestWindows(true);
        return szText;
    }
    for (const auto& [nQuestID, pProcess] : m_mapProcess) {
        const CsQuestMng::sINFO& kQuest = *pProcess->pQuest;
        if (nQuestField::GiverKind(kQuest) == nQuestField::kGiverNpc &&
            static_cast<uint32_t>(nQuestField::GiverNpc(kQuest)) == nNpcID)
            return nQuestField::ProgressText(kQuest);
    }
    return nullptr;
}

void cData_Quest::OnRegionEnter(int32_t nMapID, int32_t nRegion)
{
    // The position is stored before the early return because OnUseItem compares against it even
    // when no region condition is open.
    m_nMapID = nMapID;
    m_nRegion = nRegion;
    // Outside every region (-1) the key would name region 999 of the map before.
    if (nRegion < 0)
        return;
    const int32_t nPlace = nMapID * kRegionFactor + nRegion;
    bool bAdvanced = false;
    for (auto& [nQuestID, pProcess] : m_mapProcess) {
        for (size_t i = 0; i < pProcess->listCondition.size(); ++i) {
            const CsQuestMng::sCONDITION& kCondition = pProcess->listCondition[i];
            // A full condition is skipped, so entering the region again neither counts nor sends
            // anything more.
            if (nQuestField::Kind(kCondition) != COND_REGION || nQuestField::Target(kCondition) != nPlace ||
                kCondition.nProgress >= nQuestField::Needed(kCondition))
                continue;
            AdvanceEventCondition(*pProcess, i, false);
            bAdvanced = true;
        }
    }
    if (bAdvanced)
        GetWorldHost().RefreshQuestWindows(true);
}

// One use advances at most one condition: the first match returns its quest id at once. 0 means
// nothing was counted, including when the tamer first has to walk to the NPC.
uint32_t cData_Quest::OnUseItem(const cItemData& kItem, CsC_AvObject* pTarget)
{
    for (auto& [nQuestID, pProcess] : m_mapProcess) {
        for (size_t i = 0; i < pProcess->listCondition.size(); ++i) {
            const CsQuestMng::sCONDITION& kCondition = pProcess->listCondition[i];
            const int32_t nKind = nQuestField::Kind(kCondition);
            if (nKind < COND_USE || nKind > COND_USE_IN_REGION || static_cast<uint32_t>(nQuestField::Target(kCondition)) != kItem.GetId() ||
                kCondition.nProgress >= nQuestField::Needed(kCondition))
                continue;
            const int32_t nExtra = nQuestField::Extra(kCondition);
            bool bMatches = true;
            if (nKind == COND_USE_ON_NPC) {
                // The class id is checked before the cast, since the target can be any object or
                // null.
                CNpc* pNpc = pTarget != nullptr && pTarget->GetClassID() == kNpcClass ? static_cast<CNpc*>(pTarget) : nullptr;
                if (pNpc == nullptr || pNpc->GetNpcID() != static_cast<uint32_t>(nExtra))
                    continue;
                ICharacters& kSeam = GetCharacters();
                CsC_AvObject* pTamer = kSeam.GetPlayerTamer();
                // Out of range, the item is kept in m_kPendingUse and the tamer is sent to the
                // NPC. Nothing advances until a call finds him within range. Without a tamer
                // object the distance is not checked.
                if (pTamer != nullptr && (pTamer->GetPos() - pNpc->GetPos()).Length() > kUseItemRange) {
                    m_kPendingUse = kItem;
                    kSeam.SetActionTarget(pTamer, pNpc);
                    kSeam.TamerMoveTo(pTamer, pNpc->GetPos(), kUseItemRange, true, true);
                    return 0;
                }
            } else if (nKind == COND_USE_ON_MONSTER) {
                bMatches = pTarget != nullptr && pTarget->GetClassID() == kMonsterClass &&
                           pTarget->GetModelID() == static_cast<uint32_t>(nExtra);
            } else if (nKind == COND_USE_IN_REGION) {
                // Compares the place last stored by OnRegionEnter, in the same map times 1000 plus
                // region form as the condition's extra value.
                bMatches = m_nMapID * kRegionFactor + m_nRegion == nExtra;
            }
            if (!bMatches)
                continue;
            AdvanceEventCondition(*pProcess, i, false);
            GetWorldHost().RefreshQuestWindows(true);
            // The talk text is left out while either quest window is open.
            if (nKind == COND_USE_ON_NPC && !nQuestWindow::IsShown(WT_QUEST_REV) &&
                !nQuestWindow::IsShown(WT_QUEST_COMP))
                GetWorldHost().ShowQuestTalk(nQuestField::TalkText(*pProcess->pQuest));
            return nQuestID;
        }
    }
    return 0;
}
