// The evolution store window's exchange list, its material cells and the tooltips over both.
#include "client/windows/character/cExtraEvolutionUI.h"

#include "client/ui/CCursor.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cListBox.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cSprite.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"

#include <algorithm>

namespace {

constexpr int kItemIconKind = 10;
constexpr float kWhite = 0.98f;

// A material cell draws its picture, icon and mark over each other.
class cMaterialCell final : public cGridListBoxItem
{
public:
    // The cell is square, so one size serves as both its width and its height.
    cMaterialCell(int nID, int nSize) : cGridListBoxItem(nID, nSize, nSize) {}
    // This replaces the base Render without calling it, so it has to record the drawn position
    // itself. A cell without a line draws nothing.
    void Render(int x, int y) override
    {
        m_ptDrawn = {x, y};
        if (m_pItem != nullptr)
            m_pItem->RenderStack(x, y, 0);
    }
};

// Adds a sprite the caller has just created with new and marks it for deletion with its element.
// Callers therefore neither delete the sprite nor keep their own pointer to it.
cString::sSPRITE* AddOwnedSprite(cString& kLine, cSprite* pSprite, int nSize)
{
    cString::sSPRITE* pElement = kLine.AddSprite(pSprite, 0, 0, nSize, nSize);
    pElement->SetDeleteControl(1);
    return pElement;
}

// Overwrites the record MakeMaterialSlots attached to the cell, so no allocation is needed per
// selection. A cell without user data, or with another type, is left alone because the cast yields
// null.
void SetInfo(cGridListBoxItem& kCell, int32_t nID, int32_t nKind, int32_t nAmount)
{
    if (auto* pInfo = dynamic_cast<cExtraEvolutionUI::sItemInfo*>(kCell.GetUserData())) {
        pInfo->nID = nID;
        pInfo->nKind = nKind;
        pInfo->nAmount = nAmount;
    }
}

// May return null, so both tooltip methods test the result before using it.
cTooltip* MainTooltip()
{
    return g_pTooltipMng != nullptr ? g_pTooltipMng->GetTooltip() : nullptr;
}

} // namespace

// Builds the cells once; afterwards ClearMaterialSlots and ShowMaterials only change what they
// hold. The elements go in as picture, icon and mark, so the half-transparent red comes last.
// Cells already in the grid are not removed here.
void cExtraEvolutionUI::MakeMaterialSlots(cGridListBox* pGrid, std::vector<sMaterialSlot>& kSlots, int nCount)
{
    // Cleared before the grid is checked, so a null grid leaves an empty list and not pointers
    // from an earlier build.
    kSlots.clear();
    if (pGrid == nullptr)
        return;
    for (int i = 0; i < nCount; ++i) {
        auto* pLine = new cString;
        auto* pPicture = new cSprite;
        // The texture name is a placeholder; ShowMaterials sets the real portrait with
        // ChangeTexture when the cell receives a partner.
        pPicture->Init(nullptr, 0, 0, kCellSize, kCellSize, " ", false, 1.0f, 1.0f, 1.0f);
        sMaterialSlot kSlot;
        kSlot.pPicture = AddOwnedSprite(*pLine, pPicture, kCellSize);
        kSlot.pIcon = pLine->AddIcon(kCellSize, kCellSize, kItemIconKind, 0);
        auto* pMark = new cSprite;
        pMark->InitColor(nullptr, 0, 0, kCellSize, kCellSize, 1.0f, 0.0f, 0.0f, 0.5f, false);
        kSlot.pMark = AddOwnedSprite(*pLine, pMark, kCellSize);
        kSlot.pMark->SetVisible(true);
        auto* pCell = new cMaterialCell(i, kCellSize);
        pCell->SetItem(pLine);
        pCell->m_nHeight = kCellSize;
        // The record starts with kind 0, which ShowCellTooltip treats as an empty cell.
        pCell->SetUserData(new sItemInfo);
        pGrid->AddItem(pCell);
        // The slot only borrows these pointers. They stay usable as long as the grid keeps the
        // cell, so removing cells from the grid must go together with clearing the slot list.
        kSlot.pItem = pCell;
        kSlots.push_back(kSlot);
    }
}

// Empties the cells without destroying them. Kind 0 in the record is what stops ShowCellTooltip
// from answering for a cleared cell. The slots must come from MakeMaterialSlots, since their
// pointers are used without a null test.
void cExtraEvolutionUI::ClearMaterialSlots(const std::vector<sMaterialSlot>& kSlots)
{
    for (const sMaterialSlot& kSlot : kSlots) {
        kSlot.pItem->m_bEnable = false;
        SetInfo(*kSlot.pItem, 0, 0, 0);
        kSlot.pIcon->SetVisible(false);
        kSlot.pPicture->SetVisible(false);
        // The mark keeps its state: cells beyond the next exchange's materials show what they showed.
    }
}

void cExtraEvolutionUI::ShowMaterials(const std::vector<sMaterialSlot>& kSlots,
                                      const std::vector<cEvolutionStoreContents::sMaterialData>& kMaterials)
{
    // The shorter list decides. With 10 slots and 3 materials, slots 0 to 2 are filled and 3 to 9
    // are not touched, which is why OnExchangeSelected clears first; with 12 materials the last
    // two are not shown.
    const size_t nCount = std::min(kSlots.size(), kMaterials.size());
    for (size_t i = 0; i < nCount; ++i) {
        const sMaterialSlot& kSlot = kSlots[i];
        const cEvolutionStoreContents::sMaterialData& kMaterial = kMaterials[i];
        if (kMaterial.nKind == cEvolutionStoreContents::kKindItem) {
            kSlot.pItem->m_bEnable = true;
            // For an item the amount is drawn as the icon's count. For a partner it is a least
            // level, which is not drawn in the cell but goes to the tooltip through the record.
            kSlot.pIcon->SetIcon(kItemIconKind, kMaterial.nID, kMaterial.nAmount, 0);
            kSlot.pIcon->SetVisible(true);
            kSlot.pPicture->SetVisible(false);
        } else if (kMaterial.nKind == cEvolutionStoreContents::kKindPartner) {
            kSlot.pItem->m_bEnable = true;
            kSlot.pIcon->SetVisible(false);
            if (cSprite* pPicture = kSlot.pPicture->m_pControl)
                pPicture->ChangeTexture(kMaterial.strIcon.c_str(), false);
            kSlot.pPicture->SetVisible(true);
        }
        SetInfo(*kSlot.pItem, kMaterial.nID, kMaterial.nKind, kMaterial.nAmount);
        // A zero owned flag shows the mark and any other value hides it, so running this again
        // after the flags change is enough to update the cell.
        kSlot.pMark->SetVisible(kMaterial.bOwned == 0);
    }
}

// Rebuilds the lines of one tab in the model's order. Filling the list does not touch the material
// cells or the money; OnTabChanged resets those.
void cExtraEvolutionUI::SetExchangeList(uint16_t nTab)
{
    if (m_pExchangeList == nullptr)
        return;
    // Emptied before the model is asked, so a missing model or an unknown tab gives an empty list
    // and not the previous tab's lines.
    m_pExchangeList->RemoveAllItem();
    const cEvolutionStoreContents::ExchangeList* pList =
        m_kContents != nullptr ? m_kContents->GetExchangeList(nTab) : nullptr;
    if (pList == nullptr)
        return;
    for (const cEvolutionStoreContents::sExchangeData& kExchange : *pList) {
        auto* pLine = new cString;
        // An exchange with its own picture path gets a sprite; one without falls back to the item
        // icon of the obtained ID.
        if (!kExchange.strIcon.empty()) {
            auto* pPicture = new cSprite;
            pPicture->Init(nullptr, 0, 0, kCellSize, kCellSize, kExchange.strIcon.c_str(), false, 1.0f, 1.0f, 1.0f,
                           false);
            AddOwnedSprite(*pLine, pPicture, kCellSize);
        } else {
            pLine->AddIcon(kCellSize, kCellSize, kItemIconKind, kExchange.nObtainedID);
        }
        cText::sTEXTINFO kName;
        kName.InitDefaultFont(9, kWhite, kWhite, kWhite);
        kName.SetText(kExchange.strName);
        pLine->AddText(&kName);
        auto* pItem = new cListBoxItem;
        pItem->SetItem(pLine);
        // The line carries the key and not a pointer to the exchange, so it does not depend on the
        // model's list staying in place. Selection, request and tooltip all read this record.
        pItem->SetUserData(new sExchangeListData(static_cast<int16_t>(nTab), static_cast<int16_t>(kExchange.nMode),
                                                 kExchange.nObtainedID));
        m_pExchangeList->AddItem(pItem);
    }
}

// A node without tab data changes nothing. Otherwise the new list replaces the old one, and cells
// and money are reset because they belonged to an exchange of the previous list.
void cExtraEvolutionUI::OnTabChanged(cRadioButton* pNode)
{
    const auto* pType = pNode != nullptr ? dynamic_cast<const sExchangeType*>(pNode->GetUserData()) : nullptr;
    if (pType == nullptr)
        return;
    SetExchangeList(static_cast<uint16_t>(pType->nTab));
    ClearMaterialSlots(m_kMainSlots);
    ClearMaterialSlots(m_kSubSlots);
    SetMoney(0);
}

// Shows the exchange behind a line. A null line or foreign user data returns before the clearing,
// so the current display stays; a key the model no longer finds leaves the cells cleared and the
// money at 0.
void cExtraEvolutionUI::OnExchangeSelected(cListBoxItem* pLine)
{
    const auto* pData = pLine != nullptr ? dynamic_cast<const sExchangeListData*>(pLine->GetUserData()) : nullptr;
    if (pData == nullptr)
        return;
    ClearMaterialSlots(m_kMainSlots);
    ClearMaterialSlots(m_kSubSlots);
    SetMoney(0);
    // Looked up by key on each call, so the owned flags and the cost are those the model holds
    // now.
    const cEvolutionStoreContents::sExchangeData* pExchange =
        m_kContents != nullptr ? m_kContents->FindExchange(static_cast<uint16_t>(pData->nTab), pData->nObtainedID,
                                                           static_cast<uint16_t>(pData->nMode))
                               : nullptr;
    if (pExchange == nullptr)
        return;
    ShowMaterials(m_kMainSlots, pExchange->kMain);
    ShowMaterials(m_kSubSlots, pExchange->kSub);
    SetMoney(pExchange->nMoney);
}

// Runs the selection again without changing it, so marks and money follow the model after its data
// changed.
void cExtraEvolutionUI::RefreshSelection()
{
    if (m_pExchangeList != nullptr && m_pExchangeList->GetSelectedItem() != nullptr)
        OnExchangeSelected(m_pExchangeList->GetSelectedItem());
}

// Passes the selected line's key to the model and changes nothing in the window itself. Without a
// selection or a model the click has no effect.
void cExtraEvolutionUI::OnGetButton()
{
    cListBoxItem* pLine = m_pExchangeList != nullptr ? m_pExchangeList->GetSelectedItem() : nullptr;
    const auto* pData = pLine != nullptr ? dynamic_cast<const sExchangeListData*>(pLine->GetUserData()) : nullptr;
    if (pData == nullptr || m_kContents == nullptr)
        return;
    m_kContents->RequestExchange(static_cast<uint16_t>(pData->nTab), static_cast<uint16_t>(pData->nMode),
                                 pData->nObtainedID);
}

// --- tooltips ---

bool cExtraEvolutionUI::ShowListTooltip(CsPoint kCursor)
{
    if (m_pExchangeList == nullptr)
        return false;
    // The cursor is in screen coordinates while HitTest works in the list's own, hence the
    // conversion.
    const cListBoxItem* pLine = m_pExchangeList->HitTest(m_pExchangeList->ScreenToLocal(kCursor.x, kCursor.y));
    const auto* pData = pLine != nullptr ? dynamic_cast<const sExchangeListData*>(pLine->GetUserData()) : nullptr;
    cTooltip* pTooltip = MainTooltip();
    if (pData == nullptr || pTooltip == nullptr)
        return false;
    const CsPoint kAt = pLine->GetFirstElementPos();
    // The two tooltip kinds expect the ID in different places: a partner card takes the window
    // type seventh and the ID ninth, an item takes them the other way round.
    if (pData->nTab == cEvolutionStoreContents::kTabPartner)
        pTooltip->SetTooltip(kAt.x, kAt.y, kLineWidth, kLineHeight, kTooltipWidth, cTooltip::KIND_PELKO_CARD,
                             kWindowType, 0, pData->nObtainedID);
    else
        pTooltip->SetTooltip(kAt.x, kAt.y, kLineWidth, kLineHeight, kTooltipWidth, cTooltip::KIND_ITEM,
                             pData->nObtainedID, 0, kWindowType);
    return true;
}

bool cExtraEvolutionUI::ShowCellTooltip(CsPoint kCursor)
{
    cTooltip* pTooltip = MainTooltip();
    if (pTooltip == nullptr)
        return false;
    // The main grid is asked first, and the first filled cell under the cursor ends the search.
    for (cGridListBox* pGrid : {m_pMainGrid, m_pSubGrid}) {
        if (pGrid == nullptr)
            continue;
        const cGridListBoxItem* pCell = pGrid->HitTest(pGrid->ScreenToLocal(kCursor.x, kCursor.y));
        const auto* pInfo = pCell != nullptr ? dynamic_cast<const sItemInfo*>(pCell->GetUserData()) : nullptr;
        // An empty cell moves on to the next grid instead of ending the search.
        if (pInfo == nullptr || pInfo->nKind == 0)
            continue;
        const CsPoint kAt = pCell->GetDrawnPos();
        // A partner material also passes its least level as the last argument; an item's count is
        // not passed.
        if (pInfo->nKind == cEvolutionStoreContents::kKindPartner)
            pTooltip->SetTooltip(kAt.x, kAt.y, kCellSize, kCellSize, kTooltipWidth, cTooltip::KIND_PELKO_CARD,
                                 kWindowType, 0, pInfo->nID, 0, pInfo->nAmount);
        else
            pTooltip->SetTooltip(kAt.x, kAt.y, kCellSize, kCellSize, kTooltipWidth, cTooltip::KIND_ITEM, pInfo->nID, 0,
                                 kWindowType);
        return true;
    }
    return false;
}
