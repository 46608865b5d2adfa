// The cash shop window's tabs and categories, the cash texts, the search and the purchase dialog.
#include "client/windows/commerce/NewCashshopViewer.h"

#include "client/table/CsUITextMng.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cText.h"
#include "client/windows/commerce/ItemViewer.h"
#include "client/windows/commerce/NewCashshopPurchaseViewer.h"
#include "client/windows/commerce/NewCashshopSeliingItemViewer.h"
#include "client/windows/commerce/NewCashshopWebViewer.h"

#include "base/StringFormat.h"
#include "base/StringReplace.h"

#include <map>
#include <string>

namespace {

constexpr char kTabTexture[] = "Cash\\NewCashShop\\Store_btn_MainCategory.tga";
constexpr CsPoint kMainTabSize{110, 42};
constexpr CsPoint kSubTabSize{100, 30};
constexpr int kSubTabY = 50;
constexpr int kTabCellHeight = 42;
constexpr int kLabelPoints = 11;
constexpr int kFirstSubCategory = 1;

using Category = NewCashshopViewer::sCategoryType;

// Gives null alike for a missing node, a node without user data and user data of another type, so
// callers need a single test.
const Category* CategoryOf(const cWindow* pNode)
{
    return pNode != nullptr ? dynamic_cast<const Category*>(pNode->GetUserData()) : nullptr;
}

// The node of the group whose category matches (bSub: the sub id, else the main id); -1 without one.
int FindNode(const cRadioButton* pGroup, int nID, bool bSub)
{
    if (pGroup == nullptr)
        return -1;
    for (int i = 0; i < pGroup->GetNodeCount(); ++i) {
        const Category* pCategory = CategoryOf(pGroup->GetNode(i));
        if (pCategory != nullptr && (bSub ? pCategory->nSubID : pCategory->nMainID) == nID)
            return i;
    }
    return -1;
}

// A tab group of one node per category, at x = step x index; main tabs carry {main, first sub}, sub tabs
// {main, sub}. Null without categories.
cRadioButton* AddTabs(cScriptUI& kWindow, const std::map<int, std::wstring>& kNames, int nMainID, CsPoint kSize,
                      int y, bool bSub)
{
    cRadioButton* pGroup = nullptr;
    int nIndex = 0;
    // The map hands out its ids in ascending order, so the tabs stand left to right by id, and
    // gaps between ids leave no gap on screen: main ids 1, 2 and 5 land at x 0, 110 and 220.
    for (const auto& [nID, strName] : kNames) {
        const int x = kSize.x * nIndex++;
        // The first node made is the group itself and the later ones are added to it, so the
        // returned pointer is both the first tab and the handle of the whole group.
        cRadioButton* pNode =
            pGroup == nullptr ? kWindow.AddRadioButton(x, y, kSize.x, kSize.y, 0, kTabCellHeight, kTabTexture)
                              : pGroup->AddNodeTexture(x, y, kSize.x, kSize.y, 0, kTabCellHeight, kTabTexture);
        if (pGroup == nullptr)
            pGroup = pNode;
        // The index has already moved on, so a tab that could not be made leaves its place empty
        // and the others keep their positions.
        if (pNode == nullptr)
            continue;
        cText::sTEXTINFO kLabel;
        kLabel.InitDefaultFont(kLabelPoints, 0.98f, 0.98f, 0.98f);
        kLabel.uAlign = cText::ALIGN_CENTER;
        kLabel.SetText(strName);
        pNode->SetTextInfo(&kLabel);
        pNode->SetUserData(bSub ? new Category(nMainID, nID) : new Category(nID, kFirstSubCategory));
    }
    return pGroup;
}

} // namespace

// ---------------------------------------------------------------- tabs

void NewCashshopViewer::CreateMainTabs()
{
    if (m_kModel == nullptr)
        return;
    std::map<int, std::wstring> kMains;
    m_kModel->FillMainCategories(kMains);
    m_pMainTabs = AddTabs(*this, kMains, 0, kMainTabSize, 0, false);
    if (m_pMainTabs == nullptr)
        return;
    // The handler must be attached before the first tab is checked: the fired event is what builds
    // the sub tabs and shows the first panels.
    m_pMainTabs->AddEvent(0, this, &NewCashshopViewer::OnMainTab);
    m_pMainTabs->SetCheckIndex(0, true);
}

bool NewCashshopViewer::SelectMainTab(int nMainID)
{
    const int nNode = FindNode(m_pMainTabs, nMainID, false);
    if (nNode < 0)
        return false;
    m_pMainTabs->SetCheckIndex(nNode, false);
    return true;
}

int NewCashshopViewer::GetSelectedMainID() const
{
    const Category* pCategory = CategoryOf(m_pMainTabs != nullptr ? m_pMainTabs->GetSelectedNode() : nullptr);
    return pCategory != nullptr ? pCategory->nMainID : 0;
}

int NewCashshopViewer::GetSelectedSubID() const
{
    const Category* pCategory = CategoryOf(m_pSubTabs != nullptr ? m_pSubTabs->GetSelectedNode() : nullptr);
    return pCategory != nullptr ? pCategory->nSubID : 0;
}

void NewCashshopViewer::BuildSubTabs(int nMainID, int nSubID, bool bFire)
{
    // The old tabs go first, even when no new ones follow, so a category does not keep the tabs of
    // another one. The pointer is cleared at once because the mouse pass and GetSelectedSubID read
    // it.
    if (m_pSubTabs != nullptr) {
        DeleteControl(m_pSubTabs);
        m_pSubTabs = nullptr;
    }
    if (m_kModel == nullptr || GetRoot() == nullptr)
        return;
    std::map<int, std::wstring> kSubs;
    m_kModel->FillSubCategories(nMainID, kSubs);
    m_pSubTabs = AddTabs(*this, kSubs, nMainID, kSubTabSize, kSubTabY, true);
    // Without sub categories the window has no sub tabs, nothing is fired and GetSelectedSubID
    // gives 0.
    if (m_pSubTabs == nullptr)
        return;
    m_pSubTabs->AddEvent(0, this, &NewCashshopViewer::OnSubTab);
    // A main tab asks for sub category 1, which a table may not have: its first tab stands in.
    const int nNode = FindNode(m_pSubTabs, nSubID, true);
    // With sub ids 3 and 5, asking for 5 checks index 1; asking for 1 finds no node and checks
    // index 0, the tab of id 3. With bFire set, OnSubTab then asks the grid for the items of the
    // checked tab.
    m_pSubTabs->SetCheckIndex(nNode >= 0 ? nNode : 0, bFire);
}

void NewCashshopViewer::ShowPanel(NewCashshopPanel* pPanel, bool bShow)
{
    if (pPanel != nullptr)
        pPanel->SetVisible(bShow);
}

void NewCashshopViewer::SelectMainCategory(int nMainID, int nSubID, bool bFire)
{
    if (GetRoot() == nullptr)
        return;
    BuildSubTabs(nMainID, nSubID, bFire);
    NewCashshopPanel* const apPanels[] = {m_pHomeViewer, m_pGrid,         m_pBestViewer,
                                          m_pWebViewer,  m_pAvatarViewer, m_pCartViewer};
    // Everything is hidden first, so the branches below only name what their category shows.
    for (NewCashshopPanel* pPanel : apPanels)
        ShowPanel(pPanel, false);
    ShowCartControls(false);
    if (m_pHistoryNotice != nullptr)
        m_pHistoryNotice->SetVisible(false);

    const bool bHome = nMainID == NewCashshopContents::kHomeCategory;
    if (bHome) {
        m_pCurrentViewer = m_pHomeViewer;
        ShowPanel(m_pHomeViewer, true);
        ShowPanel(m_pBestViewer, true);
        // With banners the home page ends here: the cart and avatar panels, the storage button and
        // the cart tab stay hidden. Without them it goes on to the shared lines at the end, like
        // the other categories.
        if (m_pWebViewer != nullptr) {
            ShowPanel(m_pWebViewer, true);
            return;
        }
    } else {
        if (m_pHistoryNotice != nullptr && m_kModel != nullptr && nMainID == m_kModel->GetHistoryCategory())
            m_pHistoryNotice->SetVisible(true);
        m_pCurrentViewer = m_pGrid;
        ShowPanel(m_pGrid, true);
        ShowPanel(m_pBestViewer, true);
    }
    ShowPanel(m_pCartViewer, true);
    ShowPanel(m_pAvatarViewer, true);
    ShowCartControls(true);
}

void NewCashshopViewer::ShowCartControls(bool bShow)
{
    if (m_pStorage != nullptr)
        m_pStorage->SetVisible(bShow);
    if (m_pCartTab != nullptr)
        m_pCartTab->SetVisible(bShow);
}

void NewCashshopViewer::OnMainTab(UI::UIEventMng*, void* pArgument)
{
    if (const Category* pCategory = CategoryOf(static_cast<const cWindow*>(pArgument)))
        SelectMainCategory(pCategory->nMainID, pCategory->nSubID, true);
}

void NewCashshopViewer::OnSubTab(UI::UIEventMng*, void* pArgument)
{
    const Category* pCategory = CategoryOf(static_cast<const cWindow*>(pArgument));
    if (pCategory != nullptr && m_pGrid != nullptr)
        m_pGrid->ShowItems(pCategory->nMainID, pCategory->nSubID, 1, 0);
}

void NewCashshopViewer::OnCartTab(UI::UIEventMng*, void* pArgument)
{
    const auto* pNode = static_cast<const cWindow*>(pArgument);
    const auto* pType = pNode != nullptr ? dynamic_cast<const sStorageType*>(pNode->GetUserData()) : nullptr;
    if (pType == nullptr)
        return;
    // Values other than 0 and 1 change nothing. ShowPanel accepts null, which it meets when
    // CreateBottomBar checks the tab before the cart panel is made.
    if (pType->nValue == 0)
        ShowPanel(m_pCartViewer, false);
    else if (pType->nValue == 1)
        ShowPanel(m_pCartViewer, true);
}

// ---------------------------------------------------------------- cash

void NewCashshopViewer::UpdateCashText()
{
    if (m_kModel == nullptr)
        return;
    const NewCashshopContents::sBalance& kBalance = m_kModel->GetBalance();
    if (m_pRealCash != nullptr) {
        // The text is fetched anew for each update, because the replacement uses up the
        // placeholder in this local copy and the next balance needs it again.
        std::wstring strText = GetUIText("CASHSHOP_WINDOW_TEXT_SHOW_HAVE_REALCASH");
        ReplaceAllW(strText, L"#RealCash#", FormatNumberGrouped(kBalance.nReal));
        m_pRealCash->SetText(strText.c_str());
    }
    if (m_pBonusCash != nullptr) {
        std::wstring strText = GetUIText("CASHSHOP_WINDOW_TEXT_SHOW_HAVE_BONUSCASH");
        ReplaceAllW(strText, L"#BonusCash#", FormatNumberGrouped(kBalance.nBonus));
        m_pBonusCash->SetText(strText.c_str());
    }
}

// ---------------------------------------------------------------- search

void NewCashshopViewer::OnSearchEdit(UI::UIEventMng* pSender, void*)
{
    if (pSender != nullptr)
        OnSearchChanged();
}

void NewCashshopViewer::OnSearchChanged()
{
    if (m_pSearch == nullptr)
        return;
    const std::wstring strText = m_pSearch->GetText(); // the full text is stored after the event
    if (m_pSearchClear != nullptr)
        m_pSearchClear->SetVisible(!strText.empty());
    if (m_kModel != nullptr)
        m_kModel->SetSearchText(strText);
}

void NewCashshopViewer::OnSearchClear()
{
    if (m_kModel != nullptr)
        m_kModel->SetSearchText(L"");
    if (m_pSearch != nullptr) {
        m_pSearch->SetText(L"");
        m_pSearch->ReleaseFocus(true);
    }
    // Hidden directly, so the button goes away even if emptying the box raises no edit event.
    if (m_pSearchClear != nullptr)
        m_pSearchClear->SetVisible(false);
}

// ---------------------------------------------------------------- purchase dialog

bool NewCashshopViewer::IsPurchaseShown() const
{
    // Update, Render, OnEscape and the disabled mouse pass all ask here, so the dialog's own flag
    // is the one state that decides whether it is up.
    return m_pPurchase->IsShowWindow();
}

void NewCashshopViewer::OpenPurchase(int nOrigin)
{
    // Both ends of the range 1 to 5 are accepted. The 6 that Notify uses for an empty payload is
    // dropped here, before the window is disabled.
    if (nOrigin < NewCashshopContents::ORIGIN_GIFT || nOrigin > NewCashshopContents::ORIGIN_REST)
        return;
    m_pPurchase->OpenMode(nOrigin);
    // This flag and the dialog's go together. A disabled window gets its mouse through
    // Update_ForMouse_Disable, which serves only the dialog, so one without the other would leave
    // a window that ignores the mouse or a dialog that never receives it.
    SetEnableWindow(false);
    m_pPurchase->SetShowWindow(true);
}

void NewCashshopViewer::ClosePurchase()
{
    // Undoes both flags of OpenPurchase without a condition, so a call with no dialog up just
    // leaves the window enabled.
    m_pPurchase->SetShowWindow(false);
    SetEnableWindow(true);
}
