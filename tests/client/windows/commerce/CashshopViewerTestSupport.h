#pragma once
// The set-up of the tests of the shop window's home page, cart and avatar panels: the window tests'
// set-up with the icon manager made over one written icon page (page 2101: 6 x 6 cells of 80 x 80), so
// that packages of icon numbers 210100-210135 have icons and page 9999 is missing; the icon manager
// goes before the windows' textures' renderer does.

#include "CashshopWindowTestSupport.h"

#include <cstdint>

namespace test {

class CashshopViewerTest : public CashshopWindowTest
{
protected:
    static constexpr uint32_t kIconPage = 2101;
    static constexpr int32_t kMissingPageIcon = 999900;

    void SetUp() override;
    void TearDown() override;

    // A product row of the home page's sub category in the sale period (or 2020's), with its icon and
    // mark value.
    static ProductRow HomeProduct(const wchar_t* szName, int nProductID, int32_t nIcon, int32_t nMark = 0,
                                  bool bOnSale = true);
    // The shown shop window's mouse pass with the cursor at the point in the button state; its answer.
    int ShopMouse(CsPoint kAt, int nState);
    // A press and release at the point, each a pass of the shop window (the point is seen first).
    void ShopClick(CsPoint kAt, bool bSecondary = false);
};

} // namespace test
