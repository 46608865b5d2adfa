// The megaphone step: the servers grant a megaphone; used from the open bag (a right click on its slot) it
// opens the shout window; the text typed there and Enter go to the servers as a shout naming the
// megaphone's slot, which the shout spends; I closes the bag.
#include "client/app/road/WorldRoad.h"

#include "client/app/road/RoadInput.h"
#include "support/install/DemoContent.h"
#include "support/net/demo/DemoWorld.h"

#include "client/windows/commerce/cInventory.h"
#include "client/windows/social/cShout.h"

namespace road {

namespace {

constexpr int kShoutAnswerMs = 15000;
constexpr int kShoutAttempts = 3;
// The megaphone goes into the bag's first empty slot: after the potion and the snacks.
constexpr int kShoutSlot = 2;
constexpr int kShoutIconPixels = 400; // of the slot's 32 x 32
// The shout window: 357 x 74, 176 and 37 left of and above the window's middle.
constexpr int kShoutLeft = 176;
constexpr int kShoutTop = 37;
static_assert(cShout::kWidth == 357 && cShout::kHeight == 74, "the shout window's size");
inline constexpr wchar_t kShoutText[] = L"Hello from the demo";

} // namespace

bool WorldRoad::Shout()
{
    const HWND window = m_road.Window();
    RECT client{};
    GetClientRect(window, &client);
    const RECT shout{client.right / 2 - kShoutLeft, client.bottom / 2 - kShoutTop,
                     client.right / 2 - kShoutLeft + cShout::kWidth, client.bottom / 2 - kShoutTop + cShout::kHeight};
    const int shoutArea = cShout::kWidth * cShout::kHeight;
    const auto shoutPixels = [&](const test::ScreenCapture& screen) {
        return CountShowing(screen, shout, demo::kShoutColour);
    };
    const RECT bag = BagArea();
    const int bagArea = (bag.right - bag.left) * (bag.bottom - bag.top);
    const auto bagPixels = [&](const test::ScreenCapture& screen) { return CountShowing(screen, bag, demo::kBagColour); };

    // I opens the bag; the servers grant the megaphone into it.
    PressKey(window, 'I');
    const bool bagShown =
        m_road.WaitForScreen([&](const test::ScreenCapture& screen) { return bagPixels(screen) > bagArea / 2; },
                             kShoutAnswerMs);
    const bool granted = bagShown && m_servers.Command("grant " + std::to_string(demo::kShoutItemID) + " 1") &&
                         m_servers.WaitForLine("-> 3942 ItemAdd item=" + std::to_string(demo::kShoutItemID),
                                               kShoutAnswerMs);
    const bool inBag = granted && m_road.WaitForScreen(
                                      [&](const test::ScreenCapture& screen) {
                                          return FilledPixels(screen, kShoutSlot) >= kShoutIconPixels;
                                      },
                                      kShoutAnswerMs);
    const int icon = FilledPixels(m_road.Screen(), kShoutSlot);
    if (!inBag)
        return m_road.Record("shout", false,
                             std::string("I ") + (bagShown ? "opened" : "did not open") + " the bag; the servers " +
                                 (granted ? "granted" : "did not grant") + " the megaphone: its slot holds " +
                                 std::to_string(icon) + " pixels of an icon");

    // A right click on it opens the shout window.
    const LONG slotLeft = bag.left + cInventory::kFirstSlot.x + cInventory::kSlotStep * (kShoutSlot % cInventory::kColumns);
    const LONG slotTop = bag.top + cInventory::kFirstSlot.y + cInventory::kSlotStep * (kShoutSlot / cInventory::kColumns);
    const POINT slot{slotLeft + cInventory::kSlotSize / 2, slotTop + cInventory::kSlotSize / 2};
    const int before = shoutPixels(m_road.Screen());
    bool opened = false;
    for (int attempt = 0; attempt < kShoutAttempts && !opened; ++attempt) {
        RightDrag(window, slot, {0, 0});
        opened = m_road.WaitForScreen(
            [&](const test::ScreenCapture& screen) { return shoutPixels(screen) > before + shoutArea / 2; },
            kShoutAnswerMs / kShoutAttempts);
    }
    const test::ScreenCapture open = m_road.Screen();
    const int shown = shoutPixels(open);
    const std::string seen = "the servers granted the megaphone: its slot holds " + std::to_string(icon) +
                             " pixels of an icon; a right click on it showed the shout window over " +
                             std::to_string(shown) + " of " + std::to_string(shoutArea) + " pixels";
    if (!opened)
        return m_road.Record("shout", false, seen, &open);

    // The text and Enter: the servers receive the shout with the megaphone's slot; the window goes, and the
    // megaphone with it.
    TypeText(window, kShoutText);
    PressKey(window, VK_RETURN);
    const std::string told = "<- 1074 Shout text=\"" + Narrow(kShoutText) + "\" position=" + std::to_string(kShoutSlot);
    const bool sent = m_servers.WaitForLine(told, kShoutAnswerMs);
    const bool closed = sent && m_road.WaitForScreen(
                                    [&](const test::ScreenCapture& screen) {
                                        return shoutPixels(screen) <= before + shoutArea / 100 &&
                                               FilledPixels(screen, kShoutSlot) < kShoutIconPixels / 4;
                                    },
                                    kShoutAnswerMs);
    const int left = FilledPixels(m_road.Screen(), kShoutSlot);
    PressKey(window, 'I');
    const bool bagClosed =
        m_road.WaitForScreen([&](const test::ScreenCapture& screen) { return bagPixels(screen) < bagArea / 100; },
                             kShoutAnswerMs);
    return m_road.Record("shout", sent && closed && bagClosed,
                         seen + "; \"" + Narrow(kShoutText) + "\" and Enter " +
                             (sent ? "sent the shout" : "did not send the shout") + " from slot " +
                             std::to_string(kShoutSlot) + "; the window " + (closed ? "is gone" : "still shows") +
                             ", the slot holds " + std::to_string(left) + " pixels of an icon; I " +
                             (bagClosed ? "closed" : "did not close") + " the bag",
                         &open);
}

} // namespace road
