#pragma once
// The purchase dialog's view of one package (buying one product, putting it into the cart): the
// package's cell, an option combo (which period or count to buy; choosing one replaces the purchase
// list's product through the model, which notifies 16) and the package description in a scrolled list.
//
// SetData refills only for a list of exactly one product id; a longer list leaves the view as it was.
// The option whose product id is the list's is selected without the combo's event (the first when none
// is). A package whose icon sheet is missing shows nothing new.

#include "client/windows/commerce/NewCashshopPurchaseSubViewer.h"

class cComboBox;
class cListBox;
namespace UI {
class UIEventMng;
}

class NewCashshopPurchaseSingleViewer : public NewCashshopPurchaseSubViewer
{
public:
    static constexpr CsPoint kAreaAt{35, 75};
    static constexpr CsPoint kAreaSize{330, 400};
    static constexpr int kDescriptionWrap = 290;

    NewCashshopPurchaseSingleViewer() = default;
    ~NewCashshopPurchaseSingleViewer() override { DeleteControls(); }

    void DeleteControls() override;
    void Create(cWindow* pParent) override;
    // The option combo (when its answer is not -1), then the description list under the cursor.
    int Update_ForMouse() override;
    void SetData(const std::list<int>& kPurchaseList) override;

    // The option combo's choice: the model's SelectPurchaseOption.
    void OnOptionSelected(int nIndex);
    // The option of the package that is the product (the first when none is).
    static int SelectedOption(const sCashPackage& kPackage, int nProductID);

    cComboBox* GetOptionCombo() const { return m_pOptions; }
    cListBox* GetDescription() const { return m_pDescription; }

protected:
    // Where the package's parts lie: the single and the gift view differ in these only.
    struct sLAYOUT
    {
        int nNameWidth;
        int nCellWidth;
        CsPoint kTextBoxAt;
        CsPoint kTextBoxSize;
        CsPoint kDescriptionAt;
        CsPoint kDescriptionSize;
    };
    explicit NewCashshopPurchaseSingleViewer(const sLAYOUT& kLayout) : m_kLayout(kLayout) {}

    // The area, the grid, the text box picture and the description list.
    void CreatePackageParts(cWindow* pParent);
    // A combo of the views' look at the point.
    cComboBox* AddCombo(CsPoint kAt);
    void CreateOptionCombo();
    // Steps 1-4 of SetData: false when the list does not hold one product or its package (or the
    // package's icon sheet) is missing.
    bool FillPackage(const std::list<int>& kPurchaseList);
    // The option combo takes the mouse, then the description list under the cursor.
    bool OptionsTakeMouse();
    bool DescriptionTakesMouse();

    cComboBox* m_pOptions = nullptr;
    cListBox* m_pDescription = nullptr;

private:
    void FillOptions(const sCashPackage& kPackage, int nProductID);
    void FillDescription(const std::wstring& strDescription);
    void OnOptionEvent(UI::UIEventMng* pSender, void* pArgument);

    sLAYOUT m_kLayout{320, 320, {-8, 100}, {350, 320}, {10, 120}, {320, 280}};
};
