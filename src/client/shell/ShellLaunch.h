#pragma once
// The client's one way of handing something to the Windows shell: the home page of the login screen,
// the web rows and the external pages of the windows. Only an absolute "http://" or "https://" address
// without quotes, blanks or control characters is handed on; the shell opens it as a document (the
// user's own browser), so no browser is ever started by name. Anything else is refused with one log
// line. The last step (the shell call itself) is replaceable so that tests record instead of opening.
// Main thread only.

// The final hand-over: the verified address; true when the shell took it.
using ShellOpenFn = bool (*)(const wchar_t* szAddress);

// Launches the program with the argument. The program is the caller's own name for what opens the
// argument ("iexplore" for a web page); a web address is opened as a document whatever the program.
// False when the argument is refused or the shell fails.
bool LaunchProgram(const wchar_t* szProgram, const wchar_t* szArgument);

// True for an absolute "http://" or "https://" address (case-insensitive scheme) with a host, without
// quotes, blanks or control characters.
bool IsLaunchableWebAddress(const wchar_t* szAddress);

// Installs the hand-over (null: the shell's ShellExecuteW "open" with SW_SHOWDEFAULT) and returns the
// previous one (null when it was the shell's).
ShellOpenFn SetShellOpen(ShellOpenFn pfnOpen);
