#pragma once
// Every message box the programs show passes through here, so that tests can answer a box instead
// of blocking on it. The default handler shows the real Win32 box.

// Signature of a message-box handler; `owner` is an HWND (or null), `style` the MB_* flags.
// Returns the pressed button's ID* value, as MessageBoxW does.
using SystemMessageBoxHandler = int (*)(void* owner, const wchar_t* text, const wchar_t* caption, unsigned int style);

// Shows a box through the current handler.
int SystemMessageBoxW(void* owner, const wchar_t* text, const wchar_t* caption, unsigned int style);

// Narrow form: `text` and `caption` are in the active code page (949 on Korean systems); they are
// converted to UTF-16 before they reach the handler, so a handler sees one form only.
int SystemMessageBoxA(void* owner, const char* text, const char* caption, unsigned int style);

// Installs a handler (null restores the default) and returns the previous one.
// NOT thread safe against boxes being shown at the same time: install at start-up or in a test's set-up.
SystemMessageBoxHandler SetSystemMessageBoxHandler(SystemMessageBoxHandler handler);
