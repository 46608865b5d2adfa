#pragma once
// The banner list of the cash shop's home page: the edition's banner pictures in a column of two lines in
// view (294 x 280 each); a click on a banner opens its web address in the user's browser through the cash
// shop model's external-page routine (which opens only plain http and https addresses and ignores an
// empty one), then clears the selection so that the same banner can be clicked again. The shop window
// creates it only when the banner list has entries, and shows it only on the home page. It observes no
// notification.

#include "client/ui/CUSTOMDATA.h"
#include "client/windows/commerce/NewCashshopContents.h"
#include "client/windows/commerce/NewCashshopPanel.h"

#include <string>
#include <vector>

class cListBox;
class cListBoxItem;
namespace UI {
class UIEventMng;
}

class NewCashshopWebViewer : public NewCashshopPanel
{
public:
    static constexpr CsPoint kAreaAt{710, 110};
    static constexpr CsPoint kAreaSize{294, 560};
    static constexpr int kLineHeight = 280;

    // The web address of a banner's line.
    struct sWebUrlData : public CUSTOMDATA
    {
        explicit sWebUrlData(std::string strUrlIn) : strUrl(std::move(strUrlIn)) {}
        std::string strUrl;
    };

    NewCashshopWebViewer() = default;
    ~NewCashshopWebViewer() override;

    // --- cScriptUI ---
    void DeleteScript() override;

    // --- NewCashshopPanel ---
    void Create(cWindow* pParent) override;
    // 1 when the viewer is shown and the cursor lies over the list.
    int Update_ForMouse() override;

    // One line per banner in list order (the lines before are removed).
    void SetUrlList(const std::vector<CsCashShopMng::sWEB_LINK>& kBanners);
    // Opens the banner's address (nothing for a line without one), then clears the selection.
    void OnBannerClick(cListBoxItem* pLine);

    cListBox* GetList() const { return m_pList; }

private:
    void OnSelect(UI::UIEventMng* pSender, void* pArgument);

    cListBox* m_pList = nullptr;
};
