// The login window's layout: the copyright lines, the exit bar and the id/password panel.

#include "client/lobby/CLogin.h"

#include "client/lobby/LobbyLayout.h"
#include "client/lobby/LobbyText.h"

#include "client/shell/CServiceConfig.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cString.h"

#include <string>

namespace {

constexpr float kTextGrey = 0.98f;
constexpr float kHintGrey = 0.5f;
constexpr int kClickSound = 4;

using Lobby::MakeTextInfo;

} // namespace

// Runs after the binding, and the order matters: each part takes the visibility worked out here,
// and the background is requested only once all of them exist.
void CLogin::Build()
{
    InitScript(nullptr, 0, 0, g_nScreenWidth, g_nScreenHeight, false);
    // Without a service configuration the panel and the exit bar are shown. Only a configuration
    // that reports its own login page makes bShow false.
    const bool bShow = g_pServiceConfig == nullptr || !g_pServiceConfig->UsesOwnLoginPage();
    BuildCopyright();
    BuildExitBar(bShow);
    BuildLoginPanel(bShow);
    // When bShow is false, OnLogin has already run inside BuildLoginPanel by the time this line is
    // reached.
    if (m_kContents != nullptr)
        m_kContents->LoadBackground();
}

void CLogin::BuildCopyright()
{
    Lobby::AddCopyrightLines(m_kCopyright);
}

void CLogin::BuildExitBar(bool bShow)
{
    m_kExitBar.InitScript(nullptr, 0, 0, g_nScreenWidth, g_nScreenHeight, false);
    // The button hangs from the bottom edge: on a screen 768 high it covers y 688 to 738, which
    // leaves 30 pixels below it.
    m_pExitButton = m_kExitBar.AddButton(100, g_nScreenHeight - 80, 176, 50, 0, 50, "CommonUI\\Simple_btn_L.tga",
                                         kClickSound);
    cText::sTEXTINFO kLabel = MakeTextInfo(13, kTextGrey, cText::ALIGN_CENTER);
    kLabel.SetText(Lobby::UIText("LOGIN_EXIT_GAME"));
    m_pExitButton->SetTextInfo(&kLabel);
    m_pExitButton->AddEvent(1, this, &CLogin::OnExitGame);
    m_kExitBar.SetVisible(bShow);
}

// Both boxes differ only in position, hint and mask. The box is placed relative to the panel's
// root, so InitScript of the panel has to run first, and the panel owns the box once it is added.
// The returned pointer is for access only.
cEditBox* CLogin::AddEditBox(int x, int y, const char* szHintKey, bool bPassword)
{
    auto* pBox = new cEditBox;
    pBox->Init(m_kLoginPanel.GetRoot(), x, y, 300, 18, MakeTextInfo(13, kTextGrey), false);
    pBox->m_nMaxLength = kBoxMaxLength;
    pBox->SetGuideText(Lobby::UIText(szHintKey).c_str(), kHintGrey, kHintGrey, kHintGrey);
    pBox->m_bTypingSound = true;
    if (bPassword)
        pBox->GetInputLabel()->SetMask(true, L'*');
    m_kLoginPanel.AddChildControl(pBox);
    return pBox;
}

void CLogin::BuildLoginPanel(bool bShow)
{
    // The design position is already the centre of 1024 x 768: (1024 - 412) / 2 = 306 and (768 -
    // 470) / 2 = 149. The picture is 40 pixels shorter than the panel.
    m_kLoginPanel.InitScript(nullptr, kPanelX, kPanelY, kPanelWidth, kPanelHeight, false, ANCHOR_CENTER,
                             ANCHOR_CENTER);
    m_kLoginPanel.AddSprite(0, 0, kPanelWidth, kPanelPictureHeight, kPanelPicture);

    cText::sTEXTINFO kTitle = MakeTextInfo(15, kTextGrey, cText::ALIGN_CENTER);
    kTitle.SetText(Lobby::UIText("LOGIN_WINDOW_TITLE_USER_ID"));
    m_kLoginPanel.AddText(&kTitle, 206, 30);
    cText::sTEXTINFO kLabel = MakeTextInfo(13, kTextGrey);
    kLabel.SetText(Lobby::UIText("LOGIN_WINDOW_USER_ID"));
    m_kLoginPanel.AddText(&kLabel, 46, 94);
    m_pIdBox = AddEditBox(51, 124, "LOGIN_ID_EDITBOX_EMPTY_MSG", false);
    // The same text info serves both captions; only its string changes between the two calls.
    kLabel.SetText(Lobby::UIText("LOGIN_WINDOW_USER_PW"));
    m_kLoginPanel.AddText(&kLabel, 46, 167);
    m_pPasswordBox = AddEditBox(51, 197, "LOGIN_PASSWORD_EDITBOX_EMPTY_MSG", true);

    m_pLoginButton = m_kLoginPanel.AddButton(239, 240, 137, 46, 0, 46, "CommonUI\\Simple_btn_S.tga", kClickSound);
    cText::sTEXTINFO kButton = MakeTextInfo(13, kTextGrey, cText::ALIGN_CENTER);
    kButton.SetText(Lobby::UIText("LOGIN_WINDOW_LOGIN"));
    m_pLoginButton->SetTextInfo(&kButton);
    m_pLoginButton->AddEvent(1, this, &CLogin::OnLogin);

    cText::sTEXTINFO kHome = MakeTextInfo(10, kTextGrey);
    kHome.SetText(Lobby::UIText("LOGIN_WINDOW_GOTO_HOMEPAGE"));
    const int nWidth = kHome.GetTextWidth();
    // The link is right-aligned by hand. Its right edge stays at 376, the right edge of the login
    // button (239 + 137), so a text 120 wide starts at x 256. The width has to be measured after
    // SetText.
    m_pHomePageButton = m_kLoginPanel.AddButtonTypeText(376 - nWidth, 390, nWidth, kHome.GetLineHeight(), 22,
                                                        &kHome, kClickSound);
    m_pHomePageButton->AddEvent(1, this, &CLogin::OnGotoHomePage);

    BuildNotices();
    m_kLoginPanel.SetVisible(bShow);
    // This stays last because OnLogin may run here at once, and the boxes, buttons and notices
    // must exist by then.
    if (bShow)
        SetFirstFocus();
    else
        OnLogin();
}

void CLogin::BuildNotices()
{
    Lobby::ParseInto(m_kNotice1, "LOGIN_WINDOW_ETC_MSG", MakeTextInfo(10, 1.0f), kNoticeWidth);
    Lobby::ParseInto(m_kNotice2, "LOGIN_WINDOW_ETC2_MSG", MakeTextInfo(11, 1.0f), kNoticeWidth);
}

void CLogin::SetFirstFocus()
{
    // The boxes exist only after BuildLoginPanel has made them; before that the call changes
    // nothing.
    if (m_pIdBox == nullptr || m_pPasswordBox == nullptr)
        return;
    if (!m_pIdBox->GetFullText().empty())
        m_pPasswordBox->SetFocus();
    else
        m_pIdBox->SetFocus();
}
