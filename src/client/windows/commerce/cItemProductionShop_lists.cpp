// The crafting window's lists: the tree of production types and categories, the recipe rows of a
// category, the material rows of a recipe with the player's counts, the count and the cost. Row elements
// keep no width of their own, so each element's offset is its place in the row.
#include "client/windows/commerce/cItemProductionShop.h"

#include "base/StringFormat.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cListBox.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cTreeBox.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/playerdata/CDataMng.h"

#include <cstdlib>
#include <string>

namespace {

// A row and the scroll bar fill the list exactly: 209 + 16 = 225.
constexpr int kListWidth = 225;
constexpr int kScrollStyle = 3;
constexpr int kScrollWidth = 16;
constexpr int kScrollButtonHeight = 15;
constexpr int kScrollRenderCount = 4;
constexpr int kNodeHeight = 22;
constexpr int kToggleSize = 14;
constexpr int kIconSize = 32;
constexpr int kItemIconKind = 1;
constexpr int kTooltipWidth = 310;
constexpr float kGrey = 0.98f;
constexpr float kDisabledGrey = 0.8f;
constexpr float kShort[3] = {1.0f, 0.0f, 0.0f};

// The bar starts at x 225 - 16 = 209, where the rows end, so it does not cover them.
cScrollBar* MakeScrollBar(cWindow* pOwner, int nHeight)
{
    auto* pBar = new cScrollBar;
    pBar->Init(kScrollStyle, pOwner, kListWidth - kScrollWidth, 0, kScrollWidth, nHeight, kScrollWidth,
               kScrollButtonHeight, 183, 66, 548, 511, kScrollRenderCount, false);
    pBar->ChangeGBImg("Item_Make\\Make_WheelBar_Bag_Mid.tga", false);
    return pBar;
}

// The button has no parent window. It gets its place from the row or tree node that it is added
// to.
cButton* MakeRowButton(const char* pcTexture, int nWidth, int nHeight)
{
    auto* pButton = new cButton;
    pButton->Init(nullptr, 0, 0, nWidth, nHeight, pcTexture, false);
    pButton->SetTexToken(0, nHeight);
    return pButton;
}

cText::sTEXTINFO TextInfo(float r, float g, float b, const std::wstring& kText)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, r, g, b);
    kInfo.SetText(kText);
    return kInfo;
}

// A tree node: its button, and the name on it.
cString* MakeNodeLine(const char* pcTexture, const std::wstring& kName, int nNameX)
{
    auto* pLine = new cString;
    cButton* pButton = MakeRowButton(pcTexture, cItemProductionShop::kRowWidth, kNodeHeight);
    pLine->AddButton(pButton, 0, 0, 0, cItemProductionShop::kRowWidth, kNodeHeight)->m_nWidth = 0;
    cText::sTEXTINFO kName9 = TextInfo(1.0f, 1.0f, 1.0f, kName);
    pLine->AddText(&kName9, nNameX, 5)->m_nWidth = 0;
    return pLine;
}

// The name at the width, cut on a whole character with "..." after it when it is wider.
std::wstring FitName(const std::wstring& kName, cText::sTEXTINFO& kInfo, int nWidth)
{
    kInfo.SetText(kName);
    if (kInfo.GetTextWidth() <= nWidth)
        return kName;
    std::wstring kCut = kName;
    // Drops one character at a time from the end and measures again until the rest fits. The dots
    // are added after measuring, so nWidth bounds the part before them. If not even one character
    // fits, the result is just the dots.
    while (!kCut.empty()) {
        kCut.pop_back();
        kInfo.SetText(kCut);
        if (kInfo.GetTextWidth() <= nWidth)
            break;
    }
    return kCut + L"...";
}

// The row's background button, the item's icon and its name in the grade colour.
cString* MakeItemRow(bool bEnable, uint32_t nItemID, int nIconCount, const CItemProductionContents& kModel)
{
    // Shared by both lists: recipe rows pass an enabled background, material rows a disabled one.
    // The returned line still lacks the element that differs, a price or an owned count, which the
    // caller adds.
    auto* pLine = new cString;
    cButton* pButton =
        MakeRowButton("Item_Make\\Make_Slot_BTn3.tga", cItemProductionShop::kRowWidth, cItemProductionShop::kRowHeight);
    pButton->SetEnable(bEnable);
    pLine->AddButton(pButton, 0, 0, 0, cItemProductionShop::kRowWidth, cItemProductionShop::kRowHeight)->m_nWidth = 0;
    pLine->AddIcon(kIconSize, kIconSize, kItemIconKind, static_cast<int>(nItemID), nIconCount, 6, 6)->m_nWidth = 0;
    const CsItemMng::sINFO* pInfo = kModel.GetItemRecord(nItemID);
    const NiColor kColor = CDataMng::GetItemColor(pInfo);
    cText::sTEXTINFO kName = TextInfo(kColor.r, kColor.g, kColor.b, L"");
    // FitName uses kName for measuring and leaves a trial text in it, so the returned name has to
    // be set afterwards. An item without a record gets an empty name.
    kName.SetText(FitName(pInfo != nullptr ? pInfo->szName : L"", kName, cItemProductionShop::kNameWidth));
    pLine->AddText(&kName, 50, 10)->m_nWidth = 0;
    return pLine;
}

// Hands the line and the record over to a new row and the row to the list. Callers keep no duty to
// free them. The record is what the selection and tooltip code later reads to learn what the row
// stands for.
void AddRow(cListBox& kList, cString* pLine, CUSTOMDATA* pData)
{
    auto* pItem = new cListBoxItem;
    pItem->SetItem(pLine);
    pItem->SetUserData(pData);
    kList.AddItem(pItem);
}

} // namespace

// The list is created under the script's root and registered as a child control, and the scroll
// bar gets the list's full height.
cListBox* cItemProductionShop::MakeList(int x, int y, int nHeight)
{
    auto* pList = new cListBox;
    pList->Init(GetRoot(), x, y, kListWidth, nHeight, nullptr, false);
    pList->AddScrollBar(MakeScrollBar(pList, nHeight));
    AddChildControl(pList);
    return pList;
}

// ---------------------------------------------------------------- the tree

void cItemProductionShop::MakeTree()
{
    m_pTree = new cTreeBox;
    m_pTree->Init(GetRoot(), 8, 57, kListWidth, 440, nullptr, false);
    m_pTree->SetRowHeight(kNodeHeight);
    m_pTree->AddScrollBar(MakeScrollBar(m_pTree, 440));
    m_pTree->AddEvent(cTreeBox::EVENT_SELECT, this, &cItemProductionShop::OnTreeSelect);
    AddChildControl(m_pTree);
}

// Rebuilds the whole tree from the model. The old nodes are removed before the table is checked,
// so a missing table leaves an empty tree and not a stale one.
void cItemProductionShop::FillTree()
{
    if (m_pTree == nullptr)
        return;
    m_pTree->RemoveAllItem();
    const CItemProductionContents::ProductionTable* pTable =
        m_kContents != nullptr ? m_kContents->GetProductionTable() : nullptr;
    if (pTable == nullptr)
        return;
    // The maps keep their keys in ascending order: types, then their categories.
    for (const auto& [nTypeID, kType] : pTable->mapGroup) {
        // A type node gets no user data, and this is how OnTreeSelect tells it from a category:
        // selecting a type loads no recipes.
        auto* pType = new cTreeBoxItem(nTypeID, false);
        pType->SetItem(MakeNodeLine("Item_Make\\Make_Slot_BTn1.tga", kType.kName, 25));
        // The plus and minus buttons share one place. They end at x 5 + 14 = 19, which leaves the
        // name at x 25 clear.
        pType->SetButton1(MakeRowButton("Item_Make\\Make_Slot_Plus.tga", kToggleSize, kToggleSize), 5, 4);
        pType->SetButton2(MakeRowButton("Item_Make\\Make_Slot_Minus.tga", kToggleSize, kToggleSize), 5, 4);
        for (const auto& [nCategoryID, kCategory] : kType.mapSubGroup) {
            auto* pCategory = new cTreeBoxItem(nCategoryID, false);
            pCategory->SetItem(MakeNodeLine("Item_Make\\Make_Slot_BTn2.tga", kCategory.kName, 35));
            // The node's own id is just the category, while the lookup in the model needs the type
            // as well, so the record carries both.
            pCategory->SetUserData(new sCategotyType(nTypeID, nCategoryID));
            pType->AddChildItem(pCategory);
        }
        m_pTree->AddItem(pType);
    }
    // The range depends on the finished set of nodes, so it is updated once after the loop.
    m_pTree->UpdateScrollRange();
}

void cItemProductionShop::OnTreeSelect(UI::UIEventMng*, void* pArgument)
{
    const auto* pNode = static_cast<const cTreeBoxItem*>(pArgument);
    // The cast gives null for a node without a category record, so type nodes drop out here, as
    // does a null argument.
    const auto* pData = pNode != nullptr ? dynamic_cast<const sCategotyType*>(pNode->GetUserData()) : nullptr;
    if (pData != nullptr)
        OnCategoryClick(pData->nTypeID, pData->nCategoryID);
}

// Shows the recipes of a category and drops the earlier choice. A category the model does not know
// leaves the window as it was.
void cItemProductionShop::OnCategoryClick(int nTypeID, int nCategoryID)
{
    const CItemProductionContents::RecipeList* pRecipes =
        m_kContents != nullptr ? m_kContents->FindCategory(nTypeID, nCategoryID) : nullptr;
    if (pRecipes == nullptr)
        return;
    // The recipe and unit cost are cleared before SetCount, because SetCount redraws the cost and
    // the materials from them. In this order the cost becomes 0 and the material list empties; the
    // other way round, the old recipe's rows would be built again.
    m_pRecipe = nullptr;
    m_nUnitCost = 0;
    SetCount(1);
    FillRecipes(*pRecipes, nTypeID, nCategoryID);
    EnableStart(false);
}

// ---------------------------------------------------------------- recipes

void cItemProductionShop::FillRecipes(const CItemProductionContents::RecipeList& kRecipes, int nTypeID,
                                      int nCategoryID)
{
    if (m_pRecipes == nullptr || m_pMaterials == nullptr)
        return;
    m_pRecipes->RemoveAllItem();
    // The map goes before the rows, since its entries point to texts inside them.
    m_mapMaterialLine.clear();
    m_pMaterials->RemoveAllItem();
    for (const CItemProductionContents::Recipe& kRecipe : kRecipes) {
        const auto nItemID = static_cast<uint32_t>(kRecipe.nResultItemId);
        cString* pLine = MakeItemRow(true, nItemID, kRecipe.nResultCount, *m_kContents);
        // The row shows the price of a single craft, whatever the count field says. The width is
        // touched only if a money element was really created.
        if (cString::sMONEYIF* pCost = pLine->AddMoneyIF(cMoneyIF::DISPLAY_BREAKDOWN, CItemProductionContents::CostOf(kRecipe, 1),
                                                          kGrey, kGrey, kGrey, 0, 9, 60, 22, 0, nullptr))
            pCost->m_nWidth = 0;
        AddRow(*m_pRecipes, pLine,
               new sProductionType(nTypeID, nCategoryID, kRecipe.nRecipeId, kRecipe.nResultItemId));
    }
}

void cItemProductionShop::OnRecipeSelect(UI::UIEventMng*, void* pArgument)
{
    const auto* pRow = static_cast<const cListBoxItem*>(pArgument);
    // The record type is checked at run time, so a row with other data or none is ignored.
    const auto* pData = pRow != nullptr ? dynamic_cast<const sProductionType*>(pRow->GetUserData()) : nullptr;
    if (pData != nullptr)
        OnRecipeClick(*pData);
}

// Makes a recipe the current one. The ids are stored next to the pointer because OnStartClick
// passes them to the model.
void cItemProductionShop::OnRecipeClick(const sProductionType& kRow)
{
    m_nCount = 1;
    const CItemProductionContents::Recipe* pRecipe =
        m_kContents != nullptr ? m_kContents->FindRecipe(kRow.nTypeID, kRow.nCategoryID, kRow.nRecipeID) : nullptr;
    if (pRecipe == nullptr)
        return;
    m_pRecipe = pRecipe;
    m_nRecipeType = kRow.nTypeID;
    m_nRecipeCategory = kRow.nCategoryID;
    m_nRecipeID = kRow.nRecipeID;
    // Recipe and unit cost must both be in place before SetCount, which builds the material rows
    // from the one and the total from the other.
    m_nUnitCost = CItemProductionContents::CostOf(*pRecipe, 1);
    SetCount(1);
    EnableStart(true);
}

// Sets the label's colour together with the state, so that a disabled button also has a dimmed
// label: 0.8 in place of 1.0.
void cItemProductionShop::EnableStart(bool bEnable)
{
    if (m_pStart == nullptr)
        return;
    m_pStart->SetEnable(bEnable);
    const float fLabel = bEnable ? 1.0f : kDisabledGrey;
    m_pStart->SetTextColor(fLabel, fLabel, fLabel);
}

// ---------------------------------------------------------------- materials

void cItemProductionShop::WriteOwnedText(sMATERIAL_LINE& kLine, int64_t nOwned)
{
    // The line must already have its text element; without one there is nothing to write to.
    if (kLine.pText == nullptr)
        return;
    const std::wstring kText = FormatNumberGrouped(nOwned) + L" / " + FormatNumberGrouped(kLine.nNeeded);
    kLine.pText->SetText(kText.c_str());
    // Having exactly enough is not short: 3 of 10 is written as "3 / 10" in red, 10 of 10 in
    // white.
    if (nOwned < kLine.nNeeded)
        kLine.pText->SetColor(kShort[0], kShort[1], kShort[2]);
    else
        kLine.pText->SetColor(1.0f, 1.0f, 1.0f);
}

// Rebuilds all the material rows for the current recipe and count. With no recipe or no model, it
// stops after clearing and the list stays empty.
void cItemProductionShop::BuildMaterialRows()
{
    if (m_pMaterials == nullptr)
        return;
    m_mapMaterialLine.clear();
    m_pMaterials->RemoveAllItem();
    if (m_pRecipe == nullptr || m_kContents == nullptr)
        return;
    for (const CItemProductionContents::Material& kMaterial : m_pRecipe->vMaterial) {
        const auto nItemID = static_cast<uint32_t>(kMaterial.nItemId);
        cString* pLine = MakeItemRow(false, nItemID, 1, *m_kContents);
        sMATERIAL_LINE kEntry;
        // The need is worked out for the whole count and kept in the line, so a later
        // NOTIFY_ITEM_COUNT can rewrite the text from the new owned number alone.
        kEntry.nNeeded = CItemProductionContents::NeededOf(kMaterial, m_nCount);
        const int64_t nOwned = m_kContents->GetItemCount(nItemID);
        cText::sTEXTINFO kInfo = TextInfo(1.0f, 1.0f, 1.0f, L"");
        // The element is created empty first, because WriteOwnedText chooses the text and the
        // colour together and needs a target.
        kEntry.pText = pLine->AddText(&kInfo, 50, 25);
        kEntry.pText->m_nWidth = 0;
        WriteOwnedText(kEntry, nOwned);
        // There is one entry per item id. If a recipe names an id twice, the later row takes the
        // entry.
        m_mapMaterialLine[nItemID] = kEntry;
        AddRow(*m_pMaterials, pLine, new sMaterialType(kMaterial.nItemId));
    }
}

// ---------------------------------------------------------------- count and cost

void cItemProductionShop::SetCount(int nCount)
{
    // Read as unsigned, a typed negative number is above the limit too.
    if (static_cast<unsigned>(nCount) > static_cast<unsigned>(CItemProductionContents::kMaxCount))
        nCount = CItemProductionContents::kMaxCount;
    // Read as unsigned, -1 is 4294967295 and so ends as kMaxCount. Zero is not above the limit and
    // is kept, which makes the total cost 0.
    m_nCount = nCount;
    if (m_pCountField != nullptr) {
        // Writing the number raises the field's change event. The flag makes OnCountTyped ignore
        // it; otherwise SetCount would be entered again from within itself.
        m_bWritingCount = true;
        m_pCountField->SetNumber(nCount);
        m_bWritingCount = false;
    }
    // Both calls read m_nCount, so they come after it is stored.
    ShowCost();
    BuildMaterialRows();
}

void cItemProductionShop::OnCountTyped(UI::UIEventMng*, void* pArgument)
{
    if (m_bWritingCount || pArgument == nullptr)
        return;
    // _wtoi gives 0 for an empty field or text that does not start with a number. SetCount then
    // writes the accepted value back, so the field and m_nCount agree.
    SetCount(_wtoi(static_cast<const wchar_t*>(pArgument)));
}

void cItemProductionShop::Step(int nStep)
{
    switch (nStep) {
    case STEP_TO_ONE:
        SetCount(1);
        break;
    case STEP_MINUS:
        // The lower end is 1: from 1 it stays at 1, and a typed 0 also goes to 1.
        SetCount(m_nCount - 1 < 1 ? 1 : m_nCount - 1);
        break;
    case STEP_PLUS:
        // Limited before the call, so a step up from kMaxCount stays there.
        SetCount(m_nCount + 1 > CItemProductionContents::kMaxCount ? CItemProductionContents::kMaxCount : m_nCount + 1);
        break;
    case STEP_LARGEST:
        // The model works out the count, and m_pRecipe may still be null at this point. SetCount
        // applies its upper limit to the answer as well.
        if (m_kContents != nullptr)
            SetCount(m_kContents->FindLargestCount(m_pRecipe));
        break;
    default:
        break;
    }
}

void cItemProductionShop::ShowCost()
{
    if (m_pCost == nullptr)
        return;
    // Unit cost times count in 64 bits: 1,500 at a count of 3 gives 4,500.
    const int64_t nCost = GetCost();
    sMONEY kCost;
    // sMONEY takes an unsigned amount, so a negative cost is shown as 0; converted directly, it
    // would become a huge number.
    kCost.Set(static_cast<uint64_t>(nCost < 0 ? 0 : nCost));
    const bool bAfford = CItemProductionContents::GetMoney() >= nCost;
    // Red stays at 1 in both cases. Setting green and blue to 0 turns the white amount red, and
    // money equal to the cost still counts as enough.
    const float fGreen = bAfford ? 1.0f : kShort[1];
    // Amount and colour are replaced by initialising the widget again. The alignment and size
    // repeat those from Create, so the widget keeps its look.
    m_pCost->Init(cMoneyIF::DISPLAY_BREAKDOWN, kCost, false, 1.0f, fGreen, fGreen, cMoneyIF::kAlignRight, 10);
}

// ---------------------------------------------------------------- tooltips

bool cItemProductionShop::ShowRowTooltip(cListBox* pList, const CsPoint& kCursor)
{
    // This call is also the list's own mouse pass, so it runs before the tooltip manager is
    // checked.
    if (pList == nullptr || pList->Update_ForMouse(kCursor.x, kCursor.y) == 0)
        return false;
    const cListBoxItem* pRow = pList->HitTest(pList->ScreenToLocal(kCursor.x, kCursor.y));
    // The cursor is over the list even when no row is hit or no tooltip can be shown, so the
    // answer stays true and the controls behind get nothing.
    if (pRow == nullptr || g_pTooltipMng == nullptr || g_pTooltipMng->GetTooltip() == nullptr)
        return true;
    int nItemID = 0;
    // One method serves both lists: the type of the record tells a recipe row, which shows its
    // result item, from a material row. A row with neither keeps id 0 and shows no tooltip.
    if (const auto* pRecipe = dynamic_cast<const sProductionType*>(pRow->GetUserData()))
        nItemID = pRecipe->nItemID;
    else if (const auto* pMaterial = dynamic_cast<const sMaterialType*>(pRow->GetUserData()))
        nItemID = pMaterial->nItemID;
    if (nItemID == 0)
        return true;
    // The first element is the background button at offset 0, 0, so its position with the row's
    // size gives the rectangle of the whole row.
    const CsPoint kRow = pRow->GetFirstElementPos();
    g_pTooltipMng->GetTooltip()->SetTooltip(kRow.x, kRow.y, kRowWidth, kRowHeight, kTooltipWidth, cTooltip::KIND_ITEM,
                                            nItemID, 0, kWindowType);
    return true;
}
