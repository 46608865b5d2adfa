/*
 * Lists what the selected mode asks of the player and what it pays, with the values coloured by
 * whether each condition is met. Build lays out the labels and empty value texts once; Notify then
 * leads to Refresh, which empties the reward grids, sets the visibility and writes the values from
 * the model. FillRewards stores each item id in its cell, and CheckMouse reads it back for the
 * tooltip.
 */
#include "client/windows/event/battle/CBattleRegistViews.h"

#include "base/StringFormat.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cString.h"
#include "client/windows/event/battle/BattleScreenParts.h"

#include <cstdio>

namespace {

constexpr CsPoint kAt{0, 40};
constexpr CsPoint kSize{540, 401};
constexpr int kLabelX = 115;
constexpr int kValueGap = 20;
constexpr int kRewardCell = 32;
constexpr int kRewardGap = 5;
// Room for one row of five reward cells: 5 x 32 + 4 x 5 = 180.
constexpr CsPoint kRewardGridSize{180, 32};
constexpr int kItemIconKind = 1;

struct sColour
{
    float r, g, b;
};
constexpr sColour kWhite{1.0f, 1.0f, 1.0f};
constexpr sColour kRed{1.0f, 0.0f, 0.0f};
constexpr sColour kGreen{0.0f, 1.0f, 0.0f};

using RewardData = CBattleModeInfoUI::sRewardItemData;

// Text and colour are set together, so a value that was red for one mode does not stay red for the
// next.
void Show(cText* pText, const std::wstring& strText, const sColour& kColour)
{
    if (pText == nullptr)
        return;
    pText->SetText(strText.c_str());
    pText->SetColor(kColour.r, kColour.g, kColour.b);
}

// Both numbers are narrowed to int to match the two %d that the format must hold. An int prints in
// at most 11 characters, so the formats used here stay well below the 63 the buffer can take.
std::wstring Pair(const wchar_t* pcFormat, int64_t nLeft, int64_t nRight)
{
    wchar_t acText[64] = {};
    std::swprintf(acText, sizeof(acText) / sizeof(acText[0]), pcFormat, static_cast<int>(nLeft),
                  static_cast<int>(nRight));
    return acText;
}

} // namespace

void CBattleModeInfoUI::Build()
{
    InitScript(nullptr, kAt.x, kAt.y, kSize.x, kSize.y, false);
    AddSprite(0, 0, 495, 125, "Battle\\BattleModeSelect\\CurrentMode_Bg.tga");
    cText::sTEXTINFO kName;
    battle_screen::InitText(kName, 31);
    m_pTypeName = AddText(&kName, 58, 35);
    AddSprite(61, 120, 46, 276, "Battle\\BattleModeSelect\\Value_Icon.tga");
    m_pTickets = AddValue(AddRowLabel(130, "PELKO_BATTLE_REGIST_NEED_TICKET"), 130);
    m_pEntries = AddValue(AddRowLabel(176, "PELKO_BATTLE_REGIST_JOIN_LIMIT"), 176);
    const int nPartnerX = AddRowLabel(222, "PELKO_BATTLE_REGIST_MY_PELKO_INFO");
    m_pPartner = AddValue(nPartnerX, 222);
    // A provisional place: Refresh moves this text behind the partner's name once the width of the
    // name is known.
    m_pJoin = AddValue(nPartnerX + kValueGap, 222);
    m_pWinGrid = AddRewardGrid(AddRowLabel(268, "PELKO_BATTLE_REGIST_WIN_REWARD_ITEM"), 264);
    m_pLoseGrid = AddRewardGrid(AddRowLabel(314, "PELKO_BATTLE_REGIST_LOSE_REWARD_ITEM"), 310);
    m_pLevel = AddValue(AddRowLabel(360, "PELKO_BATTLE_REGIST_PELKO_LIMIT_LV"), 360);
}

// Values do not share a column: each starts 20 pixels after its own label. A label 100 pixels wide
// puts its value at 115 + 100 + 20 = 235, so a longer translation pushes the value along instead
// of running into it.
int CBattleModeInfoUI::AddRowLabel(int y, const char* pcKey)
{
    cText::sTEXTINFO kLabel;
    battle_screen::InitText(kLabel, battle_screen::kLabelSize, pcKey);
    AddText(&kLabel, kLabelX, y);
    return kLabelX + kLabel.GetTextWidth() + kValueGap;
}

cText* CBattleModeInfoUI::AddValue(int x, int y)
{
    cText::sTEXTINFO kValue;
    battle_screen::InitText(kValue, battle_screen::kLabelSize);
    return AddText(&kValue, x, y);
}

cGridListBox* CBattleModeInfoUI::AddRewardGrid(int x, int y)
{
    auto* pGrid = new cGridListBox;
    pGrid->Init(GetRoot(), x, y, kRewardGridSize.x, kRewardGridSize.y, kRewardGap, kRewardGap, kRewardCell,
                kRewardCell, 0, cGridListBox::ANCHOR_TOP_LEFT, nullptr, false, 0);
    pGrid->SetUseSelect(false);
    AddChildControl(pGrid);
    return pGrid;
}

// A mode change shows the view without looking at the step, while a step other than 1 hides it and
// empties its grids. A step notification too short to read changes nothing.
void CBattleModeInfoUI::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    int32_t nStep = 0;
    if (nNotifyID == BN_STEP_CHANGED && battle_screen::ReadStep(kStream, nStep))
        Refresh(nStep == 1);
    else if (nNotifyID == BN_MODE_CHANGED)
        Refresh(true);
}

void CBattleModeInfoUI::Refresh(bool bShow)
{
    // The grids are emptied before the early return below, so a hidden view or a missing mode
    // keeps no rewards of the mode before. FillRewards only appends and relies on this.
    for (cGridListBox* pGrid : {m_pWinGrid, m_pLoseGrid}) {
        if (pGrid != nullptr)
            pGrid->RemoveAllItem();
    }
    SetVisible(bShow);
    const CBattleSystemContents* pModel = m_kContents;
    const CBattleSystemContents::sModeInfo* pMode = pModel != nullptr ? pModel->GetModeInfo() : nullptr;
    if (!bShow || pMode == nullptr)
        return;

    const char* pcTypeName = TypeNameKey(pModel->GetBattleType());
    Show(m_pTypeName, pcTypeName != nullptr ? GetUIText(pcTypeName) : std::wstring(), kWhite);
    const uint32_t nTickets = pModel->GetTicketCount();
    // Holding exactly the needed number is enough: 3 tickets for 3 needed shows green, 2 for 3
    // red.
    Show(m_pTickets, FormatNumberGrouped(nTickets) + L" / " + FormatNumberGrouped(pMode->nTicketsNeeded),
         nTickets < pMode->nTicketsNeeded ? kRed : kGreen);
    Show(m_pEntries, Pair(L"%d / %d", pMode->nEntriesUsed, pMode->nEntryLimit),
         pMode->HasEntriesLeft() ? kGreen : kRed);
    Show(m_pPartner, pModel->GetPartnerName(), pModel->IsPartnerEnterable() ? kWhite : kRed);
    if (m_pPartner != nullptr && m_pJoin != nullptr) {
        // This has to follow the setting of the partner's name, whose width decides the place: a
        // name at x 300 that is 80 pixels wide puts the join text at 380.
        const CsPoint kName = m_pPartner->GetSprite()->GetLocalPos();
        m_pJoin->SetPos(kName.x + m_pPartner->GetWidth(), kName.y);
    }
    const bool bCanEnter = pModel->CanPartnerEnter();
    Show(m_pJoin, GetUIText(bCanEnter ? "PELKO_BATTLE_JOIN_ENABLE" : "PELKO_BATTLE_JOIN_DISABLE"),
         bCanEnter ? kGreen : kRed);
    if (m_pWinGrid != nullptr)
        FillRewards(*m_pWinGrid, pMode->GetWinRewards());
    if (m_pLoseGrid != nullptr)
        FillRewards(*m_pLoseGrid, pMode->GetLoseRewards());
    Show(m_pLevel, Pair(L"Lv %d / Lv %d", pModel->GetPartnerLevel(), pMode->nMinLevel),
         pModel->IsPartnerLevelEnough() ? kWhite : kRed);
}

const char* CBattleModeInfoUI::TypeNameKey(uint32_t nType)
{
    switch (nType) {
    case 1:
        return "PELKO_BATTLE_REGIST_TYPE_TEAM";
    case 2:
        return "PELKO_BATTLE_REGIST_TYPE_DEFANCE";
    default:
        return nullptr;
    }
}

// Cells are numbered from 0 on every call, so the grid has to be empty on entry. An empty reward
// list adds nothing.
void CBattleModeInfoUI::FillRewards(cGridListBox& kGrid, const std::vector<CBattleSystemContents::sReward>& kRewards)
{
    int nIndex = 0;
    for (const CBattleSystemContents::sReward& kReward : kRewards) {
        auto* pLine = new cString;
        pLine->AddIcon(kRewardCell, kRewardCell, kItemIconKind, static_cast<int>(kReward.nItemID),
                       static_cast<int>(kReward.nCount));
        auto* pCell = new cGridListBoxItem(nIndex++, kRewardCell, kRewardCell);
        pCell->SetItem(pLine);
        pCell->SetUserData(new RewardData(kReward.nItemID));
        kGrid.AddItem(pCell);
    }
}

int CBattleModeInfoUI::CheckMouse()
{
    // Both grids are asked before the answers are joined. Writing the calls directly into the ||
    // would skip the lose grid's mouse pass whenever the cursor is over the win grid.
    const bool bWin = CheckRewardGrid(m_pWinGrid);
    const bool bLose = CheckRewardGrid(m_pLoseGrid);
    return bWin || bLose ? 1 : 0;
}

bool CBattleModeInfoUI::CheckRewardGrid(cGridListBox* pGrid)
{
    const CUSTOMDATA* pCellData = nullptr;
    if (!battle_screen::CheckGrid(pGrid, pCellData))
        return false;
    // The cast also gives null when no cell lies under the cursor; then there is no tooltip, but
    // the grid still takes the mouse.
    if (const auto* pData = dynamic_cast<const RewardData*>(pCellData))
        battle_screen::ShowItemTooltip(pData->nItemID);
    return true;
}
