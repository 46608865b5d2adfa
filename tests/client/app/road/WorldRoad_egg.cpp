// The egg scan step: a portable scanner and an egg granted into the open bag, the scanner's window opened
// beside it, the egg scanned there for its fee, the find shown in the window's first result cell.
#include "client/app/road/WorldRoad.h"

#include "client/app/road/RoadInput.h"
#include "support/install/DemoContent.h"
#include "support/net/demo/DemoWorld.h"

#include "client/windows/character/cOvrelWindow.h"
#include "client/windows/character/cOvrel_Scan.h"
#include "client/windows/commerce/cInventory.h"

#include <algorithm>
#include <string>

namespace road {

namespace {

constexpr int kWaitMs = 15000;
// The granted things land after the potion's and the snacks' slots.
constexpr int kScannerSlot = 2;
constexpr int kEggSlot = 3;
constexpr int kIconPixels = 400; // of a 32 x 32 icon
// The scan window, opened by the portable item, stands at the main bag's left (the bag stands at the
// right of the window), its top at the bag's. On it: the main button (48 x 48 at (198, 88)), the close
// button (16 x 16 at (233, 7)) and the first of the result cells (32 x 32 at (14, 163)).
constexpr int kScanWidth = cOvrelWindow::kWidth;
constexpr int kScanHeight = cOvrel_Scan::kHeight;
constexpr POINT kMainButton{198 + 48 / 2, 88 + 48 / 2};
constexpr POINT kCloseButton{233 + 16 / 2, 7 + 16 / 2};
constexpr RECT kFirstResult{14, 163, 14 + 32, 163 + 32};

POINT Offset(const RECT& area, POINT point)
{
    return {area.left + point.x, area.top + point.y};
}

RECT Offset(const RECT& area, const RECT& part)
{
    return {area.left + part.left, area.top + part.top, area.left + part.right, area.top + part.bottom};
}

int Area(const RECT& part)
{
    return (part.right - part.left) * (part.bottom - part.top);
}

// The pixels of the part that differ between two captures of the window.
int ChangedPixels(const test::ScreenCapture& before, const test::ScreenCapture& after, const RECT& part)
{
    const long right = std::min<long>(part.right, std::min(before.Width(), after.Width()));
    const long bottom = std::min<long>(part.bottom, std::min(before.Height(), after.Height()));
    int changed = 0;
    for (long y = std::max(0L, part.top); y < bottom; ++y)
        for (long x = std::max(0L, part.left); x < right; ++x)
            changed += before.Pixel(static_cast<int>(x), static_cast<int>(y)) !=
                               after.Pixel(static_cast<int>(x), static_cast<int>(y))
                           ? 1
                           : 0;
    return changed;
}

} // namespace

bool WorldRoad::EggScan()
{
    const HWND window = m_road.Window();
    const RECT bag = BagArea();
    const auto bagShown = [&](const test::ScreenCapture& screen) {
        return CountShowing(screen, bag, demo::kBagColour) > Area(bag) / 2;
    };
    PressKey(window, 'I');
    const bool opened = m_road.WaitForScreen(bagShown, kWaitMs);
    const auto slotMiddle = [&](int slot) {
        return POINT{bag.left + cInventory::kFirstSlot.x + cInventory::kSlotStep * (slot % cInventory::kColumns) +
                         cInventory::kSlotSize / 2,
                     bag.top + cInventory::kFirstSlot.y + cInventory::kSlotStep * (slot / cInventory::kColumns) +
                         cInventory::kSlotSize / 2};
    };
    const auto grant = [&](uint32_t item) {
        const std::string id = std::to_string(item);
        return m_servers.Command("grant " + id + " 1") &&
               m_servers.WaitForLine("-> 3942 ItemAdd item=" + id + " count=1", kWaitMs);
    };
    const bool granted = opened && grant(demo::kScannerItemID) && grant(demo::kScanEggItemID) &&
                         m_road.WaitForScreen(
                             [&](const test::ScreenCapture& screen) {
                                 return FilledPixels(screen, kScannerSlot) >= kIconPixels &&
                                        FilledPixels(screen, kEggSlot) >= kIconPixels;
                             },
                             kWaitMs);
    if (!granted)
        return m_road.Record("egg-scan", false,
                             std::string("I ") + (opened ? "opened" : "did not open") +
                                 " the bag; the scanner and the egg did not show in its third and fourth slots");

    // The right click on the scanner opens the scan window beside the bag.
    const RECT scan{bag.left - kScanWidth, bag.top, bag.left, bag.top + kScanHeight};
    const auto scanPixels = [&](const test::ScreenCapture& screen) {
        return CountShowing(screen, scan, demo::kScanWindowColour);
    };
    RightClick(window, slotMiddle(kScannerSlot));
    const bool shown = m_road.WaitForScreen(
        [&](const test::ScreenCapture& screen) { return scanPixels(screen) > Area(scan) / 2; }, kWaitMs);
    const int shownPixels = scanPixels(m_road.Screen());
    const RECT result = Offset(scan, kFirstResult);
    const auto resultPixels = [&](const test::ScreenCapture& screen) {
        return Area(result) - CountShowing(screen, result, demo::kScanWindowColour);
    };
    const int emptyResult = resultPixels(m_road.Screen());
    if (!shown)
        return m_road.Record("egg-scan", false,
                             "a right click on the scanner showed " + std::to_string(shownPixels) + " of " +
                                 std::to_string(Area(scan)) + " pixels of the scan window beside the bag",
                             &m_road.Screen());

    // The right click on the egg registers it; the main button scans it: after the bar's run the servers
    // receive the egg's slot and answer with the find.
    const std::wstring before = PurseText(kPurseAfterPickUps);
    const std::wstring after = PurseText(kPurseAfterPickUps - demo::kScanFee);
    const test::ScreenCapture unscanned = m_road.Screen();
    RightClick(window, slotMiddle(kEggSlot));
    Click(window, Offset(scan, kMainButton));
    // The portable scan names the scanner's own bag slot as its open value.
    const std::string request = "<- 3922 EggScan open=" + std::to_string(kScannerSlot) +
                                " npc=0 slot=" + std::to_string(kEggSlot);
    const bool sent = m_servers.WaitForLine(request, kWaitMs);
    const bool answered = sent && m_servers.WaitForLine("-> 3922 EggScanned item=" +
                                                            std::to_string(demo::kScanFindItemID) + " count=1",
                                                        kWaitMs);
    const bool found = answered && m_road.WaitForScreen(
                                       [&](const test::ScreenCapture& screen) {
                                           return resultPixels(screen) >= emptyResult + kIconPixels;
                                       },
                                       kWaitMs);
    // Without the find the last capture is older than the scan: the screen as it is now.
    const test::ScreenCapture scanned = found ? m_road.Screen() : m_road.SteadyScreen(kWaitMs);
    const int resultShown = resultPixels(scanned);
    const int slotShown = FilledPixels(scanned, kEggSlot);
    // The fee changes the purse's pixels; its reading names the amount among the two.
    const std::wstring purse = ReadPurse({before, after});
    const int purseChanged = ChangedPixels(unscanned, m_road.SteadyScreen(kWaitMs), PurseArea());

    // The close button closes the window, I the bag: the screen as it was.
    Click(window, Offset(scan, kCloseButton));
    const bool closed = m_road.WaitForScreen(
        [&](const test::ScreenCapture& screen) { return scanPixels(screen) < Area(scan) / 100; }, kWaitMs);
    PressKey(window, 'I');
    const bool bagClosed = m_road.WaitForScreen(
        [&](const test::ScreenCapture& screen) { return CountShowing(screen, bag, demo::kBagColour) < Area(bag) / 100; },
        kWaitMs);
    return m_road.Record(
        "egg-scan", found && slotShown >= kIconPixels && purse == after && purseChanged > 0 && closed && bagClosed,
        "the scanner and the egg came into the bag's third and fourth slots; a right click on the scanner showed "
        "the scan window over " + std::to_string(shownPixels) + " of " + std::to_string(Area(scan)) +
            " pixels beside the bag; a right click on the egg and the main button: the servers " +
            (sent ? "received " + request : std::string("received no scan")) + " and " +
            (answered ? "answered with the find" : "did not answer") + "; the first result cell holds " +
            std::to_string(resultShown) + " pixels of an icon (" + std::to_string(emptyResult) +
            " before), the fourth slot " + std::to_string(slotShown) + "; the purse reads \"" + Narrow(purse) +
            "\" (\"" + Narrow(before) + "\" before), " + std::to_string(purseChanged) +
            " of its pixels changed; the close button " + (closed ? "closed" : "did not close") +
            " the window, I " + (bagClosed ? "closed" : "did not close") + " the bag",
        &scanned);
}

} // namespace road
