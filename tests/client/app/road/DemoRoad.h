#pragma once
// The road from the start of the game client into the demo world, played through real input to the
// client's window against the demo servers (the demo tool of tools/run plays it on a display nobody
// watches; the road test plays it and checks each step). Steps, each ended by its screen:
//   logo             the logo picture in the middle of the window
//   login            the login panel; the account is typed into its boxes and Enter pressed
//   second-password  the check dialog's keypad, read off the screen; the second password is clicked on
//                    it and OK (and, for a short one, "later" on the question whether to change it)
//   server           the server list (after the account server sent it); Enter connects to the server
//   character        the character list (after the gate sent it); Enter starts the selected tamer
//   loading          the loading screen, up to the entry into the game (the gate's 1703)
//   world            the world (after the game server had the player's first move): a frame that is not
//                    one colour and holds still
// After each step a screenshot of the window is saved as demo-NN-<step>.png in the shot folder and one
// line is told.

#include "client/app/road/RoadProcesses.h"
#include "support/ScreenCapture.h"

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace road {

struct RoadAccount
{
    std::wstring user;
    std::wstring password;
    std::wstring secondPassword;
};
RoadAccount DemoAccount(); // the demo servers' own (DemoWorld.h)

// The login panel and the second password's keypad where the screens' scripts put them on a window of
// the design size; both are anchored to the window's centre, so on a window of another size they move
// by half the difference (Centred).
inline constexpr int kDesignWidth = 1024;
inline constexpr int kDesignHeight = 768;
inline constexpr RECT kLoginPanel{306, 149, 306 + 412, 149 + 430};
inline constexpr POINT kKeypadDialog{286, 154};
inline constexpr POINT kKeypadFirstKey{286 + 53, 154 + 117};
inline constexpr int kKeypadPitch = 50;
inline constexpr int kKeypadColumns = 7;
inline constexpr wchar_t kKeypadCharacters[] = L"0123456789~!@#$%^&*";
inline constexpr RECT kKeypadEntry{286 + 47, 154 + 75, 286 + 47 + 358, 154 + 75 + 48}; // the "*" of the entry
inline constexpr POINT kKeypadOk{286 + 295 + 137 / 2, 154 + 404 + 46 / 2}; // the check dialog's OK button
// A confirmed second password shorter than this is followed by the question whether to change it; its
// "later" button.
inline constexpr size_t kShortSecondPassword = 6;
inline constexpr POINT kChangeLater{271 + 254 + 137 / 2, 240 + 230 + 46 / 2};
// The first message box shown (356 x 157 from (334, 100)) and its OK button (73 x 18 at (138, 126)).
inline constexpr RECT kFirstBox{334, 100, 334 + 356, 100 + 157};
inline constexpr POINT kFirstBoxOk{334 + 138 + 73 / 2, 100 + 126 + 18 / 2};
// Where its message is written: below its title, above its buttons.
inline constexpr RECT kFirstBoxMessage{334 + 8, 100 + 28, 334 + 356 - 8, 100 + 122};

struct RoadStep
{
    std::string name;
    bool reached = false;
    std::string detail; // what was seen, or why the screen did not come
    std::filesystem::path shot;
};

class DemoRoad
{
public:
    using Teller = std::function<void(const std::string&)>;
    DemoRoad(ClientProcess& client, const DemoServersProcess& servers, std::filesystem::path shotFolder,
             Teller tell);

    bool Logo();
    bool Login(const RoadAccount& account);
    bool SecondPassword(const RoadAccount& account);
    bool Server();
    bool Character();
    bool Loading();
    bool World();
    // All of them in order, up to the first that does not reach its screen.
    bool PlayIntoTheWorld(const RoadAccount& account);

    // A step played outside this class (the world road): its screenshot (of the window now, or `screen`)
    // is saved and its line told.
    bool Record(const std::string& name, bool reached, const std::string& detail,
                const test::ScreenCapture* screen = nullptr)
    {
        return Finish(name, reached, detail, screen);
    }

    const std::vector<RoadStep>& Steps() const { return m_steps; }
    // The screen the last step ended on.
    const test::ScreenCapture& Screen() const { return m_screen; }
    HWND Window() const { return m_window; }
    // The keypad as the last second-password step read it.
    const std::wstring& Keypad() const { return m_keypad; }

    // A capture of the window once two captures a moment apart agree (or the last one after `timeoutMs`).
    test::ScreenCapture SteadyScreen(int timeoutMs) const;
    // Waits for the screen whose capture satisfies `shows`; false when it does not come in time or the
    // client ends or shows a box.
    bool WaitForScreen(const std::function<bool(const test::ScreenCapture&)>& shows, int timeoutMs);

private:
    // Saves the screen (or `screen`) as the step's screenshot, tells the step's line.
    bool Finish(const std::string& name, bool reached, const std::string& detail,
                const test::ScreenCapture* screen = nullptr);
    bool WaitForLog(const std::string& name, const std::string& text, int timeoutMs);
    // Clicks until `taken` says the client took the click (a press and its release that fall into one
    // of the client's frames are not a click to it), giving each click `takenMs`; false after a few
    // clicks in vain.
    bool ClickUntil(POINT point, const std::function<bool()>& taken, int takenMs);
    // The same with a key: a screen that is still being built when the key comes lets it pass.
    bool PressUntil(UINT key, const std::function<bool()>& taken);

    ClientProcess& m_client;
    const DemoServersProcess& m_servers;
    std::filesystem::path m_shotFolder;
    Teller m_tell;
    HWND m_window = nullptr;
    test::ScreenCapture m_screen;
    std::wstring m_keypad;
    std::vector<RoadStep> m_steps;
};

// A point (a rectangle) of the design screen anchored to the centre, on the window as it is now.
POINT Centred(HWND window, POINT design);
// A text of the road's plain letters, for its lines, and one of the demo's plain letters, wide.
std::string Narrow(const std::wstring& text);
std::wstring Wide(const char* text);
RECT CentredRect(HWND window, const RECT& design);
// A point of the design screen anchored to the right and bottom edges, on the window as it is now: it
// keeps its distances from those edges.
POINT FromFarEdges(HWND window, POINT design);
// Whether two captures show the same (compared on a grid of every 7th pixel).
bool SameScreen(const test::ScreenCapture& a, const test::ScreenCapture& b);
// Whether two captures of one size show the same in a rectangle (every pixel).
bool SameIn(const test::ScreenCapture& a, const test::ScreenCapture& b, const RECT& part);
// The middle pixel of a capture.
COLORREF Middle(const test::ScreenCapture& capture);
// Whether a capture shows more than one colour in its middle half.
bool IsUniform(const test::ScreenCapture& capture);
// Whether a drawn pixel shows a texture colour (0xRRGGBB) under some white light: the two point the same
// way in colour space (lighting and the darker cells of a checkered texture scale all three channels
// alike), and the pixel is not near black.
bool ShowsColour(COLORREF pixel, uint32_t colour);
// The pixels of a rectangle of the capture that show the colour.
int CountShowing(const test::ScreenCapture& capture, const RECT& part, uint32_t colour);
// Where the colour shows in the part of the capture: the middle of its pixels there; false when fewer
// than `least` show it.
bool FindShowing(const test::ScreenCapture& capture, const RECT& part, uint32_t colour, int least, POINT& middle);

} // namespace road
