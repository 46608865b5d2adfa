/*
 * Registers the quest group's windows and carries requests from the quest data and the NPC code to
 * whichever of them exist. Each function looks its window up anew and keeps no pointer, so a
 * window that is not made is passed over. Changes to the quest state reach the list and the
 * helper, talk requests end in cTalk, and the notification button is opened or replayed.
 */
#include "client/windows/quest/QuestWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/quest/TalkWindows.h"
#include "client/windows/quest/cQuestDiscript.h"
#include "client/windows/quest/cQuestHelper.h"
#include "client/windows/quest/cQuestList.h"
#include "client/windows/quest/cPelkoTalk.h"
#include "client/windows/quest/cQuestRev.h"
#include "client/windows/quest/cSkillForster.h"
#include "client/windows/quest/cTalk.h"
#include "client/windows/quest/cVokarQuest.h"
#include "client/windows/quest/map/MapNpcMarks.h"
#include "client/windows/quest/map/cMiniMap.h"
#include "client/windows/quest/map/cSmallMap.h"
#include "client/windows/quest/map/cZoneMap.h"
#include "client/windows/quest/tutorial/cTutorialGuideUI.h"
#include "client/windows/quest/tutorial/cTutorialTraceWindow.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/quest/cData_QuestList.h"

void RegisterQuestWindows()
{
    RegisterWindow<cQuestList>();
    RegisterWindow<cQuestDiscript>();
    RegisterWindow<cQuestHelper>();
    RegisterWindow<cMapNpcMarkPool>();
    RegisterWindow<cMiniMap>();
    RegisterWindow<cSmallMap>();
    RegisterWindow<cZoneMap>();

    RegisterWindow<cTalk>();
    RegisterWindow<cQuestRev>();
    RegisterWindow<cQuestComp>();
    RegisterWindow<cVokarQuest>();
    RegisterWindow<cSkillForster>();
    RegisterWindow<cPelkoTalk>();
    RegisterWindow<cTutorialGuideUI>();
    RegisterWindow<cTutorialTraceWindow>();
}

namespace QuestWindows {

void OnQuestSlotTaken(int nSlot)
{
    // The slot is checked against kActiveSlots before it indexes the active slots, so an
    // out-of-range value adds nothing to the list.
    if (auto* pList = cGameInterface::GetWindowSafe<cQuestList>(); pList != nullptr && g_pDataMng != nullptr && nSlot >= 0 &&
                                                 nSlot < nQuest::kActiveSlots) {
        const uint16_t nQuestID = g_pDataMng->GetQuest().GetInfo().GetActiveSlots()[nSlot].nQuestID;
        // A quest id of 0 marks a slot without a quest, which gets no entry.
        if (nQuestID != 0)
            pList->AddQuestEntry(nSlot, nQuestID, false);
    }
    // The helper rebuilds even when the list is missing or the slot was rejected above.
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

void OpenNpcTalk(CsC_AvObject* pNpc)
{
    TalkWindows::OpenTalk(pNpc, true);
}

CsC_AvObject* GetTalkNpc()
{
    // Only a shown window counts: a talk window that exists but is hidden may still hold an
    // earlier target.
    const cTalk* pTalk = cGameInterface::GetShownWindowSafe<cTalk>();
    return pTalk != nullptr ? pTalk->GetTarget() : nullptr;
}

uint32_t GetTalkNpcID()
{
    if (const cTalk* pTalk = cGameInterface::GetShownWindowSafe<cTalk>())
        return pTalk->GetTargetNpcID();
    // Without a shown talk window the id comes from the window manager's event state.
    return g_pGameIF != nullptr ? g_pGameIF->GetEventState().nGotchaNpcID : 0;
}

void ShowQuestTalk(const wchar_t* szText)
{
    // The partner in the conversation is settled before the window opens: the shown talk window's
    // NPC first, else the NPC manager's current target. It may still be null when it is handed on.
    CsC_AvObject* pNpc = GetTalkNpc();
    if (pNpc == nullptr && g_pNpcObjMng != nullptr)
        pNpc = g_pNpcObjMng->GetTarget();
    // The cast gives null when no talk window could be opened, and the text is then dropped.
    if (auto* pTalk = dynamic_cast<cTalk*>(cGameInterface::OpenWindowSafe(cTalk::kWindowType)))
        pTalk->SetTarget(pNpc, false, szText);
}

void ShowQuestButton()
{
    // A button already on screen is not opened a second time; it only plays its appearance again.
    if (auto* pButton = cGameInterface::GetShownWindowSafe<cVokarQuest>()) {
        pButton->StartAppear();
        return;
    }
    cGameInterface::OpenWindowSafe(cVokarQuest::kWindowType, 0, 0, false);
}

void RebuildDeviceQuests()
{
    // The list and helper are refreshed in any case, with the description kept; only the button
    // depends on there being available or finished quests.
    Refresh(true);
    if (g_pDataMng != nullptr && g_pDataMng->GetQuestList().HasAvailableOrDone())
        ShowQuestButton();
}

} // namespace QuestWindows
