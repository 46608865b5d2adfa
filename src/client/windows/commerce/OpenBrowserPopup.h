#pragma once
// The external browser request: a browser of its own (made through IWebBrowserFactory as
// "InternetExplorer.Application") shows a page without tool bar, address bar, menu bar or status bar, at
// a fixed size and not resizable. A short-lived worker thread with its own OLE start makes, sizes,
// navigates and shows it (or quits it when the navigation fails) and ends; the browser window outlives it.
//
// The requesting thread waits for the worker, but at most the wait limit (10 s; tests set less), so a
// browser start that hangs cannot freeze the game loop. The worker owns a copy of its request, so a
// later request cannot change one still running.

#include <cstddef>

constexpr size_t kBrowserPopupAddressSize = 1024; // bytes of the address with its terminator
constexpr unsigned long kBrowserPopupWaitLimit = 10000;

// Opens the page (code page 949 text; cut to 1,023 bytes) in a browser of width x height pixels. True
// when the worker ended within the wait limit.
bool OpenBrowserPopup(const char* szAddress, int nWidth, int nHeight);

// Sets how long a request waits for its worker (milliseconds) and returns the previous limit.
unsigned long SetBrowserPopupWaitLimit(unsigned long ulMilliseconds);
