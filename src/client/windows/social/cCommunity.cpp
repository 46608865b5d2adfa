/*
 * Builds, draws and tears down the guild window and turns the guild model's notifications into
 * updates of its parts. Create lays out the script-owned controls and then the combo, sprites and
 * lists that the window owns itself, and finishes by filling the header and selecting a tab.
 * Notify changes just the part that a notification concerns, and does so on a created window,
 * because the work goes into its controls. The notice list serves both the model's notice and the
 * text being typed, so an open editor holds back updates of the notice. Destroy releases the
 * window's own parts before the script, whose controls the raw pointers refer to.
 */
#include "client/windows/social/cCommunity.h"

#include "client/shell/CServiceConfig.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/ContentsStream.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/social/GuildTexts.h"
#include "client/windows/social/GuildWindowAnswers.h"
#include "client/windows/social/cCommunityContent.h"
#include "client/windows/system/cCreateName.h"
#include "client/world/characters/CCharMng.h"
#include "client/object/CsC_AvObject.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/cCharLabel.h"

#include <cstdio>
#include <cwchar>
#include <fstream>
#include <iterator>

namespace {

constexpr float kCommunityGrey = 0.98f;
constexpr int kCommunityTextSize = 9;
constexpr int kCommunityTabStyle = 7; // "System\Btn_Radio2.tga", the tabs of the windows of this group
constexpr int kCommunityScrollStyle = 3;
// The naming dialogs that Render draws on top of this window. Destroy deletes these and
// PURPOSE_GUILD as well.
constexpr int kCommunityDialogs[] = {cCreateName::PURPOSE_INVITE, cCreateName::PURPOSE_RANK_NAME,
                            cCreateName::PURPOSE_RANK_DUTY};

cText::sTEXTINFO CommunityTextInfo(int nSize, float r, float g, float b, uint32_t uAlign = cText::ALIGN_LEFT)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nSize, r, g, b);
    kInfo.uAlign = uAlign;
    return kInfo;
}

cText::sTEXTINFO CommunityGreyText(int nSize, uint32_t uAlign = cText::ALIGN_LEFT)
{
    return CommunityTextInfo(nSize, kCommunityGrey, kCommunityGrey, kCommunityGrey, uAlign);
}

// Checks the two signature bytes of a bitmap and nothing behind them. A missing file or one
// shorter than two bytes makes the read fail, and the bytes are compared only after a successful
// read.
bool IsGuildMarkBitmap(const char* szPath)
{
    std::ifstream kFile(szPath, std::ios::binary);
    char acMagic[2] = {};
    return kFile.read(acMagic, sizeof(acMagic)) && acMagic[0] == 'B' && acMagic[1] == 'M';
}

} // namespace

// The binding names the notifications that reach Notify. No control is built here, so the control
// pointers stay null until Create.
cCommunity::cCommunity()
    : m_kContents(this, {cCommunityContent::NOTIFY_NOTICE, cCommunityContent::NOTIFY_HEADER,
                         cCommunityContent::NOTIFY_TAB, 3, cCommunityContent::NOTIFY_HISTORY,
                         cCommunityContent::NOTIFY_MEMBER})
{
    SetWindowName(kWindowName);
}

cCommunity::~cCommunity()
{
    // Detached first, so that no notification can arrive while the controls are being torn down.
    // Destroy is virtual, but from a destructor the call resolves to this class's own version.
    m_kContents.RemoveObserver();
    Destroy();
}

bool cCommunity::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

// The argument is ignored: whatever the opener passes, the window starts on the member tab.
void cCommunity::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript("Guild\\GuildWin.tga", 100, 100, kWidth, kHeight, true, ANCHOR_NONE, ANCHOR_NONE, true);
    AddTitle(TranslateKorToEng(L"커뮤니티"), 0, 0, 11, kCommunityGrey, kCommunityGrey, kCommunityGrey);
    MakeMark();
    m_pClose = AddButton(390, 8, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);

    struct sLABEL
    {
        int x, y;
        const wchar_t* szText;
    };
    // Fixed captions, added once. Their values are separate texts made by RefreshHeader, so a
    // refresh can replace a value without touching its caption: the guild level's caption stands
    // at x 83 and its value at x 157, both at y 92.
    constexpr sLABEL kLabels[] = {{83, 48, L"길드명"},   {83, 69, L"길드마스터"}, {83, 92, L"길드레벨"},
                                  {30, 123, L"공지"},    {183, 92, L"명성레벨"},  {283, 92, L"기여랭크"}};
    for (const sLABEL& kLabel : kLabels) {
        cText::sTEXTINFO kInfo = CommunityTextInfo(kCommunityTextSize, 1.0f, 1.0f, 0.5f);
        kInfo.SetText(TranslateKorToEng(kLabel.szText));
        AddText(&kInfo, kLabel.x, kLabel.y);
    }
    cText::sTEXTINFO kCount = CommunityGreyText(kCommunityTextSize);
    m_pCount = AddText(&kCount, 234, 251);

    cText::sTEXTINFO kNotice = CommunityGreyText(kCommunityTextSize, cText::ALIGN_CENTER);
    kNotice.SetText(TranslateKorToEng(L"공지 작성"));
    m_pNoticeButton = AddButtonTypeText(342, 121, 62, 19, 0, &kNotice, UI_SOUND_NONE);
    // Only the guild master may write the notice. Without a model, or when the player is not in
    // the member list, pMe is null and the button starts disabled.
    const sGUILD_MEMBER* pMe = m_kContents != nullptr ? m_kContents->GetMyInfo() : nullptr;
    m_pNoticeButton->SetEnable(pMe != nullptr && pMe->nRank == cCommunityContent::RANK_MASTER);

    m_pOffline = AddCheckBox(20, 250, 16, 16, 0, 16, "System\\Check.tga", UI_SOUND_NONE);
    // The choice is kept in the model, so it outlives the controls, which are rebuilt on every
    // opening.
    m_pOffline->SetCheck(m_kContents != nullptr && m_kContents->GetShowOffline());
    cText::sTEXTINFO kOffline = CommunityGreyText(kCommunityTextSize);
    kOffline.SetText(TranslateKorToEng(L"오프라인 인원표시"));
    AddText(&kOffline, 42, 252);

    m_pScroll = AddScrollBar(kCommunityScrollStyle, 391, 270, 16, 221, 16, 16, 18, 270, 410, 500, 8);
    m_kRows.SetScrollBar(m_pScroll);

    // The combo belongs to the window and not to the script, which lets Render limit it to the
    // member tab. Each item carries its eVIEW value, and index 0 selects VIEW_PLAYER because that
    // item is added first.
    m_pView = std::make_unique<cComboBox>();
    m_pView->Init(GetRoot(), 0, kViewAt.x, kViewAt.y, 105, 22, kCommunityTextSize, cText::ALIGN_CENTER, true, false, false);
    m_pView->AddItem(TranslateKorToEng(L"플레이어 정보"), VIEW_PLAYER);
    m_pView->AddItem(TranslateKorToEng(L"길드 활동"), VIEW_ACTIVITY);
    m_pView->AddItem(TranslateKorToEng(L"길드 직급"), VIEW_RANK);
    m_pView->SetCurSel(0, false);

    // One text description is refilled for all three tabs. The nodes are added in the order of
    // eTAB (members, history, management) and must stay in it for the radio to agree with the tab
    // numbers. Each is 68 wide, so they start at 19, 87 and 155 and touch without a gap.
    cText::sTEXTINFO kTab = CommunityGreyText(kCommunityTextSize, cText::ALIGN_CENTER);
    kTab.SetText(TranslateKorToEng(L"인원정보"));
    m_pTabs = AddRadioButtonType(19, 221, 68, 24, kCommunityTabStyle, &kTab);
    kTab.SetText(TranslateKorToEng(L"히스토리"));
    m_pTabs->AddNodeType(87, 221, 68, 24, kCommunityTabStyle, &kTab);
    kTab.SetText(TranslateKorToEng(L"길드관리"));
    m_pTabs->AddNodeType(155, 221, 68, 24, kCommunityTabStyle, &kTab);

    m_kBars.Create(367, 19);
    if (m_kBars.GetHover() != nullptr)
        m_kBars.GetHover()->SetAlpha(0.5f);
    m_pNoticeBar = std::make_unique<cSprite>();
    m_pNoticeBar->Init(GetRoot(), 17, 120, 385, 92, "Talk\\Common_Seletbar.tga", false, kCommunityGrey, kCommunityGrey, kCommunityGrey);
    m_pNoticeBar->SetAlpha(0.5f);

    // These two come last because they work on what was built above: the header needs the script
    // for its texts, and the tab needs the radio, the lists and the scroll bar.
    RefreshHeader();
    SelectTab(TAB_MEMBERS);
}

// Drops the old mark first, so that every early return leaves the window without one. The mark
// needs the player's own label with the guild mark flag set and a usable picture on disk.
void cCommunity::MakeMark()
{
    m_pMark.reset();
    CTamer* pTamer = g_pCharMng != nullptr ? AsTamer(g_pCharMng->GetMyTamer()) : nullptr;
    const cCharLabel* pLabel = pTamer != nullptr ? pTamer->GetLabel() : nullptr;
    if (pLabel == nullptr || !pLabel->HasFlag(cCharLabel::FLAG_GUILD_MARK))
        return;
    // The file name joins guild and server: guild 12 on server 3 gives Data\NP\Guildmark\12_3.bmp.
    // Without a service configuration the server counts as 0. Two full-length integers make 45
    // characters, well within the buffer.
    const int nServer = g_pServiceConfig != nullptr ? g_pServiceConfig->GetCurrentServerID() : 0;
    char szPath[128] = {};
    std::snprintf(szPath, std::size(szPath), "Data\\NP\\Guildmark\\%d_%d.bmp", static_cast<int>(pLabel->GetGuildID()),
                  nServer);
    // The marks are loose pictures the game fetches: one that is missing or is no bitmap shows no mark.
    if (!IsGuildMarkBitmap(szPath))
        return;
    m_pMark = std::make_unique<cSprite>();
    m_pMark->Init(GetRoot(), kMarkX, kMarkY, kMarkSize, kMarkSize, szPath, false, kCommunityGrey, kCommunityGrey,
                  kCommunityGrey, false);
}

void cCommunity::Destroy()
{
    DiscardNotice();
    // The naming dialogs are instances of their own, which the script does not own, so they have
    // to be deleted here by purpose.
    for (const int nPurpose : {cCreateName::PURPOSE_INVITE, cCreateName::PURPOSE_GUILD, cCreateName::PURPOSE_RANK_NAME,
                               cCreateName::PURPOSE_RANK_DUTY})
        cCreateName::DeleteInstanceOf(nPurpose, 0);
    m_kRows.SetScrollBar(nullptr); // the script's controls own the bar
    m_kRows.Delete();
    m_kNotice.Delete();
    m_kBars.Delete();
    m_kTabButtons.clear();
    m_kHeaderTexts.clear();
    m_pView.reset();
    m_pMark.reset();
    m_pNoticeBar.reset();
    // The raw control pointers, like the entries of the two vectors cleared above, refer to
    // controls of the script. They are therefore set to null and not deleted, and none may be used
    // after this call.
    DeleteScript();
    m_pClose = nullptr;
    m_pNoticeButton = nullptr;
    m_pOffline = nullptr;
    m_pTabs = nullptr;
    m_pScroll = nullptr;
    m_pCount = nullptr;
    // Here and below, -1 means no row or no member. List positions lose their meaning once the
    // rows are gone, so the hover, the menu target and the selected member are all forgotten.
    m_nHover = -1;
    m_bHoverShown = false;
    m_nPopupTarget = -1;
    SetSelectedGuildMember(-1);
}

void cCommunity::CloseRankWindows()
{
    cGameInterface::CloseWindowSafe(WT_GUILD_SET);
    cGameInterface::CloseWindowSafe(WT_RANK_VIEW);
}

void cCommunity::CloseInternal()
{
    CloseRankWindows();
    ResetWindow();
}

bool cCommunity::OnEscape()
{
    CloseRankWindows();
    Close(true);
    return true;
}

bool cCommunity::OnEnterKey()
{
    // False tells the caller that Enter was not used here, as no notice is being written.
    if (!IsEditing())
        return false;
    // The result is deliberately not passed on: a text that fails the check keeps the editor open,
    // yet the key still counts as used.
    CommitNotice();
    return true;
}

// --- the header ---

void cCommunity::RefreshHeader()
{
    // The old values go before the checks below, so a header without a model ends up empty.
    // Destroy clears this vector too, which keeps the loop from meeting controls that the script
    // has already deleted.
    for (cText* pText : m_kHeaderTexts)
        DeleteText(pText);
    m_kHeaderTexts.clear();
    // Notify calls this without testing for a created window, so the test has to be here.
    if (m_kContents == nullptr || !IsCreated())
        return;
    const sGUILD_INFO& kInfo = m_kContents->GetInfo();
    const sGUILD_MEMBER* pMe = m_kContents->GetMyInfo();
    // No guild shows in two ways: the player is missing from the member list, or the model was
    // cleared and its guild name is empty. The notice area then says so, and no values are added.
    if (pMe == nullptr || kInfo.strName.empty()) {
        ShowNotice(TranslateKorToEng(L"소속된 길드가 존재하지 않습니다."));
        return;
    }
    // Each value must be added through this helper, because only texts recorded in m_kHeaderTexts
    // are removed by the next refresh.
    const auto AddValue = [this](int x, int y, const std::wstring& strText) {
        cText::sTEXTINFO kValue = CommunityGreyText(kCommunityTextSize, cText::ALIGN_CENTER);
        kValue.SetText(strText);
        m_kHeaderTexts.push_back(AddText(&kValue, x, y));
    };
    wchar_t szText[64] = {};
    AddValue(258, 47, kInfo.strName);
    AddValue(258, 71, kInfo.strMaster);
    std::swprintf(szText, std::size(szText), L"Lv%d", static_cast<int>(kInfo.nLevel));
    AddValue(157, 92, szText);
    // The fame level and the contribution rank are worked out from points at every refresh; the
    // model holds only the points.
    std::swprintf(szText, std::size(szText), L"Lv%d", static_cast<int>(guild_texts::FameLevel(kInfo.nFame)));
    AddValue(257, 92, szText);
    // The translated text serves as the format string, so every translation must keep exactly one
    // %d.
    std::swprintf(szText, std::size(szText), TranslateKorToEng(L"%d랭크"),
                  static_cast<int>(guild_texts::ContributionRank(pMe->nContribution)));
    AddValue(362, 92, szText);
    // While the notice is being written, the list shows the typed text. A refresh caused by
    // something else, such as a recount of the members, must not overwrite it.
    if (!IsEditing())
        ShowNotice(kInfo.strNotice);
}

// Replaces the whole list; an empty text just leaves it empty. Longer text is broken into rows at
// a width of 372, which from x 27 ends at 399, inside the window's 413.
void cCommunity::ShowNotice(const std::wstring& strNotice)
{
    m_kNotice.Delete();
    m_kNotice.SetLineGap(1);
    if (g_pStringParser == nullptr || strNotice.empty())
        return;
    cText::sTEXTINFO kInfo = CommunityGreyText(kCommunityTextSize);
    g_pStringParser->AddStringListValue(&m_kNotice, kNoticeWrap, strNotice.c_str(), &kInfo);
}

// --- notifications ---

void cCommunity::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    // What is read must match what the model wrote for that ID: NotifyText a string, NotifyIndex
    // one integer, NotifyEmpty nothing.
    int32_t nValue = 0;
    switch (nNotifyID) {
    case cCommunityContent::NOTIFY_NOTICE: {
        std::wstring strNotice;
        kStream.ReadWString(strNotice);
        if (IsCreated() && !IsEditing())
            ShowNotice(strNotice);
        break;
    }
    case cCommunityContent::NOTIFY_HEADER:
        RefreshHeader();
        break;
    case cCommunityContent::NOTIFY_TAB:
        kStream.ReadInt(nValue);
        if (IsCreated())
            SelectTab(nValue);
        break;
    case cCommunityContent::NOTIFY_HISTORY:
        // The tabs share m_kRows, so building the history while another tab is open would replace
        // that tab's rows. Nothing is lost by skipping it, since selecting a tab builds it anew.
        if (IsCreated() && m_nTab == TAB_HISTORY)
            BuildHistoryTab();
        break;
    case cCommunityContent::NOTIFY_MEMBER:
        kStream.ReadInt(nValue);
        // The open menu was made for the member's earlier state, so a change to that member closes
        // it: with the menu open for position 4, a notification for 4 closes it and one for 5 does
        // not.
        if (nValue == m_nPopupTarget && g_pPopUpWindow != nullptr)
            g_pPopUpWindow->CloseIfKind(cPopUpWindow::KIND_GUILD);
        if (IsCreated() && m_nTab == TAB_MEMBERS)
            SetMemberRow(nValue);
        break;
    default:
        break;
    }
}

// --- drawing ---

void cCommunity::Render()
{
    // Later calls paint over earlier ones. The bar therefore precedes the notice text that lies on
    // it, the combo follows the rows, and the naming dialogs come last.
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    if (m_pMark != nullptr)
        m_pMark->Render();
    if (IsEditing() && m_pNoticeBar != nullptr)
        m_pNoticeBar->Render();
    m_kRows.Render(kRoot.x + kRowsX, kRoot.y + kRowsY, kRowGap, 0);
    m_kNotice.Render(kRoot.x + kNoticeX, kRoot.y + kNoticeY, 1, 0);
    // The flag lasts for one frame: drawing clears it, so the highlight vanishes unless it is set
    // again before the next Render. The bar starts at kRowsHitX, 8 to the left of the row text.
    if (m_bHoverShown) {
        RenderLineBar(m_kBars.GetHover(), m_kRows, m_nHover, kRoot.x + kRowsHitX, kRoot.y + kRowsY, kRowGap);
        m_bHoverShown = false;
    }
    // The combo is a child of the root: its place is given relative to the window.
    if (m_nTab == TAB_MEMBERS && m_pView != nullptr)
        m_pView->RenderAt(kViewAt.x, kViewAt.y);
    for (const int nPurpose : kCommunityDialogs)
        cCreateName::RenderInstance(nPurpose, 0);
}

// The combo, the sprites and the lists are not the script's, so each has to be reset separately.
// The tests cover a window not yet created and a guild without a mark.
void cCommunity::ResetDevice()
{
    ResetDeviceScript();
    if (m_pView != nullptr)
        m_pView->ResetDevice();
    if (m_pMark != nullptr)
        m_pMark->ResetDevice();
    if (m_pNoticeBar != nullptr)
        m_pNoticeBar->ResetDevice();
    m_kBars.ResetDevice();
    m_kRows.ResetDevice();
    m_kNotice.ResetDevice();
}

void cCommunity::ResetChildPosition()
{
    cBaseWindow::ResetChildPosition();
    ResetDevice();
}

// --- the hot key ---

bool ShowGuildWindowTab(int nType, int nTab)
{
    if (nType != cCommunity::kWindowType)
        return false;
    auto* pWindow = cGameInterface::GetShownWindowSafe<cCommunity>();
    // With the window on tab 2 and nTab 0, tab 0 is selected and the result is true; a second
    // press finds tab 0 already open and gets false.
    if (pWindow == nullptr || pWindow->GetTab() == nTab)
        return false;
    pWindow->SelectTab(nTab);
    PlayInterfaceSound(cCommunity::kTabSound);
    return true;
}
