// Stands in for the game client: records its whole command line (UTF-16) in "<own path>.cmdline" and ends.
#include "HelperRecord.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    helper::WriteRecord(L".cmdline", GetCommandLineW());
    return 0;
}
