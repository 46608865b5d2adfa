#pragma once
// The message-box service: every client library tells the player something by message code, shows a box,
// gives the newest box the values its answer needs, closes boxes and asks which are open through it, and
// the window manager hands the boxes their frame, mouse and keys through it. The boxes live in the HUD
// windows, far above the libraries that call them, so their owner installs an implementation at start-up
// (SetMessageBoxes); until one is installed, a printed or closed code only leaves a network-log line, no
// box is open and nothing changes. Tests install the recording fake. Main thread only.

#include <cstdint>

class IMessageBoxes
{
public:
    // The window manager's button hooks, as the boxes are asked them (MessageBoxMouse).
    enum eINTERFACE_BUTTON : int { BUTTON_LEFT_UP = 0, BUTTON_RIGHT_UP, BUTTON_LEFT_DOWN };

    virtual ~IMessageBoxes() = default;

    // --- showing ---
    // Shows the message-table text of the code, formatted with up to five arguments (each points to the
    // value a tag of the text names; null where the text uses none), the way the table entry says: a box,
    // a notice line or a chat line. 0 when the code is unknown.
    virtual int PrintMessage(int nCode, void* P1, void* P2, void* P3, void* P4, void* P5);
    // A box of a kind with its own title and text (not from the message table); never a modal box.
    virtual void ShowMessageBox(int32_t /*nKind*/, const wchar_t* /*szTitle*/, const wchar_t* /*szText*/) {}

    // --- the newest box's values, for its answer to act on ---
    // Up to three values, in order (V1, V2, V3; nCount 0-3). Nothing without a box or values.
    virtual void KeepValuesInLastBox(const int32_t* /*pValues*/, int /*nCount*/) {}
    // A value and a text (the box's caller value and caller text).
    virtual void KeepInLastBox(uint32_t /*nValue*/, const wchar_t* /*szText*/) {}

    // --- closing and asking ---
    // Closes every open box of the code, running its cancel action first when asked; true when at least
    // one box was closed.
    virtual bool CloseMessageBox(int nCode, bool bRunCancel);
    // The box of the code that a server's answer settles closes (the summon boxes); the answer does not
    // say whether its action runs, so it is apart from CloseMessageBox.
    virtual void CloseAnsweredBox(int32_t /*nCode*/) {}
    // True while a box of the code is open.
    virtual bool IsMessageBoxOpen(int nCode);
    // How many boxes are open. Default: none.
    virtual int GetMessageBoxCount();

    // --- what the window manager hands the boxes ---
    // The newest box's per-frame step (update, mouse pass, settled when answered).
    virtual void UpdateMessageBox(float /*fElapsed*/) {}
    // The newest box's own mouse handling for a button hook (eINTERFACE_BUTTON); true when it used it.
    virtual bool MessageBoxMouse(int /*nButton*/, int /*x*/, int /*y*/) { return false; }
    virtual bool MessageBoxEscape() { return false; }  // true when the Esc key was used
    virtual bool MessageBoxEnter() { return false; }   // true when the Enter key was used
    // Deletes every open box without running its action.
    virtual void DeleteAllMessageBoxes() {}
};

// The installed implementation, or the default one when none is installed.
IMessageBoxes& GetMessageBoxes();
// Installs an implementation (null restores the default one) and returns the one it replaces (or null).
IMessageBoxes* SetMessageBoxes(IMessageBoxes* pBoxes);

// The installed implementation's operations, as the callers write them.
int PrintMessageByCode(int nCode, void* P1 = nullptr, void* P2 = nullptr, void* P3 = nullptr, void* P4 = nullptr,
                       void* P5 = nullptr);
bool CloseMessageBoxByCode(int nCode, bool bRunCancel);
bool IsMessageBoxOpen(int nCode);
// True while any box is open.
bool HasMessageBox();
