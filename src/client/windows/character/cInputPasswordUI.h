#pragma once
// The evolution store's confirmation input: before a kept partner is given away, the account's deletion
// confirmation is asked (e-mail, password, second password or a typed word, by the edition's password
// kind; the texts are the character deletion's, Lobby::PasswordPrompt). An overlay of the store window,
// placed on the screen; shown by the store model's notification 1, hidden by 2 (OK with a text, Cancel,
// Esc). OK is enabled while the text has more than 3 characters; OK hands the text to the model, which
// sends it. Hiding drops the focus and clears the typed text, so it opens empty again. While shown it
// takes every mouse input of the store.

#include "client/shell/contents/ContentsBinding.h"
#include "client/ui/cScriptUI.h"

#include <string>

class cButton;
class cEditBox;
class cEvolutionStoreContents;
class cText;
namespace UI {
class UIEventMng;
}

class cInputPasswordUI : public cScriptUI, public IUIContentObserver<cEvolutionStoreContents>
{
public:
    static constexpr int kWidth = 482;
    static constexpr int kHeight = 288;
    static constexpr int kTop = 150;          // screen pixels
    static constexpr int kMaxLength = 64;
    static constexpr size_t kMinimumLength = 4;  // OK needs more than 3 characters

    cInputPasswordUI(); // binds the model at once
    ~cInputPasswordUI() override;

    // The model of the registry (notifications 1 and 2); false without one.
    bool BindContents();
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;
    // Builds the controls, centred across the screen, hidden.
    void Create();
    void Destroy();
    // OK follows the text: enabled exactly when it has more than 3 characters.
    void OnTextChanged(const std::wstring& strText);
    // The text goes to the model's ConfirmPassword (which hides the overlay once it sent).
    void OnOk();
    // False while hidden; true while shown.
    bool Update_ForMouse();

    cText* GetMessageText() const { return m_pMessage; }
    cEditBox* GetEditBox() const { return m_pEditBox; }
    cButton* GetOkButton() const { return m_pOk; }
    cButton* GetCancelButton() const { return m_pCancel; }

private:
    void OnEditChanged(UI::UIEventMng*, void* pArgument);
    void OnOkClick(UI::UIEventMng*, void*);
    void OnCancelClick(UI::UIEventMng*, void*);

    ContentsBinding<cEvolutionStoreContents> m_kContents; // the registry's
    cText* m_pMessage = nullptr;  // in the script's list
    cEditBox* m_pEditBox = nullptr;
    cButton* m_pCancel = nullptr;
    cButton* m_pOk = nullptr;
};
