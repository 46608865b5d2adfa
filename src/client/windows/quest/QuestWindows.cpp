#include "client/windows/quest/QuestWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/quest/cQuestDiscript.h"
#include "client/windows/quest/cQuestHelper.h"
#include "client/windows/quest/cQuestList.h"
#include "client/windows/quest/map/MapNpcMarks.h"
#include "client/windows/quest/map/cMiniMap.h"
#include "client/windows/quest/map/cSmallMap.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/quest/cData_Quest.h"

void RegisterQuestWindows()
{
    RegisterWindow<cQuestList>();
    RegisterWindow<cQuestDiscript>();
    RegisterWindow<cQuestHelper>();
    RegisterWindow<cMapNpcMarkPool>();
    RegisterWindow<cMiniMap>();
    RegisterWindow<cSmallMap>();
}

namespace QuestWindows {

void OnQuestSlotTaken(int nSlot)
{
    if (auto* pList = cGameInterface::GetWindowSafe<cQuestList>(); pList != nullptr && g_pDataMng != nullptr && nSlot >= 0 &&
                                                 nSlot < nQuest::kActiveSlots) {
        const uint16_t nQuestID = g_pDataMng->GetQuest().GetInfo().GetActiveSlots()[nSlot].nQuestID;
        if (nQuestID != 0)
            pList->AddQuestEntry(nSlot, nQuestID, false);
    }
    if (auto* pHelper = cGameInterface::GetWindowSafe<cQuestHelper>())
        pHelper->ResetHelperList();
}

void Refresh(bool bKeepDescription)
{
    if (auto* pList = cGameInterface::GetWindowSafe<cQuestList>())
        pList->RefreshList(bKeepDescription);
    if (auto* pHelper = cGameInterface::GetWindowSafe<cQuestHelper>())
        pHelper->ResetHelperList();
}

unsigned int GetShownQuestID()
{
    const auto* pDescription = cGameInterface::GetWindowSafe<cQuestDiscript>();
    return pDescription != nullptr ? pDescription->GetQuestID() : 0;
}

} // namespace QuestWindows
