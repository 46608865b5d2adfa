// The purchase dialog's view of one package: its parts, its filling and its mouse.
#include "client/windows/commerce/NewCashshopPurchaseSingleViewer.h"

#include "client/ui/CCursor.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cListBox.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cStringList.h"
#include "client/ui/cStringParser.h"


namespace {

constexpr char kTextBox[] = "Cash\\NewCashShop\\Store_pop_textbox.tga";
constexpr char kComboTexture[] = "ZavoViruzi\\btn_combobox.tga";
constexpr char kComboPopUp[] = "ZavoViruzi\\dropdown_list_0";
constexpr CsPoint kComboSize{190, 22};
constexpr CsPoint kOptionsAt{120, 70};
constexpr int kScrollStyle = 4;
constexpr CsPoint kScrollSize{16, 300};
constexpr int kComboSelected = 3; // the combo's event: a line was chosen
constexpr float kWhite[3] = {0.98f, 0.98f, 0.98f};

} // namespace

void NewCashshopPurchaseSingleViewer::DeleteControls()
{
    // The base deletes the controls first; the two pointers are then reset so that later calls see
    // null, which the filling and mouse methods test for.
    NewCashshopPurchaseSubViewer::DeleteControls();
    m_pOptions = nullptr;
    m_pDescription = nullptr;
}

void NewCashshopPurchaseSingleViewer::Create(cWindow* pParent)
{
    // Creation is split in two so that the gift view can put its friend combo between the package
    // parts and the option combo.
    CreatePackageParts(pParent);
    CreateOptionCombo();
}

void NewCashshopPurchaseSingleViewer::CreatePackageParts(cWindow* pParent)
{
    InitScriptWithParent(pParent, nullptr, kAreaAt.x, kAreaAt.y, kAreaSize.x, kAreaSize.y, false);
    // The grid is exactly one cell high, since FillPackage never shows more than one package.
    CreateGrid({kAreaSize.x, kCellHeight}, kAreaSize.x);
    AddSprite(m_kLayout.kTextBoxAt.x, m_kLayout.kTextBoxAt.y, m_kLayout.kTextBoxSize.x, m_kLayout.kTextBoxSize.y,
              kTextBox);
    const CsPoint kAt = m_kLayout.kDescriptionAt;
    const CsPoint kSize = m_kLayout.kDescriptionSize;
    m_pDescription = new cListBox;
    m_pDescription->Init(GetRoot(), kAt.x, kAt.y, kSize.x, kSize.y, nullptr, false);
    AddChildControl(m_pDescription);
    auto* pBar = new cScrollBar;
    // The bar takes the last 16 of the list's width, so in a list 320 wide it starts at x 304. The
    // description wraps at 290 and so ends before it.
    pBar->Init(kScrollStyle, m_pDescription, kSize.x - kScrollSize.x, 0, kScrollSize.x, kScrollSize.y,
               kScrollSize.x, kScrollSize.x, 0, 0, kSize.x, kSize.y, 1, false);
    m_pDescription->AddScrollBar(pBar);
}

cComboBox* NewCashshopPurchaseSingleViewer::AddCombo(CsPoint kAt)
{
    auto* pCombo = new cComboBox;
    pCombo->Init(GetRoot(), 0, kAt.x, kAt.y, kComboSize.x, kComboSize.y, kPointSize, 0, true, false, false);
    pCombo->ChangeTexture(kComboTexture, 0, kComboSize.y);
    pCombo->ChangePopUp(kComboPopUp);
    AddChildControl(pCombo);
    return pCombo;
}

void NewCashshopPurchaseSingleViewer::CreateOptionCombo()
{
    m_pOptions = AddCombo(kOptionsAt);
    // The combo is given this object as its event target, so it must not go on sending events
    // after the view is gone.
    m_pOptions->AddEvent(kComboSelected, this, &NewCashshopPurchaseSingleViewer::OnOptionEvent);
}

// ---------------------------------------------------------------- filling

void NewCashshopPurchaseSingleViewer::SetData(const std::list<int>& kPurchaseList)
{
    // The result can be ignored because this view has nothing further to fill; the gift view uses
    // it to decide whether to refill the friends.
    FillPackage(kPurchaseList);
}

bool NewCashshopPurchaseSingleViewer::FillPackage(const std::list<int>& kPurchaseList)
{
    // Tested before ClearCells, so an empty list or one with two ids returns with the present cell
    // still in place.
    if (kPurchaseList.size() != 1)
        return false;
    ClearCells();
    const int nProductID = kPurchaseList.front();
    const sCashPackage* pPackage = m_kModel != nullptr ? m_kModel->FindPackage(nProductID) : nullptr;
    // The icon sheet must be checked before MakeProductCell, which shows the icon without a test
    // of its own.
    if (pPackage == nullptr || !HasIconSheet(pPackage->nIconNumber))
        return false;
    sProductCell kCell = MakeProductCell(pPackage->strName, pPackage->nIconNumber, pPackage->nMarkCell,
                                         m_kLayout.nNameWidth);
    // The ribbon is put on before AddCell, because AddCell stores a copy of kCell.
    ShowDiscount(kCell, pPackage->nDiscountCell);
    AddCell(kCell, m_kLayout.nCellWidth);
    FillOptions(*pPackage, nProductID);
    FillDescription(pPackage->strDescription);
    return true;
}

void NewCashshopPurchaseSingleViewer::FillOptions(const sCashPackage& kPackage, int nProductID)
{
    if (m_pOptions == nullptr)
        return;
    m_pOptions->ClearItems();
    for (const sCashProduct* pOption : kPackage.kOptions) {
        auto* pLine = new cString;
        MakeOptionText(*pOption, *pLine);
        // One row is added per option, in the order of kOptions, so a row's index is also the
        // option's index. SelectedOption and the model's SelectPurchaseOption depend on that
        // match.
        m_pOptions->AddItemString(pLine, pOption->nShopItemId);
    }
    // The false keeps the combo's event from firing. Otherwise merely filling the view would reach
    // OnOptionSelected and change the purchase through the model.
    m_pOptions->SetCurSel(SelectedOption(kPackage, nProductID), false);
}

int NewCashshopPurchaseSingleViewer::SelectedOption(const sCashPackage& kPackage, int nProductID)
{
    // With options 11, 12 and 13, product 12 gives index 1, while an unknown product 99 gives 0.
    // An empty package also gives 0, so the result does not prove that an option exists.
    for (size_t i = 0; i < kPackage.kOptions.size(); ++i) {
        if (kPackage.kOptions[i] != nullptr && kPackage.kOptions[i]->nShopItemId == nProductID)
            return static_cast<int>(i);
    }
    return 0;
}

void NewCashshopPurchaseSingleViewer::FillDescription(const std::wstring& strDescription)
{
    if (m_pDescription == nullptr)
        return;
    // The old text goes before the early return, so a package without a description shows an empty
    // list and not the previous package's text.
    m_pDescription->RemoveAllItem();
    if (g_pStringParser == nullptr || strDescription.empty())
        return;
    cText::sTEXTINFO kInfo = TextInfo(kWhite, cText::ALIGN_LEFT, strDescription);
    cStringList kLines;
    g_pStringParser->AddStringListValue(&kLines, kDescriptionWrap, strDescription.c_str(), &kInfo);
    m_pDescription->AddLines(kLines);
}

// ---------------------------------------------------------------- choice and mouse

void NewCashshopPurchaseSingleViewer::OnOptionEvent(UI::UIEventMng*, void* pArgument)
{
    // The event's argument points to the chosen row's index; an event without one is ignored.
    if (pArgument != nullptr)
        OnOptionSelected(*static_cast<const int*>(pArgument));
}

void NewCashshopPurchaseSingleViewer::OnOptionSelected(int nIndex)
{
    if (m_kModel != nullptr)
        m_kModel->SelectPurchaseOption(nIndex);
}

bool NewCashshopPurchaseSingleViewer::OptionsTakeMouse()
{
    return m_pOptions != nullptr && m_pOptions->Update_ForMouse() != cComboBox::MOUSE_NONE;
}

bool NewCashshopPurchaseSingleViewer::DescriptionTakesMouse()
{
    if (m_pDescription == nullptr || g_pCursor == nullptr)
        return false;
    const CsPoint kCursor = g_pCursor->GetPos();
    // The list only runs its mouse pass with the cursor inside it, so elsewhere the mouse stays
    // free for other controls.
    if (!m_pDescription->IsInside(kCursor))
        return false;
    m_pDescription->Update_ForMouse(kCursor.x, kCursor.y);
    return true;
}

int NewCashshopPurchaseSingleViewer::Update_ForMouse()
{
    // The || stops at the first true, so the description list gets no mouse pass while the option
    // combo takes it.
    return OptionsTakeMouse() || DescriptionTakesMouse() ? 1 : 0;
}
