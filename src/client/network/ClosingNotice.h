#pragma once
// The two notices with which a gate or game server closes the connection and ends the program: 9923
// (closed for a while) and 9939 (access limited). Both carry the time left in seconds and a reason; the
// connection closes, one box tells the time (hours, minutes, seconds) and the reason, and the program
// quits with code 0. The reason is always an argument of the fixed text, never its format.

class cProtocolClient;

// The fixed texts of the box: "%02d" three times for the time, then "%ls" for the reason. Each is
// shown through the dictionary.
extern const wchar_t kCloseNoticeText[];
extern const wchar_t kAccessLimitText[];

// Shows the box's finished text and waits for it to be closed.
using ClosingBoxFn = void (*)(const wchar_t* szText);

// Reads the notice of the client's current frame (a short frame is dropped with a log line under
// szFunction), closes the connection, shows the box through pfnShow and posts quit code 0.
void RecvClosingNotice(cProtocolClient& kClient, const char* szFunction, const wchar_t* szFormat, ClosingBoxFn pfnShow);
