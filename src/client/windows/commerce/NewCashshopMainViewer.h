#pragma once
// The cash shop's home page (main category 1): three strips, one per sub category 1, 2 and 3, each a row
// of the sub category's packages that are on sale. A cell shows the package's icon, the strip's number on
// the mark ribbon, the discount ribbon, the wrapped name and the mark strip of the package's mark value;
// its id counts every package of the list, so skipped ones leave gaps. The strips are filled once, at
// creation. A click on a cell asks the model to show the package's product (ShowProduct); notifications
// change nothing here.

#include "client/ui/CUSTOMDATA.h"
#include "client/windows/commerce/ItemViewer.h"

#include <array>

class cGridListBox;
struct sCashPackage;
namespace UI {
class UIEventMng;
}

class NewCashshopMainViewer : public ItemViewer
{
public:
    static constexpr int kStripCount = 3;
    static constexpr int kCellWidth = 136;
    static constexpr int kCellHeight = 190;

    // A cell's user data: the product the package shows.
    using MainItemInfo = ProductInfo;

    NewCashshopMainViewer(); // binds the model
    ~NewCashshopMainViewer() override;

    // --- cScriptUI ---
    void DeleteScript() override;

    // --- NewCashshopPanel ---
    void Create(cWindow* pParent) override;
    // 1 when the cursor lies over one of the strips (each kept strip runs its pass).
    int Update_ForMouse() override;

    // The strip of sub category 1-3; null when its sub category has no list.
    cGridListBox* GetStrip(int nSubID) const;

private:
    // The strip of the sub category, filled; null (nothing kept) without its package list.
    cGridListBox* BuildStrip(int nSubID);
    void AddCell(cGridListBox& kStrip, int nCellID, int nSubID, const sCashPackage& kPackage);

    std::array<cGridListBox*, kStripCount> m_apStrips{};
};
