/*
 * Keeps the player's tutorial quests in an active and a pending list and follows the model's
 * notifications with them. CollectQuests fills both lists; later an accepted quest leaves pending
 * for active, a given-up one goes back to the end of pending, and a completed one is dropped.
 * Update polls the condition objects of the active records and reports finished ones through the
 * model. RefreshGuide and OnQuestOfferable read the same lists to choose what the guide shows.
 * CollectQuests only appends, so it needs a tracker that is still empty.
 */
#include "client/windows/quest/tutorial/cTutorialQuest.h"

#include "client/shell/event/ContentsStream.h"
#include "client/table/CsQuestMng_records.h"
#include "client/windows/quest/tutorial/CTC_Conditions.h"
#include "client/windows/quest/tutorial/CTutorialContents.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/quest/QuestFields.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/quest/cQuestProcess.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// The tutorial condition type whose parameters start with the second.
constexpr int32_t kCameraCondition = 3;

cData_Quest* PlayerQuests() { return g_pDataMng != nullptr ? &g_pDataMng->GetQuest() : nullptr; }

// The quest does not start at an NPC, has none, or its start NPC stands in the NPC manager.
bool IsStartNpcReady(const CsQuestMng::sINFO& kQuest)
{
    if (nQuestField::GiverKind(kQuest) != nQuestField::kGiverNpc)
        return true;
    const int32_t nNpcID = nQuestField::GiverNpc(kQuest);
    // The id is tested first: 0 passes even without an NPC manager, while any other id then counts
    // as not ready.
    return nNpcID == 0 || (g_pNpcObjMng != nullptr && g_pNpcObjMng->IsUsedIndex(static_cast<uint32_t>(nNpcID)));
}

} // namespace

std::vector<int32_t> GetTutorialQuestIDs()
{
    std::vector<int32_t> kIDs;
    if (g_pQuestMng == nullptr)
        return kIDs;
    // The map's order carries over to the pending list, where RefreshGuide offers the first quest
    // that fits.
    for (const auto& [nQuestID, pQuest] : g_pQuestMng->GetQuestMap())
        if (pQuest != nullptr && nQuestField::Type(*pQuest) == nQuestField::kTutorialType)
            kIDs.push_back(static_cast<int32_t>(nQuestID));
    return kIDs;
}

cTutorialQuest::cTutorialQuest() : m_kContents(this, std::vector<int>(std::begin(kObserved), std::end(kObserved)))
{
}

cTutorialQuest::~cTutorialQuest() = default;

bool cTutorialQuest::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void cTutorialQuest::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    int32_t nQuestID = 0;
    kStream.ReadInt(nQuestID);
    // A new case also needs its number in kObserved, because the binding subscribes to that list
    // alone.
    switch (nNotifyID) {
    case CTutorialContents::NOTIFY_QUEST_ACCEPTED:
        OnQuestAccepted(nQuestID);
        break;
    case CTutorialContents::NOTIFY_QUEST_GIVEN_UP:
        OnQuestGivenUp(nQuestID);
        break;
    case CTutorialContents::NOTIFY_QUEST_COMPLETED:
        OnQuestCompleted(nQuestID);
        break;
    case CTutorialContents::NOTIFY_QUEST_OFFERABLE:
        OnQuestOfferable(nQuestID);
        break;
    default:
        break;
    }
}

void cTutorialQuest::CollectQuests()
{
    const cData_Quest* pQuests = PlayerQuests();
    if (pQuests == nullptr || g_pQuestMng == nullptr)
        return;
    for (const int32_t nQuestID : GetTutorialQuestIDs()) {
        if (pQuests->IsCompleted(nQuestID))
            continue;
        if (pQuests->IsProcessing(static_cast<uint32_t>(nQuestID))) {
            if (const cQuestProcess* pEntry = pQuests->FindProcess(static_cast<uint32_t>(nQuestID)))
                AddActiveQuest(nQuestID, *pEntry);
            // This stands outside the lookup, so a quest in progress never ends up pending, even
            // when its entry is not found.
            continue;
        }
        m_kPending.push_back(nQuestID);
    }
}

std::unique_ptr<sTutorialQuestInfo> cTutorialQuest::MakeRecord(int32_t nQuestID, const cQuestProcess& kEntry)
{
    auto pRecord = std::make_unique<sTutorialQuestInfo>();
    pRecord->nQuestID = nQuestID;
    // The place in the quest's list becomes the key and is later sent with the report. A condition
    // that gets no object leaves a gap instead of shifting the rest: if the second of three is
    // refused, the keys are 0 and 2.
    for (size_t i = 0; i < kEntry.listCondition.size(); ++i)
        CreateCondition(*pRecord, static_cast<int32_t>(i), kEntry.listCondition[i]);
    return pRecord;
}

void cTutorialQuest::AddActiveQuest(int32_t nQuestID, const cQuestProcess& kEntry)
{
    m_kActive.push_back(MakeRecord(nQuestID, kEntry));
}

void cTutorialQuest::CreateCondition(sTutorialQuestInfo& kRecord, int32_t nIndex, const CsQuestMng::sCONDITION& kEntry)
{
    std::unique_ptr<IF_TRequireCondition> pCondition;
    // Only conditions the client tests itself get a class of their own; the others get the plain
    // base object, which still receives the counts below.
    if (nQuestField::Kind(kEntry) == nQuestField::kClientTestedKind) {
        pCondition = CreateTutorialCondition(nQuestField::TutorialType(kEntry));
        if (pCondition == nullptr)
            return;
        // The camera reads the second and third parameters, the others the first two (CTC_Conditions.h).
        const int32_t aParams[3] = { nQuestField::Parameter1(kEntry), nQuestField::Parameter2(kEntry),
                                     nQuestField::Parameter3(kEntry) };
        // For type 3 nFirst is 1, so Init gets elements 1 and 2 (the second and third parameters);
        // for other types it gets elements 0 and 1. The array needs all three elements for the
        // first case.
        const size_t nFirst = nQuestField::TutorialType(kEntry) == kCameraCondition ? 1 : 0;
        pCondition->Init(&aParams[nFirst], &aParams[nFirst + 1]);
    } else {
        pCondition = std::make_unique<IF_TRequireCondition>();
    }
    // The counts come from the player's quest entry, so a quest resumed in mid-progress goes on
    // from what was already reached.
    pCondition->SetCounts(nQuestField::Reached(kEntry), nQuestField::Needed(kEntry));
    kRecord.kConditions[nIndex] = std::move(pCondition);
}

void cTutorialQuest::Update(float fFrameTime)
{
    for (const auto& pRecord : m_kActive) {
        for (auto& [nIndex, pCondition] : pRecord->kConditions) {
            // A condition is skipped once its report went through, not once it finished, so a
            // finished one without a report stays in the loop.
            if (pCondition->IsReported())
                continue;
            pCondition->Update(fFrameTime);
            if (!pCondition->IsFinished() || m_kContents == nullptr)
                continue;
            // The call is made while both containers are being walked, so nothing it sets off may
            // erase this record or its conditions.
            if (m_kContents->ReportConditionProgress(pRecord->nQuestID, nIndex, pCondition->GetCurrentCount()))
                pCondition->SetReported();
        }
    }
}

void cTutorialQuest::OnQuestAccepted(int32_t nQuestID)
{
    const cData_Quest* pQuests = PlayerQuests();
    const cQuestProcess* pEntry = pQuests != nullptr ? pQuests->FindProcess(static_cast<uint32_t>(nQuestID)) : nullptr;
    // The player data must already hold the quest's entry when the notification arrives; otherwise
    // the id stays pending.
    if (pEntry == nullptr)
        return;
    // A quest without conditions has nothing to run: it is not tracked.
    auto pRecord = MakeRecord(nQuestID, *pEntry);
    if (!pRecord->kConditions.empty())
        m_kActive.push_back(std::move(pRecord));
    // The id leaves pending even when the quest had no conditions and was not tracked, so the
    // guide does not offer it again.
    const auto it = std::find(m_kPending.begin(), m_kPending.end(), nQuestID);
    if (it != m_kPending.end())
        m_kPending.erase(it);
}

void cTutorialQuest::OnQuestGivenUp(int32_t nQuestID)
{
    if (!RemoveActiveQuest(nQuestID))
        return;
    // Added before the refresh so that the guide can offer this quest again at once, though
    // takeable quests earlier in the list come first.
    m_kPending.push_back(nQuestID);
    RefreshGuide();
}

void cTutorialQuest::OnQuestCompleted(int32_t nQuestID)
{
    if (RemoveActiveQuest(nQuestID))
        RefreshGuide();
}

bool cTutorialQuest::RemoveActiveQuest(int32_t nQuestID)
{
    const auto it = std::find_if(m_kActive.begin(), m_kActive.end(),
                                 [nQuestID](const auto& pRecord) { return pRecord->nQuestID == nQuestID; });
    if (it == m_kActive.end())
        return false;
    m_kActive.erase(it);
    return true;
}

void cTutorialQuest::OnQuestOfferable(int32_t nQuestID)
{
    const cData_Quest* pQuests = PlayerQuests();
    // An active quest keeps the guide to itself, so an offer counts only while none is in
    // progress.
    if (!m_kActive.empty() || g_pQuestMng == nullptr || m_kContents == nullptr)
        return;
    for (const int32_t nPending : m_kPending) {
        if (nPending != nQuestID)
            continue;
        const CsQuestMng::sINFO* pQuest = g_pQuestMng->FindQuest(static_cast<uint32_t>(nPending));
        // Unlike RefreshGuide, this makes no exception for kFirstQuest and does not look for the
        // start NPC.
        if (pQuest != nullptr && pQuests != nullptr && pQuests->CheckPreconditions(*pQuest)) {
            m_kContents->NotifyQuestOffered(nPending);
            return;
        }
    }
}

void cTutorialQuest::RefreshGuide()
{
    if (m_kContents == nullptr)
        return;
    if (!m_kActive.empty()) {
        // Only the oldest active record decides; later ones wait until it is removed. A record
        // without conditions counts as finished, since all_of is true for an empty range.
        const sTutorialQuestInfo& kFirst = *m_kActive.front();
        const bool bAllFinished = std::all_of(kFirst.kConditions.begin(), kFirst.kConditions.end(),
                                              [](const auto& kEntry) { return kEntry.second->IsFinished(); });
        if (bAllFinished)
            m_kContents->NotifyQuestReady(kFirst.nQuestID);
        else
            m_kContents->NotifyQuestInProgress(kFirst.nQuestID);
        return;
    }
    if (g_pQuestMng == nullptr)
        return;
    const cData_Quest* pQuests = PlayerQuests();
    for (const int32_t nQuestID : m_kPending) {
        const CsQuestMng::sINFO* pQuest = g_pQuestMng->FindQuest(static_cast<uint32_t>(nQuestID));
        if (pQuest == nullptr)
            continue;
        // kFirstQuest skips the preconditions but still needs its table row and its start NPC.
        // With 1470 and 1462 pending and the preconditions of 1470 unmet, 1462 is offered. If no
        // quest fits, the model is told nothing.
        const bool bTakeable = nQuestID == kFirstQuest || (pQuests != nullptr && pQuests->CheckPreconditions(*pQuest));
        if (bTakeable && IsStartNpcReady(*pQuest)) {
            m_kContents->NotifyQuestOffered(nQuestID);
            return;
        }
    }
}

void cTutorialQuest::ResetConditions()
{
    for (const auto& pRecord : m_kActive)
        for (auto& [nIndex, pCondition] : pRecord->kConditions)
            if (!pCondition->IsFinished())
                pCondition->Reset();
}

const sTutorialQuestInfo* cTutorialQuest::FindActive(int32_t nQuestID) const
{
    // The pointer stays valid while other quests come and go, but not past the removal of this
    // record.
    for (const auto& pRecord : m_kActive)
        if (pRecord->nQuestID == nQuestID)
            return pRecord.get();
    return nullptr;
}
