#pragma once
// The base of the cash shop's catalogue viewers (the paged grid of a sub category and the home page): a
// panel of the shop window that observes the cash shop model (content 42) for the notification ids its
// class names, bound from construction and let go with the viewer. ShowItems shows a page of a category;
// the base shows nothing.

#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/windows/commerce/NewCashshopContents.h"
#include "client/windows/commerce/NewCashshopPanel.h"

#include <vector>

class cGridListBox;
namespace UI {
class UIEventMng;
}

class ItemViewer : public NewCashshopPanel, public IUIContentObserver<NewCashshopContents>
{
public:
    // A product cell's user data: the product its package shows.
    struct ProductInfo : public CUSTOMDATA
    {
        explicit ProductInfo(int nProduct) : nProductID(nProduct) {}
        int nProductID = 0;
    };

    // Binds at once (BindContents).
    explicit ItemViewer(std::vector<int> kNotifyIDs);
    ~ItemViewer() override = default;

    // The registry's cash shop model with the viewer's notifications registered; false without one.
    bool BindContents();
    // Page of (main, sub) with the package's cell selected (0: none).
    virtual void ShowItems(int nMainID, int nSubID, int nPage, int nPackageID);

    void Notify(const int&, ContentsStream&) override {}

    NewCashshopContents* GetModel() const { return m_kModel.Get(); }

protected:
    // A click on one of the grid's enabled product cells shows the product's package (ShowProduct).
    void ShowProductOnClick(cGridListBox& kGrid);

    ContentsBinding<NewCashshopContents> m_kModel;

private:
    void OnProductCellClick(UI::UIEventMng* pSender, void* pArgument);
};
