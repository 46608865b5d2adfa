#pragma once
// The set-up of the cash shop window tests: the model's set-up (CashshopTestSupport.h) with the real shop
// window, shop button and cash storage window registered in place of its plain windows, a cursor the test moves, the tooltips
// and the shop's UI texts. Windows go before the model does.

#include "CashshopTestSupport.h"

#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/WindowFactory.h"
#include "client/windows/common/cTooltipMng.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NewCashshopViewer;

namespace test {

class CashshopWindowTest : public CashshopTest
{
protected:
    static constexpr int kHistory = 6; // the history category of the tab catalogue

    void SetUp() override;
    void TearDown() override;

    // The model opens the shop; the window it opened (null when none).
    NewCashshopViewer* OpenShopWindow();
    // The cursor at the point in the button state (CCursor::eBUTTON_STATE).
    void Mouse(CsPoint kPoint, int nState);
    // A press and release at the middle of the control, each frame running the pass.
    void Click(const cWindow& kControl, const std::function<int()>& fnPass);
    // Catalogue of mains 1, 2 and 5 (5 with subs 1 and 3; sub 3 holds packages 68-79, 77 on page 2).
    static std::vector<MainRow> TabCatalogue();
    // A home page and main 2 "Grid" with sub 1 holding the packages.
    static std::vector<MainRow> GridCatalogue(std::vector<GroupRow> kPackages);
    // n packages of main 2, sub 1 named "Cap 0" ... (group 2000 + i, product 20010001 + i, price 10).
    static std::vector<GroupRow> Caps(int nCount);

    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<cTooltipMng> m_pTooltips;

private:
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    UI::WindowCreator m_pSavedShop{};
    UI::WindowCreator m_pSavedButton{};
    UI::WindowCreator m_pSavedStorage{};
};

} // namespace test
