#pragma once
// The second-password screen's window: one password dialog at a time (its title, the masked entry, a
// message, two or three buttons and a freshly shuffled keypad) and a question box shown over the dialog
// (put the registration off?) or alone (change a short password?). The entry is made with the mouse
// only: the flow passes no keys to this window.
//
// Notifications of the content: 0 the entry changed; 1 to 6 a dialog; 7 the change question (see
// SecondPasswordContents). Every dialog and question is built anew after Clear.
//
// Files: cSecondPassword.cpp (life, notifications, entry, mouse, drawing), cSecondPassword_build.cpp
// (the dialogs, the keypad and the question boxes).

#include "client/lobby/SecondPasswordContents.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cScriptUI.h"
#include "client/ui/cStringList.h"

#include <string>
#include <vector>

namespace UI {
class UIEventMng;
}
class cButton;
class cCheckBox;
class cText;

class cSecondPassword : public cScriptUI, public IUIContentObserver<SecondPasswordContents>
{
public:
    // The character of a keypad key (the key's user data).
    struct sPasswordNumber : public CUSTOMDATA
    {
        explicit sPasswordNumber(wchar_t c) : cCharacter(c) {}
        wchar_t cCharacter;
    };

    // The dialogs, in the order of their notification ids 1 to 6.
    enum eDIALOG : int {
        DIALOG_SETUP,
        DIALOG_CONFIRM_SETUP,
        DIALOG_CHANGE_CURRENT,
        DIALOG_CHANGE_NEW,
        DIALOG_CHANGE_CONFIRM,
        DIALOG_CHECK,
        DIALOG_COUNT,
    };
    static constexpr int kDialogX = 286;
    static constexpr int kDialogY = 154;
    static constexpr int kDialogWidth = 452;
    static constexpr int kDialogHeight = 460;
    static constexpr int kPopupX = 271;
    static constexpr int kPopupY = 240;
    static constexpr int kPopupWidth = 482;
    static constexpr int kPopupHeight = 288;
    // The keypad inside the dialog: 7 columns of 50-pixel keys from (53, 117).
    static constexpr int kKeyLeft = 53;
    static constexpr int kKeyTop = 117;
    static constexpr int kKeyPitch = 50;
    static constexpr int kKeyColumns = 7;
    static constexpr int kBackKeyX = 303;
    static constexpr int kDeleteKeyX = 353;
    static constexpr int kEditKeyY = 217;

    cSecondPassword() = default;
    // Releases the content's background, leaves its observers and deletes every part.
    ~cSecondPassword() override;
    cSecondPassword(const cSecondPassword&) = delete;
    cSecondPassword& operator=(const cSecondPassword&) = delete;

    // Content 3 when it is a SecondPasswordContents; notifications 0 to 7. True when bound.
    bool BindContents();
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // --- layout (cSecondPassword_build.cpp) ---
    // Full screen; copyright; the background; then by the content's mode: the set-up dialog (with the
    // registration question over it when the edition asks), the check dialog, or nothing.
    void Build();
    void BuildDialog(eDIALOG eDialog);
    void BuildKeypad();
    void BuildRegisterQuestion();
    void BuildChangeQuestion();
    // Empties the dialog and the question box (hidden) and forgets every part pointer.
    void Clear();

    // The entry text: one "*" per character of the content's entry.
    void ShowEntry();

    // --- frame (cSecondPassword.cpp) ---
    void Update(float fDeltaTime);
    // 1 when a control took the mouse. While the question box shows, only its controls are asked.
    int UpdateMouse();
    void Render();
    void Render3D(); // the content's background

    SecondPasswordContents* GetContents() const { return m_kContents; }
    cScriptUI& GetDialog() { return m_kDialog; }
    cScriptUI& GetPopup() { return m_kPopup; }
    const std::vector<cButton*>& GetKeys() const { return m_kKeys; }
    cButton* GetOkButton() const { return m_pOkButton; }
    cButton* GetCancelButton() const { return m_pCancelButton; }
    cButton* GetChangeButton() const { return m_pChangeButton; }
    cButton* GetBackKey() const { return m_pBackKey; }
    cButton* GetDeleteKey() const { return m_pDeleteKey; }
    cButton* GetPopupButton(int n) const { return m_apPopupButtons[n]; }
    cCheckBox* GetPopupCheckBox() const { return m_pPopupCheckBox; }
    cText* GetEntryText() const { return m_pEntryText; }
    const std::wstring& GetShownEntry() const { return m_strShown; } // what the entry text was given last
    // The dialog now built (DIALOG_COUNT: none).
    eDIALOG GetDialogShown() const { return m_eDialog; }

private:
    // --- the buttons' actions (UI event 1) ---
    void OnKey(UI::UIEventMng* pSender, void* pArgument);
    void OnBackKey(UI::UIEventMng* pSender, void* pArgument);
    void OnDeleteKey(UI::UIEventMng* pSender, void* pArgument);
    void OnOk(UI::UIEventMng* pSender, void* pArgument);
    void OnCancel(UI::UIEventMng* pSender, void* pArgument);
    void OnChange(UI::UIEventMng* pSender, void* pArgument);
    void OnRegisterNow(UI::UIEventMng* pSender, void* pArgument);
    void OnRegisterLater(UI::UIEventMng* pSender, void* pArgument);
    void OnChangeNow(UI::UIEventMng* pSender, void* pArgument);
    void OnChangeLater(UI::UIEventMng* pSender, void* pArgument);

    cButton* AddDialogButton(int x, const char* szTexture, const char* szLabelKey);
    void BuildQuestionFrame(const char* szTitleKey, const char* szMessageKey);
    cButton* AddQuestionButton(int x, const char* szLabelKey);

    ContentsBinding<SecondPasswordContents> m_kContents{this, {0, 1, 2, 3, 4, 5, 6, 7}};
    eDIALOG m_eDialog = DIALOG_COUNT;
    cText* m_pEntryText = nullptr; // owned by the dialog
    std::wstring m_strShown;
    cStringList m_kCopyright;
    cStringList m_kMessage;         // the dialog's message, wrapped
    cStringList m_kPopupMessage;    // the question's message, wrapped
    cButton* m_pOkButton = nullptr; // the parts are owned by the dialog or the question box
    cButton* m_pCancelButton = nullptr;
    cButton* m_pChangeButton = nullptr;
    cButton* m_pBackKey = nullptr;
    cButton* m_pDeleteKey = nullptr;
    std::vector<cButton*> m_kKeys;
    cScriptUI m_kDialog;
    cScriptUI m_kPopup;
    cButton* m_apPopupButtons[2] = {nullptr, nullptr};
    cCheckBox* m_pPopupCheckBox = nullptr;
};
