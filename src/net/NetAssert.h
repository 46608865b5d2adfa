#pragma once
// The internal-error report of the network library and the protocol code.

#include "net/NetLog.h"

// Logs the location, the thread id, the failed condition and the formatted content (at most 2047
// characters), beeps three times and asks the user with an Abort/Retry/Ignore box (through the
// message-box seam). Returns true unless the user chose Ignore: the caller may then break into an
// attached debugger; without one it simply goes on. The log lock is released before the box shows.
bool ShowAssertBox(const char* szLocation, const char* szCondition, const char* szFormat, ...) NET_LOG_FORMAT(3, 4);
// The same report written to the log only (the location and thread, the condition, the content), with no
// beep and no box: for reports that data from outside caused, which must not stop the program.
void LogAssertReport(const char* szLocation, const char* szCondition, const char* szFormat, ...) NET_LOG_FORMAT(3, 4);
