#pragma once
// The cash shop's best-items column beside the catalogue: up to five on-sale packages of the home page's
// sub category 4, in the model's shuffled order (GetShuffledBest, drawn from the shell's random source),
// each cell with the package icon and its mark and discount ribbons. Filled once, at creation, so the
// order is drawn anew each time the shop window is made. A click on a cell asks the model to show the
// package's product (ShowProduct); notifications change nothing here.

#include "client/ui/CUSTOMDATA.h"
#include "client/windows/commerce/ItemViewer.h"
#include "client/windows/commerce/NewCashshopContents.h"

class cGridListBox;
struct sCashPackage;
namespace UI {
class UIEventMng;
}

class NewCashshopBestViewer : public ItemViewer
{
public:
    static constexpr int kBestSubCategory = 4;
    static constexpr int kMaxCells = 5;
    static constexpr int kCellSize = 84;

    // A cell's user data: the product the package shows.
    using BestItemInfo = ProductInfo;

    NewCashshopBestViewer(); // binds the model
    ~NewCashshopBestViewer() override;


    // --- cScriptUI ---
    void DeleteScript() override;

    // --- NewCashshopPanel ---
    void Create(cWindow* pParent) override;
    // 1 when the cursor lies over the column.
    int Update_ForMouse() override;

    cGridListBox* GetColumn() const { return m_pColumn; }

private:
    void Fill();
    void AddCell(const sCashPackage& kPackage);

    cGridListBox* m_pColumn = nullptr;
};
