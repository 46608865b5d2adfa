/*
 * Keeps the installed listener source and supplies the default, whose false answer makes the sound
 * manager leave its listener alone.
 */
#include "client/shell/sound/ISoundListener.h"

#include "base/InstalledSeam.h"

bool ISoundListener::GetListenerPlace(sSOUND_LISTENER_PLACE& /*kPlace*/)
{
    return false;
}

namespace {
InstalledSeam<ISoundListener> s_kSoundListener;
}

ISoundListener& GetSoundListener()
{
    return s_kSoundListener.Get();
}

ISoundListener* SetSoundListener(ISoundListener* pHooks)
{
    return s_kSoundListener.Set(pHooks);
}
