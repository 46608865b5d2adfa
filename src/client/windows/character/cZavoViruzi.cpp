// The seal master window's frame: controls, the tree of tabs, groups and maps, the stat list and panel,
// the mouse pass and the notifications.
#include "client/windows/character/cZavoViruzi.h"

#include "client/map/CsNodeObj.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cRenderTex.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cString.h"
#include "client/ui/cStringList.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cText.h"
#include "client/ui/cTreeBox.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/system/cSeparate.h"

#include "base/StringReplace.h"

#include <string>

namespace {

// Builds and runs the window that lists the seals as cards and narrows them by tab, map and stat.
// The tree and the stat list only set the choice fields (m_bAll, m_bFavorite, m_bOwned,
// m_nChosenGroup, m_nChosenMap, m_nStatFilter) and then call ApplyFilter, which works from them.
// Create builds the controls before the first sort and filter, and Destroy clears the pointers to
// them again. Notify takes changes from the contents object and updates the cells or totals
// concerned. While a card view is open it takes over the mouse.
constexpr int kButtonClick = 1;
constexpr int kCloseSound = 23;
constexpr int kTabWidth = 188;
constexpr int kTabHeight = 31;
constexpr int kMapButtonCell = 22;
constexpr int kLabelX = 25;
constexpr int kLabelY = 8;
constexpr int kScrollStyle = 4;
constexpr int kScrollWidth = 16;
constexpr int kTreeX = 23;
constexpr int kTreeY = 61;
constexpr int kTreeWidth = 202;
constexpr int kTreeHeight = 470;
constexpr int kStatListX = 542;
constexpr int kStatListY = 55;
constexpr int kStatListWidth = 204;
constexpr int kStatListHeight = 22;
constexpr int kCountTextX = 265;
constexpr int kCountTextY = 65;
constexpr int kCountTextWidth = 200;
// Height of the strip at the top of the window where a press starts moving it.
constexpr int kDragBand = 67;
// Distance from a label to its value in the stat panel: the label at 360 has its number at 381.
constexpr int kValueGap = 21;
constexpr float kWhite = 0.98f;
constexpr float kGreen[3] = {0.0f, 0.98f, 0.0f};

// The stat panel's labels, by total index, and their places.
struct sTOTAL_LABEL
{
    const char* pcKey;
    int x;
    int y;
};
constexpr sTOTAL_LABEL kTotalLabels[cZavoViruziContents::kTotalCount] = {
    {"ZAVOVIRUZI_STATE_HP", 360, 463}, {"ZAVOVIRUZI_STATE_DS", 480, 463}, {"ZAVOVIRUZI_STATE_AT", 600, 463},
    {"ZAVOVIRUZI_STATE_AS", 360, 485}, {"ZAVOVIRUZI_STATE_CT", 480, 485}, {"ZAVOVIRUZI_STATE_HT", 600, 485},
    {"ZAVOVIRUZI_STATE_DE", 360, 507}, {"ZAVOVIRUZI_STATE_BL", 480, 507}, {"ZAVOVIRUZI_STATE_EV", 600, 507},
};

// The stat list's entries; entry k (1-9) filters stat kinds 2k - 1 and 2k.
constexpr const char* kStatKeys[] = {
    "ZAVOVIRUZI_STATE_COMBO_ALL", "ZAVOVIRUZI_STATE_COMBO_HP", "ZAVOVIRUZI_STATE_COMBO_DS",
    "ZAVOVIRUZI_STATE_COMBO_AT",  "ZAVOVIRUZI_STATE_COMBO_AS", "ZAVOVIRUZI_STATE_COMBO_CT",
    "ZAVOVIRUZI_STATE_COMBO_HT",  "ZAVOVIRUZI_STATE_COMBO_DE", "ZAVOVIRUZI_STATE_COMBO_BL",
    "ZAVOVIRUZI_STATE_COMBO_EV",
};

// A tree line: a 188 x 31 button with its label at (25, 8), point size 10, white.
cString* MakeTreeLine(const char* pcTexture, int nCell, const std::wstring& strLabel, int nData)
{
    // nCell is the height of one state picture in the texture, 31 for tabs and 22 for map lines,
    // while the button itself keeps the same size. The button becomes element 0 of the line, and
    // BuildTree and OnMapSelect count on finding it there.
    auto* pButton = new cButton;
    pButton->Init(nullptr, 0, 0, kTabWidth, kTabHeight, pcTexture, false);
    pButton->SetTexToken(0, nCell);
    cText::sTEXTINFO kLabel;
    kLabel.InitDefaultFont(10, 1.0f, 1.0f, 1.0f);
    kLabel.SetText(strLabel);
    pButton->SetTextInfo(&kLabel);
    auto* pLine = new cString;
    pLine->AddButton(pButton, nData, 0, 0, kTabWidth, kTabHeight, kLabelX, kLabelY);
    return pLine;
}

} // namespace

// The count text and the card node belong to the window object and not to its control script, so
// they are made here and not in Create.
cZavoViruzi::cZavoViruzi() : m_pCountText(std::make_unique<cStringList>()), m_pCardNode(std::make_unique<CsNodeObj>())
{
}

// The cell map is emptied before DeleteScript, as in Destroy, so that no entry outlives the
// controls. The card node is released while its pointer still owns it.
cZavoViruzi::~cZavoViruzi()
{
    m_mapCell.clear();
    DeleteScript();
    m_pCardTarget.reset();
    m_pCardNode->Release();
}

// Tells whether the contents object could be bound. The other methods test m_kContents for null
// and then show no groups and zero totals.
bool cZavoViruzi::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

// BeginCreate can refuse, and then nothing is built. The order matters at the end: sorting and
// filtering come last, when the cards and the stat list exist.
void cZavoViruzi::Create(int)
{
    if (!BeginCreate())
        return;
    // Puts the window around the middle of the screen: at 1280 x 720 its corner is at (230, 40).
    InitScript("ZavoViruzi\\zavoviruzi_window.tga", g_nScreenWidth / 2 - 410, g_nScreenHeight / 2 - 320, kWidth,
               kHeight, true, ANCHOR_NONE, ANCHOR_NONE);
    AddTitle(GetUIText("ZAVOVIRUZI_SEAL_TITLE").c_str(), 0, 13, 11, kWhite, kWhite, kWhite);
    m_pCloseButton = AddButton(759, 13, 30, 28, 0, 28, "CommonUI\\CommonUI_close.tga", kCloseSound);
    m_pCloseButton->AddEvent(kButtonClick, this, &cZavoViruzi::OnCloseClick);
    // Ten card backgrounds in two rows of five, 102 apart, so the columns start at 240, 342, 444,
    // 546 and 648.
    for (int nRow = 0; nRow < 2; ++nRow)
        for (int i = 0; i < 5; ++i)
            AddSprite(240 + 102 * i, nRow == 0 ? 79 : 247, 102, 173, "ZavoViruzi\\Zavoviruzi_bg_00.tga");

    BuildTree();
    BuildCards();
    BuildStatList();
    BuildStatPanel();
    // Matches the first tab, which shows everything in seal order.
    m_bAll = 1;
    SortBySealID();
    ApplyFilter();
}

// DeleteScript removes the controls, so each plain pointer to one is cleared afterwards. The mouse
// pass and RefreshTotals test these pointers, and clearing m_pChosenMap keeps OnMapSelect from
// unlocking a button that is gone.
void cZavoViruzi::Destroy()
{
    m_mapCell.clear();
    DeleteScript();
    m_pTree = nullptr;
    m_pGrid = nullptr;
    m_pStatList = nullptr;
    m_pCloseButton = nullptr;
    m_pChosenMap = nullptr;
    m_apTotal.fill(nullptr);
}

void cZavoViruzi::CloseInternal()
{
    ResetWindow();
    // A quantity picker opened by this window must not stay behind when the window closes.
    cSeparate::DeleteInstanceOf(kWindowType, 0);
    // A card view still shown ends with the window; the model goes with the window object.
    m_pCardTarget.reset();
    // Cleared together with the render target, because both Render and the mouse pass turn to the
    // card view while this is set.
    m_bCardView = 0;
    // The methods that use the count text test it for null, so they stay usable after closing.
    m_pCountText.reset();
}

void cZavoViruzi::ResetDevice()
{
    ResetDeviceScript();
    // The count text is not part of the script, so it needs a reset of its own.
    if (m_pCountText != nullptr)
        m_pCountText->ResetDevice();
}

void cZavoViruzi::ResetChildPosition()
{
    cBaseWindow::ResetChildPosition();
    ResetDevice();
}

bool cZavoViruzi::OnEscape()
{
    Close(true);
    return true;
}

void cZavoViruzi::OnCloseClick(UI::UIEventMng*, void*) { OnEscape(); }

// --- the tree: tabs, groups and their maps ---

void cZavoViruzi::AddTab(int nID, const char* pcKey)
{
    // The entry id doubles as the kind that OnTreeClick reads. Group 0 and map -1 mean that the
    // tab is not tied to a map.
    auto* pEntry = new cTreeBoxItem(nID, false);
    pEntry->SetItem(MakeTreeLine("CommonUI\\CommonUI_tap_btn.tga", kTabHeight, GetUIText(pcKey), nID));
    pEntry->SetUserData(new sMapGroupData(nID, 0, -1));
    m_pTree->AddItem(pEntry);
}

// Fills the tree with three fixed tabs and then one entry for each group that has something in it,
// with the group's maps as children. Without contents only the tabs appear.
void cZavoViruzi::BuildTree()
{
    m_pTree = new cTreeBox;
    m_pTree->Init(GetRoot(), kTreeX, kTreeY, kTreeWidth, kTreeHeight, nullptr, false);
    m_pTree->SetRowHeight(kTabHeight);
    m_pTree->SetSingleOpen(true);
    auto* pBar = new cScrollBar;
    // The visible row count comes from 470 / 31 = 15 in whole rows. The bar takes the last 16 of
    // the tree's 202 width.
    pBar->Init(kScrollStyle, m_pTree, kTreeWidth - kScrollWidth, 0, kScrollWidth, kTreeHeight, kScrollWidth,
               kScrollWidth, 0, 0, kTreeWidth, kTreeHeight, kTreeHeight / kTabHeight, false);
    m_pTree->AddScrollBar(pBar);
    AddChildControl(m_pTree);

    // Ids 0, 1 and 2 are fixed, since OnTreeClick compares against them. Groups start at 3 and so
    // can be told apart by number alone.
    AddTab(0, "ZAVOVIRUZI_SHOW_ALL");
    AddTab(1, "ZAVOVIRUZI_SHOW_FAVORITE");
    AddTab(2, "ZAVOVIRUZI_SHOW_ACTIVE");
    if (m_kContents != nullptr) {
        // A skipped (empty) group still uses up its entry id.
        int nEntryID = 3;
        for (const auto& [nGroupID, kGroup] : m_kContents->GetGroups()) {
            const int nID = nEntryID++;
            if (kGroup.nEntryCount <= 0)
                continue;
            auto* pEntry = new cTreeBoxItem(nID, false);
            pEntry->SetItem(MakeTreeLine("CommonUI\\CommonUI_tap_btn.tga", kTabHeight, kGroup.strName, nID));
            pEntry->SetUserData(new sMapGroupData(nID, nGroupID, -1));
            int nIndex = 0;
            // Child ids start from 0 again in each group and do not identify a map on their own.
            for (const auto& [nMapID, kMap] : kGroup.mapMap) {
                auto* pChild = new cTreeBoxItem(nIndex, false);
                cString* pLine = MakeTreeLine("ZavoViruzi\\common_dropdown_glow.tga", kMapButtonCell, kMap.strName, nIndex);
                // The cast needs no type test because MakeTreeLine has just put a button there as
                // its only element.
                auto* pButton = static_cast<cString::sBUTTON*>(pLine->GetElement(0))->m_pButton;
                // The group and map ids are attached to the button, not to the tree item, and
                // OnMapSelect reads them back from the button.
                pButton->SetUserData(new sMapGroupData(nIndex, nGroupID, nMapID));
                pChild->SetItem(pLine);
                pEntry->AddChildItem(pChild);
                ++nIndex;
            }
            m_pTree->AddItem(pEntry);
        }
    }
    m_pTree->AddEvent(cTreeBox::EVENT_CLICK, this, &cZavoViruzi::OnTreeClick);
    m_pTree->AddEvent(cTreeBox::EVENT_SELECT, this, &cZavoViruzi::OnMapSelect);
}

// Handles clicks on the tabs and groups. A tab sets its flag, drops any map choice and filters
// again.
void cZavoViruzi::OnTreeClick(UI::UIEventMng*, void* pArgument)
{
    const auto* pEntry = static_cast<const cTreeBoxItem*>(pArgument);
    // The cast gives null for an entry without group data, such as a map line, whose data sits on
    // its button. Such a click leaves the flags alone.
    const auto* pData = pEntry != nullptr ? dynamic_cast<const sMapGroupData*>(pEntry->GetUserData()) : nullptr;
    if (pData == nullptr)
        return;
    // Cleared before the group test, so opening a group already ends the tab's choice, although
    // the cards change only at the next ApplyFilter.
    m_bAll = m_bFavorite = m_bOwned = 0;
    // A group entry only opens or closes the group.
    if (pData->nKind > 2)
        return;
    // Show-all sorts by seal id and the owned tab by count. The favourite tab does not sort, so it
    // keeps whichever order was used last.
    if (pData->nKind == 0) {
        m_bAll = 1;
        SortBySealID();
    } else if (pData->nKind == 1) {
        m_bFavorite = 1;
    } else {
        m_bOwned = 1;
        SortByCount();
    }
    // Tabs look across all maps, so a map picked earlier must no longer narrow the result.
    m_nChosenGroup = 0;
    m_nChosenMap = 0;
    ApplyFilter();
}

// Narrows the cards to one map. An entry whose line does not start with a button, or whose button
// carries no map data, is ignored.
void cZavoViruzi::OnMapSelect(UI::UIEventMng*, void* pArgument)
{
    const auto* pEntry = static_cast<const cTreeBoxItem*>(pArgument);
    cString* pLine = pEntry != nullptr ? pEntry->GetItem() : nullptr;
    cString::sELEMENT* pFirst = pLine != nullptr ? pLine->GetElement(0) : nullptr;
    if (pFirst == nullptr || pFirst->GetType() != cString::BUTTON)
        return;
    cButton* pButton = static_cast<cString::sBUTTON*>(pFirst)->m_pButton;
    const auto* pData = pButton != nullptr ? dynamic_cast<const sMapGroupData*>(pButton->GetUserData()) : nullptr;
    if (pData == nullptr)
        return;
    // The old button is released before the new one is locked. If the same map is picked twice,
    // this order leaves it locked; the reverse would leave it released.
    if (m_pChosenMap != nullptr)
        m_pChosenMap->ReleasePressLock();
    pButton->SetPressLock();
    m_pChosenMap = pButton;
    m_nChosenGroup = pData->nGroupID;
    m_nChosenMap = pData->nMapID;
    ApplyFilter();
}

// --- the stat list and the stat panel ---

void cZavoViruzi::BuildStatList()
{
    m_pStatList = new cComboBox;
    m_pStatList->Init(GetRoot(), 0, kStatListX, kStatListY, kStatListWidth, kStatListHeight, 9, 0, true, false, false);
    m_pStatList->ChangeTexture("ZavoViruzi\\btn_combobox.tga", 0, kStatListHeight);
    m_pStatList->ChangePopUp("ZavoViruzi\\dropdown_list_0");
    // The position in the list is the filter number, so the order of kStatKeys must not change on
    // its own. Entry 3, for example, stands for stat kinds 5 and 6.
    for (size_t i = 0; i < std::size(kStatKeys); ++i) {
        const std::wstring strText = GetUIText(kStatKeys[i]);
        // Only the first entry, which shows all stats, is coloured green.
        if (i == 0)
            m_pStatList->AddItem(strText.c_str(), 0, kGreen[0], kGreen[1], kGreen[2]);
        else
            m_pStatList->AddItem(strText.c_str(), 0);
    }
    m_pStatList->AddEvent(3, this, &cZavoViruzi::OnStatSelect);
    AddChildControl(m_pStatList);
    // Comes after AddEvent, so the handler is already in place should the selection raise the
    // event.
    m_pStatList->SetCurSel(0, true);
}

void cZavoViruzi::OnStatSelect(UI::UIEventMng*, void* pArgument)
{
    // The event hands over the address of the chosen index. Without one the filter falls back to
    // 0, which is all stats.
    m_nStatFilter = pArgument != nullptr ? *static_cast<const int*>(pArgument) : 0;
    ApplyFilter();
}

// Places nine label and value pairs. One text description serves both: first white for the label,
// then set up again in green for the value.
void cZavoViruzi::BuildStatPanel()
{
    AddSprite(299, 415, 385, 150, "ZavoViruzi\\Zavoviruzi_deco.tga");
    for (int i = 0; i < cZavoViruziContents::kTotalCount; ++i) {
        const sTOTAL_LABEL& kLabel = kTotalLabels[i];
        cText::sTEXTINFO kInfo;
        kInfo.InitDefaultFont(9, kWhite, kWhite, kWhite);
        kInfo.SetText(GetUIText(kLabel.pcKey));
        AddText(&kInfo, kLabel.x, kLabel.y);
        kInfo.InitDefaultFont(9, kGreen[0], kGreen[1], kGreen[2]);
        kInfo.SetText(L"");
        // Only the value texts are kept, since the labels do not change. RefreshTotals fills them
        // in right after the loop.
        m_apTotal[static_cast<size_t>(i)] = AddText(&kInfo, kLabel.x + kValueGap, kLabel.y);
    }
    RefreshTotals();
}

// Also runs when the contents report new totals. Without contents each value is shown as zero.
void cZavoViruzi::RefreshTotals()
{
    for (int i = 0; i < cZavoViruziContents::kTotalCount; ++i) {
        cText* pText = m_apTotal[static_cast<size_t>(i)];
        if (pText != nullptr)
            pText->SetText(TotalText(i, m_kContents != nullptr ? m_kContents->GetTotal(i) : 0).c_str());
    }
}

// Indices follow kTotalLabels, so 4, 7 and 8 are CT, BL and EV. The others are plain numbers: 120
// becomes +120.
std::wstring cZavoViruzi::TotalText(int nIndex, int32_t nTotal)
{
    // Critical rate, block rate and evasion are hundredths of a percent.
    if (nIndex == 4 || nIndex == 7 || nIndex == 8)
        return L"+" + SealPercentText(nTotal) + L"%";
    return L"+" + std::to_wstring(nTotal);
}

void cZavoViruzi::RefreshCountText()
{
    if (m_pCountText == nullptr || g_pStringParser == nullptr)
        return;
    std::wstring strText = GetUIText("ZAVOVIRUZI_SEAL_COUNT");
    // The translated text decides where the numbers go; a marker it does not contain is simply not
    // replaced.
    ReplaceAllW(strText, L"#sealcount#", std::to_wstring(m_nVisibleOwned));
    ReplaceAllW(strText, L"#viewcount#", std::to_wstring(m_nVisible));
    // The old lines are removed first, because AddStringList is given the same list object each
    // time.
    m_pCountText->Delete();
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, kWhite, kWhite, kWhite);
    g_pStringParser->AddStringList(m_pCountText.get(), kCountTextWidth, strText.c_str(), &kInfo);
}

// --- frame ---

void cZavoViruzi::Update(float* pfElapsed)
{
    UpdateMoveWindow();
    // A missing elapsed time counts as zero, so the card view is still updated but no time passes
    // for it.
    UpdateCardView(pfElapsed != nullptr ? *pfElapsed : 0.0f);
    cSeparate::UpdateInstance(kWindowType, 0);
}

// Offers the mouse to one part after another, and the first that reacts ends the pass. The order
// is card view, base window, close button and quantity picker, stat list, tree, grid, and last the
// drag strip.
int cZavoViruzi::Update_ForMouse()
{
    if (m_bCardView != 0)
        return UpdateCardViewMouse();
    const int nResult = cBaseWindow::Update_ForMouse();
    // A zero from the base window ends the pass before the window's own controls are asked.
    if (nResult == 0 || g_pCursor == nullptr)
        return nResult;
    if ((m_pCloseButton != nullptr && m_pCloseButton->Update_ForMouse() == 4) ||
        cSeparate::UpdateInstanceMouse(kWindowType, 0))
        return nResult;
    // The seal's own quantity picker or the reseal popup holds the window.
    if ((g_pSeparate != nullptr && g_pSeparate->GetOwnerType() == kWindowType) ||
        cGameInterface::IsShowWindowSafe(WT_CARD_RESEAL))
        return 1;
    if (m_pStatList != nullptr && m_pStatList->Update_ForMouse() != cComboBox::MOUSE_NONE)
        return nResult;
    const CsPoint kCursor = g_pCursor->GetPos();
    if (m_pTree != nullptr && m_pTree->Update_ForMouse(kCursor.x, kCursor.y) != 0)
        return nResult;
    if (m_pGrid != nullptr && m_pGrid->Update_ForMouse(kCursor.x, kCursor.y) != 0) {
        // The tooltip is asked for only when the grid reacted to the pointer, so m_pGrid is valid
        // inside ShowTooltip.
        ShowTooltip();
        return nResult;
    }
    const CsPoint kRoot = GetRootClient();
    // Reached only when no control took the mouse. The right and lower limits are exclusive: with
    // the window at y 40 the strip covers 40 to 106.
    if (g_pCursor->GetButtonState() == CCursor::PRIMARY_DOWN && kCursor.x >= kRoot.x &&
        kCursor.x < kRoot.x + GetRootSize().x && kCursor.y >= kRoot.y && kCursor.y < kRoot.y + kDragBand)
        BeginMoveWindow();
    return nResult;
}

// Shows the card tooltip for the cell under the pointer. Disabled cells and seals that the manager
// has no record of get none.
void cZavoViruzi::ShowTooltip()
{
    cGridListBoxItem* pItem = m_pGrid->GetMouseOverItem();
    const auto* pData = pItem != nullptr ? dynamic_cast<const sSealGridData*>(pItem->GetUserData()) : nullptr;
    if (pData == nullptr || !pItem->IsEnable() || g_pTooltipMng == nullptr || g_pZavoViruziMng == nullptr)
        return;
    const CsZavoViruziMng::sMASTER_SEAL* pRecord = g_pZavoViruziMng->FindSeal(static_cast<uint32_t>(pData->nSealID));
    if (pRecord == nullptr)
        return;
    // The tooltip keeps the record by address until its next request: it gets the window's copy.
    m_kTooltipSeal = *pRecord;
    const auto nGrade = static_cast<int64_t>(pData->nGrade);
    const auto nCount = static_cast<int64_t>(pData->nCount);
    const CsPoint kPos = pItem->GetDrawnPos();
    // Grade and count are 64 bits wide, but the tooltip takes int arguments, so each goes in as
    // two halves, low one first. A count of 5 is passed as 5 and 0.
    g_pTooltipMng->GetTooltip()->SetTooltip(
        kPos.x, kPos.y, pItem->m_nWidth, pItem->m_nHeight, pItem->m_nWidth, cTooltip::KIND_SEAL_CARD, pData->nSealID,
        0, kWindowType, 0, static_cast<int>(nGrade & 0xFFFFFFFF), static_cast<int>(nGrade >> 32),
        static_cast<int>(nCount & 0xFFFFFFFF), static_cast<int>(nCount >> 32), &m_kTooltipSeal);
}

// Draws the controls first, then the count text, the card view if open, and the quantity picker on
// top.
void cZavoViruzi::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    if (m_pCountText != nullptr)
        m_pCountText->Render(kRoot.x + kCountTextX, kRoot.y + kCountTextY);
    if (m_bCardView != 0)
        RenderCardView();
    cSeparate::RenderInstance(kWindowType, 0);
}

// --- notifications ---

void cZavoViruzi::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    // Both seal messages start with the seal id followed by one flag byte, and the fields must be
    // read in that order. Other ids are ignored.
    switch (nNotifyID) {
    case cZavoViruziContents::NOTIFY_FAVORITE: {
        int32_t nSealID = 0;
        kStream.ReadInt(nSealID);
        const size_t nAt = kStream.GetReadPos();
        // The flag is looked at directly at the read position. If the stream ends before it, the
        // flag counts as false.
        const bool bFavorite = nAt < kStream.GetSize() && kStream.GetData()[nAt] != 0;
        // A seal without a cell in this window has nothing to update, so the filter is not run
        // either.
        if (m_mapCell.count(nSealID) == 0)
            return;
        UpdateFavorite(nSealID, bFavorite);
        ApplyFilter();
        break;
    }
    case cZavoViruziContents::NOTIFY_COUNT: {
        int32_t nSealID = 0;
        kStream.ReadInt(nSealID);
        const size_t nAt = kStream.GetReadPos();
        const bool bGradeChanged = nAt < kStream.GetSize() && kStream.GetData()[nAt] != 0;
        // The message says only which seal changed. The new count and grade are taken from the
        // contents object, which therefore has to be up to date before the message is sent.
        const cZavoViruziContents::sSealInfo* pSeal = m_kContents != nullptr ? m_kContents->FindSeal(nSealID) : nullptr;
        if (m_mapCell.count(nSealID) == 0 || pSeal == nullptr)
            return;
        UpdateCount(nSealID, pSeal->nCount);
        // The plate picture depends on the grade, so it is exchanged only when the flag reports a
        // new one.
        if (bGradeChanged)
            UpdateGrade(nSealID, pSeal->nGrade, m_kContents->GetPlateTexturePath(nSealID));
        // Filters again after the cell has its new values, so that the shown cards are chosen from
        // the current state.
        ApplyFilter();
        break;
    }
    case cZavoViruziContents::NOTIFY_TOTALS:
        RefreshTotals();
        break;
    default:
        break;
    }
}
