// The egg hatching model's game events: the incubator restored at log-in, the insertion results' level,
// the three queries and the chance game's steps.
#include "client/windows/character/MakeTacticsContents.h"

#include "client/network/CarePayloads.h"
#include "client/network/GamePayloads.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/contents/AdaptTutorialQuest.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/ui/WindowUtilities.h"
#include "client/ui/cGameInterface.h"
#include "client/world/playerdata/CDataMng.h"

#include "net/NetLog.h"

namespace {

constexpr int kMsgChanceLimit = 30543;
constexpr int kMsgLevelLimit = 20005;
constexpr int kMsgChanceTooEarly = 30542;
constexpr int kMsgChanceResult = 30541;
constexpr int kChanceResultCount = 8;  // results 0-3 lower the chance by 4-1 %, 4-7 raise it by 1-4 %

} // namespace

// Without the event manager nothing is subscribed and the model hears no events. Payloads arrive
// as untyped pointers, so the cast in each handler has to match what the sender of that event
// passes.
MakeTacticsContents::MakeTacticsContents()
{
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(net::GE_HATCH_VALUES, this, &MakeTacticsContents::OnRestore);
    g_pGameEventMng->AddEvent(net::GE_HATCH_RESULT, this, &MakeTacticsContents::OnFlagByte);
    g_pGameEventMng->AddEvent(net::GE_TACTICS_GRADE, this, &MakeTacticsContents::OnLevel);
    g_pGameEventMng->AddEvent(GE_HATCH_LEVEL_QUERY, this, &MakeTacticsContents::OnLevelQuery);
    g_pGameEventMng->AddEvent(GE_HATCH_CONTENT_QUERY, this, &MakeTacticsContents::OnHasEggQuery);
    g_pGameEventMng->AddEvent(GE_HATCH_EGG_QUERY, this, &MakeTacticsContents::OnEggQuery);
    g_pGameEventMng->AddEvent(net::GE_INCUBATOR_START, this, &MakeTacticsContents::OnChanceStart);
    g_pGameEventMng->AddEvent(net::GE_INCUBATOR_STEP, this, &MakeTacticsContents::OnChanceColumn);
    g_pGameEventMng->AddEvent(net::GE_INCUBATOR_TIMEOUT, this, &MakeTacticsContents::OnChanceTimeout);
    g_pGameEventMng->AddEvent(net::GE_INCUBATOR_RESULT, this, &MakeTacticsContents::OnChanceRefused);
    g_pGameEventMng->AddEvent(net::GE_INCUBATOR_END, this, &MakeTacticsContents::OnChanceResult);
    g_pGameEventMng->AddEvent(net::GE_TACTICS_FLAG, this, &MakeTacticsContents::OnChanceState);
}

MakeTacticsContents::~MakeTacticsContents()
{
    SafeDeletePtr(m_pTutorial);
    // The manager holds this object as the owner of its handlers; leaving them registered would
    // let a later event call into a destroyed object.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
    RemoveAllObservers();
}

// The old adapter is deleted first, so connecting again does not leak it. With a null registry the
// answer is false, yet a new, unbound adapter stays in place.
bool MakeTacticsContents::ConnectContents(ContentsSystem* pRegistry)
{
    SafeDeletePtr(m_pTutorial);
    m_pTutorial = new AdaptTutorialQuest;
    return pRegistry != nullptr && m_pTutorial->SetContents(pRegistry->GetContents(CONTENTS_TUTORIAL));
}

bool MakeTacticsContents::IsTutorialRunning() const
{
    return m_pTutorial != nullptr && m_pTutorial->IsTutorialRunning();
}

// Id 0 stands for an empty incubator and is answered with null before the table is searched.
const CsTacticsMng::sOVREL_EVO* MakeTacticsContents::GetEggTable() const
{
    if (g_pTacticsMng == nullptr || m_kEgg.GetId() == 0)
        return nullptr;
    return FindRecord(g_pTacticsMng->GetEggMap(), m_kEgg.GetId());
}

// Repacks the egg's first word with the same id and the pending level in its count bits. With a
// pending level of 3, GetEggLevel() answers 3 afterwards.
void MakeTacticsContents::ApplyPendingLevel()
{
    m_kEgg.m_nType = cItemData::PackType(m_kEgg.GetId(), static_cast<uint32_t>(m_nPendingLevel));
}

// Unlike ClearEggRecord, this leaves the rest of the record alone, including the m_nRate byte that
// event 210 sets.
void MakeTacticsContents::ClearEgg()
{
    m_kEgg.m_nType = 0;
    m_kEgg.m_nEndTime = 0;
}

// The stream carries no data: observers read the values through the getters, so a handler has to
// store its fields before it calls this.
void MakeTacticsContents::NotifyEmpty(int nNotifyID)
{
    ContentsStream kStream;
    Notify(nNotifyID, kStream, &IUIContentObserver<MakeTacticsContents>::Notify);
}

// --- 209-211: the incubator and the level ---

void MakeTacticsContents::OnRestore(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kValues = *static_cast<const sHATCH_VALUES*>(pPayload);
    // The words are egg id, egg expiry, egg level, backup id and backup expiry. A level outside
    // 0-5 drops the whole payload, so the backup disk is not restored either.
    const uint32_t nLevel = kValues.aValue[2];
    if (!IsLevel(nLevel)) {
        NET_LOG_ERROR("MakeTacticsContents::OnRestore", "egg level %u ignored", nLevel);
        return;
    }
    // Only the ids, the level and the two expiry words: the rest of each record stays.
    m_kEgg.m_nType = cItemData::PackType(kValues.aValue[0], nLevel);
    m_kEgg.m_nEndTime = static_cast<int32_t>(kValues.aValue[1]);
    // Replaces the id bits alone and keeps the count bits already in the word, whereas the egg's
    // word above is packed anew with its level.
    m_kBackup.m_nType = (m_kBackup.m_nType & ~cItemData::ID_MASK) | (kValues.aValue[3] & cItemData::ID_MASK);
    m_kBackup.m_nEndTime = static_cast<int32_t>(kValues.aValue[4]);
}

void MakeTacticsContents::OnFlagByte(void* pPayload)
{
    if (pPayload != nullptr)
        m_kEgg.m_nRate = static_cast<uint8_t>(*static_cast<const int32_t*>(pPayload));
}

// A level change takes two steps: a value from 0 to 5 is parked as pending, and -1 commits it.
// Receiving 3 and then -1 turns the egg to level 3; until the -1, GetEggLevel() still answers the
// old level.
void MakeTacticsContents::OnLevel(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const int32_t nLevel = *static_cast<const int32_t*>(pPayload);
    // The commit code is tested before the range check, which would otherwise log it as a bad
    // level.
    if (nLevel == -1) {
        ApplyPendingLevel();
    } else if (IsLevel(nLevel)) {
        m_nPendingLevel = nLevel;
    } else {
        NET_LOG_ERROR("MakeTacticsContents::OnLevel", "egg level %d ignored", nLevel);
    }
}

// --- 212-214: the queries ---

void MakeTacticsContents::OnLevelQuery(void* pPayload)
{
    // The answer is written into the sender's own int32_t, which stays as it was when nothing
    // handles the query.
    if (pPayload != nullptr)
        *static_cast<int32_t*>(pPayload) = static_cast<int32_t>(GetEggLevel());
}

// Writes a single byte, so the sender has to pass a uint8_t. The test covers the whole first word,
// id and level bits together.
void MakeTacticsContents::OnHasEggQuery(void* pPayload)
{
    if (pPayload != nullptr)
        *static_cast<uint8_t*>(pPayload) = m_kEgg.m_nType != 0 ? 1 : 0;
}

void MakeTacticsContents::OnEggQuery(void* pPayload)
{
    if (pPayload != nullptr)
        *static_cast<int32_t*>(pPayload) = GetEggItem();
}

// --- 215-220: the chance game ---

void MakeTacticsContents::OnChanceStart(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    // Stored before the window opens and the observers are told, so both can read the first
    // column's limit.
    m_nFirstColumnLimit = static_cast<const sINCUBATOR_START*>(pPayload)->nValue;
    if (g_pGameIF != nullptr)
        g_pGameIF->OpenWindow(WT_MINIGAME, 0, 0, false);
    PayChanceCost();
    NotifyEmpty(NOTIFY_CHANCE_STARTED);
}

// All three fields are set before the notification, so observers see the flag, the next column and
// its limit as one consistent step.
void MakeTacticsContents::OnChanceColumn(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kStep = *static_cast<const sINCUBATOR_STEP*>(pPayload);
    m_nColumnFlag = kStep.nFlag;
    m_nNextColumn = kStep.nStep;
    m_nNextColumnLimit = kStep.nValue;
    NotifyEmpty(NOTIFY_CHANCE_COLUMN);
}

void MakeTacticsContents::OnChanceTimeout(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    m_nTimeoutColumnLimit = *static_cast<const uint16_t*>(pPayload);
    NotifyEmpty(NOTIFY_CHANCE_TIMEOUT);
}

// A refusal changes no state and notifies no observer; it ends in a message or a log line.
void MakeTacticsContents::OnChanceRefused(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kResult = *static_cast<const sINCUBATOR_RESULT*>(pPayload);
    switch (kResult.nResult) {
    case 1: {
        int32_t nValue = kResult.nValue;
        PrintMessageByCode(kMsgChanceLimit, &nValue);
        break;
    }
    case 2:
        PrintMessageByCode(kMsgLevelLimit);
        break;
    case 3:
        PrintMessageByCode(kMsgChanceTooEarly);
        break;
    default:
        // A code of the server's this client does not know: logged, never a box.
        NET_LOG_ERROR("MakeTacticsContents::OnChanceRefused", "chance game refused with code %u", kResult.nResult);
        break;
    }
}

void MakeTacticsContents::OnChanceResult(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const uint8_t nResult = *static_cast<const uint8_t*>(pPayload);
    // Observers of this first notification still read the previous result and played flag; those
    // of the second read the new ones. Moving the assignments would remove that difference.
    NotifyEmpty(NOTIFY_CHANCE_ENDING);
    m_bChancePlayed = 1;
    m_nChanceResult = nResult;
    NotifyEmpty(NOTIFY_CHANCE_RESULT);
    int32_t nResultArgument = nResult;
    // Maps the result to a signed percentage without a zero step: 0 gives -4, 3 gives -1, 4 gives
    // 1 and 7 gives 4.
    int32_t nStep = nResult < kChanceResultCount / 2 ? nResult - 4 : nResult - 3;
    PrintMessageByCode(kMsgChanceResult, &nResultArgument, &nStep);
}

// Restores the played flag and the result without a notification, so windows already open are not
// told, and closes the countdown sprite.
void MakeTacticsContents::OnChanceState(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kState = *static_cast<const sTACTICS_FLAG*>(pPayload);
    m_bChancePlayed = static_cast<uint8_t>(kState.nFlag);
    m_nChanceResult = static_cast<uint16_t>(kState.nValue);
    if (g_pGameIF != nullptr)
        g_pGameIF->CloseWindow(WT_BG_SPRITE, kCountdownSubID, true);
}

// The level is asked for through the query event this object answers itself, and stays 0 if the
// event goes unanswered. At level 2 the cost is (2 + 1) * 5000 = 15000, so a local total of 12000
// ends at 0.
void MakeTacticsContents::PayChanceCost()
{
    int32_t nLevel = 0;
    FireGameEvent(GE_HATCH_LEVEL_QUERY, &nLevel);
    if (g_pDataMng == nullptr)
        return;
    cData_Inven& kInven = g_pDataMng->GetInven();
    const int64_t nTotal = static_cast<int64_t>(kInven.GetMoney().GetTotal());
    // The server took the cost already; a local total below it ends at 0, never wrapped round.
    const int64_t nLeft = nTotal - ChanceCost(static_cast<uint32_t>(nLevel));
    kInven.SetMoney(static_cast<uint64_t>(nLeft > 0 ? nLeft : 0), false);
}

// The window is closed only when shown, so the call is harmless when no game is open.
void MakeTacticsContents::CloseMinigame()
{
    if (g_pGameIF != nullptr && g_pGameIF->IsShowWindow(WT_MINIGAME))
        g_pGameIF->CloseWindow(WT_MINIGAME, 0, false);
}
