#include "client/lobby/CLogin.h"

#include "client/lobby/LobbyLayout.h"
#include "client/lobby/LobbyText.h"

#include "client/shell/CServiceConfig.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/ShellLaunch.h"
#include "client/ui/cEditBox.h"

#include "net/NetText.h"

#include <windows.h>

#include <string>

namespace {

constexpr unsigned int kCodePage949 = 949;

} // namespace

CLogin::~CLogin()
{
    if (m_kContents != nullptr)
        m_kContents->ReleaseBackground();
    // The boxes are emptied while their controls still exist; after the scripts are deleted the
    // box pointers could no longer be used.
    EmptyEditBoxes();
    m_kCopyright.Delete();
    m_kNotice1.Delete();
    m_kNotice2.Delete();
    m_kExitBar.DeleteScript();
    m_kLoginPanel.DeleteScript();
    DeleteScript();
}

void CLogin::EmptyEditBoxes()
{
    for (cEditBox* pBox : {m_pIdBox, m_pPasswordBox}) {
        if (pBox == nullptr)
            continue;
        // Focus is given up before the text is cleared, and a box that was never built is skipped.
        pBox->ReleaseFocus(true);
        pBox->SetText(L"");
    }
}

bool CLogin::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void CLogin::Notify(const int& /*nNotifyID*/, ContentsStream& /*kStream*/)
{
}

void CLogin::Update(float fDeltaTime)
{
    if (m_kContents == nullptr)
        return;
    UpdateScript(fDeltaTime);
    m_kExitBar.UpdateScript(fDeltaTime);
    m_kLoginPanel.UpdateScript(fDeltaTime);
}

void CLogin::Render3D()
{
    if (m_kContents != nullptr)
        m_kContents->RenderBackground();
}

void CLogin::Render()
{
    if (m_kContents == nullptr)
        return;
    Lobby::RenderCopyrightLines(m_kCopyright);
    m_kExitBar.RenderScript();
    m_kLoginPanel.RenderScript();
    // The notices are not controls of the panel but are placed from its corner, so they have to be
    // skipped by hand when it is hidden.
    if (!m_kLoginPanel.IsVisible())
        return;
    const CsPoint kPanel = m_kLoginPanel.GetRootClient();
    const CsPoint kSize = m_kLoginPanel.GetRootSize();
    m_kNotice1.Render(kPanel.x + 36, kPanel.y + 315, m_kNotice1.GetLineGap(), cText::ALIGN_LEFT);
    m_kNotice2.Render(kPanel.x + kSize.x / 2, kPanel.y + 455, m_kNotice2.GetLineGap(), cText::ALIGN_CENTER);
}

void CLogin::OnLogin(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_kContents == nullptr)
        return;
    std::wstring strID;
    std::wstring strPassword;
    // Typed text counts only while the panel is visible. Otherwise the stored ID and password are
    // used, widened from code page 949. With neither source, two empty strings go to TryLogin.
    if (m_kLoginPanel.IsVisible() && m_pIdBox != nullptr && m_pPasswordBox != nullptr) {
        strID = m_pIdBox->GetFullText();
        strPassword = m_pPasswordBox->GetFullText();
    } else if (g_pServiceConfig != nullptr) {
        ToWideString(g_pServiceConfig->GetStoredUserID(), strID, kCodePage949);
        ToWideString(g_pServiceConfig->GetPassword(), strPassword, kCodePage949);
    }
    m_kContents->TryLogin(strID.c_str(), strPassword.c_str());
    // TryLogin is given pointers into these strings, so the wipe has to follow the call.
    Lobby::WipeText(strPassword);
}

void CLogin::OnExitGame(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_kContents == nullptr || g_hAppWindow == nullptr)
        return;
    SendMessageW(static_cast<HWND>(g_hAppWindow), WM_DESTROY, 0, 0);
}

void CLogin::OnGotoHomePage(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_kContents == nullptr || g_pServiceConfig == nullptr)
        return;
    const wchar_t* const szAddress = g_pServiceConfig->GetHomePage();
    // A missing or empty address starts no program.
    if (szAddress == nullptr || szAddress[0] == L'\0')
        return;
    LaunchProgram(kHomePageProgram, szAddress);
}
