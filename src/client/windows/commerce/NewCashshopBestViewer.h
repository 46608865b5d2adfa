#pragma once
// The cash shop's best-items column beside the catalogue: up to five on-sale packages of the home page's
// sub category 4, in the model's shuffled order (GetShuffledBest, drawn from the shell's random source),
// each cell with the package icon and its mark and discount ribbons. Filled once, at creation, so the
// order is drawn anew each time the shop window is made. A click on a cell asks the model to show the
// package's product (ShowProduct); notifications change nothing here.

#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/windows/commerce/NewCashshopContents.h"
#include "client/windows/commerce/NewCashshopPanel.h"

class cGridListBox;
struct sCashPackage;
namespace UI {
class UIEventMng;
}

class NewCashshopBestViewer : public NewCashshopPanel, public IUIContentObserver<NewCashshopContents>
{
public:
    static constexpr int kBestSubCategory = 4;
    static constexpr int kMaxCells = 5;
    static constexpr int kCellSize = 84;

    // A cell's user data: the product the package shows.
    struct BestItemInfo : public CUSTOMDATA
    {
        explicit BestItemInfo(int nProduct) : nProductID(nProduct) {}
        int nProductID = 0;
    };

    NewCashshopBestViewer(); // binds the model
    ~NewCashshopBestViewer() override;

    // The registry's cash shop model; false without one.
    bool BindContents();

    // --- cScriptUI ---
    void DeleteScript() override;

    // --- NewCashshopPanel ---
    void Create(cWindow* pParent) override;
    // 1 when the cursor lies over the column.
    int Update_ForMouse() override;

    void Notify(const int&, ContentsStream&) override {}

    cGridListBox* GetColumn() const { return m_pColumn; }

private:
    void Fill();
    void AddCell(const sCashPackage& kPackage);
    void OnCellClick(UI::UIEventMng* pSender, void* pArgument);

    ContentsBinding<NewCashshopContents> m_kModel{this, {}};
    cGridListBox* m_pColumn = nullptr;
};
