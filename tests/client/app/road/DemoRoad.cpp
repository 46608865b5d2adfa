/*
 * Plays the client from its logo into the demo world through its own window, and judges progress
 * by captured pixels and by the lines the demo servers log. PlayIntoTheWorld runs the steps in a
 * fixed order and stops at the first that fails; Logo has to come first because it finds the
 * window the others type into, click and capture. A step waits for its log line or picture, lets
 * the screen settle, gives its input and ends in Finish, which records and reports it. The steps
 * share m_screen, so the last capture of one is what the next compares against to see a change.
 */
#include "client/app/road/DemoRoad.h"

#include "client/app/road/InkMask.h"
#include "client/app/road/KeypadReader.h"
#include "client/app/road/RoadInput.h"
#include "support/install/WorldMarkModels.h"
#include "support/net/demo/DemoWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace road {

namespace fs = std::filesystem;

namespace {

constexpr int kStartMs = 120000;  // the client's start-up: archives, tables, device, shaders
constexpr int kScreenMs = 60000;  // a screen after the answer that opens it
constexpr int kAnswerMs = 30000;  // a message after the input that sends it
constexpr int kWorldMs = 120000;  // the loading screen's world build and the entry
// The pause between two looks. The waiting loops add up only these pauses, not the time the
// captures take, so a real wait can last longer than its limit.
constexpr int kLookMs = 100;
constexpr int kClickAttempts = 3;
constexpr int kClickTakenMs = 3000;
// A click on a box's button: what it leads to (the box closing, the next request) may take several
// frames of a loaded machine; a click that missed is only given again after this.
constexpr int kBoxClosedMs = 15000;
// A key of the keypad: given again too early, a click taken late enters its digit twice.
constexpr int kKeyTakenMs = 10000;

// Turns 0xRRGGBB into a COLORREF, which keeps red in the lowest byte: 0x102030 becomes 0x00302010.
// Comparing a pixel with the unconverted number would swap red and blue.
COLORREF Rgb(uint32_t colour)
{
    return RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

} // namespace

// Widens char by char without any code page, which fits ASCII text such as the demo account.
std::wstring Wide(const char* text)
{
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// Keeps only the low byte of each character, so text beyond that range doesn't survive; it serves
// the report lines.
std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (const wchar_t c : text)
        narrow.push_back(static_cast<char>(c));
    return narrow;
}

RoadAccount DemoAccount()
{
    return {Wide(demo::kUserID), Wide(demo::kPassword), Wide(demo::kSecondPassword)};
}

// Moves a design point by half the difference between client area and design size, without
// scaling: in a window 200 pixels wider than the design, x grows by 100. In a smaller window the
// shift is negative.
POINT Centred(HWND window, POINT design)
{
    RECT client{};
    GetClientRect(window, &client);
    return {design.x + (client.right - kDesignWidth) / 2, design.y + (client.bottom - kDesignHeight) / 2};
}

// Only the top left corner is moved; width and height stay those of the design.
RECT CentredRect(HWND window, const RECT& design)
{
    const POINT topLeft = Centred(window, POINT{design.left, design.top});
    return {topLeft.x, topLeft.y, topLeft.x + design.right - design.left, topLeft.y + design.bottom - design.top};
}

// Keeps the distance to the right and bottom edges: a point 50 pixels from the design's right edge
// lies 50 pixels from the client area's right edge, whatever its size.
POINT FromFarEdges(HWND window, POINT design)
{
    RECT client{};
    GetClientRect(window, &client);
    return {client.right - (kDesignWidth - design.x), client.bottom - (kDesignHeight - design.y)};
}

// Looks at every seventh pixel of every seventh row, about one in 49, which keeps repeated
// comparisons of whole screens cheap. A change that falls between those pixels goes unnoticed;
// SameIn is the exact comparison.
bool SameScreen(const test::ScreenCapture& a, const test::ScreenCapture& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); y += 7)
        for (int x = 0; x < a.Width(); x += 7)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return false;
    return true;
}

// Compares each pixel of the part, clipped to the capture. Captures of different size count as
// different, while a part wholly outside them has nothing to compare and counts as the same.
bool SameIn(const test::ScreenCapture& a, const test::ScreenCapture& b, const RECT& part)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    const RECT inside = Clipped(a, part);
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return false;
    return true;
}

COLORREF Middle(const test::ScreenCapture& capture)
{
    return capture.Pixel(capture.Width() / 2, capture.Height() / 2);
}

// Samples only the middle half in each direction, so borders and corners don't matter: of an
// 800x600 capture, x from 200 to 599 and y from 150 to 449.
bool IsUniform(const test::ScreenCapture& capture)
{
    const COLORREF first = Middle(capture);
    for (int y = capture.Height() / 4; y < capture.Height() * 3 / 4; y += 5)
        for (int x = capture.Width() / 4; x < capture.Width() * 3 / 4; x += 5)
            if (capture.Pixel(x, y) != first)
                return false;
    return true;
}

// Compares the direction of the two colours, not their brightness, so a shaded surface still
// matches. For 0xC86432 (200, 100, 50) the pixel (100, 50, 25) matches, but (20, 10, 5) has a
// length of about 23 and is too dark to tell.
bool ShowsColour(COLORREF pixel, uint32_t colour)
{
    const double a[3] = {static_cast<double>(GetRValue(pixel)), static_cast<double>(GetGValue(pixel)),
                         static_cast<double>(GetBValue(pixel))};
    const double b[3] = {static_cast<double>((colour >> 16) & 0xFF), static_cast<double>((colour >> 8) & 0xFF),
                         static_cast<double>(colour & 0xFF)};
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const double lengthA = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lengthB = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    constexpr double kDarkest = 40.0;   // the length of a pixel's colour below which no hue is told
    constexpr double kCosine = 0.995;   // within about 6 degrees
    // The cosine test is multiplied out, so nothing is divided by a length that may be zero; a
    // black colour to look for matches no pixel.
    return lengthA >= kDarkest && lengthB > 0.0 && dot >= kCosine * lengthA * lengthB;
}

int CountShowing(const test::ScreenCapture& capture, const RECT& part, uint32_t colour)
{
    int count = 0;
    const RECT inside = Clipped(capture, part);
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x)
            count += ShowsColour(capture.Pixel(x, y), colour) ? 1 : 0;
    return count;
}

// Gives the mean position of the matching pixels, so several separate patches yield a point
// between them. With fewer than least matches it returns false and leaves middle untouched; least
// has to be 1 or more, as the sums are divided by the count.
bool FindShowing(const test::ScreenCapture& capture, const RECT& part, uint32_t colour, int least, POINT& middle)
{
    long count = 0;
    long sumX = 0;
    long sumY = 0;
    const RECT inside = Clipped(capture, part);
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x)
            if (ShowsColour(capture.Pixel(x, y), colour)) {
                ++count;
                sumX += x;
                sumY += y;
            }
    if (count < least)
        return false;
    middle = {sumX / count, sumY / count};
    return true;
}

DemoRoad::DemoRoad(ClientProcess& client, const DemoServersProcess& servers, fs::path shotFolder, Teller tell)
    : m_client(client), m_servers(servers), m_shotFolder(std::move(shotFolder)), m_tell(std::move(tell))
{
}

// Returns the first capture that agrees with the one 200 ms before it. A screen that keeps moving
// uses up the whole timeout and then gives the latest capture without any sign of failure, so a
// caller that depends on the content must check it.
test::ScreenCapture DemoRoad::SteadyScreen(int timeoutMs) const
{
    test::ScreenCapture before = CaptureClientArea(m_window);
    for (int waited = 0; waited < timeoutMs; waited += 2 * kLookMs) {
        Sleep(2 * kLookMs);
        test::ScreenCapture now = CaptureClientArea(m_window);
        if (SameScreen(before, now))
            return now;
        before = std::move(now);
    }
    return before;
}

// Leaves the capture it looked at last in m_screen, on failure too. It gives up early when the
// client has ended or shows a box, since the awaited screen would not come then.
bool DemoRoad::WaitForScreen(const std::function<bool(const test::ScreenCapture&)>& shows, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += kLookMs) {
        if (!m_client.Running() || m_client.FindBox() != nullptr)
            return false;
        m_screen = CaptureClientArea(m_window);
        if (shows(m_screen))
            return true;
        Sleep(kLookMs);
    }
    return false;
}

// On failure this has already recorded the step through Finish, so callers just return false;
// calling Finish again would list the step twice.
bool DemoRoad::WaitForLog(const std::string& name, const std::string& text, int timeoutMs)
{
    if (m_servers.WaitForLine(text, timeoutMs))
        return true;
    return Finish(name, false, "the demo servers logged no \"" + text + "\"");
}

// Clicks up to three times and polls after each click, so the longest wait is about three times
// takenMs. The condition must be false before the click, or it proves nothing, and takenMs must
// outlast a slow reaction, or the repeated click acts a second time.
bool DemoRoad::ClickUntil(POINT point, const std::function<bool()>& taken, int takenMs)
{
    for (int attempt = 0; attempt < kClickAttempts; ++attempt) {
        Click(m_window, point);
        for (int waited = 0; waited < takenMs; waited += kLookMs) {
            if (taken())
                return true;
            Sleep(kLookMs);
        }
    }
    return false;
}

// The same for a key, with a fixed 3 seconds per press: three presses in about 9 seconds at most.
bool DemoRoad::PressUntil(UINT key, const std::function<bool()>& taken)
{
    for (int attempt = 0; attempt < kClickAttempts; ++attempt) {
        PressKey(m_window, key);
        for (int waited = 0; waited < kClickTakenMs; waited += kLookMs) {
            if (taken())
                return true;
            Sleep(kLookMs);
        }
    }
    return false;
}

// Hands reached back, so that a step can report and return in one statement. A caller passes
// screen when the picture worth keeping is gone by now; otherwise the window is captured here.
bool DemoRoad::Finish(const std::string& name, bool reached, const std::string& detail,
                      const test::ScreenCapture* screen)
{
    RoadStep step;
    step.name = name;
    step.reached = reached;
    step.detail = detail;
    char number[8];
    // Steps are numbered by how many are already recorded: after logo, login and second-password
    // the next is 04, saved as demo-04-server.png.
    std::snprintf(number, sizeof(number), "%02d", static_cast<int>(m_steps.size()) + 1);
    if (m_window != nullptr) {
        const test::ScreenCapture shot = screen != nullptr ? *screen : CaptureClientArea(m_window);
        step.shot = m_shotFolder / ("demo-" + std::string(number) + "-" + name + ".png");
        // An empty path marks a picture that could not be saved, and the report line then names no
        // file.
        if (!shot.SavePng(step.shot))
            step.shot.clear();
    }
    std::string line = std::string(number) + " " + name + ": " + (reached ? "" : "NOT REACHED: ") + detail;
    if (!step.shot.empty())
        line += " (" + step.shot.filename().string() + ")";
    if (!reached && m_client.FindBox() != nullptr)
        line += "; the client shows a box";
    else if (!reached && !m_client.Running())
        line += "; the client has ended";
    m_steps.push_back(step);
    if (m_tell)
        m_tell(line);
    return reached;
}

bool DemoRoad::Logo()
{
    // The other steps and the capturing helpers rely on this handle; without a window the road
    // ends here, and Finish takes no picture.
    m_window = m_client.WaitForWindow(kStartMs);
    if (m_window == nullptr)
        return Finish("logo", false, "no \"QVN\" window");
    // The logo fades in, holds a moment and fades out: only the middle pixel is looked at, as often as
    // it can be.
    const COLORREF logo = Rgb(test::kLogoPictureColour);
    bool shown = false;
    for (int waited = 0; waited < kStartMs && !shown && m_client.Running(); waited += kLookMs / 5) {
        RECT client{};
        GetClientRect(m_window, &client);
        POINT middle{client.right / 2, client.bottom / 2};
        ClientToScreen(m_window, &middle);
        // Captures a single pixel, which is quick enough to look again every 20 ms. The match is
        // exact, so a frame in which the picture is still blended with something else doesn't
        // count.
        shown = Middle(test::ScreenCapture::Take({middle.x, middle.y, middle.x + 1, middle.y + 1})) == logo;
        if (!shown)
            Sleep(kLookMs / 5);
    }
    if (shown)
        m_screen = CaptureClientArea(m_window);
    return Finish("logo", shown, shown ? "the logo picture" : "no logo picture in the middle of the window");
}

bool DemoRoad::Login(const RoadAccount& account)
{
    const COLORREF panel = Rgb(test::kLoginPanelPictureColour);
    // An exact match again, so a panel that is still fading in is not accepted; the typing waits
    // further until the whole screen holds still.
    if (!WaitForScreen([panel](const test::ScreenCapture& s) { return Middle(s) == panel; }, kScreenMs))
        return Finish("login", false, "no login panel");
    m_screen = SteadyScreen(kScreenMs);
    // The first box (the id) has the focus; Tab moves it to the password; Enter logs in.
    TypeText(m_window, account.user);
    PressKey(m_window, VK_TAB);
    TypeText(m_window, account.password);
    PressKey(m_window, VK_RETURN);
    // In the servers' log "<-" marks what they received and "->" what they sent, so this line
    // proves that the typed login left the client.
    if (!WaitForLog("login", "<- 3301 Login", kAnswerMs))
        return false;
    return Finish("login", true, "the login panel; typed the account \"" + Narrow(account.user) + "\"");
}

bool DemoRoad::SecondPassword(const RoadAccount& account)
{
    if (!WaitForLog("second-password", "-> 3301 LoginResult", kAnswerMs))
        return false;
    const POINT firstKey = Centred(m_window, kKeypadFirstKey);
    const KeypadLayout layout{firstKey, kKeypadPitch, kKeypadColumns,
                              static_cast<int>(std::size(kKeypadCharacters)) - 1};
    // The keypad is read from the picture on each look, and the first reading that isn't empty
    // ends the wait.
    const bool shown = WaitForScreen(
        [&](const test::ScreenCapture& s) {
            m_keypad = ReadKeypad(s, layout, kKeypadCharacters);
            return !m_keypad.empty();
        },
        kScreenMs);
    if (!shown)
        return Finish("second-password", false, "no keypad that could be read");
    m_screen = SteadyScreen(kScreenMs);
    // Read once more from the settled screen, since the first reading may come from a frame that
    // was still changing; an empty second reading leaves the first in place.
    const std::wstring keypad = ReadKeypad(m_screen, layout, kKeypadCharacters);
    if (!keypad.empty())
        m_keypad = keypad;
    // Kept as a copy because the wait for the box below overwrites m_screen. It is both the
    // reference for spotting the box and the picture saved with this step.
    const test::ScreenCapture keypadScreen = m_screen;
    // A click the client took shows one more "*" in the entry; one it missed (the press and the release
    // fell into one frame) is given again.
    const RECT entry = CentredRect(m_window, kKeypadEntry);
    for (const wchar_t c : account.secondPassword) {
        // The position in the keypad text gives the key's place, row by row: with 4 columns, index
        // 6 would be column 2 of row 1, counted from zero. Half a pitch more leads to the key's
        // centre.
        const size_t key = m_keypad.find(c);
        if (key == std::wstring::npos)
            return Finish("second-password", false, "the keypad has no key " + Narrow(std::wstring(1, c)));
        const POINT centre{firstKey.x + kKeypadPitch * static_cast<int>(key % kKeypadColumns) + kKeypadPitch / 2,
                           firstKey.y + kKeypadPitch * static_cast<int>(key / kKeypadColumns) + kKeypadPitch / 2};
        // Taken anew for each character, because the entry already shows the earlier ones and only
        // a further change proves this click.
        const test::ScreenCapture before = CaptureClientPart(m_window, entry);
        if (!ClickUntil(centre, [&] { return !SameScreen(before, CaptureClientPart(m_window, entry)); },
                        kKeyTakenMs))
            return Finish("second-password", false, "the entry did not take a click on the keypad");
    }
    if (!ClickUntil(Centred(m_window, kKeypadOk), [this] { return m_servers.HasLine("<- 9804 Check2ndPass"); },
                    kClickTakenMs))
        return Finish("second-password", false, "the demo servers logged no \"<- 9804 Check2ndPass\"");
    if (!WaitForLog("second-password", "-> 9804 Check2ndPassResult result=0", kAnswerMs))
        return false;
    // The confirmation comes in a box, OK closes it; a second password shorter than a new one may be is
    // followed by the question whether to change it, which the road leaves for later. The box is waited
    // for where it covers the keypad's dialog above the entry (the entry changed with the clicks): the
    // answer reaches the screen some frames after the servers' log has it, later still under load.
    const RECT band = CentredRect(m_window, RECT{kFirstBox.left, kFirstBox.top, kFirstBox.right, kKeypadEntry.top});
    if (!WaitForScreen([&](const test::ScreenCapture& s) { return !SameIn(keypadScreen, s, band); }, kScreenMs))
        return Finish("second-password", false, "no box of the confirmation");
    // Taken once the box has settled; from here on any difference from it within the band counts
    // as the box having reacted to the click.
    const test::ScreenCapture withBox = SteadyScreen(kScreenMs);
    const auto boxChanged = [&] { return !SameIn(withBox, CaptureClientArea(m_window), band); };
    if (account.secondPassword.size() >= kShortSecondPassword) {
        if (!ClickUntil(Centred(m_window, kFirstBoxOk), boxChanged, kBoxClosedMs))
            return Finish("second-password", false, "the confirmation's box did not close");
    } else {
        // OK, then "later" on the question, in turn until the servers are asked for the server list: a
        // frame that holds still a moment on a loaded machine may be taken for the whole box before it
        // is, and a click on either may be missed.
        const auto listed = [this] { return m_servers.HasLine("<- 1701 ServerList"); };
        bool asked = false;
        for (int attempt = 0; attempt < kClickAttempts && !asked; ++attempt) {
            // The result is ignored on purpose: if OK seems to have led nowhere, "later" is still
            // tried, and the next round begins with OK again.
            ClickUntil(Centred(m_window, kFirstBoxOk), [&] { return boxChanged() || listed(); }, kClickTakenMs);
            // 15000 / 3 gives 5 seconds per click. With up to 9 seconds for OK and 15 for "later",
            // a round lasts about 24 seconds and all three about 72.
            asked = ClickUntil(Centred(m_window, kChangeLater), listed, kBoxClosedMs / kClickAttempts);
        }
        if (!asked)
            return Finish("second-password", false, "OK and \"later\" on the question to change it led nowhere");
    }
    return Finish("second-password", true,
                  "the keypad read as " + Narrow(m_keypad) + "; clicked the second password", &keypadScreen);
}

bool DemoRoad::Server()
{
    if (!WaitForLog("server", "-> 1701 ServerList", kAnswerMs))
        return false;
    // A copy, because WaitForScreen stores each new capture in m_screen; a reference to it would
    // compare every capture with itself and never see a change.
    const test::ScreenCapture before = m_screen;
    if (!WaitForScreen([&before](const test::ScreenCapture& s) { return !SameScreen(before, s); }, kScreenMs))
        return Finish("server", false, "the screen did not change after the server list");
    m_screen = SteadyScreen(kScreenMs);
    // The one server is chosen with the arrow keys, and Enter connects.
    PressKey(m_window, VK_DOWN);
    if (!PressUntil(VK_RETURN, [this] { return m_servers.HasLine("<- 1702 SelectServer"); }))
        return Finish("server", false, "the demo servers logged no \"<- 1702 SelectServer\"");
    return Finish("server", true, "the server list; chose \"" + std::string(demo::kServerName) + "\"");
}

bool DemoRoad::Character()
{
    if (!WaitForLog("character", "-> 1301 CharacterList", kAnswerMs))
        return false;
    const test::ScreenCapture before = m_screen;
    if (!WaitForScreen([&before](const test::ScreenCapture& s) { return !SameScreen(before, s); }, kScreenMs))
        return Finish("character", false, "the screen did not change after the character list");
    m_screen = SteadyScreen(kScreenMs);
    // The list must have settled before Enter is given, and the request in the servers' log, not
    // the picture, decides whether the key was taken.
    if (!PressUntil(VK_RETURN, [this] { return m_servers.HasLine("<- 1305 TamerSelect"); }))
        return Finish("character", false, "the demo servers logged no \"<- 1305 TamerSelect\"");
    return Finish("character", true,
                  "the character list; started \"" + std::string(demo::kTamerName) + "\"");
}

bool DemoRoad::Loading()
{
    if (!WaitForLog("loading", "-> 1308 TamerSelectSuccess", kAnswerMs))
        return false;
    const test::ScreenCapture before = m_screen;
    if (!WaitForScreen([&before](const test::ScreenCapture& s) { return !SameScreen(before, s); }, kScreenMs))
        return Finish("loading", false, "the screen did not change after the selection");
    // The changed screen only shows that loading began; this request marks its end, hence the
    // longer limit of two minutes.
    if (!WaitForLog("loading", "<- 1703 EnterGame", kWorldMs))
        return false;
    return Finish("loading", true, "the loading screen built the world and entered the game");
}

bool DemoRoad::World()
{
    if (!WaitForLog("world", "game#1 <- 1001 Move", kWorldMs))
        return false;
    // Any picture that isn't one flat colour in the middle ends the wait. The settled screen is
    // tested again below, so a passing picture followed by a flat one doesn't count as the world.
    const bool shown = WaitForScreen([](const test::ScreenCapture& s) { return !IsUniform(s); }, kScreenMs);
    m_screen = SteadyScreen(kScreenMs);
    return Finish("world", shown && !IsUniform(m_screen), "the world of map " + std::to_string(demo::kMapID));
}

bool DemoRoad::PlayIntoTheWorld(const RoadAccount& account)
{
    // The && chain stops at the first step that returns false, so no later step acts on a screen
    // that never came, and the failed step is the last one recorded.
    return Logo() && Login(account) && SecondPassword(account) && Server() && Character() && Loading() && World();
}

} // namespace road
