/*
 * Keeps the character selection window in step with the slots held by its content. Most button and
 * list events are handed to the content, and the window changes its look when Notify receives a
 * slot number back. Deleting takes two stages: a question in a message box, then a popup whose
 * typed text goes out with RequestDelete. Update and the render methods do nothing while no
 * content is bound.
 */
#include "client/lobby/CCharacterSelect.h"

#include "client/lobby/LobbyText.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_PartObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/eFlowID.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"

#include <string>

namespace {

constexpr float kGrey = 0.98f;

} // namespace

CCharacterSelect::~CCharacterSelect()
{
    // The slots belong to the content, not to the window, so deleting the scripts alone would
    // leave them filled.
    if (m_kContents != nullptr)
        m_kContents->ClearSlots();
    // The box must give up the focus and its text while it still exists, hence before the scripts
    // are deleted.
    if (m_pPopupBox != nullptr) {
        m_pPopupBox->ReleaseFocus(true);
        m_pPopupBox->SetText(L"");
    }
    m_kSlotWidgets.clear();
    DeleteScript();
    m_kMain.DeleteScript();
    m_kList.DeleteScript();
    m_kPopup.DeleteScript();
}

bool CCharacterSelect::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void CCharacterSelect::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    int32_t nSlot = -1;
    // A slot number is read for every notification, although the delete question makes no use of
    // it.
    kStream.ReadInt(nSlot);
    switch (nNotifyID) {
    case CharacterSelectContents::NOTIFY_DELETE_QUESTION:
        ShowPopup(true);
        break;
    case CharacterSelectContents::NOTIFY_DELETED: {
        RefreshSlotItem(nSlot);
        if (m_pSlotList == nullptr)
            break;
        const cListBoxItem* pSelected = m_pSlotList->GetSelectedItem();
        // Only the deletion of the selected slot resets the look. Otherwise start and delete would
        // stay enabled for a slot that is now empty, while deleting another slot must leave the
        // selection alone.
        if (pSelected != nullptr && m_pSlotList->GetItemIndex(pSelected) == nSlot) {
            SetSelectedLook(false, std::wstring());
            m_pSlotList->ReleaseSelect();
        }
        break;
    }
    case CharacterSelectContents::NOTIFY_SELECTION:
        OnSelectionChanged(nSlot);
        break;
    case CharacterSelectContents::NOTIFY_ADDED:
        RefreshSlotItem(nSlot);
        if (m_pSlotList != nullptr) {
            // Releasing first makes this a fresh selection even if the same row was selected
            // before. Selecting a row again has a handler of its own, OnListSelectSame, which
            // starts the character.
            m_pSlotList->ReleaseSelect();
            m_pSlotList->SetSelectIndex(nSlot, true);
        }
        break;
    default:
        break;
    }
}

void CCharacterSelect::RefreshSlotItem(int nSlot)
{
    if (m_kContents == nullptr)
        return;
    if (const CharacterSelectContents::sSlotInfo* pSlot = m_kContents->FindSlot(nSlot))
        UpdateSlotItem(nSlot, *pSlot);
}

void CCharacterSelect::SetSelectedLook(bool bCharacter, const std::wstring& strTitle)
{
    // The start button stands for the whole group: the delete button, banner and title are used
    // below without tests, so they must exist whenever it does.
    if (m_pStart == nullptr)
        return;
    m_pStart->SetEnable(bCharacter);
    m_pDelete->SetEnable(bCharacter);
    m_pTopBanner->SetVisible(bCharacter);
    m_pTitle->SetText(strTitle.c_str());
    m_pTitle->SetColor(kGrey, kGrey, kGrey);
}

void CCharacterSelect::OnSelectionChanged(int nSlot)
{
    if (m_kContents == nullptr)
        return;
    const CharacterSelectContents::sSlotInfo* pSlot = m_kContents->FindSlot(nSlot);
    if (pSlot == nullptr)
        return;
    // An empty slot can be selected too; it disables start and delete, hides the banner and clears
    // the title.
    SetSelectedLook(pSlot->HasCharacter(), pSlot->HasCharacter() ? pSlot->strMapName : std::wstring());
}

void CCharacterSelect::ShowPopup(bool bShow)
{
    if (m_pPopupBox == nullptr)
        return;
    m_kPopup.SetVisible(bShow);
    if (bShow) {
        // OK starts disabled and is enabled by OnPopupText once enough characters are typed.
        m_pPopupOk->SetEnable(false);
        m_pPopupBox->SetFocus();
        return;
    }
    // Closing blanks the box, so the next opening does not show the text typed before.
    m_pPopupBox->ReleaseFocus(true);
    m_pPopupBox->SetText(L"");
}

// ---------------------------------------------------------------- actions

void CCharacterSelect::OnBack(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_kContents != nullptr && g_pFlowMgr != nullptr)
        g_pFlowMgr->ChangeFlow(FLOW_SERVER_SELECT);
}

void CCharacterSelect::OnCreate(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_kContents != nullptr)
        m_kContents->GoToCreate();
}

void CCharacterSelect::OnDelete(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_kContents != nullptr)
        PrintMessageByCode(kMsgDeleteQuestion);
}

void CCharacterSelect::OnStart(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_kContents != nullptr)
        m_kContents->StartSelected();
}

void CCharacterSelect::OnArrowUp(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_pSlotList != nullptr)
        m_pSlotList->SelectPrev();
}

void CCharacterSelect::OnArrowDown(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_pSlotList != nullptr)
        m_pSlotList->SelectNext();
}

void CCharacterSelect::OnListSelect(UI::UIEventMng* /*pSender*/, void* pArgument)
{
    if (m_kContents == nullptr || m_pSlotList == nullptr)
        return;
    // The row's index serves as the slot number, here as in Notify, so the rows must stay in slot
    // order.
    m_kContents->SelectSlot(m_pSlotList->GetItemIndex(static_cast<cListBoxItem*>(pArgument)));
}

void CCharacterSelect::OnListSelectSame(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    // Selecting the row that is already selected acts like the start button.
    if (m_kContents != nullptr)
        m_kContents->StartSelected();
}

void CCharacterSelect::OnPopupText(UI::UIEventMng* /*pSender*/, void* pArgument)
{
    const auto* szText = static_cast<const wchar_t*>(pArgument);
    // A null text counts as length 0. The limit is inclusive: exactly kOkMinLength characters are
    // enough for OK.
    const size_t nLength = szText != nullptr ? std::wcslen(szText) : 0;
    if (m_pPopupOk != nullptr)
        m_pPopupOk->SetEnable(nLength >= static_cast<size_t>(kOkMinLength));
}

void CCharacterSelect::OnPopupCancel(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    ShowPopup(false);
}

void CCharacterSelect::OnPopupOk(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_kContents != nullptr && m_pPopupBox != nullptr) {
        std::wstring strText = m_pPopupBox->GetFullText();
        // RequestDelete receives a pointer into strText, so the copy can be wiped only after the
        // call. ShowPopup(false) then blanks the box itself, whether or not a request was sent.
        m_kContents->RequestDelete(strText.c_str());
        Lobby::WipeText(strText);
    }
    ShowPopup(false);
}

// ---------------------------------------------------------------- frame

void CCharacterSelect::Update(float fDeltaTime)
{
    if (m_kContents == nullptr)
        return;
    UpdateScript(fDeltaTime);
    m_kMain.UpdateScript(fDeltaTime);
    m_kList.UpdateScript(fDeltaTime);
    m_kContents->UpdateSelectedModels(g_dGameTime, fDeltaTime);
}

void CCharacterSelect::RenderModels()
{
    if (m_kContents == nullptr)
        return;
    CharacterSelectContents::sSlotInfo* pSlot = m_kContents->FindSlot(m_kContents->GetSelectedSlot());
    if (pSlot == nullptr)
        return;
    // A braced list needs one element type, so the tamer's pointer is cast to the base class the
    // other two already have. Models a slot lacks are null and skipped.
    for (CsC_AvObject* pModel : {static_cast<CsC_AvObject*>(pSlot->pTamer), pSlot->pPelko, pSlot->pPet}) {
        if (pModel != nullptr)
            pModel->Render();
    }
}

void CCharacterSelect::RenderParts()
{
    if (m_kContents == nullptr)
        return;
    m_kMain.RenderScript();
    m_kList.RenderScript();
    // The popup is drawn last so that it lies over the main part and the list.
    m_kPopup.RenderScript();
}
