// The tutorial model's display of a step (the guide and pointer windows and the highlights) and what the
// quest tracker tells it: the quest the guide shows next and the conditions the client finished.
#include "client/windows/quest/tutorial/CTutorialContents.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/event/ContentsStream.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/quest/tutorial/cIndicatorInfos.h"
#include "client/windows/quest/tutorial/TraceText.h"
#include "client/windows/quest/tutorial/cTutorialQuest.h"
#include "client/windows/quest/tutorial/sTraceData.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/quest/cData_Quest.h"

#include <string>

void CTutorialContents::SetHighlight(const sTraceEffect& kEffect, bool bShow)
{
    if (kEffect.nKind == sTraceEffect::kNpc) {
        const uint32_t nNpcID = static_cast<uint32_t>(kEffect.nTargetID);
        if (g_pNpcObjMng != nullptr)
            g_pNpcObjMng->SetHighlight(&nNpcID, bShow);
    } else if (kEffect.nKind == sTraceEffect::kMonster) {
        if (g_pCharMng != nullptr)
            g_pCharMng->SetMonsterTypeHighlight(static_cast<uint32_t>(kEffect.nTargetID), bShow);
    }
}

void CTutorialContents::ShowTraceData(const sTraceData* pData)
{
    if (g_pGameIF == nullptr)
        return;
    if (pData == nullptr) {
        g_pGameIF->CloseWindow(WT_TUTORIAL_TRACE, 0, false);
        g_pGameIF->CloseWindow(WT_TUTORIAL, 0, false);
        return;
    }
    const sTraceData kData = *pData; // the windows' answers may replace the shown record
    if (!kData.strTooltipImage.empty()) {
        g_pGameIF->OpenWindow(WT_TUTORIAL, 0, 0, true);
        ContentsStream kStream;
        TraceText::Write(kStream, kData.strTooltipImage);
        Notify(NOTIFY_GUIDE_IMAGE, kStream, &IUIContentObserver<CTutorialContents>::Notify);
    } else {
        g_pGameIF->CloseWindow(WT_TUTORIAL, 0, false);
    }
    for (const sTraceEffect& kEffect : kData.kEffects)
        SetHighlight(kEffect, kEffect.bShow != 0);
    // The pointer never takes the mouse and stays above windows raised after it.
    if (cBaseWindow* pPointer = g_pGameIF->OpenWindow(WT_TUTORIAL_TRACE, 0, 0, true)) {
        pPointer->SetPassive(true);
        pPointer->SetStayOnTop(true);
    }
    ContentsStream kStream;
    TraceText::WriteTarget(kStream, kData);
    Notify(NOTIFY_TRACE, kStream, &IUIContentObserver<CTutorialContents>::Notify);
}

void CTutorialContents::NotifyQuestInProgress(int32_t nQuestID) { NotifyQuest(NOTIFY_QUEST_IN_PROGRESS, nQuestID); }

void CTutorialContents::NotifyQuestOffered(int32_t nQuestID) { NotifyQuest(NOTIFY_QUEST_OFFERED, nQuestID); }

void CTutorialContents::NotifyQuestReady(int32_t nQuestID) { NotifyQuest(NOTIFY_QUEST_READY, nQuestID); }

bool CTutorialContents::ReportConditionProgress(int32_t nQuestID, int32_t nIndex, int32_t nValue)
{
    if (g_pDataMng == nullptr)
        return false;
    g_pDataMng->GetQuest().SetCounter(static_cast<uint32_t>(nQuestID), nIndex, nValue);
    if (net::g_pGame != nullptr)
        net::g_pGame->SendAchieve_11001(static_cast<uint16_t>(nQuestID), static_cast<uint8_t>(nIndex),
                                        static_cast<uint8_t>(nValue));
    return true;
}

void CTutorialContents::NotifyQuest(int nNotifyID, int32_t nQuestID)
{
    ContentsStream kStream;
    kStream.WriteInt(nQuestID);
    Notify(nNotifyID, kStream, &IUIContentObserver<CTutorialContents>::Notify);
}

void CTutorialContents::NotifyOwnedFirst(int nNotifyID, int32_t nQuestID)
{
    // After a give-up the indicator set clears its display before the tracker offers the next quest, so
    // the guide shown afterwards never depends on where the two objects lie in memory.
    ContentsStream kStream;
    kStream.WriteInt(nQuestID);
    NotifyFirst(nNotifyID, kStream, &IUIContentObserver<CTutorialContents>::Notify,
                { static_cast<IUIContentObserver<CTutorialContents>*>(m_pIndicator.get()),
                  static_cast<IUIContentObserver<CTutorialContents>*>(m_pTracker.get()) });
}
