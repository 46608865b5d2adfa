#pragma once
// The door through which every client library tells the player something by message code, closes a
// message box by code, and asks whether the game's window manager exists. The message printing and the
// boxes live in the HUD windows, far above the libraries that call them, so the windows install the
// handlers at start-up; until they do, a printed or closed code only leaves a network-log line and the
// window manager counts as absent. Tests install recorders the same way. Main thread only.

// Shows the message-table text of the code, formatted with up to five arguments (each points to the
// value a tag of the text names; null where the text uses none), the way the table entry says: a box,
// a notice line or a chat line. The handler's result: 0 when the code is unknown (also without one).
using PrintMessageHandler = int (*)(int nCode, void* P1, void* P2, void* P3, void* P4, void* P5);
// Closes every open message box of the code, running its cancel action first when asked; true when at
// least one box was closed.
using CloseMessageBoxHandler = bool (*)(int nCode, bool bRunCancel);
// True while the game's window manager exists (the game screens are up).
using WindowManagerQuery = bool (*)();

int PrintMessageByCode(int nCode, void* P1 = nullptr, void* P2 = nullptr, void* P3 = nullptr, void* P4 = nullptr,
                       void* P5 = nullptr);
bool CloseMessageBoxByCode(int nCode, bool bRunCancel);
bool IsWindowManagerCreated();

// Each installs a handler (null restores the default) and returns the previous one.
PrintMessageHandler SetPrintMessageHandler(PrintMessageHandler pfnHandler);
CloseMessageBoxHandler SetCloseMessageBoxHandler(CloseMessageBoxHandler pfnHandler);
WindowManagerQuery SetWindowManagerQuery(WindowManagerQuery pfnQuery);
