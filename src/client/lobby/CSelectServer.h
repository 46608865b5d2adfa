#pragma once
// The server-selection screen's window: the top bar (title, back and connect buttons), the server panel
// (a message, the grid of server items, the refresh button) and the copyright lines. Each grid item
// shows one listed server (frame, picture, name, "new" badge, count, last-server mark, load) and
// carries the server's id; choosing the selected item again enters that server.
//
// The server-selection flow creates it, binds it, builds it when the binding succeeded, feeds it frame
// time, the mouse (when no message box is open) and key messages, draws the content's background in its
// 3D pass and the window in the 2D pass, and deletes it when it ends. Unbound, it draws nothing and
// ignores input.
//
// Files: CSelectServer.cpp (life, frame, drawing, input, actions), CSelectServer_build.cpp (the bars and
// the server grid).

#include "client/lobby/ServerSelectContents.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/ui/CUSTOMDATA.h"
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
class cGridListBox;
class cGridListBoxItem;

class CSelectServer : public cScriptUI, public IUIContentObserver<ServerSelectContents>
{
public:
    // The server id of a grid item (the item's user data).
    struct sSeverNumber : public CUSTOMDATA
    {
        explicit sSeverNumber(int nID) : nServerID(nID) {}
        int nServerID;
    };

    static constexpr int kPanelWidth = 1024;
    static constexpr int kPanelHeight = 440;
    static constexpr int kPanelCentreHeight = 410; // the panel is centred as if it were this high
    static constexpr int kItemWidth = 154;
    static constexpr int kItemHeight = 314;
    static constexpr int kItemGap = 5;
    static constexpr int kGridTop = 35;
    static constexpr const char* kFramePicture = "Lobby\\SelectServer\\lobby_server_window.tga";
    static constexpr const char* kGlowPicture = "Lobby\\SelectServer\\lobby_server_window_glow.tga";

    CSelectServer() = default;
    // Releases the content's background, leaves its observers and deletes every part.
    ~CSelectServer() override;
    CSelectServer(const CSelectServer&) = delete;
    CSelectServer& operator=(const CSelectServer&) = delete;

    // Content 4 when it is a ServerSelectContents; notification 0. True when bound.
    bool BindContents();
    void Notify(const int& nNotifyID, ContentsStream& kStream) override; // 0: BuildServerList

    // --- layout (CSelectServer_build.cpp) ---
    // The account connection, full screen, copyright, top bar, server panel, background.
    void Build();
    // The grid sized for the list (159 n - 5 wide, centred in the panel), refilled, the default server
    // selected. No grid is made for an empty list.
    void BuildServerList();
    // The grid's item of the server becomes the selection (nothing when none has the id).
    void SelectById(int nServerID);

    // --- frame and input (CSelectServer.cpp) ---
    void Update(float fDeltaTime);
    // 1 when a button reported a click or the grid used the mouse, else 0.
    int UpdateMouse();
    // Enter, Esc and the arrows; 1 when used (an auto-repeat of them is swallowed), else 0.
    intptr_t OnKeyMessage(const App::sAPP_MESSAGE& kMessage);
    void Render();
    void Render3D(); // the content's background

    // --- actions (UI event 1 of the buttons, 4 of the grid) ---
    void OnConnect(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr);
    void OnGoBack(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr);
    void OnRefresh(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr);
    void OnChosenAgain(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr);

    ServerSelectContents* GetContents() const { return m_kContents; }
    cScriptUI& GetTopBar() { return m_kTopBar; }
    cScriptUI& GetPanel() { return m_kPanel; }
    cGridListBox* GetGrid() const { return m_pGrid; }
    cButton* GetConnectButton() const { return m_pConnectButton; }
    cButton* GetBackButton() const { return m_pBackButton; }
    cButton* GetRefreshButton() const { return m_pRefreshButton; }
    // The server id of an item (0 without one).
    static int ServerIdOf(const cGridListBoxItem* pItem);

private:
    void BuildTopBar();
    void BuildPanel();
    cGridListBoxItem* MakeItem(const sSERVER_INFO& kServer, int nIndex, int nDefaultID) const;

    ContentsBinding<ServerSelectContents> m_kContents{this, {ServerSelectContents::kNotifyList}};
    cStringList m_kCopyright;
    cScriptUI m_kTopBar;
    cButton* m_pConnectButton = nullptr; // owned by the top bar
    cButton* m_pBackButton = nullptr;
    cScriptUI m_kPanel;
    cButton* m_pRefreshButton = nullptr; // owned by the panel
    cGridListBox* m_pGrid = nullptr;     // owned by the panel
};
