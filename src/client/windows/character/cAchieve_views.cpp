// The achievement window's two views (the achievements of a sub category, the earned titles), their rows,
// the tooltips of hovered achievements and applying a title.
#include "client/windows/character/cAchieve.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cListBox.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cTreeBox.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamer.h"

namespace {

constexpr float kGrey = 0.98f;
constexpr int kListWidth = 355;
constexpr int kAchieveListHeight = 444;
// Shorter than the achievement list to leave room for the apply button: from the list's top at 70
// this one ends at 462, above the button at 475, while a height of 444 reaches 514.
constexpr int kTitleListHeight = 392;
constexpr int kBuffTooltip = 15;
constexpr int kAchievementCall = 999;  // the buff tooltip's main id for an achievement record
constexpr int kNumberIcon = 400;       // the icon renderer's number sprites
constexpr int kDescriptionWidth = 240; // where a description wraps

// A picture the row's line owns (it goes with the row).
cSprite* AddRowSprite(cString& kLine, int x, int y, int nWidth, int nHeight, const char* pcTexture)
{
    auto* pSprite = new cSprite;
    pSprite->Init(nullptr, 0, 0, nWidth, nHeight, pcTexture, false, 1.0f, 1.0f, 1.0f);
    cString::sSPRITE* pElement = kLine.AddSprite(pSprite, x, y);
    pElement->SetDeleteControl(1);
    pElement->m_nWidth = 0; // every element of a row is placed from the row's corner
    return pSprite;
}

void AddTextAt(cString& kLine, const std::wstring& strText, int nPointSize, int x, int y)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nPointSize, kGrey, kGrey, kGrey);
    kInfo.SetText(strText);
    kLine.AddText(&kInfo, x, y)->m_nWidth = 0;
}

// A title centred on x.
void AddCentredTitle(cString& kLine, const std::wstring& strTitle, int nCentre, int y)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, kGrey, kGrey, kGrey);
    kInfo.SetText(strTitle);
    // The width is known only after the font and text are set. A title 60 wide centred on 130
    // starts at 130 - 30 = 100.
    kLine.AddText(&kInfo, nCentre - kInfo.GetTextWidth() / 2, y)->m_nWidth = 0;
}

void AddTitleIcon(cString& kLine, uint32_t nIcon, int x, int y)
{
    int32_t nSheet = 0, nRow = 0, nColumn = 0;
    // The cell becomes one index on a sheet of 16 columns: row 2, column 5 gives 2 * 16 + 5 = 37.
    // An icon number without a cell adds nothing to the row.
    if (CsAchieveMng::GetTitleIconCell(nIcon, nSheet, nRow, nColumn))
        kLine.AddIcon(18, 18, nSheet, nRow * 16 + nColumn, 0, x, y)->m_nWidth = 0;
}

// No character manager, no tamer or a tamer of another class all count as not busy, so ApplyTitle
// goes ahead in those cases.
bool IsTamerBusy()
{
    const auto* pTamer = g_pCharMng != nullptr ? dynamic_cast<const CTamer*>(g_pCharMng->GetMyTamer()) : nullptr;
    return pTamer != nullptr && pTamer->IsBusy();
}

} // namespace

// Entry point for a tree selection: empties the list, remembers the view for OnListMouse and
// builds the new rows. Without the list or the apply button it does nothing.
void cAchieve::SelectCategory(int32_t nMain, int32_t nSub)
{
    if (m_pList == nullptr || m_pApplyButton == nullptr)
        return;
    m_pList->RemoveAllItem();
    m_nSelectedView = nMain;
    if (nMain == kTitleView) {
        m_pApplyButton->SetVisible(true);
        // Disabled again on every visit, because the freshly built view marks the title already in
        // use and there is nothing to apply until another row is chosen.
        m_pApplyButton->SetEnable(false);
        BuildTitleView();
    } else {
        m_pApplyButton->SetVisible(false);
        BuildAchieveView(nMain, nSub);
    }
}

void cAchieve::BuildAchieveView(int32_t nMain, int32_t nSub)
{
    m_pList->SetSize(kListWidth, kAchieveListHeight);
    m_pList->RemoveAllItem();
    // The masks belong to the rows just removed, so the old pointers must go before new rows add
    // theirs.
    m_kRowMasks.clear();
    m_pList->SetItemHeight(kAchieveRowPitch);
    const auto Matches = [nMain, nSub](const CsAchieveMng::sINFO& kInfo) {
        return HudRecords::AchieveMainCategory(kInfo) == nMain && HudRecords::AchieveSubCategory(kInfo) == nSub;
    };
    if (m_kContents != nullptr) {
        for (const auto& [nID, pInfo] : m_kContents->m_mapComplete) {
            if (Matches(*pInfo))
                AddAchieveRow(*pInfo, false);
        }
        for (const CsAchieveMng::sINFO* pInfo : m_kContents->m_listProgress) {
            // Only open achievements go through the shown-while-open test; completed ones are
            // listed whenever the category matches.
            if (HudRecords::IsShownOpen(*pInfo) && Matches(*pInfo))
                AddAchieveRow(*pInfo, true);
        }
    }
    m_pList->UpdateScrollRange();
    // The tree counts from 0 while categories count from 1, so main 2, sub 3 is selected as (1,
    // 2).
    if (m_pTree != nullptr)
        m_pTree->SetSelectChild(nMain - 1, nSub - 1);
}

// Builds one row from the background up. The title's backing, text and icon are added only when
// the achievement grants a title, and the list item takes the finished line.
void cAchieve::AddAchieveRow(const CsAchieveMng::sINFO& kInfo, bool bOpen)
{
    auto* pLine = new cString;
    AddRowSprite(*pLine, 0, 0, 330, 103, "Achieve\\AchieveBG.tga");
    const std::wstring strTitle = HudRecords::AchieveTitle(kInfo);
    if (!strTitle.empty())
        AddRowSprite(*pLine, 8, 72, 245, 26, "Achieve\\DispTitleBG.tga");
    AddTextAt(*pLine, HudRecords::AchieveName(kInfo), 13, 8, 10);
    if (!strTitle.empty())
        AddCentredTitle(*pLine, strTitle, 130, 78);
    cText::sTEXTINFO kDescription;
    kDescription.InitDefaultFont(9, kGrey, kGrey, kGrey);
    kDescription.SetText(HudRecords::AchieveDescription(kInfo));
    cString::sTEXT* pDescription = pLine->AddText(&kDescription, 8, 35);
    pDescription->SetTextWidth(kDescription.GetText(), kDescriptionWidth);
    pDescription->m_nWidth = 0;
    // The points value itself is the sprite index on the number sheet, so the points appear as a
    // picture, not as text.
    pLine->AddIcon(30, 30, kNumberIcon, HudRecords::AchievePoints(kInfo), 0, 286, 36)->m_nWidth = 0;
    if (!strTitle.empty())
        AddTitleIcon(*pLine, kInfo.nTitleIcon, 21, 78);
    cSprite* pMask = nullptr;
    if (bOpen) {
        // Added after the text and icons it has to cover.
        pMask = AddRowSprite(*pLine, 0, 0, 330, 103, "Achieve\\AchieveMask.tga");
        m_pLastSprite = pMask;
    }
    m_kRowMasks.push_back(pMask);
    auto* pItem = new cListBoxItem;
    pItem->SetItem(pLine);
    // The row index stays 0 because OnListMouse uses only the id in this view; row numbers matter
    // for titles alone.
    pItem->SetUserData(new sDispTitleSeq(0, static_cast<int32_t>(kInfo.nID)));
    m_pList->AddItem(pItem);
}

// Lists a row for wearing no title, followed by one row for each completed achievement that grants
// a title, and marks the title currently in use.
void cAchieve::BuildTitleView()
{
    m_kTitleMasks.clear();
    m_kRowMasks.clear();
    m_pList->SetSize(kListWidth, kTitleListHeight);
    m_pList->RemoveAllItem();
    m_pList->SetItemHeight(kTitleRowPitch);
    // Stays at -1 when the current title is not among the completed ones. No mask is then shown,
    // and whichever row is chosen first counts as a change.
    m_nSelectedTitleRow = -1;
    m_nSelectedTitle = 0;
    const int32_t nCurrent = m_kContents != nullptr ? m_kContents->GetDispTitle() : 0;
    AddTitleRow(0, 0, TranslateKorToEng(L"적용하지 않음"), 0);
    if (nCurrent == 0)
        m_nSelectedTitleRow = 0;
    int32_t nRow = 1;
    if (m_kContents != nullptr) {
        for (const auto& [nID, pInfo] : m_kContents->m_mapComplete) {
            const std::wstring strTitle = HudRecords::AchieveTitle(*pInfo);
            if (strTitle.empty())
                continue;
            if (static_cast<int32_t>(nID) == nCurrent) {
                m_nSelectedTitleRow = nRow;
                m_nSelectedTitle = nCurrent;
            }
            // The number advances only for achievements that have a title: of five completed ones
            // with two titles, the rows are 1 and 2. This keeps the row number equal to the index
            // in m_kTitleMasks, on which the loop below and SelectTitleRow rely.
            AddTitleRow(nRow++, static_cast<int32_t>(nID), strTitle, pInfo->nTitleIcon);
        }
    }
    for (size_t i = 0; i < m_kTitleMasks.size(); ++i)
        m_kTitleMasks[i]->SetVisible(static_cast<int32_t>(i) == m_nSelectedTitleRow);
    m_pList->UpdateScrollRange();
}

void cAchieve::AddTitleRow(int32_t nRow, int32_t nID, const std::wstring& strTitle, uint32_t nIcon)
{
    auto* pLine = new cString;
    AddRowSprite(*pLine, 0, 0, 325, 30, "Achieve\\DispTitleBG.tga");
    cSprite* pMask = AddRowSprite(*pLine, 0, 0, 325, 30, "Achieve\\DispTitleMask.tga");
    // Hidden at first; BuildTitleView shows the right mask once all rows exist. The mask is added
    // before the title text, so it lies between the background and the text.
    pMask->SetVisible(false);
    m_pLastSprite = pMask;
    m_kTitleMasks.push_back(pMask);
    AddCentredTitle(*pLine, strTitle, 162, 7);
    if (nRow != 0)
        AddTitleIcon(*pLine, nIcon, 21, 6);
    auto* pItem = new cListBoxItem;
    pItem->SetItem(pLine);
    pItem->SetUserData(new sDispTitleSeq(nRow, nID));
    m_pList->AddItem(pItem);
}

void cAchieve::SelectTitleRow(int32_t nRow, int32_t nID)
{
    // OnListMouse can call this on every mouse pass while a row is selected, so a repeated choice
    // ends here without touching the masks or the button.
    if (nRow == m_nSelectedTitleRow)
        return;
    for (size_t i = 0; i < m_kTitleMasks.size(); ++i)
        m_kTitleMasks[i]->SetVisible(static_cast<int32_t>(i) == nRow);
    m_nSelectedTitleRow = nRow;
    m_nSelectedTitle = nID;
    // With title 12 in use, choosing 12 disables the button, while another title or id 0, the row
    // for no title, enables it.
    if (m_pApplyButton != nullptr)
        m_pApplyButton->SetEnable(m_kContents == nullptr || nID != m_kContents->GetDispTitle());
}

// Works from the row under the pointer and its id. The completed set is searched first, since both
// views show a tooltip for a completed achievement; the open list is searched only in the
// achievement view.
void cAchieve::OnListMouse()
{
    cListBoxItem* pItem = m_pList->GetMouseOverItem();
    const auto* pData = pItem != nullptr ? dynamic_cast<const sDispTitleSeq*>(pItem->GetUserData()) : nullptr;
    if (pData == nullptr || m_kContents == nullptr)
        return;
    const auto nID = static_cast<uint32_t>(pData->nID);
    const auto itDone = m_kContents->m_mapComplete.find(nID);
    const bool bCompleted = itDone != m_kContents->m_mapComplete.end();
    if (m_nSelectedView == kTitleView) {
        if (bCompleted)
            ShowAchieveTooltip(*itDone->second, true);
        if (m_pList->GetSelectedItem() != nullptr)
            SelectTitleRow(pData->nRow, pData->nID);
        return;
    }
    if (bCompleted) {
        ShowAchieveTooltip(*itDone->second, true);
        return;
    }
    for (const CsAchieveMng::sINFO* pInfo : m_kContents->m_listProgress) {
        if (pInfo->nID == nID) {
            ShowAchieveTooltip(*pInfo, false);
            return;
        }
    }
}

void cAchieve::ShowAchieveTooltip(const CsAchieveMng::sINFO& kInfo, bool bCompleted) const
{
    // A completed achievement qualifies only if it grants a title, an open one only if it may be
    // shown while open.
    if (bCompleted ? HudRecords::AchieveTitle(kInfo).empty() : !HudRecords::IsShownOpen(kInfo))
        return;
    cTooltip* pTooltip = g_pTooltipMng != nullptr ? g_pTooltipMng->GetTooltip() : nullptr;
    if (pTooltip == nullptr || g_pCursor == nullptr)
        return;
    const CsPoint kCursor = g_pCursor->GetPos();
    // An achievement with a buff gets the buff tooltip, which receives the record itself through
    // the pointer; the others show only their name as text.
    if (HudRecords::AchieveBuff(kInfo) != 0)
        pTooltip->SetTooltip(kCursor.x, kCursor.y, 24, 24, 300, kBuffTooltip, kAchievementCall, 0, 0, 0, 0, 0, 0, 0,
                             const_cast<CsAchieveMng::sINFO*>(&kInfo));
    else
        pTooltip->SetTextTooltip(kCursor.x, kCursor.y, 15, 0, HudRecords::AchieveName(kInfo).c_str(), 9);
}

void cAchieve::ApplyTitle()
{
    if (IsTamerBusy()) {
        PrintMessageByCode(kMsgBusy);
        return;
    }
    // The id is sent as 16 bits, so title ids must fit in that range. An id of 0 comes from the
    // first row and asks for no title.
    if (net::g_pGame != nullptr)
        net::g_pGame->SendAchieve_15(static_cast<uint16_t>(m_nSelectedTitle));
    // Closes even when there is no game connection and nothing was sent; only a busy tamer keeps
    // the window open.
    Close(true);
}
