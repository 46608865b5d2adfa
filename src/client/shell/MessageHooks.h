#pragma once
// The door through which every client library tells the player something by message code, closes a
// message box by code, and asks whether the game's window manager exists. The message printing and the
// boxes live in the HUD windows, far above the libraries that call them, so their owner installs an
// implementation at start-up (SetMessageHooks); until one is installed, a printed or closed code only
// leaves a network-log line and the window manager counts as absent. Tests install the recording fake.
// Main thread only.

#include <cstdint>

class MessageHooks
{
public:
    virtual ~MessageHooks() = default;

    // Shows the message-table text of the code, formatted with up to five arguments (each points to the
    // value a tag of the text names; null where the text uses none), the way the table entry says: a box,
    // a notice line or a chat line. 0 when the code is unknown.
    virtual int PrintMessage(int nCode, void* P1, void* P2, void* P3, void* P4, void* P5);
    // Closes every open message box of the code, running its cancel action first when asked; true when at
    // least one box was closed.
    virtual bool CloseMessageBox(int nCode, bool bRunCancel);
    // True while a message box of the code is open.
    virtual bool IsMessageBoxOpen(int nCode);
    // True while the game's window manager exists (the game screens are up).
    virtual bool IsWindowManagerCreated();
    // Stores up to three values in the newest message box, for its answer to act on (nCount 0-3).
    // Absent: nothing is stored.
    virtual void SetMessageBoxValues(const int32_t* /*pValues*/, int /*nCount*/) {}
};

// The installed implementation, or the default one when none is installed.
MessageHooks& GetMessageHooks();
// Installs an implementation (null restores the default one) and returns the one it replaces (or null).
MessageHooks* SetMessageHooks(MessageHooks* pHooks);

// The installed implementation's operations, as the callers write them.
int PrintMessageByCode(int nCode, void* P1 = nullptr, void* P2 = nullptr, void* P3 = nullptr, void* P4 = nullptr,
                       void* P5 = nullptr);
bool CloseMessageBoxByCode(int nCode, bool bRunCancel);
bool IsMessageBoxOpen(int nCode);
bool IsWindowManagerCreated();
