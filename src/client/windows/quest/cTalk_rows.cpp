// The talk window's rows: the talk text, the quest rows and the assembly of all rows by SetTarget.
#include "client/windows/quest/cTalk.h"

#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/ui/CFont.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cText.h"
#include "client/windows/quest/TalkRows.h"
#include "client/windows/quest/TalkWindows.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/quest/QuestFields.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/quest/cData_QuestList.h"
#include "client/world/quest/cQuestProcess.h"

#include <vector>

namespace {

constexpr int kTextWidth = 480;
constexpr int kTextPointSize = 12;
constexpr float kTextGrey = 0.2f;
constexpr int kSpacerPointSize = 9;
constexpr int kAchieveTalk = 600;
constexpr int kScrollExtra = 3;

// The NPC's list of quests (map NPCs only); null when it has none.
const cNpcQuestList* NpcQuests(const CNpc& kNpc)
{
    if (g_pDataMng == nullptr || kNpc.GetStandalone() != CNpc::MAP_NPC)
        return nullptr;
    return g_pDataMng->GetQuestList().FindNpcList(kNpc.GetNpcID());
}

bool IsEventNpc(const CNpc& kNpc)
{
    return kNpc.GetStandalone() == CNpc::EVENT_NPC;
}

bool IsDone(const cNpcQuestList::sENTRY& kEntry)
{
    // An entry without a process has not been started, so it counts as not done.
    return kEntry.pProcess != nullptr && kEntry.pProcess->bAllDone != 0;
}

// An accept-on-completion quest whose conditions are not all met yet is offered in red.
bool IsUnmetOnCompletion(const CsQuestMng::sINFO& kQuest)
{
    // Without the data manager the conditions cannot be tested, and the quest is then shown in
    // black like any other.
    return nQuestField::AcceptsOnCompletion(kQuest) && g_pDataMng != nullptr &&
           !g_pDataMng->GetQuest().ConditionsMetNow(kQuest);
}

} // namespace

void cTalk::AddTalkText(const wchar_t* szText)
{
    // SetTarget may pass null when neither the quests nor the NPC's record has a text; the list
    // then simply starts without one.
    if (szText == nullptr || g_pStringParser == nullptr)
        return;
    cText::sTEXTINFO kInfo;
    kInfo.Init(CFont::GetSecondFont(), kTextPointSize, kTextGrey, kTextGrey, kTextGrey);
    g_pStringParser->AddStringList(&m_kRows, kTextWidth, szText, &kInfo);
}

// Builds the whole conversation anew, so it can be called again on an open window, as AcceptQuest
// does. The partner is stored first because AddQuestRows reads m_pTarget instead of taking the NPC
// as an argument.
void cTalk::SetTarget(CsC_AvObject* pNpcObject, bool bNotify, const wchar_t* szText)
{
    m_pTarget = pNpcObject;
    CNpc* pNpc = AsNpc(pNpcObject);
    if (TalkWindows::IsOffMapNpc(pNpcObject))
        m_bRangeCheck = false;
    m_nNpcType = pNpc != nullptr ? pNpc->GetNpcType() : 0;
    if (pNpc != nullptr)
        pNpc->PlayTalkAni(CNpc::ANI_TALK_1);
    const wchar_t* szName = pNpcObject != nullptr ? pNpcObject->GetName() : nullptr;
    if (m_pTitle != nullptr)
        m_pTitle->SetText(szName != nullptr ? szName : L"");
    m_kRows.Delete();
    // The failure records are looked up by the parameter of a refused portal row, so they must not
    // outlive the rows they were made for.
    for (sPORTAL_FAILURE& kFailure : m_aPortalFailure)
        kFailure = sPORTAL_FAILURE{};

    if (szText != nullptr) {
        AddTalkText(szText);
        if (pNpc != nullptr)
            pNpc->PlayTalkAni(CNpc::ANI_TALK_2);
    } else if (pNpc != nullptr) {
        // The quest data hears of the talk first and may supply its own text; only when it returns
        // null is the standing text of the NPC's record used.
        const wchar_t* szTalk = g_pDataMng != nullptr ? g_pDataMng->GetQuest().OnTalkToNpc(pNpc->GetNpcID()) : nullptr;
        if (szTalk == nullptr && pNpc->GetNpcRecord() != nullptr)
            szTalk = pNpc->GetNpcRecord()->szTalk;
        AddTalkText(szTalk);

        // The rows are gathered in a list of their own so that the spacer below the text appears
        // only when at least one row follows it.
        cStringList kMore;
        AddQuestRows(kMore);
        AddServiceRows(kMore);
        if (kMore.GetSize() > 0) {
            m_kRows.AddEmptyString(kSpacerPointSize);
            std::vector<cString*> kTaken;
            // TakeTail yields the last row first, so rows A, B, C arrive as C, B, A and the
            // backward walk adds them as A, B, C again. Taking a row out of kMore before adding it
            // keeps it in one list at a time.
            while (kMore.GetSize() > 0)
                kTaken.push_back(kMore.TakeTail());
            for (auto it = kTaken.rbegin(); it != kTaken.rend(); ++it)
                m_kRows.AddTail(*it);
        }
        pNpc->PlayOpenAni();
        const cNpcQuestList* pQuests = NpcQuests(*pNpc);
        if (pQuests != nullptr && pQuests->GetMark() == cNpcQuestList::MARK_DONE)
            pNpc->PlayTalkAni(CNpc::ANI_TALK_3);
    }

    if (m_pScrollBar != nullptr) {
        // The range reaches three past the number of rows: 10 rows give 0 to 13.
        m_pScrollBar->SetRange(0, m_kRows.GetSize() + kScrollExtra);
        m_kRows.SetScrollBar(m_pScrollBar);
    }
    if (bNotify && pNpcObject != nullptr) {
        // The manager's target is set before the event fires, so a handler that asks for it
        // already finds this NPC.
        TalkWindows::SetNpcTarget(pNpcObject);
        int32_t aCheck[3] = { kAchieveTalk, static_cast<int32_t>(GetTargetNpcID()), 0 };
        FireGameEvent(GE_ACHIEVE_CHECK, aCheck);
    }
}

void cTalk::AddQuestRows(cStringList& kRows) const
{
    const CNpc* pNpc = AsNpc(m_pTarget);
    if (pNpc == nullptr || g_pDataMng == nullptr)
        return;
    // The caller's list may already hold rows, so the count is kept to tell at the end whether any
    // quest row was added.
    const int nBefore = kRows.GetSize();
    const cText::sTEXTINFO kBlack = TalkRows::CaptionInfo(TalkRows::kBlack);
    const cText::sTEXTINFO kRed = TalkRows::CaptionInfo(TalkRows::kUnmetRed);
    if (const cNpcQuestList* pQuests = NpcQuests(*pNpc)) {
        std::vector<const cNpcQuestList::sENTRY*> kEntries;
        pQuests->CollectByMark(cNpcQuestList::MARK_DONE, kEntries);
        // The mark alone does not make a quest ready to hand in. When its process is missing or
        // unfinished, the row keeps the completion icon but leads to AcceptQuest.
        for (const cNpcQuestList::sENTRY* pEntry : kEntries)
            kRows.AddTail(TalkRows::MakeRow(TalkRows::CompleteIcon(pEntry->pQuest->nKind), nQuestField::Title(*pEntry->pQuest),
                                            kBlack, IsDone(*pEntry) ? ACT_QUEST_COMPLETE : ACT_QUEST_ACCEPT,
                                            static_cast<int>(pEntry->pQuest->nQuestID)));
        kEntries.clear();
        pQuests->CollectByMark(cNpcQuestList::kAvailableMask, kEntries);
        // Red is only a hint and the row still works: a click reaches AcceptQuest, which finds the
        // conditions unmet and shows the helper text.
        for (const cNpcQuestList::sENTRY* pEntry : kEntries)
            kRows.AddTail(TalkRows::MakeRow(TalkRows::AcceptIcon(pEntry->pQuest->nKind), nQuestField::Title(*pEntry->pQuest),
                                            IsUnmetOnCompletion(*pEntry->pQuest) ? kRed : kBlack, ACT_QUEST_ACCEPT,
                                            static_cast<int>(pEntry->pQuest->nQuestID)));
    } else if (IsEventNpc(*pNpc)) {
        cData_QuestList& kLists = g_pDataMng->GetQuestList();
        // An event NPC has no quest list of its own, so its rows come from the player's lists of
        // available and running quests.
        for (const auto& [nQuestID, kEntry] : kLists.GetAvailableList().GetEntries())
            kRows.AddTail(TalkRows::MakeRow(TalkRows::AcceptIcon(kEntry.pQuest->nKind), nQuestField::Title(*kEntry.pQuest),
                                            kBlack, ACT_QUEST_ACCEPT, static_cast<int>(nQuestID)));
        for (const auto& [nQuestID, kEntry] : kLists.GetProcessingList().GetEntries())
            if (IsDone(kEntry))
                kRows.AddTail(TalkRows::MakeRow(TalkRows::CompleteIcon(kEntry.pQuest->nKind), nQuestField::Title(*kEntry.pQuest),
                                                kBlack, ACT_QUEST_COMPLETE, static_cast<int>(nQuestID)));
    }
    // The gap sets the quest rows apart from the service rows that follow. Without the test it
    // would stretch a row of the caller's, or ask an empty list for its last row.
    if (kRows.GetSize() > nBefore)
        kRows.GetLastString()->AddSizeY(TalkRows::kLastQuestGap);
}

bool HasNpcQuestOffer(CsC_AvObject* pNpcObject)
{
    const CNpc* pNpc = AsNpc(pNpcObject);
    if (pNpc == nullptr || g_pDataMng == nullptr)
        return false;
    if (const cNpcQuestList* pQuests = NpcQuests(*pNpc)) {
        for (const auto& [nQuestID, kEntry] : pQuests->GetEntries()) {
            // The mark needs a finished process beside it, unlike the available marks below, which
            // are enough by themselves.
            if ((kEntry.nMark & cNpcQuestList::MARK_DONE) != 0 && IsDone(kEntry))
                return true;
            if ((kEntry.nMark & cNpcQuestList::kAvailableMask) != 0)
                return true;
        }
        // A map NPC with a list is fully answered by it; the player's general lists below count
        // for event NPCs only.
        return false;
    }
    if (IsEventNpc(*pNpc)) {
        cData_QuestList& kLists = g_pDataMng->GetQuestList();
        if (!kLists.GetAvailableList().IsEmpty())
            return true;
        for (const auto& [nQuestID, kEntry] : kLists.GetProcessingList().GetEntries())
            if (IsDone(kEntry))
                return true;
    }
    return false;
}
