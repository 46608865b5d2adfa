/*
 * Adds an icon page and mouse helpers to the shop window fixture. The page is written before the
 * icon manager is made, and in tear-down the windows go first, then the icons, then the base
 * fixture.
 */
#include "CashshopViewerTestSupport.h"

#include "client/ui/cGameInterface.h"
#include "client/ui/cIcon.h"
#include "client/windows/commerce/NewCashshopViewer.h"

namespace test {

void CashshopViewerTest::SetUp()
{
    CashshopWindowTest::SetUp();
    // A fatal failure in the base set-up only leaves that function, so it is checked here before
    // going on.
    if (HasFatalFailure())
        return;
    WriteTga("Icon\\CashShop2_101.tga", 480, 480);
    CreateIcon();
}

void CashshopViewerTest::TearDown()
{
    if (g_pGameIF != nullptr)
        g_pGameIF->Destroy();
    DestroyIcon();
    CashshopWindowTest::TearDown();
}

ProductRow CashshopViewerTest::HomeProduct(const wchar_t* szName, int nProductID, int32_t nIcon, int32_t nMark,
                                           bool bOnSale)
{
    ProductRow kRow{szName, nProductID, 1, 10, 10};
    if (!bOnSale) {
        // This period ended long before the fixed server time in 2026.
        kRow.szStart = "2020-01-01 00:00:00";
        kRow.szEnd = "2020-12-31 23:59:59";
    }
    kRow.nIcon = nIcon;
    kRow.nMark = nMark;
    return kRow;
}

int CashshopViewerTest::ShopMouse(CsPoint kAt, int nState)
{
    Mouse(kAt, nState);
    // Looked up on each pass, since an earlier pass may have closed the shop; -1 means none is
    // shown.
    NewCashshopViewer* pShop = cGameInterface::GetShownWindowSafe<NewCashshopViewer>();
    return pShop != nullptr ? pShop->Update_ForMouse() : -1;
}

void CashshopViewerTest::ShopClick(CsPoint kAt, bool bSecondary)
{
    ShopMouse(kAt, CCursor::NONE);
    ShopMouse(kAt, bSecondary ? CCursor::SECONDARY_DOWN : CCursor::PRIMARY_DOWN);
    ShopMouse(kAt, bSecondary ? CCursor::SECONDARY_UP : CCursor::PRIMARY_UP);
}

} // namespace test
