#pragma once
// The client's one way of handing something to the Windows shell: the home page of the login screen,
// the web rows and the external pages of the windows, and the text reports of the game-master answers.
// Only two things are handed on:
//  - an absolute "http://" or "https://" address without quotes, blanks or control characters, which the
//    shell opens as a document (the user's own browser), so no browser is ever started by name;
//  - a text report for "notepad.exe": a ".txt" file directly inside the client's own "Log" folder, opened
//    in Notepad by its full path.
// Anything else is refused with one log line. The last step (the shell call itself) is replaceable so
// that tests record instead of opening. Main thread only.

#include <string>

// The final hand-over: what the shell opens (the verified web address, or "notepad.exe") and its
// parameters (null for a web address; the report's full path for Notepad); true when the shell took it.
using ShellOpenFn = bool (*)(const wchar_t* szFile, const wchar_t* szParameters);

// Launches the program with the argument. The program is the caller's own name for what opens the
// argument ("iexplore" for a web page); a web address is opened as a document whatever the program.
// "notepad.exe" (any case) with a report path opens that report instead. False when the argument is
// refused or the shell fails.
bool LaunchProgram(const wchar_t* szProgram, const wchar_t* szArgument);

// True for an absolute "http://" or "https://" address (case-insensitive scheme) with a host, without
// quotes, blanks or control characters.
bool IsLaunchableWebAddress(const wchar_t* szAddress);

// The full path of a ".txt" file directly inside the "Log" folder of the working folder (the path may be
// relative, as the text logs write it), without quotes, control characters or a stream name; empty for
// anything else.
std::wstring GetLaunchableReportPath(const wchar_t* szPath);

// Installs the hand-over (null: the shell's ShellExecuteW "open"; SW_SHOWDEFAULT for a web address,
// SW_SHOWNORMAL for a report) and returns the previous one (null when it was the shell's).
ShellOpenFn SetShellOpen(ShellOpenFn pfnOpen);
