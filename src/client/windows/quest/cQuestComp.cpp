// The quest complete window's texts and action, and the bags it keeps from being closed.
#include "client/windows/quest/cQuestRev.h"

#include "client/ui/cGameInterface.h"
#include "client/windows/quest/QuestDialogSteps.h"
#include "client/windows/quest/TalkWindows.h"
#include "client/world/characters/CNpc.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/quest/QuestFields.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/quest/cData_QuestList.h"

cQuestDialog::sLOOK cQuestComp::GetLook() const
{
    return { kWindowName, "Control_G\\Popup\\W2Dlg", "Talk\\Diallog_Sub2.tga", L"완료", 19, "QuestCompleteBtn" };
}

const wchar_t* cQuestComp::GetText(const CsQuestMng::sINFO& kQuest) const
{
    return kQuest.szCompletion;
}

// The bags are locked for as long as the window is open; CloseInternal releases them.
void cQuestComp::Create(int nValue)
{
    cQuestDialog::Create(nValue);
    TalkWindows::SetBagsClosable(false);
}

void cQuestComp::CloseInternal()
{
    // With the talk window still shown the bags stay locked.
    if (!cGameInterface::IsShowWindowSafe(WT_TALK))
        TalkWindows::SetBagsClosable(true);
    cBaseWindow::CloseInternal();
}

void cQuestComp::RunAction()
{
    if (m_pQuest == nullptr || g_pDataMng == nullptr)
        return;
    const CsQuestMng::sINFO& kQuest = *m_pQuest;
    // Taken before Close, because Destroy sets m_pQuest and m_pNpc to null. The quest reference
    // points at the record itself, not at the window's member.
    CsC_AvObject* pNpc = m_pNpc;
    Close(false);
    // Such a quest is accepted here first, so that CompleteQuest finds it in progress.
    const bool bAtOnce = nQuestField::AcceptsOnCompletion(kQuest);
    if (bAtOnce)
        QuestDialogSteps::Accept(kQuest, pNpc);
    cData_Quest& kQuests = g_pDataMng->GetQuest();
    const CNpc* pTaker = AsNpc(pNpc);
    // Only an NPC of the MAP_NPC kind has its quest list looked up; for others CompleteQuest gets
    // null.
    cNpcQuestList* pList = pTaker != nullptr && pTaker->GetStandalone() == CNpc::MAP_NPC
                               ? g_pDataMng->GetQuestList().FindNpcList(pTaker->GetNpcID())
                               : nullptr;
    // On failure there is no talk animation and no return to the talk window, though this window
    // is already closed.
    if (!kQuests.CompleteQuest(kQuest, pList)) {
        // A quest taken only to be handed in at once must not stay in progress.
        if (bAtOnce)
            kQuests.DropQuest(kQuest.nQuestID);
        return;
    }
    if (CNpc* pTalker = AsNpc(pNpc))
        pTalker->PlayTalkAni(CNpc::ANI_TALK_2);
    AfterQuestChange(pNpc);
}
