/*
 * Builds the next-stage pop-up from the stage model's points and stage numbers and turns its
 * buttons into model calls. Whether the player leads is decided once, while the buttons are made,
 * and then selects both the message and the buttons' enabled state. A change of party leader does
 * not alter a window already built.
 */
#include "client/windows/event/infinitewar/CInfiniteWarNextStagedWindow.h"

#include "base/StringReplace.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cButton.h"

InfiniteWarPopup::sLOOK CInfiniteWarNextStagedWindow::GetLook() const
{
    return {"CommonUI\\CommonUI_popup.tga", "INFINITEWAR_NEXTSTAGE_WINDOW_TITLE", 75};
}

std::wstring CInfiniteWarNextStagedWindow::BuildMessage()
{
    CInfiniteWarContents* pModel = GetModel();
    // AddBottomButtons sets m_bLeads, so it has to run before this; until then the initial false
    // picks the member text.
    std::wstring strText = GetUIText(m_bLeads ? "INFINITEWAR_NEXTSTAGE_WINDOW_MASTER_MESSAGE"
                                              : "INFINITEWAR_NEXTSTAGE_WINDOW_MEMBER_MESSAGE");
    if (pModel == nullptr)
        return strText;
    ReplaceAllW(strText, L"#totalpoint#", InfiniteWarPoints(pModel->GetPoints()));
    ReplaceAllW(strText, L"#winPoint#", InfiniteWarPoints(pModel->GetNextStageWinPoint()));
    ReplaceAllW(strText, L"#losePoint#", InfiniteWarPoints(pModel->GetNextStageLosePoint()));
    ReplaceAllWithInt(strText, L"#curStage#", pModel->GetCurrentStage());
    return strText;
}

void CInfiniteWarNextStagedWindow::AddBottomButtons()
{
    CInfiniteWarContents* pModel = GetModel();
    m_bLeads = pModel != nullptr && pModel->IsPartyLeaderOrSolo();
    // A braced list is evaluated left to right, so OK is added first and gets index 0, which
    // OnBottomButton relies on.
    for (cButton* pButton : {AddBottomButton(91, "INFINITEWAR_NEXTSTAGE_WINDOW_OK_BTN"),
                             AddBottomButton(254, "INFINITEWAR_NEXTSTAGE_WINDOW_WAIT_BTN")})
        pButton->SetEnable(m_bLeads);
}

void CInfiniteWarNextStagedWindow::OnBottomButton(size_t nIndex, CInfiniteWarContents& kModel)
{
    if (nIndex == 0)
        kModel.SendNextStage();
    else
        kModel.ShowNextStageWindow(false);
}
