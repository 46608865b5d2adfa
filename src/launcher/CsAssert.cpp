#include "launcher/CsAssert.h"

#include "base/SystemMessageBox.h"

#include <windows.h>

#include <cstdio>

namespace {

// Code page 949: "소 스   : %s\n\n라 인   : %d\n\n조 건   : %s     \n\n" (source, line, condition).
constexpr char kFormat[] = "\xBC\xD2 \xBD\xBA   : %s\n\n"
                           "\xB6\xF3 \xC0\xCE   : %d\n\n"
                           "\xC1\xB6 \xB0\xC7   : %s     \n\n";

} // namespace

void CsAssert(const char* source, int line, const char* condition)
{
    char text[1024];
    // A long source path or condition is cut at the buffer's end rather than overrunning it.
    std::snprintf(text, sizeof(text), kFormat, source != nullptr ? source : "", line,
                  condition != nullptr ? condition : "");
    // Owned by this thread's active window (the launcher or its option dialog), so the box opens in front
    // of it rather than behind.
    SystemMessageBoxA(GetActiveWindow(), text, "CsAssert", MB_OK);
}
