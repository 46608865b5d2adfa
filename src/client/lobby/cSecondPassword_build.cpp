// The second-password window's layout: the dialogs, the keypad and the two question boxes.

#include "client/lobby/cSecondPassword.h"

#include "client/lobby/KeypadShuffle.h"
#include "client/lobby/LobbyLayout.h"
#include "client/lobby/LobbyText.h"

#include "client/shell/CServiceConfig.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cStringList.h"

#include <array>
#include <string>

namespace {

using Lobby::MakeTextInfo;

constexpr const char* kDialogPicture = "Lobby\\SecondPassword\\lobby_popup_password.tga";
constexpr const char* kGlowPicture = "Lobby\\SecondPassword\\lobby_Password_glow.tga";
constexpr const char* kKeyPicture = "Lobby\\SecondPassword\\lobby_Password_numpad.tga";
constexpr const char* kBackKeyPicture = "Lobby\\SecondPassword\\lobby_Password_numpad_back.tga";
constexpr const char* kDeleteKeyPicture = "Lobby\\SecondPassword\\lobby_Password_numpad_del.tga";
constexpr const char* kQuestionPicture = "Lobby\\popup_Notification.tga";
constexpr const char* kOkPicture = "CommonUI\\Simple_btn_Ok.tga";
constexpr const char* kOkPictureUpper = "CommonUI\\Simple_btn_OK.tga";
constexpr const char* kCancelPicture = "CommonUI\\Simple_btn_Cancel.tga";
constexpr const char* kSmallPicture = "CommonUI\\Simple_btn_S.tga";

// Every dialog button sits in this row; the table only varies x. The row ends at 404 + 46 = 450,
// inside the dialog height of 460.
constexpr int kButtonY = 404;
constexpr int kButtonWidth = 137;
constexpr int kButtonHeight = 46;
constexpr int kButtonSound = 4;
constexpr int kKeySound = 9;
// Slightly smaller than the 50-pixel key pitch, so the back and delete keys fit into grid cells of
// the keypad.
constexpr int kEditKeySize = 48;
constexpr float kLabelGrey = 0.98f;

// One button of a dialog: its x, picture and label; an empty label key ends the row's list.
struct sDIALOG_BUTTON
{
    // Measured from the dialog's left edge, not the screen's.
    int x;
    const char* szPicture;
    // BuildDialog tests this for null only on the change button; OK and Cancel are built
    // unconditionally, so each row must fill them in.
    const char* szLabelKey;
};

// A dialog: title and message keys, the OK button, the cancel button and the change button (check only).
struct sDIALOG_ROW
{
    const char* szTitleKey;
    const char* szMessageKey;
    sDIALOG_BUTTON kOk;
    sDIALOG_BUTTON kCancel;
    sDIALOG_BUTTON kChange;
};

// Indexed by eDIALOG, so the rows must keep the enum's order. The x values set the 137-pixel
// buttons edge to edge: 90 + 137 = 227 for two buttons, and 21, 158, 295 for the three of the
// check dialog, which ends at 432 of 452 pixels.
constexpr std::array<sDIALOG_ROW, cSecondPassword::DIALOG_COUNT> kDialogs = {{
    {"SECONDPASSWORD_TITLE_SETUP",
     "SECONDPASSWORD_SETUP_MESSAGE",
     {227, kOkPicture, "SECONDPASSWORD_STRING_REGISTER"},
     {90, kCancelPicture, "SECONDPASSWORD_STRING_REGISTER_CANCEL"},
     {0, nullptr, nullptr}},
    {"SECONDPASSWORD_TITLE_CONFIRMSETUP",
     "SECONDPASSWORD_SETUP_MESSAGE",
     {227, kOkPictureUpper, "SECONDPASSWORD_STRING_REGISTER"},
     {90, kCancelPicture, "SECONDPASSWORD_STRING_REGISTER_CANCEL"},
     {0, nullptr, nullptr}},
    {"SECONDPASSWORD_CHANGE_WINDOW_CURRENT_INPUT_TITLE",
     "SECONDPASSWORD_CHANGE_WINDOW_CURRENT_INPUT_MESSAGE",
     {227, kOkPicture, "SECONDPASSWORD_CHANGE_WINDOW_CURRENT_INPUT_CONFIRM"},
     {90, kCancelPicture, "SECONDPASSWORD_CHANGE_WINDOW_CURRENT_INPUT_CANCEL"},
     {0, nullptr, nullptr}},
    {"SECONDPASSWORD_CHANGE_WINDOW_CHANGE_INPUT_TITLE",
     "SECONDPASSWORD_CHANGE_WINDOW_CHANGE_INPUT_MESSAGE",
     {227, kOkPicture, "SECONDPASSWORD_CHANGE_WINDOW_CHANGE_INPUT_CONFIRM"},
     {90, kCancelPicture, "SECONDPASSWORD_CHANGE_WINDOW_CHANGE_INPUT_CANCEL"},
     {0, nullptr, nullptr}},
    {"SECONDPASSWORD_CHANGE_WINDOW_CHANGECONFIRM_INPUT_TITLE",
     "SECONDPASSWORD_CHANGE_WINDOW_CHANGECONFIRM_INPUT_MESSAGE",
     {227, kOkPictureUpper, "SECONDPASSWORD_CHANGE_WINDOW_CHANGECONFIRM_INPUT_CONFIRM"},
     {90, kCancelPicture, "SECONDPASSWORD_CHANGE_WINDOW_CHANGECONFIRM_INPUT_CANCEL"},
     {0, nullptr, nullptr}},
    {"SECONDPASSWORD_TITLE_CONFIRM",
     "SECONDPASSWORD_CONFIRM_MESSAGE",
     {295, kOkPicture, "SECONDPASSWORD_STRING_CONFIRM"},
     {158, kCancelPicture, "SECONDPASSWORD_STRING_CONFIRM_CANCEL"},
     {21, kOkPicture, "SECONDPASSWORD_STRING_CONFIRM_CHANGE"}},
}};
static_assert(kDialogs.size() == cSecondPassword::DIALOG_COUNT, "one row per dialog");

// The style is taken by value, so setting the text here leaves the caller's copy unchanged;
// BuildKeypad reuses one style for all its keys.
void SetLabel(cButton* pButton, const wchar_t* szText, cText::sTEXTINFO kInfo)
{
    kInfo.SetText(szText);
    pButton->SetTextInfo(&kInfo);
}

} // namespace

void cSecondPassword::Build()
{
    InitScript(nullptr, 0, 0, g_nScreenWidth, g_nScreenHeight, false);
    Lobby::AddCopyrightLines(m_kCopyright);
    // UpdateMouse asks the question box before the dialog, so it has to start hidden.
    m_kPopup.SetVisible(false);
    if (m_kContents == nullptr)
        return;
    m_kContents->LoadBackground();
    switch (m_kContents->GetMode()) {
    case SecondPasswordContents::MODE_REGISTER:
        BuildDialog(DIALOG_SETUP);
        // Built after the dialog and shown over it; the dialog stays in place for when the user
        // chooses to register now.
        if (g_pServiceConfig != nullptr && g_pServiceConfig->AsksSecondPasswordRegistration())
            BuildRegisterQuestion();
        break;
    case SecondPasswordContents::MODE_CHECK:
        BuildDialog(DIALOG_CHECK);
        break;
    // Other modes start without a dialog; one appears when the content sends a notification.
    default:
        break;
    }
}

cButton* cSecondPassword::AddDialogButton(int x, const char* szTexture, const char* szLabelKey)
{
    cButton* pButton =
        m_kDialog.AddButton(x, kButtonY, kButtonWidth, kButtonHeight, 0, kButtonHeight, szTexture, kButtonSound);
    SetLabel(pButton, Lobby::UIText(szLabelKey).c_str(),
             MakeTextInfo(13, kLabelGrey, kLabelGrey, kLabelGrey, cText::ALIGN_CENTER, true));
    return pButton;
}

// Builds one dialog from its table row. The caller must pass a value below DIALOG_COUNT, which has
// no row, and the window must be freshly made or cleared, as Notify ensures: otherwise a change
// button pointer from an earlier dialog would survive.
void cSecondPassword::BuildDialog(eDIALOG eDialog)
{
    const sDIALOG_ROW& kRow = kDialogs[static_cast<size_t>(eDialog)];
    // Recorded for OnOk and OnCancel, which choose their content call by it.
    m_eDialog = eDialog;
    m_kDialog.InitScript(kDialogPicture, kDialogX, kDialogY, kDialogWidth, kDialogHeight, false, ANCHOR_CENTER,
                         ANCHOR_CENTER);
    m_kDialog.AddTitle(Lobby::UIText(kRow.szTitleKey).c_str(), 0, 20, 15, 0.65f, 1.0f, 0.0f);
    m_kDialog.AddSprite(47, 75, 358, 48, kGlowPicture);

    cText::sTEXTINFO kEntry = MakeTextInfo(13, 0.549f, 1.0f, 1.0f);
    m_pEntryText = m_kDialog.AddText(&kEntry, 61, 91);
    if (m_pEntryText != nullptr)
        m_pEntryText->SetMask(true, L'*'); // never a clicked character in clear

    cText::sTEXTINFO kMessage = MakeTextInfo(11, 0.2f, 0.6f, 1.0f);
    kMessage.SetLineGap(3);
    // Wrapped at 380 pixels; drawn from x 38 by Render, the lines end by 418, inside the dialog's
    // 452.
    Lobby::ParseInto(m_kMessage, kRow.szMessageKey, kMessage, 380);
    // The gap is set on the list as well as on the text style, because Render passes the list's
    // own gap when it draws.
    m_kMessage.SetLineGap(3);

    m_pOkButton = AddDialogButton(kRow.kOk.x, kRow.kOk.szPicture, kRow.kOk.szLabelKey);
    m_pOkButton->AddEvent(1, this, &cSecondPassword::OnOk);
    m_pCancelButton = AddDialogButton(kRow.kCancel.x, kRow.kCancel.szPicture, kRow.kCancel.szLabelKey);
    m_pCancelButton->AddEvent(1, this, &cSecondPassword::OnCancel);
    // Only the check row has a label here; in the other dialogs m_pChangeButton stays null and
    // UpdateMouse skips it.
    if (kRow.kChange.szLabelKey != nullptr) {
        m_pChangeButton = AddDialogButton(kRow.kChange.x, kRow.kChange.szPicture, kRow.kChange.szLabelKey);
        m_pChangeButton->AddEvent(1, this, &cSecondPassword::OnChange);
    }
    BuildKeypad();
    // Needs m_pEntryText from above; it brings the new text in line with whatever entry the
    // content holds now.
    ShowEntry();
}

// Lays the shuffled characters out row by row, then adds the two editing keys at fixed places.
// Those places are cells of the same grid: 303 = 53 + 5 * 50, 353 = 53 + 6 * 50 and 217 = 117 + 2
// * 50, the last two cells of the third row. So 19 characters fit at most; a twentieth (i = 19)
// would land on the back key.
void cSecondPassword::BuildKeypad()
{
    const std::wstring strKeys = Lobby::ShuffleKeypad();
    cText::sTEXTINFO kLabel = MakeTextInfo(15, 0.02f, cText::ALIGN_CENTER);
    kLabel.bShadow = 0;
    m_kKeys.clear();
    for (int i = 0; i < static_cast<int>(strKeys.size()); ++i) {
        // Key i = 9 falls in column 2 of row 1, at (153, 167).
        const int x = kKeyLeft + kKeyPitch * (i % kKeyColumns);
        const int y = kKeyTop + kKeyPitch * (i / kKeyColumns);
        cButton* pKey = m_kDialog.AddButton(x, y, kKeyPitch, kKeyPitch, 0, kEditKeySize, kKeyPicture, kKeySound);
        // The label needs a terminated string, so the single character gets its own two-element
        // buffer.
        const wchar_t szCharacter[2] = {strKeys[static_cast<size_t>(i)], L'\0'};
        SetLabel(pKey, szCharacter, kLabel);
        // OnKey reads the character from here, so it must be the same one the label shows.
        pKey->SetUserData(new sPasswordNumber(strKeys[static_cast<size_t>(i)]));
        pKey->AddEvent(1, this, &cSecondPassword::OnKey);
        // Kept for the mouse loop only; the dialog owns the keys, and Clear empties this list
        // together with it.
        m_kKeys.push_back(pKey);
    }
    m_pBackKey = m_kDialog.AddButton(kBackKeyX, kEditKeyY, kEditKeySize, kEditKeySize, 0, kEditKeySize, kBackKeyPicture,
                                     kKeySound);
    m_pBackKey->AddEvent(1, this, &cSecondPassword::OnBackKey);
    m_pDeleteKey = m_kDialog.AddButton(kDeleteKeyX, kEditKeyY, kEditKeySize, kEditKeySize, 0, kEditKeySize,
                                       kDeleteKeyPicture, kKeySound);
    m_pDeleteKey->AddEvent(1, this, &cSecondPassword::OnDeleteKey);
}

// The part both questions share: picture, title and wrapped message. The buttons are added by the
// caller, which also makes the box visible once it is complete.
void cSecondPassword::BuildQuestionFrame(const char* szTitleKey, const char* szMessageKey)
{
    m_kPopup.InitScript(kQuestionPicture, kPopupX, kPopupY, kPopupWidth, kPopupHeight, false, ANCHOR_CENTER,
                        ANCHOR_CENTER);
    m_kPopup.AddTitle(Lobby::UIText(szTitleKey).c_str(), 0, 20, 15, 1.0f, 0.17f, 0.17f);
    // Left-aligned lines: the list centres each line where it draws it (Render), and a centred text would
    // be moved by half its width a second time.
    cText::sTEXTINFO kMessage = MakeTextInfo(12, 1.0f);
    kMessage.SetLineGap(5);
    // At most 350 pixels wide and centred on x 241, so a full line spans 66 to 416 of the box's
    // 482.
    Lobby::ParseInto(m_kPopupMessage, szMessageKey, kMessage, 350);
    m_kPopupMessage.SetLineGap(5);
}

// The callers place the pair at x 91 and 254, which leaves 91 pixels free on both sides: 254 + 137
// = 391, and 482 - 391 = 91.
cButton* cSecondPassword::AddQuestionButton(int x, const char* szLabelKey)
{
    cButton* pButton =
        m_kPopup.AddButton(x, 230, kButtonWidth, kButtonHeight, 0, kButtonHeight, kSmallPicture, kButtonSound);
    SetLabel(pButton, Lobby::UIText(szLabelKey).c_str(),
             MakeTextInfo(13, kLabelGrey, kLabelGrey, kLabelGrey, cText::ALIGN_CENTER, true));
    return pButton;
}

void cSecondPassword::BuildRegisterQuestion()
{
    BuildQuestionFrame("SECONDPASSWORD_REGIST_ASK_TITLE", "SECONDPASSWORD_REGIST_ASK_MSG");
    m_pPopupCheckBox = m_kPopup.AddCheckBox(420, 195, 19, 19, 0, 19, "CommonUI\\CheckBT.tga", 6);
    cText::sTEXTINFO kBoxLabel = MakeTextInfo(11, 0.549f, 1.0f, 1.0f, cText::ALIGN_RIGHT);
    kBoxLabel.SetText(Lobby::UIText("SECONDPASSWORD_CHECKBOX_ONEDAY_SKIP"));
    // Right-aligned at x 410, so the label stays 10 pixels left of the check box at 420 whatever
    // its length.
    m_kPopup.AddText(&kBoxLabel, 410, 197);
    m_apPopupButtons[0] = AddQuestionButton(91, "SECONDPASSWORD_REGIST_CONFIG_BUTTON");
    m_apPopupButtons[0]->AddEvent(1, this, &cSecondPassword::OnRegisterNow);
    m_apPopupButtons[1] = AddQuestionButton(254, "SECONDPASSWORD_REGIST_LATER_BUTTON");
    m_apPopupButtons[1]->AddEvent(1, this, &cSecondPassword::OnRegisterLater);
    // Build and Clear leave the box hidden; until this call neither Render nor UpdateMouse takes
    // notice of it.
    m_kPopup.SetVisible(true);
}

// Stands alone, without a dialog under it: Notify has just cleared the window, so m_eDialog is
// DIALOG_COUNT. It has no check box either, and that pointer stays null.
void cSecondPassword::BuildChangeQuestion()
{
    BuildQuestionFrame("SECONDPASSWORD_CHANGE_ASK_WINDOW_TITLE", "SECONDPASSWORD_CHANGE_ASK_WINDOW_MESSAGE");
    m_apPopupButtons[0] = AddQuestionButton(91, "SECONDPASSWORD_CHANGE_ASK_WINDOW_CHANGE_BUTTON");
    m_apPopupButtons[0]->AddEvent(1, this, &cSecondPassword::OnChangeNow);
    m_apPopupButtons[1] = AddQuestionButton(254, "SECONDPASSWORD_CHANGE_ASK_WINDOW_CHANGE_LATER");
    m_apPopupButtons[1]->AddEvent(1, this, &cSecondPassword::OnChangeLater);
    m_kPopup.SetVisible(true);
}

void cSecondPassword::Clear()
{
    m_kDialog.DeleteScript();
    m_kPopup.DeleteScript();
    m_kPopup.SetVisible(false);
    m_kMessage.Delete();
    m_kPopupMessage.Delete();
    // The pointers from here on refer to parts of the two scripts deleted above, so they must be
    // dropped in the same call; the mouse and entry code tests them for null.
    m_kKeys.clear();
    m_pEntryText = nullptr;
    m_pOkButton = m_pCancelButton = m_pChangeButton = nullptr;
    m_pBackKey = m_pDeleteKey = nullptr;
    m_apPopupButtons[0] = m_apPopupButtons[1] = nullptr;
    m_pPopupCheckBox = nullptr;
    m_eDialog = DIALOG_COUNT;
}
