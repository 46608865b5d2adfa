/*
 * Asks the player for a confirmation text and hands it to the evolution store model. The model
 * drives the display: one notification shows the prompt and focuses the box, another clears and
 * hides it, so the buttons call the model and do not hide anything themselves. Each edit passes
 * through OnEditChanged to OnTextChanged, which switches the OK button. The model is bound at
 * construction but the controls exist only between Create and Destroy, so the handlers test their
 * control pointers.
 */
#include "client/windows/character/cInputPasswordUI.h"

#include "client/lobby/LobbyText.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/windows/character/cEvolutionStoreContents.h"

namespace {

constexpr int kButtonClick = 1;
constexpr int kTextChanged = 0;
constexpr float kWhite = 0.98f;

cText::sTEXTINFO ButtonLabel(const std::wstring& strText)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(13, kWhite, kWhite, kWhite);
    kInfo.uAlign = cText::ALIGN_CENTER;
    kInfo.SetText(strText);
    return kInfo;
}

} // namespace

// Notifications can arrive from here on, even before Create. If no model is found, BindContents
// can be called again later.
cInputPasswordUI::cInputPasswordUI()
    : m_kContents(this,
                  {cEvolutionStoreContents::NOTIFY_ASK_CONFIRMATION, cEvolutionStoreContents::NOTIFY_CONFIRMATION_DONE})
{
    BindContents();
}

cInputPasswordUI::~cInputPasswordUI()
{
    Destroy();
}

bool cInputPasswordUI::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void cInputPasswordUI::Create()
{
    // Centred across the screen at a fixed height: on a screen 1024 wide the left edge is (1024 -
    // 482) / 2 = 271.
    InitScript("Lobby\\Popup_Notification.tga", (g_nScreenWidth - kWidth) / 2, kTop, kWidth, kHeight, false);
    // Without a service configuration, password kind 0 picks the prompt.
    const int nKind = g_pServiceConfig != nullptr ? g_pServiceConfig->GetPasswordKind() : 0;
    const Lobby::sPASSWORD_PROMPT kPrompt = Lobby::PasswordPrompt(nKind);
    AddTitle(kPrompt.strTitle.c_str(), 0, 20, 15, 1.0f, 0.17f, 0.17f);
    cText::sTEXTINFO kMessage;
    kMessage.InitDefaultFont(11, kWhite, kWhite, kWhite);
    kMessage.uAlign = cText::ALIGN_CENTER;
    kMessage.SetText(kPrompt.strMessage);
    m_pMessage = AddText(&kMessage, kWidth / 2, 90);
    AddSprite(62, 160, 358, 48, "Lobby\\CharacterSelect\\lobby_Password_glow.tga");

    cText::sTEXTINFO kInput;
    kInput.InitDefaultFont(13, kWhite, kWhite, kWhite);
    m_pEditBox = new cEditBox;
    m_pEditBox->Init(GetRoot(), 80, 175, 355, 40, kInput, false);
    m_pEditBox->m_nMaxLength = kMaxLength;
    m_pEditBox->m_bTypingSound = true;
    m_pEditBox->CreateCaret(kWhite, kWhite, kWhite);
    if (kPrompt.bMasked)
        m_pEditBox->GetInputLabel()->SetMask(true, L'*');
    m_pEditBox->AddEvent(kTextChanged, this, &cInputPasswordUI::OnEditChanged);
    // Added as a child control, which is why Destroy leaves its deletion to DeleteScript and just
    // clears the pointer.
    AddChildControl(m_pEditBox);

    m_pCancel = AddButton(91, 230, 137, 46, 0, 46, "CommonUI\\Simple_btn_Cancel.tga", UI_SOUND_NONE);
    cText::sTEXTINFO kCancel = ButtonLabel(GetUIText("CHARACTER_SELECT_DELETE_CANCEL"));
    m_pCancel->SetTextInfo(&kCancel);
    m_pCancel->AddEvent(kButtonClick, this, &cInputPasswordUI::OnCancelClick);
    m_pOk = AddButton(254, 230, 137, 46, 0, 46, "CommonUI\\Simple_btn_Ok.tga", UI_SOUND_NONE);
    cText::sTEXTINFO kOk = ButtonLabel(TranslateKorToEng(L"확인"));
    m_pOk->SetTextInfo(&kOk);
    m_pOk->AddEvent(kButtonClick, this, &cInputPasswordUI::OnOkClick);
    // Matches the empty box: 0 characters is below the minimum of 4.
    m_pOk->SetEnable(false);
    SetVisible(false);
}

void cInputPasswordUI::Destroy()
{
    if (m_pEditBox != nullptr) {
        // The shown text and the input context hold what was typed.
        m_pEditBox->ReleaseFocus(true);
        m_pEditBox->SetText(L"");
    }
    DeleteScript();
    // The model binding outlives the controls, so the pointers are cleared for a later
    // notification to find null.
    m_pMessage = nullptr;
    m_pEditBox = nullptr;
    m_pCancel = nullptr;
    m_pOk = nullptr;
}

void cInputPasswordUI::Notify(const int& nNotifyID, ContentsStream&)
{
    switch (nNotifyID) {
    case cEvolutionStoreContents::NOTIFY_ASK_CONFIRMATION:
        if (m_pEditBox != nullptr)
            m_pEditBox->SetFocus();
        SetVisible(true);
        break;
    case cEvolutionStoreContents::NOTIFY_CONFIRMATION_DONE:
        if (m_pEditBox != nullptr) {
            m_pEditBox->ReleaseFocus(true);
            m_pEditBox->SetText(L"");
        }
        // Called directly so that OK is disabled whether or not SetText raises the edit event, and
        // also when there is no box.
        OnTextChanged(std::wstring());
        SetVisible(false);
        break;
    default:
        break;
    }
}

void cInputPasswordUI::OnTextChanged(const std::wstring& strText)
{
    // "abc" has 3 characters and leaves OK disabled; "abcd" has 4 and enables it.
    if (m_pOk != nullptr)
        m_pOk->SetEnable(strText.size() >= kMinimumLength);
}

// Works on the text passed with the event, since the box's own text is still the old one at this
// point. A null argument counts as empty text. The local copy is wiped once the length has been
// judged.
void cInputPasswordUI::OnEditChanged(UI::UIEventMng*, void* pArgument)
{
    // The box tells the shown text before it keeps the new one as its own.
    std::wstring strText = pArgument != nullptr ? static_cast<const wchar_t*>(pArgument) : L"";
    OnTextChanged(strText);
    Lobby::WipeText(strText);
}

void cInputPasswordUI::OnOk()
{
    if (m_kContents == nullptr || m_pEditBox == nullptr)
        return;
    // A local copy is taken for the model and wiped right after the call.
    std::wstring strText = m_pEditBox->GetFullText();
    m_kContents->ConfirmPassword(strText);
    Lobby::WipeText(strText);
}

void cInputPasswordUI::OnOkClick(UI::UIEventMng*, void*)
{
    OnOk();
}

// Leaves the hiding to the model's notification, so Cancel and a finished confirmation share one
// clean-up path in Notify.
void cInputPasswordUI::OnCancelClick(UI::UIEventMng*, void*)
{
    if (m_kContents != nullptr)
        m_kContents->CancelPassword();
}

bool cInputPasswordUI::Update_ForMouse()
{
    if (!IsVisible())
        return false;
    // A handled Cancel ends the pass, so OK is not asked in the same one.
    if (m_pCancel != nullptr && m_pCancel->Update_ForMouse() != 0)
        return true;
    if (m_pOk != nullptr)
        m_pOk->Update_ForMouse();
    return true;
}
