#pragma once
// The numbers a message box is built from, by its message code: its count-down, its size on the
// 1024 x 768 design screen, its place in the cascade of open boxes, the body's wrap width and the
// buttons of its button set; and the codes whose boxes ignore Enter, Esc or a click outside them.

#include <array>

struct sMESSAGE_BOX_SIZE
{
    int nWidth = 0;
    int nHeight = 0;
};

struct sMESSAGE_BOX_BUTTON
{
    const wchar_t* szLabel = nullptr;  // Korean; shown through the dictionary
    int nStyle = 0;                    // the built-in button style
    int x = 0;                         // left edge inside the box
    bool bOk = false;                  // the box's OK (Yes) button, else its Cancel (No) button
};

namespace MessageBoxLayout {

constexpr int DESIGN_WIDTH = 1024;
constexpr int BUTTON_WIDTH = 73;
constexpr int BUTTON_HEIGHT = 18;
constexpr int BUTTON_BOTTOM_GAP = 31;  // from the button's top to the box's bottom edge
constexpr int STANDARD_WRAP = 310;

// Seconds a timed box counts down; 0 for an untimed box.
float TimerSeconds(int nCode);
sMESSAGE_BOX_SIZE Size(int nCode);
// The body's wrap width and whether it is centred (the standard layout) or left-aligned.
int WrapWidth(int nCode);
bool IsCentred(int nCode);

// The box's top-left corner when nOpen boxes are open already: each box lies 6 pixels right of and 5
// below the one before, every tenth steps back by 50 and 10, and the cascade starts again after 40.
// The column starts 270 down while an edit box outside the login flow has the keyboard, else 100.
int Left(int nWidth, int nOpen);
int Top(int nOpen, bool bEditFocusedOutsideLogin);

// The buttons of a button set (1 OK, 2 Yes and No, 3 Cancel, any other none) on a box of that width.
struct sBUTTONS
{
    std::array<sMESSAGE_BOX_BUTTON, 2> aButtons{};
    int nCount = 0;
};
sBUTTONS Buttons(int nButtonSet, int nWidth);

// Codes whose boxes take the key without acting on it, and codes whose boxes a click outside leaves open.
bool IgnoresEnter(int nCode);
bool IgnoresEscape(int nCode);
bool IgnoresOutsideClick(int nCode);

// The quit box, and the log-out and exit count-downs.
constexpr int QUIT_CODE = 19999;
constexpr int LOGOUT_CODE = 99998;
constexpr int EXIT_CODE = 99999;
// Boxes that replace whatever is open: every open box is cancelled first.
bool ReplacesOpenBoxes(int nCode);
// Boxes of requests that cannot go on while another request is under way.
bool CancelsWhenBusy(int nCode);
// Timed boxes that cancel when their time runs out.
bool CancelsAtTimeout(int nCode);

} // namespace MessageBoxLayout
