#pragma once
// Formatted message boxes of the start-up code, the table loaders and the archives: titled "CsMessage",
// no owner window, shown through SystemMessageBoxW/A (so tests can answer them). Each box's text is also
// written to the critical log (g_pCriticalLog, when open): a box that ends the program leaves its reason.

#include <cstdarg>

// `uType` is the MB_* flags; returns the pressed button (IDOK ...). The text is formatted into 512
// characters; a longer result is cut at 511 characters. Wide formats follow the Windows run-time's
// conventions: %s takes a wide string.
int CsMessageW(unsigned int uType, const wchar_t* szFormat, ...);
// The same with the arguments in a va_list.
int CsMessageVW(unsigned int uType, const wchar_t* szFormat, va_list args);
// The same with an owner window (an HWND, or null): the box stays in front of that window and takes the
// keyboard while it is up.
int CsMessageOwnedW(void* owner, unsigned int uType, const wchar_t* szFormat, ...);
int CsMessageA(unsigned int uType, const char* szFormat, ...) __attribute__((format(gnu_printf, 2, 3)));
