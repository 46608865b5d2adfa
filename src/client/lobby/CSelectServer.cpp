/*
 * Runs the server-selection window once its parts are laid out: frame updates, drawing, mouse and
 * keys, and the actions they lead to. Mouse clicks reach the actions through the UI events
 * registered during the build, while Enter and Esc come in as key messages and act directly; both
 * paths end in the bound content. A list notification from that content rebuilds the grid. Update,
 * Render and the actions return at once without a content, so BindContents has to succeed first.
 */
#include "client/lobby/CSelectServer.h"

#include "client/lobby/LobbyLayout.h"

#include "client/shell/AppMessage.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cGridListBox.h"

namespace {

constexpr int kButtonClicked = 4;
// Bit 30 of a key message's lParam: the key was already down (an auto-repeat).
constexpr LPARAM kRepeatBit = LPARAM(1) << 30;

// Polling is also what lets a button process the mouse, so this is more than a query. In
// UpdateMouse the first click ends the chain and the later buttons are not polled in that call.
bool Clicked(cButton* pButton)
{
    return pButton != nullptr && pButton->Update_ForMouse() == kButtonClicked;
}

bool IsHandledKey(WPARAM wKey)
{
    switch (wKey) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}

} // namespace

CSelectServer::~CSelectServer()
{
    // The content is still bound at this point, since members are destroyed after the destructor's
    // body.
    if (m_kContents != nullptr)
        m_kContents->ReleaseBackground();
    m_kCopyright.Delete();
    m_kTopBar.DeleteScript();
    m_kPanel.DeleteScript();
    DeleteScript();
}

bool CSelectServer::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void CSelectServer::Notify(const int& nNotifyID, ContentsStream& /*kStream*/)
{
    if (nNotifyID == ServerSelectContents::kNotifyList)
        BuildServerList();
}

void CSelectServer::Update(float fDeltaTime)
{
    if (m_kContents == nullptr)
        return;
    UpdateScript(fDeltaTime);
    m_kTopBar.UpdateScript(fDeltaTime);
    m_kPanel.UpdateScript(fDeltaTime);
}

int CSelectServer::UpdateMouse()
{
    if (m_kContents == nullptr)
        return 0;
    if (Clicked(m_pConnectButton) || Clicked(m_pBackButton) || Clicked(m_pRefreshButton))
        return 1;
    if (m_pGrid != nullptr && g_pCursor != nullptr) {
        const CsPoint kAt = g_pCursor->GetPos();
        if (m_pGrid->Update_ForMouse(kAt.x, kAt.y) != 0)
            return 1;
    }
    return 0;
}

intptr_t CSelectServer::OnKeyMessage(const App::sAPP_MESSAGE& kMessage)
{
    const WPARAM wKey = kMessage.wParam;
    if (!IsHandledKey(wKey))
        return 0;
    if (kMessage.uMessage == WM_KEYDOWN) {
        // A repeat is reported as used but does nothing, so holding an arrow moves the selection
        // by one item and not by many.
        if ((kMessage.lParam & kRepeatBit) != 0)
            return 1;
        // Going down, Enter and Esc just lock their button in the pressed state; the action
        // follows on release.
        if (wKey == VK_RETURN && m_pConnectButton != nullptr)
            m_pConnectButton->SetPressLock();
        else if (wKey == VK_ESCAPE && m_pBackButton != nullptr)
            m_pBackButton->SetPressLock();
        else if ((wKey == VK_LEFT || wKey == VK_UP) && m_pGrid != nullptr)
            m_pGrid->SelectPrev();
        else if ((wKey == VK_RIGHT || wKey == VK_DOWN) && m_pGrid != nullptr)
            m_pGrid->SelectNext();
        return 1;
    }
    // Releasing Enter takes the same path as the connect button, including its test for a selected
    // item. Arrow releases fall through and return 0, as their work was done on key down.
    if (kMessage.uMessage == WM_KEYUP && (wKey == VK_RETURN || wKey == VK_ESCAPE)) {
        cButton* pButton = wKey == VK_RETURN ? m_pConnectButton : m_pBackButton;
        if (pButton != nullptr)
            pButton->ReleasePressLock();
        if (m_kContents != nullptr) {
            if (wKey == VK_RETURN)
                OnConnect();
            else
                m_kContents->GoBack();
        }
        return 1;
    }
    return 0;
}

void CSelectServer::Render3D()
{
    if (m_kContents != nullptr)
        m_kContents->RenderBackground();
}

void CSelectServer::Render()
{
    if (m_kContents == nullptr)
        return;
    Lobby::RenderCopyrightLines(m_kCopyright);
    m_kTopBar.RenderScript();
    m_kPanel.RenderScript();
}

// Without a selected item, for instance before any list has arrived, connecting does nothing.
void CSelectServer::OnConnect(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_kContents == nullptr || m_pGrid == nullptr || m_pGrid->GetSelectedItem() == nullptr)
        return;
    m_kContents->SelectServer(ServerIdOf(m_pGrid->GetSelectedItem()));
}

void CSelectServer::OnGoBack(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_kContents != nullptr)
        m_kContents->GoBack();
}

void CSelectServer::OnRefresh(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_kContents != nullptr)
        m_kContents->Refresh();
}

void CSelectServer::OnChosenAgain(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    OnConnect();
}
