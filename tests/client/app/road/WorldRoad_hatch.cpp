// The hatch step: the portable incubator used from the bag, the egg placed into it, the chance game bought
// and played column by column against the servers, its result told, and everything closed again.
#include "client/app/road/WorldRoad.h"

#include "client/app/road/RoadInput.h"
#include "support/install/DemoContent.h"
#include "support/net/demo/DemoWorld.h"

#include "client/windows/character/cMakeTactics.h"
#include "client/windows/character/cMinigame.h"
#include "client/windows/commerce/cInventory.h"

#include <algorithm>

namespace road {

namespace {

constexpr int kAnswerMs = 15000;
constexpr int kStopAttempts = 3;
constexpr int kStopTakenMs = 4000;
constexpr DWORD kBoxMs = 1000;             // the price box is up and takes its keys
constexpr DWORD kAfterJudgementMs = 500;   // a stop sooner than 101 ms after its column started is no stop
constexpr DWORD kCountdownMs = cMinigame::kCountdownMs + 1000;

int AreaOf(const RECT& r)
{
    return (r.right - r.left) * (r.bottom - r.top);
}

// The rectangle the colour covers on the screen (empty when it shows nowhere).
RECT Bounds(const test::ScreenCapture& screen, uint32_t colour)
{
    RECT found{screen.Width(), screen.Height(), 0, 0};
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            if (!ShowsColour(screen.Pixel(x, y), colour))
                continue;
            found.left = std::min<LONG>(found.left, x);
            found.top = std::min<LONG>(found.top, y);
            found.right = std::max<LONG>(found.right, x + 1);
            found.bottom = std::max<LONG>(found.bottom, y + 1);
        }
    }
    return found.right > found.left ? found : RECT{};
}

POINT At(const RECT& window, int x, int y)
{
    return {window.left + x, window.top + y};
}

// The main bag's slot's middle.
POINT SlotMiddle(const RECT& bag, int slot)
{
    return {bag.left + cInventory::kFirstSlot.x + cInventory::kSlotStep * (slot % cInventory::kColumns) +
                cInventory::kSlotSize / 2,
            bag.top + cInventory::kFirstSlot.y + cInventory::kSlotStep * (slot / cInventory::kColumns) +
                cInventory::kSlotSize / 2};
}

// The result notice: the message table's text with its two numbers in.
std::wstring ResultNotice(int result, int step)
{
    std::wstring text(demo::kHatchResultText);
    text.pop_back(); // the "%" that asks for the filling
    for (const int value : {result, step}) {
        const size_t open = text.find(L"[int]");
        text.replace(open, 5, std::to_wstring(value));
    }
    return text;
}

} // namespace

bool WorldRoad::Hatch()
{
    const HWND window = m_road.Window();
    RECT client{};
    GetClientRect(window, &client);
    const auto fail = [&](const std::string& detail) {
        const test::ScreenCapture screen = m_road.Screen();
        return m_road.Record("hatch", false, detail, &screen);
    };

    // I opens the bag; a right click on the incubator in it uses it: the incubator window opens.
    PressKey(window, 'I');
    const RECT bag = BagArea();
    const bool bagShown = m_road.WaitForScreen(
        [&](const test::ScreenCapture& screen) { return CountShowing(screen, bag, demo::kBagColour) > AreaOf(bag) / 2; },
        kAnswerMs);
    if (!bagShown)
        return fail("I did not open the bag");
    const RECT whole{0, 0, client.right, client.bottom};
    const int incubatorArea = cMakeTactics::kWidth * cMakeTactics::kHeight;
    bool opened = false;
    for (int attempt = 0; attempt < kStopAttempts && !opened; ++attempt) {
        RightClick(window, SlotMiddle(bag, demo::kIncubatorSlot));
        opened = m_road.WaitForScreen(
            [&](const test::ScreenCapture& screen) {
                return CountShowing(screen, whole, demo::kIncubatorColour) > incubatorArea / 2;
            },
            kAnswerMs / kStopAttempts);
    }
    if (!opened)
        return fail("a right click on the incubator in the bag did not open the incubator window");
    const RECT incubator = Bounds(m_road.SteadyScreen(kAnswerMs), demo::kIncubatorColour);

    // Its automatic registration finds the egg in the bag and places it: the servers take it.
    Click(window, At(incubator, 60 + 121 / 2, 230 + 33 / 2));
    if (!m_servers.WaitForLine("<- 1036 EggPlaced slot=" + std::to_string(demo::kEggSlot), kAnswerMs))
        return fail("the incubator window at (" + std::to_string(incubator.left) + ", " +
                    std::to_string(incubator.top) + ") did not place the egg");

    // The chance button asks for the price in a box; Enter says yes and the servers start the game: its
    // window shows.
    Click(window, At(incubator, 184 + 34 / 2, 280 + 34 / 2));
    Sleep(kBoxMs);
    PressKey(window, VK_RETURN);
    const bool asked = m_servers.WaitForLine("<- 5005 HatchGameStart on=1 level=0", kAnswerMs);
    const bool started = asked && m_servers.WaitForLine("-> 5005 HatchGameStart", kAnswerMs);
    const RECT game{client.right / 2 - cMinigame::kWidth / 2, client.bottom / 3 - cMinigame::kHeight / 2,
                    client.right / 2 + cMinigame::kWidth / 2, client.bottom / 3 + cMinigame::kHeight / 2};
    const auto gamePixels = [&](const test::ScreenCapture& screen) {
        return CountShowing(screen, game, demo::kMinigameColour);
    };
    const bool gameShown = started && m_road.WaitForScreen(
                                          [&](const test::ScreenCapture& screen) {
                                              return gamePixels(screen) > AreaOf(game) / 3;
                                          },
                                          kAnswerMs);
    const test::ScreenCapture gameScreen = m_road.Screen();
    const int shownPixels = gamePixels(gameScreen);
    if (!gameShown)
        return fail(std::string("the chance button and Enter ") + (asked ? "asked" : "did not ask") +
                    " the servers for the game; " + (started ? "they started it" : "they did not start it") + "; " +
                    std::to_string(shownPixels) + " pixels of its window");

    // After the countdown each column is stopped by a click on Stop; the servers judge it and name the next.
    Sleep(kCountdownMs);
    const POINT stop = At(game, 108 + 70 / 2, 245 + 70 / 2);
    int stopped = 0;
    for (int column = 0; column < demo::kHatchColumns; ++column) {
        const std::string stopLine = "<- 5006 HatchGameStop on=1 column=" + std::to_string(column);
        bool taken = false;
        for (int attempt = 0; attempt < kStopAttempts && !taken; ++attempt) {
            Click(window, stop);
            taken = m_servers.WaitForLine(stopLine, kStopTakenMs);
        }
        if (!taken || !m_servers.WaitForLine("next=" + std::to_string(column + 1) + " limit=", kAnswerMs))
            break;
        ++stopped;
        Sleep(kAfterJudgementMs);
    }
    const bool ended = stopped == demo::kHatchColumns &&
                       m_servers.WaitForLine("<- 5008 HatchGameEnd finished=1", kAnswerMs) &&
                       m_servers.WaitForLine("-> 5008 HatchGameResult result=", kAnswerMs);
    if (!ended)
        return fail("the game's window showed " + std::to_string(shownPixels) + " pixels; " +
                    std::to_string(stopped) + " of the seven stops were judged; the servers " +
                    (stopped == demo::kHatchColumns ? "did not end the game" : "were not told the next stop"));

    // The flags of columns 0, 2, 4 and 6 make the result: the notice tells it and the chance step it makes.
    // Esc then leaves the game as its Out button does (the servers hear the player leave it); a click on
    // Out would reach the ground below once the window is gone and walk the tamer.
    const int result = std::min<int>(demo::kHatchTopResult, demo::kHatchResultBase + (demo::kHatchColumns + 1) / 2);
    const std::wstring notice = ResultNotice(result, result - demo::kHatchResultBase);
    const bool told = ShowsNotice(notice);
    const test::ScreenCapture played = m_road.Screen();
    bool left = false;
    for (int attempt = 0; attempt < kStopAttempts && !left; ++attempt) {
        PressKey(window, VK_ESCAPE);
        left = m_servers.WaitForLine("<- 5008 HatchGameEnd finished=0", kStopTakenMs);
    }
    const bool gameGone = m_road.WaitForScreen(
        [&](const test::ScreenCapture& screen) { return gamePixels(screen) < AreaOf(game) / 100; }, kAnswerMs);

    // Esc again closes the incubator window (above the bag, opened after it), I the bag.
    const auto incubatorPixels = [&](const test::ScreenCapture& screen) {
        return CountShowing(screen, whole, demo::kIncubatorColour);
    };
    bool incubatorGone = false;
    for (int attempt = 0; attempt < kStopAttempts && !incubatorGone; ++attempt) {
        PressKey(window, VK_ESCAPE);
        incubatorGone = m_road.WaitForScreen(
            [&](const test::ScreenCapture& screen) { return incubatorPixels(screen) < incubatorArea / 100; },
            kAnswerMs / kStopAttempts);
    }
    const int incubatorLeft = incubatorPixels(m_road.Screen());
    if (CountShowing(m_road.Screen(), bag, demo::kBagColour) > AreaOf(bag) / 2)
        PressKey(window, 'I');
    const bool bagGone = m_road.WaitForScreen(
        [&](const test::ScreenCapture& screen) { return CountShowing(screen, bag, demo::kBagColour) < AreaOf(bag) / 10; },
        kAnswerMs);
    return m_road.Record(
        "hatch", left && told && gameGone && incubatorGone && bagGone,
        "a right click on the incubator in the bag opened its window at (" + std::to_string(incubator.left) + ", " +
            std::to_string(incubator.top) + "); its registration placed the egg; the chance button and Enter "
            "started the game: its window showed " + std::to_string(shownPixels) + " pixels; " +
            std::to_string(stopped) + " clicks on Stop were judged, the servers ended the game with result " +
            std::to_string(result) + ": the notice " + (told ? "reads" : "does not read") + " \"" + Narrow(notice) +
            "\"; Esc " + (left ? "left" : "did not leave") + " the game and " +
            (gameGone ? "closed" : "did not close") + " its window; Esc " + (incubatorGone ? "closed" : "did not close") +
            " the incubator window (" + std::to_string(incubatorLeft) + " pixels of it left)" +
            ", the bag " + (bagGone ? "closed" : "stayed"),
        &played);
}

} // namespace road
