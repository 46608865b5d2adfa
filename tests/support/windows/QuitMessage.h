#pragma once
// The thread's quit message, as the windows post it when a box ends the program: PostQuitMessage leaves
// one WM_QUIT in the calling thread's queue however often it ran before the queue was read.

#include <windows.h>

namespace test {

// Removes the quit message from the thread's queue; true when one was there.
inline bool TakeQuitMessage()
{
    MSG kMessage;
    bool bPosted = false;
    while (PeekMessageW(&kMessage, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        bPosted = true;
    return bPosted;
}

} // namespace test
