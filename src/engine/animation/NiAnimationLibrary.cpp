#include "engine/animation/NiAnimationLibrary.h"

namespace {

bool s_bStarted = false;

} // namespace

void NiAnimationLibraryStartup()
{
    if (s_bStarted) {
        return;
    }
    s_bStarted = true;
}

void NiAnimationLibraryShutdown()
{
    if (!s_bStarted) {
        return;
    }
    s_bStarted = false;
}

bool NiAnimationLibraryIsStarted()
{
    return s_bStarted;
}
