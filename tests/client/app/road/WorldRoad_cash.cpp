// The world road's cash shop steps: the shop opened by its button with the home page's package, a
// purchase begun from the catalogue and called off with Esc, the cash storage opened with the record the
// servers keep in it and closed, and the shop closed with Esc.
#include "client/app/road/WorldRoad.h"

#include "client/app/road/RoadInput.h"
#include "support/install/DemoContent.h"
#include "support/net/demo/DemoWorld.h"

#include "client/windows/commerce/NewCashshopContents.h"
#include "client/windows/commerce/NewCashshopMainViewer.h"
#include "client/windows/commerce/NewCashshopPurchaseViewer.h"
#include "client/windows/commerce/NewCashshopSeliingItemViewer.h"
#include "client/windows/commerce/NewCashshopStorageViewer.h"
#include "client/windows/commerce/NewCashshopViewer.h"
#include "client/windows/commerce/cCashShopButton.h"

#include <string>

namespace road {

namespace {

constexpr int kAnswerMs = 15000;
constexpr int kAttempts = 3;
// The shop takes no closing within its opening delay: Esc comes after it.
constexpr DWORD kOpenDelayMs = NewCashshopContents::kOpenDelay + 1000;

// The cash shop button: 45 x 45 at (829, 687) of the design screen, anchored to the right and bottom edges;
// the shop: 1024 x 768 in the middle of the window.
constexpr POINT kShopButtonMiddle{829 + 45 / 2, 687 + 45 / 2};
static_assert(kShopButtonMiddle.x == cCashShopButton::kDesignAt.x + cCashShopButton::kSize / 2 &&
                  kShopButtonMiddle.y == cCashShopButton::kDesignAt.y + cCashShopButton::kSize / 2,
              "where the client puts the shop button");
constexpr RECT kShopWindow{0, 0, 1024, 768};
static_assert(kShopWindow.right == NewCashshopViewer::kWidth && kShopWindow.bottom == NewCashshopViewer::kHeight,
              "the shop covers the design screen");

// The home page's first strip and the catalogue's grid both start at (16, 106) of the shop. The home
// page's first cell is 136 x 190 with its icon at (28, 16); the catalogue's first cell has its icon at
// (51, 16) and its buy button (54 x 30) at (121, 151). Both icons are 80 pixels: the strip of the
// catalogue's icon right of the home page's tells the catalogue's page from the home page.
constexpr POINT kPanel{16, 106};
constexpr RECT kHomeIcon{kPanel.x + 28, kPanel.y + 16, kPanel.x + 28 + 80, kPanel.y + 16 + 80};
constexpr POINT kHomeCell{kPanel.x + NewCashshopMainViewer::kCellWidth / 2,
                          kPanel.y + NewCashshopMainViewer::kCellHeight / 2};
constexpr RECT kCatalogueIconStrip{kHomeIcon.right + 1, kPanel.y + 16, kPanel.x + 51 + 80, kPanel.y + 16 + 80};
constexpr POINT kBuyButton{kPanel.x + 121 + 54 / 2, kPanel.y + 151 + 30 / 2};
static_assert(NewCashshopSeliingItemViewer::kAreaAt.x == kPanel.x && NewCashshopSeliingItemViewer::kAreaAt.y == kPanel.y,
              "the catalogue's grid where the home page's strips start");
constexpr int kIconLeast = 80 * 80 / 2;
constexpr int kStripLeast = (kCatalogueIconStrip.right - kCatalogueIconStrip.left) * 80 / 2;

// The purchase dialog: 396 x 648 in the middle of the shop.
constexpr RECT kPurchaseDialog{(1024 - NewCashshopPurchaseViewer::kWidth) / 2,
                               (768 - NewCashshopPurchaseViewer::kHeight) / 2,
                               (1024 + NewCashshopPurchaseViewer::kWidth) / 2,
                               (768 + NewCashshopPurchaseViewer::kHeight) / 2};

// The storage button (100 x 30 at (900, 540) of the shop); the storage window (266 x 356 at (150, 150)),
// its close button (16 x 16 at (244, 7)) and its first cell (36 pixels at (18, 40)).
constexpr POINT kStorageButton{900 + 100 / 2, 540 + 30 / 2};
constexpr RECT kStorageWindow{NewCashshopStorageViewer::kDesignAt.x, NewCashshopStorageViewer::kDesignAt.y,
                              NewCashshopStorageViewer::kDesignAt.x + NewCashshopStorageViewer::kWidth,
                              NewCashshopStorageViewer::kDesignAt.y + NewCashshopStorageViewer::kHeight};
constexpr POINT kStorageClose{kStorageWindow.left + 244 + 8, kStorageWindow.top + 7 + 8};

int Area(const RECT& part)
{
    return (part.right - part.left) * (part.bottom - part.top);
}

} // namespace

bool WorldRoad::CashShop()
{
    // The shop's background is the one picture of its colour: the pixels showing it tell the shop is up.
    const RECT shop = CentredRect(m_road.Window(), kShopWindow);
    const auto shopPixels = [&shop](const test::ScreenCapture& screen) {
        return CountShowing(screen, shop, demo::kShopBackgroundColour);
    };
    const int before = shopPixels(m_road.SteadyScreen(kAnswerMs));
    const auto shown = [&](const test::ScreenCapture& screen) { return shopPixels(screen) > before + Area(shop) / 2; };

    const POINT button = FromFarEdges(m_road.Window(), kShopButtonMiddle);
    bool opened = false;
    for (int attempt = 0; attempt < kAttempts && !opened; ++attempt) {
        Click(m_road.Window(), button);
        opened = m_road.WaitForScreen(shown, kAnswerMs / kAttempts);
    }
    const std::string balance = m_servers.HasLine("-> 3404 CashBalance")
                                    ? "the servers told the balance"
                                    : "the servers were not asked for the balance";
    if (!opened)
        return m_road.Record("cash-shop", false,
                             "a click on the shop button at " + std::to_string(button.x) + "," +
                                 std::to_string(button.y) + " showed " + std::to_string(shopPixels(m_road.Screen())) +
                                 " of " + std::to_string(Area(shop)) + " pixels of the shop; " + balance);

    // The home page shows the potion pack with its icon.
    const RECT homeIcon = CentredRect(m_road.Window(), kHomeIcon);
    const auto homeIconShown = [&](const test::ScreenCapture& screen) {
        return CountShowing(screen, homeIcon, demo::kCashIconColour) >= kIconLeast;
    };
    const bool home = m_road.WaitForScreen(homeIconShown, kAnswerMs);
    const int iconPixels = CountShowing(m_road.Screen(), homeIcon, demo::kCashIconColour);
    return m_road.Record("cash-shop", home,
                         "a click on the shop button showed the shop over " +
                             std::to_string(shopPixels(m_road.Screen())) + " of " + std::to_string(Area(shop)) +
                             " pixels (" + std::to_string(before) + " before); " + balance +
                             "; its home page shows the package's icon over " + std::to_string(iconPixels) +
                             " pixels");
}

bool WorldRoad::CashPurchase()
{
    const HWND window = m_road.Window();
    // A click on the home page's package shows its page of the catalogue.
    const RECT strip = CentredRect(window, kCatalogueIconStrip);
    const auto cataloguePage = [&](const test::ScreenCapture& screen) {
        return CountShowing(screen, strip, demo::kCashIconColour) >= kStripLeast;
    };
    bool page = false;
    for (int attempt = 0; attempt < kAttempts && !page; ++attempt) {
        Click(window, Centred(window, kHomeCell));
        page = m_road.WaitForScreen(cataloguePage, kAnswerMs / kAttempts);
    }
    if (!page)
        return m_road.Record("cash-purchase", false,
                             "a click on the home page's package did not show its page of the catalogue (" +
                                 std::to_string(CountShowing(m_road.Screen(), strip, demo::kCashIconColour)) +
                                 " pixels of its icon where the catalogue draws it)");

    // Its buy button opens the purchase dialog; Esc calls the purchase off and leaves the shop open.
    const RECT dialog = CentredRect(window, kPurchaseDialog);
    const auto dialogPixels = [&](const test::ScreenCapture& screen) {
        return CountShowing(screen, dialog, demo::kPurchaseDialogColour);
    };
    const auto dialogShown = [&](const test::ScreenCapture& screen) { return dialogPixels(screen) > Area(dialog) / 3; };
    bool opened = false;
    for (int attempt = 0; attempt < kAttempts && !opened; ++attempt) {
        Click(window, Centred(window, kBuyButton));
        opened = m_road.WaitForScreen(dialogShown, kAnswerMs / kAttempts);
    }
    const test::ScreenCapture open = m_road.Screen();
    const int openPixels = dialogPixels(open);
    if (!opened)
        return m_road.Record("cash-purchase", false,
                             "the catalogue's page shows the package; a click on its buy button showed " +
                                 std::to_string(openPixels) + " of " + std::to_string(Area(dialog)) +
                                 " pixels of the purchase dialog");

    const RECT shop = CentredRect(window, kShopWindow);
    const auto dialogGone = [&](const test::ScreenCapture& screen) {
        return dialogPixels(screen) < Area(dialog) / 100 &&
               CountShowing(screen, shop, demo::kShopBackgroundColour) > Area(shop) / 2;
    };
    PressKey(window, VK_ESCAPE);
    const bool called = m_road.WaitForScreen(dialogGone, kAnswerMs);
    return m_road.Record("cash-purchase", called,
                         "a click on the home page's package showed its page of the catalogue; its buy button "
                         "showed the purchase dialog over " +
                             std::to_string(openPixels) + " of " + std::to_string(Area(dialog)) +
                             " pixels; after Esc " + std::to_string(dialogPixels(m_road.Screen())) +
                             " show it and the shop " +
                             (called ? "stays open" : "does not show as it should"),
                         &open);
}

bool WorldRoad::CashStorage()
{
    const HWND window = m_road.Window();
    const RECT storage = CentredRect(window, kStorageWindow);
    const auto storagePixels = [&](const test::ScreenCapture& screen) {
        return CountShowing(screen, storage, demo::kCashStorageColour);
    };
    const auto shown = [&](const test::ScreenCapture& screen) { return storagePixels(screen) > Area(storage) / 2; };
    bool opened = false;
    for (int attempt = 0; attempt < kAttempts && !opened; ++attempt) {
        Click(window, Centred(window, kStorageButton));
        opened = m_road.WaitForScreen(shown, kAnswerMs / kAttempts);
    }
    const std::string stored = std::to_string(demo::kCashStoredItemID) + "x" + std::to_string(demo::kCashStoredCount);
    const bool answered = m_servers.HasLine("-> 3930 CashStorage count=1 " + stored);
    const test::ScreenCapture open = m_road.Screen();
    const int openPixels = storagePixels(open);
    const std::string told = answered ? "the servers sent its record (" + stored + ")"
                                      : "the servers did not send its record";
    if (!opened)
        return m_road.Record("cash-storage", false,
                             "a click on the storage button showed " + std::to_string(openPixels) + " of " +
                                 std::to_string(Area(storage)) + " pixels of the cash storage; " + told);

    bool closed = false;
    for (int attempt = 0; attempt < kAttempts && !closed; ++attempt) {
        Click(window, Centred(window, kStorageClose));
        closed = m_road.WaitForScreen(
            [&](const test::ScreenCapture& screen) { return storagePixels(screen) < Area(storage) / 100; },
            kAnswerMs / kAttempts);
    }
    return m_road.Record("cash-storage", answered && closed,
                         "a click on the storage button showed the cash storage over " + std::to_string(openPixels) +
                             " of " + std::to_string(Area(storage)) + " pixels; " + told + "; its close button " +
                             (closed ? "closed it" : "left it open"),
                         &open);
}

bool WorldRoad::CloseCashShop()
{
    const RECT shop = CentredRect(m_road.Window(), kShopWindow);
    const auto shopPixels = [&shop](const test::ScreenCapture& screen) {
        return CountShowing(screen, shop, demo::kShopBackgroundColour);
    };
    bool closed = false;
    for (int attempt = 0; attempt < kAttempts && !closed; ++attempt) {
        Sleep(kOpenDelayMs);
        PressKey(m_road.Window(), VK_ESCAPE);
        closed = m_road.WaitForScreen(
            [&](const test::ScreenCapture& screen) { return shopPixels(screen) <= Area(shop) / 100; },
            kAnswerMs / kAttempts);
    }
    return m_road.Record("cash-shop-close", closed,
                         "after Esc " + std::to_string(shopPixels(m_road.Screen())) + " pixels show the shop, which " +
                             (closed ? "is gone" : "still shows"));
}

} // namespace road
