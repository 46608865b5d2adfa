/*
 * Takes a quest for the quest dialogues through the player data, choosing the request by the
 * quest's giver kind, and then has the running quests' conditions counted again.
 */
#include "client/windows/quest/QuestDialogSteps.h"

#include "client/world/characters/CNpc.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/quest/QuestFields.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/quest/cData_QuestList.h"

namespace QuestDialogSteps {

bool Accept(const CsQuestMng::sINFO& kQuest, CsC_AvObject* pNpc)
{
    if (g_pDataMng == nullptr)
        return false;
    cData_Quest& kQuests = g_pDataMng->GetQuest();
    bool bTaken = false;
    switch (nQuestField::GiverKind(kQuest)) {
    case nQuestField::kGiverNpc: {
        const CNpc* pGiver = AsNpc(pNpc);
        // The giver's own quest list goes along with the request; it stays null when pNpc is no
        // CNpc.
        cNpcQuestList* pList = pGiver != nullptr ? g_pDataMng->GetQuestList().FindNpcList(pGiver->GetNpcID()) : nullptr;
        bTaken = kQuests.AcceptQuest(kQuest, pList);
        break;
    }
    case nQuestField::kGiverNone: bTaken = kQuests.AcceptQuest(kQuest); break;
    default: return false;
    }
    // Runs after a refused request too; only a missing data manager or another giver kind returns
    // earlier.
    kQuests.CheckConditions(cData_Quest::kAllKinds);
    return bTaken;
}

} // namespace QuestDialogSteps
