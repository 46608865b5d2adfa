#pragma once
// Printing by message code: the message table's entry of the code, its text formatted with the call's
// arguments (MessageFormat.h), shown the way the entry's type says: a message box (type 1, cMessageBox.h),
// a line of notice panel 0 (type 2) or
// 1 (type 5), a chat line through game event 36 or 38 (type 3), or printed again as code 12000 (type 4),
// whose text also goes to the chat through game event 35 while the window manager exists. An entry
// with a next code prints that code after it. Main thread only.

// Returns 0 when the code is not in the message table.
int PrintMessageEntry(int nCode, void* P1, void* P2, void* P3, void* P4, void* P5);

// The code whose formatted text becomes a system chat line, and that line's kind.
constexpr int SYSTEM_MESSAGE_CODE = 12000;
constexpr int SYSTEM_MESSAGE_LINE_KIND = 170;
