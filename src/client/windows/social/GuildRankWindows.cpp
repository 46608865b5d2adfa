/*
 * Builds the two guild rank windows from texts fetched through game events. The guild_ranks
 * functions fire a query and copy the answer, and both windows call them once per rank while being
 * created, so the texts shown are those of the moment of opening. cGuildSet keeps the chosen rank
 * in m_nRank, fed by its combo, and passes it to the naming dialog before it closes; cRankView
 * lays out fixed rows and reacts to nothing but its close button.
 */
#include "client/windows/social/GuildRankWindows.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cString.h"
#include "client/windows/common/PopUpEvents.h"
#include "client/windows/social/cCommunityContent.h"
#include "client/windows/system/cCreateName.h"

namespace {

constexpr float kRankGrey = 0.98f;
constexpr int kRankTextSize = 9;
constexpr int kRankClicked = 4;
constexpr int kRankHeaderStyle = 11;

// The event must be answered before FireGameEvent returns, as the query lives on the stack. The
// answer comes back in pTitle for descriptions as well as titles, and the text is copied so that
// the caller does not depend on the owner's string. No answer gives an empty text.
std::wstring QueryRankText(int nEvent, int32_t nRank)
{
    sGUILD_RANK_QUERY kQuery;
    kQuery.nRank = nRank;
    FireGameEvent(nEvent, &kQuery);
    return kQuery.pTitle != nullptr ? *kQuery.pTitle : std::wstring();
}

cText::sTEXTINFO RankTextInfo(uint32_t uAlign = cText::ALIGN_LEFT)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kRankTextSize, kRankGrey, kRankGrey, kRankGrey);
    kInfo.uAlign = uAlign;
    return kInfo;
}

} // namespace

namespace guild_ranks {

std::wstring Title(int32_t nRank)
{
    return QueryRankText(cCommunityContent::EVENT_TITLE_QUERY, nRank);
}

std::wstring Description(int32_t nRank)
{
    return QueryRankText(cCommunityContent::EVENT_DESC_QUERY, nRank);
}

const wchar_t* DefaultTitle(int32_t nRank)
{
    static constexpr const wchar_t* kTitles[kRankCount] = {L"마스터", L"부마스터", L"케스트길드원", L"일반길드원",
                                                          L"신입길드원"};
    // Ranks count from 1 and the table from 0, so rank 5 reads entry 4. Any rank outside 1 to 5
    // gives an empty text.
    return nRank >= 1 && nRank <= kRankCount ? TranslateKorToEng(kTitles[nRank - 1]) : L"";
}

} // namespace guild_ranks

// --- cGuildSet ---

cGuildSet::cGuildSet()
{
    SetWindowName(kWindowName);
}

cGuildSet::~cGuildSet()
{
    Destroy();
}

void cGuildSet::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript("Guild\\Guild_RankSet.tga", g_nScreenWidth / 2 - kWidth / 2, g_nScreenHeight / 2 - kHeight / 2, kWidth,
               kHeight, false, ANCHOR_NONE, ANCHOR_NONE, false);
    cText::sTEXTINFO kPrompt = RankTextInfo();
    kPrompt.SetText(TranslateKorToEng(L"변경할 등급을 선택하세요"));
    AddText(&kPrompt, 16, 10);
    m_pClose = AddButton(280, 8, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    m_pTitle = AddButtonType(185, 41, 58, 24, 0, TranslateKorToEng(L"명칭 변경"), UI_SOUND_NONE);
    m_pDesc = AddButtonType(245, 41, 58, 24, 0, TranslateKorToEng(L"내용 변경"), UI_SOUND_NONE);
    m_pRanks = std::make_unique<cComboBox>();
    m_pRanks->Init(GetRoot(), 0, kRanksAt.x, kRanksAt.y, 165, 27, kRankTextSize, cText::ALIGN_CENTER, true, false, false);
    // The rank is stored as the item's data, which lets SelectRank find an item by rank and not by
    // its place in the list.
    for (int32_t nRank = 1; nRank <= guild_ranks::kRankCount; ++nRank)
        m_pRanks->AddItem(guild_ranks::Title(nRank).c_str(), nRank);
    // Entry 0 is rank 1, so the combo and m_nRank start out in agreement.
    m_pRanks->SetCurSel(0, false);
    m_nRank = 1;
}

void cGuildSet::Destroy()
{
    // The combo was set up on the window's root, so it goes before DeleteScript takes the window's
    // controls down. The button pointers are then cleared, not deleted, because the window owns
    // the buttons.
    m_pRanks.reset();
    DeleteScript();
    m_pClose = nullptr;
    m_pTitle = nullptr;
    m_pDesc = nullptr;
    m_nRank = 1;
}

void cGuildSet::SelectRank(int32_t nRank)
{
    // m_nRank changes only if the combo has an item for the rank; otherwise both keep the old
    // selection.
    if (m_pRanks != nullptr && m_pRanks->SetCurSelData(nRank))
        m_nRank = nRank;
}

void cGuildSet::OpenRankDialog(int nPurpose)
{
    // A naming dialog that is already open may have another purpose or target, so it is removed
    // before a new one is made.
    cCreateName::DeleteInstance();
    if (cCreateName* pDialog = cCreateName::NewInstance(nPurpose, 0, -1, -1))
        pDialog->SetTarget(m_nRank);
    // Has to come after SetTarget, because tearing the window down sets m_nRank back to 1. The
    // window closes even if no dialog was created.
    Close(true);
}

void cGuildSet::Update(float*)
{
    if (m_pRanks != nullptr)
        m_pRanks->Update(nullptr);
}

int cGuildSet::Update_ForMouse()
{
    // The combo is asked before the window and its buttons. A result of 0 or more is taken as the
    // picked rank; any other result except MOUSE_NONE means the combo used the mouse, and the
    // buttons must not react to the same click.
    if (m_pRanks != nullptr) {
        const int nCombo = m_pRanks->Update_ForMouse();
        if (nCombo >= 0) {
            m_nRank = nCombo;
            return 1;
        }
        if (nCombo != cComboBox::MOUSE_NONE)
            return 1;
    }
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return nResult;
    if (m_pClose != nullptr && m_pClose->Update_ForMouse() == kRankClicked) {
        Close(true);
        // Returns at once, since closing may have cleared the other button pointers.
        return nResult;
    }
    if (m_pTitle != nullptr && m_pTitle->Update_ForMouse() == kRankClicked)
        OpenRankDialog(cCreateName::PURPOSE_RANK_NAME);
    else if (m_pDesc != nullptr && m_pDesc->Update_ForMouse() == kRankClicked)
        OpenRankDialog(cCreateName::PURPOSE_RANK_DUTY);
    return nResult;
}

void cGuildSet::Render()
{
    RenderScript();
    // The combo is a child of the root: its place is given relative to the window.
    if (m_pRanks != nullptr)
        m_pRanks->RenderAt(kRanksAt.x, kRanksAt.y);
}

void cGuildSet::ResetDevice()
{
    ResetDeviceScript();
    if (m_pRanks != nullptr)
        m_pRanks->ResetDevice();
}

// --- cRankView ---

cRankView::cRankView()
{
    SetWindowName(kWindowName);
}

cRankView::~cRankView()
{
    Destroy();
}

void cRankView::Create(int)
{
    if (!BeginCreate())
        return;
    // Half the height of cGuildSet is also 40, so both windows have the same top edge: y 344 on a
    // screen 768 high.
    InitScript("Guild\\GuildWin_B.tga", g_nScreenWidth / 2 - kWidth / 2, g_nScreenHeight / 2 - 40, kWidth, kHeight,
               false, ANCHOR_NONE, ANCHOR_NONE, false);
    AddTitle(TranslateKorToEng(L"길드 직급"), 0, 0, 11, kRankGrey, kRankGrey, kRankGrey);
    m_pClose = AddButton(404, 8, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    AddButtonType(14, 38, 106, 22, kRankHeaderStyle, TranslateKorToEng(L"직급"), UI_SOUND_NONE);
    AddButtonType(122, 38, 106, 22, kRankHeaderStyle, TranslateKorToEng(L"변경 내용"), UI_SOUND_NONE);
    AddButtonType(229, 38, 181, 22, kRankHeaderStyle, TranslateKorToEng(L"직급 내용"), UI_SOUND_NONE);

    // Rows from an earlier build are removed first, so the list holds one row per rank.
    m_kRows.Delete();
    for (int32_t nRank = 1; nRank <= guild_ranks::kRankCount; ++nRank) {
        auto* pLine = new cString;
        // The two title columns are centred in their width; the description follows them.
        const std::wstring kTexts[] = {guild_ranks::DefaultTitle(nRank), guild_ranks::Title(nRank)};
        for (const std::wstring& strText : kTexts) {
            cText::sTEXTINFO kInfo = RankTextInfo(cText::ALIGN_CENTER);
            kInfo.SetText(strText);
            cString::sTEXT* pText = pLine->AddText(&kInfo, kColumnWidth / 2);
            // Pads each title to the full column, so the next text starts at the same place in
            // every row: a title 40 wide gets 69 more. After two columns the description begins at
            // 218, which with the 16 added in Render is 234, just inside its header at 229.
            pLine->TailAddSizeX(kColumnWidth - pText->m_nWidth);
        }
        cText::sTEXTINFO kDesc = RankTextInfo();
        kDesc.SetText(guild_ranks::Description(nRank));
        pLine->AddText(&kDesc);
        // The list takes over the row, and Delete on the list frees it.
        m_kRows.AddTail(pLine);
    }
}

void cRankView::Destroy()
{
    m_kRows.Delete();
    DeleteScript();
    m_pClose = nullptr;
}

int cRankView::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    // The base result is checked first, so the close button is not asked when the window did not
    // take the mouse.
    if (nResult != 0 && m_pClose != nullptr && m_pClose->Update_ForMouse() == kRankClicked)
        Close(true);
    return nResult;
}

void cRankView::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    // The headers end at y 60 (38 plus 22), so the first row starts 5 pixels below them. The
    // root's position is read on each draw, so the rows follow the window.
    m_kRows.Render(kRoot.x + 16, kRoot.y + 65, 5, 0);
}

void cRankView::ResetDevice()
{
    ResetDeviceScript();
    m_kRows.ResetDevice();
}
