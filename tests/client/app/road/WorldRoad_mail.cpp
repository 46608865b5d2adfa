// The mail step: the servers send a letter of the demo post; its button shows at the bottom of the
// window, a click on it shows the letter with the mail's text, whose OK asks the servers for the mail and
// closes it.
#include "client/app/road/WorldRoad.h"

#include "client/app/road/RoadInput.h"
#include "client/app/road/TextReader.h"
#include "support/install/DemoContent.h"
#include "support/net/demo/DemoWorld.h"

#include "client/windows/social/cMail.h"
#include "client/windows/social/cMailButton.h"

namespace road {

namespace {

constexpr int kMailAnswerMs = 15000;
constexpr int kMailAttempts = 3;
// The button: its picture's part of the window, anchored to the window's middle across and to its bottom
// (a design screen of 1024 x 768). Its glow pulses over it, so a third of its pixels is enough.
constexpr RECT kMailButton{483, 520, 483 + 74, 520 + 48};
static_assert(kMailButton.left == cMailButton::kX && kMailButton.top == cMailButton::kY &&
                  kMailButton.right - kMailButton.left == cMailButton::kButtonWidth &&
                  kMailButton.bottom - kMailButton.top == cMailButton::kButtonHeight,
              "where the client puts the mail button");
// The letter: in the middle of the window (176 and 223 left of and above it); its rows start at (20, 57),
// 277 wide, above the deletion note at 297; its OK is 78 x 22 at (133, 407).
constexpr int kLetterLeft = 176;
constexpr int kLetterTop = 223;
static_assert(cMail::kWidth == 353 && cMail::kHeight == 446, "the letter's size");
constexpr RECT kLetterRows{cMail::kRowsX, cMail::kRowsY, cMail::kRowsX + cMail::kRowWidth, 297};
constexpr POINT kLetterOk{133 + 78 / 2, 407 + 22 / 2};

RECT MailButtonArea(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    const LONG left = client.right / 2 + kMailButton.left - kDesignWidth / 2;
    const LONG top = client.bottom - (kDesignHeight - kMailButton.top);
    return {left, top, left + kMailButton.right - kMailButton.left, top + kMailButton.bottom - kMailButton.top};
}

RECT LetterArea(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    const LONG left = client.right / 2 - kLetterLeft;
    const LONG top = client.bottom / 2 - kLetterTop;
    return {left, top, left + cMail::kWidth, top + cMail::kHeight};
}

int Area(const RECT& rect)
{
    return (rect.right - rect.left) * (rect.bottom - rect.top);
}

// The letter's rows as they stand on its sheet: runs of pixel rows of the rows' part that hold something
// other than the sheet's colour.
std::vector<RECT> LetterLines(const test::ScreenCapture& screen, const RECT& letter)
{
    const RECT rows{letter.left + kLetterRows.left, letter.top + kLetterRows.top, letter.left + kLetterRows.right,
                    letter.top + kLetterRows.bottom};
    std::vector<RECT> lines;
    LONG start = -1;
    for (LONG y = rows.top; y <= rows.bottom; ++y) {
        bool ink = false;
        for (LONG x = rows.left; y < rows.bottom && x < rows.right && !ink; ++x)
            ink = !ShowsColour(screen.Pixel(x, y), demo::kLetterColour);
        if (ink && start < 0)
            start = y;
        if (!ink && start >= 0) {
            lines.push_back({rows.left, start - 2, rows.right, y + 2});
            start = -1;
        }
    }
    return lines;
}

} // namespace

bool WorldRoad::Mail()
{
    const HWND window = m_road.Window();
    const RECT button = MailButtonArea(window);
    const RECT letter = LetterArea(window);
    const auto buttonPixels = [&](const test::ScreenCapture& screen) {
        return CountShowing(screen, button, demo::kMailButtonColour);
    };
    const auto letterPixels = [&](const test::ScreenCapture& screen) {
        return CountShowing(screen, letter, demo::kLetterColour);
    };
    const test::ScreenCapture before = m_road.SteadyScreen(kMailAnswerMs);
    const int buttonBefore = buttonPixels(before);
    const int letterBefore = letterPixels(before);

    // The servers' letter: the button shows.
    const bool sent = m_servers.Command("mail") && m_servers.WaitForLine("-> 75 MailNotice", kMailAnswerMs);
    const bool shown = sent && m_road.WaitForScreen(
                                   [&](const test::ScreenCapture& screen) {
                                       return buttonPixels(screen) >= buttonBefore + Area(button) / 3;
                                   },
                                   kMailAnswerMs);
    const test::ScreenCapture withButton = m_road.Screen();
    const int buttonShown = buttonPixels(withButton);
    if (!shown)
        return m_road.Record("mail", false,
                             std::string("the servers ") + (sent ? "sent" : "did not send") + " the mail; " +
                                 std::to_string(buttonShown) + " pixels of the mail button (" +
                                 std::to_string(buttonBefore) + " before)",
                             &withButton);

    // A click on it shows the letter.
    const POINT middle{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    const auto letterShows = [&](const test::ScreenCapture& screen) {
        return letterPixels(screen) > letterBefore + Area(letter) / 2;
    };
    bool opened = false;
    for (int attempt = 0; attempt < kMailAttempts && !opened; ++attempt) {
        Click(window, middle);
        opened = m_road.WaitForScreen(letterShows, kMailAnswerMs / kMailAttempts);
    }
    const test::ScreenCapture open = m_road.SteadyScreen(kMailAnswerMs);
    const int letterShown = letterPixels(open);
    const std::wstring text = Wide(demo::kMailText);
    bool read = false;
    for (const RECT& line : LetterLines(open, letter))
        read = read || ReadsAs(open, line, text);
    const std::string seen = "the servers sent the mail: " + std::to_string(buttonShown) +
                             " pixels of the mail button (" + std::to_string(buttonBefore) +
                             " before); a click on it showed the letter over " + std::to_string(letterShown) +
                             " of " + std::to_string(Area(letter)) + " pixels, a row of it " +
                             (read ? "reads" : "does not read") + " \"" + demo::kMailText + "\"";
    if (!opened || !read)
        return m_road.Record("mail", false, seen, &open);

    // Its OK asks the servers for the mail and closes it; the button went with the click.
    const POINT ok{letter.left + kLetterOk.x, letter.top + kLetterOk.y};
    bool asked = false;
    for (int attempt = 0; attempt < kMailAttempts && !asked; ++attempt) {
        Click(window, ok);
        asked = m_servers.WaitForLine("<- 76 MailRequest", kMailAnswerMs / kMailAttempts);
    }
    const bool closed = m_road.WaitForScreen(
        [&](const test::ScreenCapture& screen) {
            return letterPixels(screen) <= letterBefore + Area(letter) / 20 &&
                   buttonPixels(screen) <= buttonBefore + Area(button) / 10;
        },
        kMailAnswerMs);
    return m_road.Record("mail", asked && closed,
                         seen + "; its OK " + (asked ? "sent" : "did not send") + " 76 to the servers, the letter " +
                             (closed ? "is gone" : "still shows") + " (" +
                             std::to_string(letterPixels(m_road.Screen())) + " pixels of it)",
                         &open);
}

} // namespace road
