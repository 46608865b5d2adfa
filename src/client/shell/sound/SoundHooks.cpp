/*
 * Keeps one installed SoundHooks for callers of GetSoundHooks; the base GetListenerPlace answers
 * false and writes no place.
 */
#include "client/shell/sound/SoundHooks.h"

#include "base/InstalledSeam.h"

bool SoundHooks::GetListenerPlace(sSOUND_LISTENER_PLACE& /*kPlace*/)
{
    return false;
}

namespace {
InstalledSeam<SoundHooks> s_kSoundHooks;
}

SoundHooks& GetSoundHooks()
{
    return s_kSoundHooks.Get();
}

SoundHooks* SetSoundHooks(SoundHooks* pHooks)
{
    return s_kSoundHooks.Set(pHooks);
}
