#pragma once
// The login screen's window: the id/password panel (centred on screens other than 1024 x 768), the exit
// bar, the copyright lines and the two notices under the panel. Editions with their own login page see
// neither panel nor exit bar: the login starts by itself from the stored id and password.
//
// The login flow creates it, binds it, builds it only when the binding succeeded, feeds it frame time,
// mouse (when no message box is open) and key messages, draws the content's background in its 3D pass
// and the window in the 2D pass, and deletes it when it ends. Unbound, it draws nothing and ignores
// input. Its edit boxes are emptied when it goes.
//
// Files: CLogin.cpp (life, frame, drawing, actions), CLogin_build.cpp (the layout), CLogin_input.cpp
// (mouse and keys).

#include "client/lobby/LobbyLayout.h"
#include "client/lobby/LoginContents.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/ui/cScriptUI.h"
#include "client/ui/cStringList.h"

#include <cstdint>

namespace App {
struct sAPP_MESSAGE;
}
namespace UI {
class UIEventMng;
}
class cButton;
class cEditBox;

class CLogin : public cScriptUI, public IUIContentObserver<LoginContents>
{
public:
    // Layout on the 1024 x 768 design screen.
    static constexpr int kPanelX = 306;
    static constexpr int kPanelY = 149;
    static constexpr int kPanelWidth = 412;
    static constexpr int kPanelHeight = 470;
    static constexpr const char* kPanelPicture = "Lobby\\LogIn\\lobby_login.tga";
    static constexpr int kPanelPictureHeight = 430;
    static constexpr int kBoxMaxLength = 20;
    static constexpr int kCopyrightFromBottom = Lobby::kCopyrightFromBottom;
    static constexpr int kNoticeWidth = 315;
    static constexpr const wchar_t* kHomePageProgram = L"iexplore";
    static constexpr int kLoginNotifyID = 0; // the one notification of the content the window draws

    CLogin() = default;
    // Releases the content's background, empties the boxes and deletes the parts.
    ~CLogin() override;
    CLogin(const CLogin&) = delete;
    CLogin& operator=(const CLogin&) = delete;

    // Content 2 when it is a LoginContents; notification 0. True when bound.
    virtual bool BindContents();
    void Notify(const int& nNotifyID, ContentsStream& kStream) override; // nothing for 0

    // --- layout (CLogin_build.cpp) ---
    // Full screen; copyright, exit bar and panel (shown unless the edition has its own login page), then
    // the content's background.
    void Build();
    void BuildCopyright();
    void BuildExitBar(bool bShow);
    // With bShow the first focus is set; without it the login runs at once.
    void BuildLoginPanel(bool bShow);
    // The password box when the id box holds text, else the id box.
    void SetFirstFocus();

    // --- frame (CLogin.cpp) ---
    void Update(float fDeltaTime);
    void Render();
    void Render3D(); // the content's background

    // --- input (CLogin_input.cpp) ---
    // 1 when a control took the mouse (see the .cpp), else 0.
    int UpdateMouse();
    // Tab and Enter; always 0.
    intptr_t OnKeyMessage(const App::sAPP_MESSAGE& kMessage);

    // --- actions (CLogin.cpp; UI event 1 of their buttons) ---
    void OnLogin(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr);
    void OnExitGame(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr);
    void OnGotoHomePage(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr);

    LoginContents* GetContents() const { return m_kContents; }
    cScriptUI& GetLoginPanel() { return m_kLoginPanel; }
    cScriptUI& GetExitBar() { return m_kExitBar; }
    cEditBox* GetIdBox() const { return m_pIdBox; }
    cEditBox* GetPasswordBox() const { return m_pPasswordBox; }
    cButton* GetLoginButton() const { return m_pLoginButton; }
    cButton* GetHomePageButton() const { return m_pHomePageButton; }
    cButton* GetExitButton() const { return m_pExitButton; }
    const cStringList& GetCopyright() const { return m_kCopyright; }

private:
    cEditBox* AddEditBox(int x, int y, const char* szHintKey, bool bPassword);
    void BuildNotices();
    void EmptyEditBoxes();

    ContentsBinding<LoginContents> m_kContents{this, {kLoginNotifyID}};
    cScriptUI m_kLoginPanel;
    cEditBox* m_pIdBox = nullptr; // owned by the panel
    cEditBox* m_pPasswordBox = nullptr;
    cStringList m_kCopyright;
    cButton* m_pLoginButton = nullptr; // owned by the panel
    cButton* m_pHomePageButton = nullptr;
    cScriptUI m_kExitBar;
    cButton* m_pExitButton = nullptr; // owned by the exit bar
    cStringList m_kNotice1;
    cStringList m_kNotice2;
};
