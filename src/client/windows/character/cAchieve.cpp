// The achievement window's controls, header and tree, its frame step and its mouse pass.
#include "client/windows/character/cAchieve.h"

#include "base/StringFormat.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cListBox.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cString.h"
#include "client/ui/cTreeBox.h"
#include "client/windows/common/HudRecords.h"

namespace {

// An event number for AddEvent. It is a different set of values from the mouse pass results, so it
// cannot be swapped with the constant below.
constexpr int kButtonClick = 1;
constexpr int kButtonDone = 4;        // a button's mouse pass: a completed click
constexpr int kDragBand = 28;
constexpr float kGrey = 0.98f;
constexpr int kTreeX = 12, kTreeY = 70, kTreeWidth = 163, kTreeHeight = 440;
constexpr int kListX = 190, kListY = 70, kListWidth = 355, kListHeight = 444;
constexpr int kItemWidth = 163, kItemHeight = 25;

// A tree line: its button and the name at the given place.
cString* TreeLine(const char* pcTexture, const std::wstring& strName, int nTextX)
{
    auto* pLine = new cString;
    auto* pButton = new cButton;
    pButton->Init(nullptr, 0, 0, kItemWidth, kItemHeight, pcTexture, false);
    pLine->AddButton(pButton, 0, 0, 0, kItemWidth, kItemHeight)->m_nWidth = 0; // the name lies on the button
    cText::sTEXTINFO kName;
    kName.InitDefaultFont(9, 1.0f, 1.0f, 1.0f);
    kName.SetText(strName);
    pLine->AddText(&kName, nTextX, 5);
    return pLine;
}

// Created without a parent and at 0, 0; the tree item gives it its place when it is attached in
// BuildTree.
cButton* ToggleButton(const char* pcTexture)
{
    auto* pButton = new cButton;
    pButton->Init(nullptr, 0, 0, 14, 14, pcTexture, false);
    return pButton;
}

} // namespace

// The mask vectors only point at sprites that belong to the list rows, so they are emptied, not
// deleted, before DeleteScript takes the controls down.
cAchieve::~cAchieve()
{
    m_kTitleMasks.clear();
    m_kRowMasks.clear();
    DeleteScript();
}

bool cAchieve::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

// Builds the controls once BeginCreate agrees. The list must exist before the scroll bar, which is
// initialised with it and then attached to it.
void cAchieve::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript("Achieve\\Win.tga", kX, kY, kWidth, kHeight, true, 1, 1);
    AddTitle(TranslateKorToEng(L"업적"), 0, 0, 11);
    m_pCloseButton = AddButton(540, 7, 16, 16, 0, 16, "System\\Ch_Close.tga", 0);
    m_pCloseButton->AddEvent(kButtonClick, this, &cAchieve::OnCloseClick);
    m_pCheckButton = AddButtonType(11, 484, 165, 25, 15, TranslateKorToEng(L"획득 업적 체크"), 0);
    m_pCheckButton->AddEvent(kButtonClick, this, &cAchieve::OnCheckClick);
    m_pApplyButton = AddButtonType(438, 475, 70, 25, 0, TranslateKorToEng(L"적용"), 0);
    m_pApplyButton->AddEvent(kButtonClick, this, &cAchieve::OnApplyClick);
    // Apply starts hidden and disabled. SelectCategory shows it for the title view, and
    // SelectTitleRow enables it once a title other than the current one is chosen.
    m_pApplyButton->SetEnable(false);
    m_pApplyButton->SetVisible(false);

    BuildTree();
    m_pList = new cListBox;
    m_pList->Init(GetRoot(), kListX, kListY, kListWidth, kListHeight, nullptr, false);
    m_pScrollBar = new cScrollBar;
    // The bar's places are written as window coordinates and turned into list coordinates by
    // subtracting the list's corner: 533 - 190 = 343 across and 66 - 70 = -4 down, slightly above
    // the list.
    m_pScrollBar->Init(0, m_pList, 533 - kListX, 66 - kListY, 16, 444, 16, 15, 183 - kListX, 66 - kListY, 548 - kListX,
                       511 - kListY, 4, false);
    m_pList->AddScrollBar(m_pScrollBar);
    AddChildControl(m_pList);
    BuildHeader();
}

// Counts and points are taken from the content at the moment of the call and stored as finished
// text, so later changes in the content do not alter a header already built.
void cAchieve::BuildHeader()
{
    int nCompleted = 0, nOpen = 0;
    m_nPoints = 0;
    if (m_kContents != nullptr) {
        nCompleted = static_cast<int>(m_kContents->m_mapComplete.size());
        // Counts the whole progress list, including open achievements that BuildAchieveView leaves
        // out because they are not shown while open.
        nOpen = static_cast<int>(m_kContents->m_listProgress.size());
        for (const auto& [nID, pInfo] : m_kContents->m_mapComplete)
            m_nPoints += HudRecords::AchievePoints(*pInfo);
    }
    // The second number is the total, not the open count: 3 completed and 12 open give 003/015.
    FormatW(m_strCountText, TranslateKorToEng(L"획득업적  %.3d/%.3d"), nCompleted, nCompleted + nOpen);
    FormatW(m_strPointText, TranslateKorToEng(L"업적점수  %.4d"), m_nPoints);
    cText::sTEXTINFO kCount;
    kCount.InitDefaultFont(9, kGrey, kGrey, kGrey);
    kCount.SetText(m_strCountText);
    AddText(&kCount, 11, 39);
    cText::sTEXTINFO kPoints;
    kPoints.InitDefaultFont(9, kGrey, kGrey, kGrey);
    kPoints.SetText(m_strPointText);
    AddText(&kPoints, 410, 39);
}

// Fills the tree from the achievement manager's categories and adds the title item last. Without a
// manager the title item is the only one.
void cAchieve::BuildTree()
{
    m_pTree = new cTreeBox;
    m_pTree->Init(GetRoot(), kTreeX, kTreeY, kTreeWidth, kTreeHeight, nullptr, false);
    m_pTree->SetChildOffset(0, 0);
    m_pTree->SetRowHeight(kItemHeight);
    AddChildControl(m_pTree);
    int32_t nMain = 0;
    if (g_pAchieveMng != nullptr) {
        for (const auto& pMain : g_pAchieveMng->GetRootCategory().vecChild) {
            // Main and sub numbers count from 1 in the order of the category data.
            // BuildAchieveView compares them with the numbers in each achievement record, so that
            // order must agree with the records, and a main number must stay below kTitleView,
            // which SelectCategory reserves for the titles.
            ++nMain;
            auto* pItem = new cTreeBoxItem(nMain, false);
            pItem->SetItem(TreeLine("Item_Make\\Make_Slot_BTn1.tga", HudRecords::FieldText(pMain->szName), 25));
            pItem->SetButton1(ToggleButton("Item_Make\\Make_Slot_Plus.tga"), 5, 4);
            pItem->SetButton2(ToggleButton("Item_Make\\Make_Slot_Minus.tga"), 5, 4);
            int32_t nSub = 0;
            for (const auto& pSub : pMain->vecChild) {
                ++nSub;
                auto* pChild = new cTreeBoxItem(nSub, false);
                pChild->SetItem(TreeLine("Item_Make\\Make_Slot_BTn2.tga", HudRecords::FieldText(pSub->szName), 35));
                pChild->SetUserData(new sCategotyType(nMain, nSub));
                pItem->AddChildItem(pChild);
            }
            m_pTree->AddItem(pItem);
        }
    }
    auto* pTitles = new cTreeBoxItem(nMain + 1, false);
    pTitles->SetItem(TreeLine("Item_Make\\Make_Slot_BTn1.tga", TranslateKorToEng(L"획득타이틀"), 25));
    // The title view is recognised by this user data, not by the item's own number, which depends
    // on how many main categories were added.
    pTitles->SetUserData(new sCategotyType(kTitleView, 0));
    m_pTree->AddItem(pTitles);
    m_pTree->AddEvent(cTreeBox::EVENT_SELECT, this, &cAchieve::OnTreeSelect);
}

// The control pointers are cleared because Update, Update_ForMouse and SelectCategory test them
// for null to tell whether the controls exist.
void cAchieve::Destroy()
{
    m_kTitleMasks.clear();
    m_kRowMasks.clear();
    DeleteScript();
    m_pCloseButton = m_pCheckButton = m_pApplyButton = nullptr;
    m_pTree = nullptr;
    m_pList = nullptr;
    m_pScrollBar = nullptr;
    m_pLastSprite = nullptr;
}

void cAchieve::Update(float*)
{
    if (m_pCheckButton != nullptr && m_kContents != nullptr) {
        const bool bCan = m_kContents->CanRecheck();
        // The button is touched only when its state really changes, not on every frame.
        if (m_pCheckButton->IsEnable() != bCan)
            m_pCheckButton->SetEnable(bCan);
    }
    UpdateMoveWindow();
    // Last: a completion during the re-check closes (and deletes) this window.
    if (m_bRecheckWanted && m_kContents != nullptr) {
        // The flag is cleared before the call because no member may be used after RecheckAll,
        // which can end this object's life. While no content is bound, the wish stays set.
        m_bRecheckWanted = false;
        m_kContents->RecheckAll();
    }
}

// Offers the mouse to the buttons, the tree, the list and the drag band in that order, and the
// first one that answers ends the pass.
int cAchieve::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || g_pCursor == nullptr)
        return nResult;
    for (cButton* pButton : {m_pCloseButton, m_pCheckButton, m_pApplyButton}) {
        // Hidden buttons are skipped, which matters for apply: in the achievement view the list
        // reaches down over its place and must get the mouse there. After a completed click only
        // the local result is used, since the click's handler may have closed the window.
        if (pButton != nullptr && pButton->IsVisible() && pButton->Update_ForMouse() == kButtonDone)
            return nResult;
    }
    const CsPoint kCursor = g_pCursor->GetPos();
    if (m_pTree != nullptr && m_pTree->Update_ForMouse(kCursor.x, kCursor.y) != 0)
        return nResult;
    if (m_pList != nullptr && m_pList->Update_ForMouse(kCursor.x, kCursor.y) != 0) {
        OnListMouse();
        return nResult;
    }
    const CsPoint kRoot = GetRootClient();
    // The top 28 pixels across the full width move the window, but only for a press that no
    // control above has taken.
    if (g_pCursor->CheckClickBox(kRoot.x, kRoot.y, kWidth, kDragBand) == CCursor::PRIMARY_DOWN)
        BeginMoveWindow();
    return nResult;
}

bool cAchieve::OnEscape()
{
    Close(true);
    return true;
}

void cAchieve::OnCloseClick(UI::UIEventMng*, void*) { Close(true); }
void cAchieve::OnCheckClick(UI::UIEventMng*, void*) { RequestRecheck(); }
void cAchieve::OnApplyClick(UI::UIEventMng*, void*) { ApplyTitle(); }

void cAchieve::OnTreeSelect(UI::UIEventMng*, void* pArgument)
{
    const auto* pItem = static_cast<const cTreeBoxItem*>(pArgument);
    // Items whose user data is not a sCategotyType are ignored, so selecting one leaves the
    // current view as it is.
    const auto* pData = pItem != nullptr ? dynamic_cast<const sCategotyType*>(pItem->GetUserData()) : nullptr;
    if (pData != nullptr)
        SelectCategory(pData->nMain, pData->nSub);
}
