/*
 * Drives the second-password window after its parts are built: it turns the content's
 * notifications into dialogs, mouse input into content calls and the parts into a drawn frame. A
 * notification either refreshes the masked entry or clears the window and builds one dialog or the
 * change question. Clicks come back through the button handlers, which hand the decision to the
 * content or the flow manager. m_eDialog ties the two directions together, since it selects what
 * OK and Cancel do, so it must match the dialog on screen.
 */
#include "client/lobby/cSecondPassword.h"

#include "client/lobby/LobbyLayout.h"

#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/eFlowID.h"
#include "client/ui/cButton.h"
#include "client/ui/CCursor.h"
#include "client/ui/cCheckBox.h"

#include <array>

namespace {

constexpr int kButtonClicked = 4;
constexpr int kCheckBoxToggled = 4;

// What the OK button of each dialog submits.
constexpr std::array<void (SecondPasswordContents::*)(), cSecondPassword::DIALOG_COUNT> kOkActions = {
    &SecondPasswordContents::SubmitNewPassword,     &SecondPasswordContents::SubmitNewPasswordConfirm,
    &SecondPasswordContents::SubmitCurrentPassword, &SecondPasswordContents::SubmitChangePassword,
    &SecondPasswordContents::SubmitChangeConfirm,   &SecondPasswordContents::SubmitCheck,
};
static_assert(kOkActions.size() == cSecondPassword::DIALOG_COUNT, "one action per dialog");

// The three steps of a password change; Cancel leaves only the change there, but returns to the
// login from the other dialogs.
bool IsChangeDialog(cSecondPassword::eDIALOG eDialog)
{
    return eDialog == cSecondPassword::DIALOG_CHANGE_CURRENT || eDialog == cSecondPassword::DIALOG_CHANGE_NEW ||
           eDialog == cSecondPassword::DIALOG_CHANGE_CONFIRM;
}

// Null is accepted because some buttons exist only in certain dialogs, and Clear sets every part
// pointer to null.
bool Clicked(cButton* pButton)
{
    return pButton != nullptr && pButton->Update_ForMouse() == kButtonClicked;
}

} // namespace

cSecondPassword::~cSecondPassword()
{
    // The content is reached through the binding, a member that still exists while this body runs.
    if (m_kContents != nullptr)
        m_kContents->ReleaseBackground();
    Clear();
    m_kCopyright.Delete();
    DeleteScript();
}

bool cSecondPassword::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void cSecondPassword::Notify(const int& nNotifyID, ContentsStream& /*kStream*/)
{
    if (nNotifyID == SecondPasswordContents::NOTIFY_ENTRY) {
        ShowEntry();
        return;
    }
    if (nNotifyID < SecondPasswordContents::NOTIFY_SETUP || nNotifyID > SecondPasswordContents::NOTIFY_CHANGE_QUESTION)
        return;
    // The old parts go first, so the new dialog starts empty and no pointer to a deleted part is
    // left.
    Clear();
    // The question has to be split off before the subtraction: ids 1 to 6 become dialogs 0 to 5 (6
    // gives DIALOG_CHECK), while 7 would give DIALOG_COUNT, which has no row.
    if (nNotifyID == SecondPasswordContents::NOTIFY_CHANGE_QUESTION)
        BuildChangeQuestion();
    else
        BuildDialog(static_cast<eDIALOG>(nNotifyID - SecondPasswordContents::NOTIFY_SETUP));
}

void cSecondPassword::ShowEntry()
{
    if (m_kContents == nullptr)
        return;
    // Only the length of the entry is used: four characters give "****". The string is kept even
    // when no entry text is built.
    m_strShown.assign(m_kContents->GetEntry().size(), L'*');
    if (m_pEntryText != nullptr)
        m_pEntryText->SetText(m_strShown.c_str());
}

// --- frame ---

void cSecondPassword::Update(float fDeltaTime)
{
    if (m_kContents == nullptr)
        return;
    UpdateScript(fDeltaTime);
    if (m_kDialog.GetRoot() != nullptr)
        m_kDialog.UpdateScript(fDeltaTime);
    if (m_kPopup.GetRoot() != nullptr)
        m_kPopup.UpdateScript(fDeltaTime);
}

int cSecondPassword::UpdateMouse()
{
    if (m_kContents == nullptr)
        return 0;
    if (m_kPopup.IsVisible() && m_kPopup.GetRoot() != nullptr) {
        // The question box holds the mouse: the dialog under it is out of reach.
        Clicked(m_apPopupButtons[0]) || Clicked(m_apPopupButtons[1]) ||
            (m_pPopupCheckBox != nullptr && m_pPopupCheckBox->Update_ForMouse() == kCheckBoxToggled);
        // Reported as taken even when no control was hit, so a click beside the buttons goes no
        // further.
        return 1;
    }
    if (m_kDialog.GetRoot() == nullptr || !m_kDialog.IsVisible() || !m_kDialog.IsEnableWindow())
        return 0;
    if (g_pCursor == nullptr || !m_kDialog.IsInWindow(g_pCursor->GetPos()))
        return 0;
    // Stops at the first clicked key, so one call takes at most one key.
    for (cButton* pKey : m_kKeys) {
        if (Clicked(pKey))
            return 1;
    }
    if (Clicked(m_pCancelButton) || Clicked(m_pBackKey) || Clicked(m_pDeleteKey) || Clicked(m_pOkButton) ||
        Clicked(m_pChangeButton))
        return 1;
    return 0;
}

void cSecondPassword::Render3D()
{
    if (m_kContents != nullptr)
        m_kContents->RenderBackground();
}

void cSecondPassword::Render()
{
    if (m_kContents == nullptr)
        return;
    Lobby::RenderCopyrightLines(m_kCopyright);
    if (m_kDialog.GetRoot() != nullptr && m_kDialog.IsVisible()) {
        m_kDialog.RenderScript();
        // The message is a separate list, not a part of the dialog's script, so it is placed
        // relative to the dialog's client corner and follows it.
        const CsPoint kAt = m_kDialog.GetRootClient();
        m_kMessage.Render(kAt.x + 38, kAt.y + 282, m_kMessage.GetLineGap(), cText::ALIGN_LEFT);
    }
    if (m_kPopup.GetRoot() != nullptr && m_kPopup.IsVisible()) {
        m_kPopup.RenderScript();
        const CsPoint kAt = m_kPopup.GetRootClient();
        // 241 is half the box width of 482, so the centred lines sit in the middle of the box.
        m_kPopupMessage.Render(kAt.x + 241, kAt.y + 110, m_kPopupMessage.GetLineGap(), cText::ALIGN_CENTER);
    }
}

// --- actions ---

void cSecondPassword::OnKey(UI::UIEventMng* pSender, void* /*pArgument*/)
{
    auto* pKey = dynamic_cast<cWindow*>(pSender);
    if (m_kContents == nullptr || pKey == nullptr)
        return;
    // The character comes from the data BuildKeypad attached to the key, so the shuffled position
    // does not matter.
    if (auto* pNumber = dynamic_cast<sPasswordNumber*>(pKey->GetUserData()))
        m_kContents->AddChar(pNumber->cCharacter);
}

void cSecondPassword::OnBackKey(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_kContents != nullptr)
        m_kContents->Backspace();
}

void cSecondPassword::OnDeleteKey(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_kContents == nullptr)
        return;
    m_kContents->ClearEntry();
    ShowEntry();
}

void cSecondPassword::OnOk(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    // DIALOG_COUNT means no dialog is built; as an index it would lie one past the last action.
    if (m_kContents == nullptr || m_eDialog == DIALOG_COUNT)
        return;
    (m_kContents->*kOkActions[static_cast<size_t>(m_eDialog)])();
}

void cSecondPassword::OnCancel(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_kContents == nullptr)
        return;
    if (IsChangeDialog(m_eDialog))
        m_kContents->CancelChange();
    else
        m_kContents->CancelToLogin();
}

void cSecondPassword::OnChange(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_kContents != nullptr)
        m_kContents->StartChange();
}

void cSecondPassword::OnRegisterNow(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    // Hiding the box is enough: the set-up dialog already stands under it, and UpdateMouse reaches
    // it once the box is invisible.
    m_kPopup.SetVisible(false);
}

void cSecondPassword::OnRegisterLater(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    // A missing check box counts as unchecked.
    if (m_kContents != nullptr)
        m_kContents->RegisterLater(m_pPopupCheckBox != nullptr && m_pPopupCheckBox->IsCheck());
    m_kPopup.SetVisible(false);
}

void cSecondPassword::OnChangeNow(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_kContents != nullptr)
        m_kContents->StartChange();
}

void cSecondPassword::OnChangeLater(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (g_pFlowMgr != nullptr)
        g_pFlowMgr->ChangeFlow(FLOW_SERVER_SELECT);
}
