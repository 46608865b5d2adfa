// The quest accept window's texts and action, and what accepting some quests points the player to.
#include "client/windows/quest/cQuestRev.h"

#include "client/shell/IMessageBoxes.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsNpcMng.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/CsSceneDataMng.h"
#include "client/table/RecordLookup.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cQuestArrow.h"
#include "client/windows/character/cOvrel_Scan.h"
#include "client/windows/commerce/InventoryWindows.h"
#include "client/windows/quest/QuestDialogSteps.h"
#include "client/windows/quest/TalkWindows.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/CNpc.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/quest/QuestFields.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/quest/cQuestProcess.h"

namespace {

// Carries out the taking of a quest from the accept window and sets what the player is pointed to
// next. RunAction first tests the limit and the preconditions, where a refusal prints a message
// and leaves the window open. It then closes the window and accepts the quest; if that fails,
// nothing further happens. After success come the giver's animation, the quest's own accept
// action, the completion window or the follow-up at the NPC, and last the scenes.
constexpr int kMaxActiveQuests = 20;
constexpr int kMsgTooManyQuests = 14002;
constexpr int kMsgPreconditions = 14011;
constexpr int kAcceptScenes = 2;
constexpr int kArrowNpc = 0;
constexpr int kArrowMap = 3;
constexpr int32_t kArrowMapID = 101;

// Gives an empty text rather than null when the table or the NPC is missing, so the result can go
// straight to the arrow.
const wchar_t* NpcName(int32_t nNpcID)
{
    const CsNpcMng::sNPC* pNpc = g_pNpcMng != nullptr ? FindRecord(g_pNpcMng->GetNpcMap(), static_cast<uint32_t>(nNpcID)) : nullptr;
    return pNpc != nullptr ? pNpc->szName : L"";
}

// The NPC where the quest is handed in; 0 for a quest handed in nowhere in particular.
int32_t TurnInNpc(const CsQuestMng::sINFO& kQuest)
{
    switch (nQuestField::TurnInKind(kQuest)) {
    case nQuestField::kTurnInGiver: return nQuestField::GiverNpc(kQuest);
    case nQuestField::kTurnInSecond: return nQuestField::SecondNpc(kQuest);
    default: return 0;
    }
}

} // namespace

cQuestDialog::sLOOK cQuestRev::GetLook() const
{
    // The values are matched to sLOOK by position: name, frame, decoration, label, sound, button
    // name. The first three have the same type, so swapping them would still compile.
    return { kWindowName, "Control_G\\Popup\\WDlg", "Talk\\Diallog_Sub1.tga", L"수락", 18, "QuestAcceptBtn" };
}

const wchar_t* cQuestRev::GetText(const CsQuestMng::sINFO& kQuest) const
{
    return nQuestField::BodyText(kQuest);
}

void cQuestRev::RunAction()
{
    if (m_pQuest == nullptr || g_pDataMng == nullptr)
        return;
    cData_Quest& kQuests = g_pDataMng->GetQuest();
    // The limit is tested before the new quest is added: with 19 active the accept goes on, with
    // 20 it is refused.
    if (kQuests.GetInfo().CountActive() >= kMaxActiveQuests) {
        PrintMessageByCode(kMsgTooManyQuests);
        return;
    }
    if (!kQuests.CheckPreconditions(*m_pQuest)) {
        PrintMessageByCode(kMsgPreconditions);
        return;
    }
    // Quest and NPC are taken out of the members before Close, because the steps below still need
    // them and must not depend on what closing leaves in the window. The reference is to the quest
    // record itself, not to the member pointer.
    const CsQuestMng::sINFO& kQuest = *m_pQuest;
    CsC_AvObject* pNpc = m_pNpc;
    Close(false);
    if (!QuestDialogSteps::Accept(kQuest, pNpc))
        return;
    if (nQuestField::GiverKind(kQuest) == nQuestField::kGiverNpc)
        if (CNpc* pTalker = AsNpc(pNpc))
            pTalker->PlayTalkAni(CNpc::ANI_TALK_2);
    RunAcceptAction(kQuest.nQuestID);

    // The process is looked up after Accept, since the quest has to be taken to have one. A quest
    // that is already all done and can be handed in anywhere goes straight to its completion
    // window, with the event NPC instead of the giver.
    const cQuestProcess* pProcess = kQuests.FindProcess(kQuest.nQuestID);
    if (pProcess != nullptr && pProcess->bAllDone != 0 && nQuestField::TurnInKind(kQuest) == nQuestField::kTurnInAnywhere) {
        if (auto* pComp = dynamic_cast<cQuestComp*>(cGameInterface::OpenWindowSafe(WT_QUEST_COMP))) {
            pComp->SetQuest(TalkWindows::EventNpc(), kQuest.nQuestID);
            TalkWindows::ShowSpeaker(nQuestField::CompletionSpeaker(kQuest));
        }
    } else {
        // Reached when the quest still has work to do or must be handed in at a particular place;
        // the completion branch above does not call it.
        AfterQuestChange(pNpc);
    }
    // Both scene slots are tried in either case above. An id without a scene record is skipped, so
    // a quest may fill one slot, both or none.
    for (int n = 0; n < kAcceptScenes; ++n) {
        const int32_t nSceneID = nQuestField::AcceptSceneID(kQuest, n);
        if (g_pSceneDataMng != nullptr && g_pSceneDataMng->FindScene(nSceneID) != nullptr)
            GetWorldHost().PlayQuestScene(nSceneID);
    }
}

void cQuestRev::RunAcceptAction(uint32_t nQuestID)
{
    switch (nQuestID) {
    case 143: case 144: case 145: case 508: case 509: {
        // The arrow needs the turn-in NPC's map, so the way goes from quest to NPC id to NPC
        // record. If a step finds nothing, no new arrow is set.
        const CsQuestMng::sINFO* pQuest = g_pQuestMng != nullptr ? g_pQuestMng->FindQuest(nQuestID) : nullptr;
        const int32_t nNpcID = pQuest != nullptr ? TurnInNpc(*pQuest) : 0;
        const CsNpcMng::sNPC* pNpc = g_pNpcMng != nullptr ? FindRecord(g_pNpcMng->GetNpcMap(), static_cast<uint32_t>(nNpcID)) : nullptr;
        if (g_pQuestArrow != nullptr && pNpc != nullptr)
            g_pQuestArrow->SetArrow(nNpcID, pNpc->nMapID, kArrowNpc, NpcName(nNpcID));
        return;
    }
    case 146: {
        if (auto* pScan = dynamic_cast<cOvrel_Scan*>(cGameInterface::OpenWindowSafe(WT_OVREL_SCAN))) {
            pScan->SetNpc(m_pNpc);
            pScan->ShowHelpArrow(true);
        }
        if (cGameInterface::IsShowWindowSafe(WT_INVENTORY, 0))
            CloseAllBags(g_pDataMng != nullptr && g_pDataMng->GetPcRoom().nFlag == 1);
        else
            OpenAllBags();
        return;
    }
    case 622: {
        // The arrow points to a map here, so the NPC id is 0. The map record supplies just the
        // name: without it the arrow is still set, with an empty text.
        const CsMapListMng::sMAP* pMap = g_pMapListMng != nullptr ? g_pMapListMng->FindMap(kArrowMapID) : nullptr;
        if (g_pQuestArrow != nullptr)
            g_pQuestArrow->SetArrow(0, kArrowMapID, kArrowMap, pMap != nullptr ? pMap->szName : L"");
        return;
    }
    default: return;
    }
}
