#pragma once
// The one fake of SoundHooks: installed for its lifetime (the implementation it replaced is put back when it
// goes), it places the listener where the test says once bHasPlace is set, and counts the questions.

#include "client/shell/sound/SoundHooks.h"

namespace test {

class FakeSoundHooks final : public SoundHooks
{
public:
    FakeSoundHooks() : m_pReplaced(SetSoundHooks(this)) {}
    ~FakeSoundHooks() override { SetSoundHooks(m_pReplaced); }
    FakeSoundHooks(const FakeSoundHooks&) = delete;
    FakeSoundHooks& operator=(const FakeSoundHooks&) = delete;

    bool GetListenerPlace(sSOUND_LISTENER_PLACE& kPlace) override
    {
        ++nPlacesAsked;
        if (bHasPlace)
            kPlace = kListener;
        return bHasPlace;
    }

    // --- answers ---
    bool bHasPlace = false;
    sSOUND_LISTENER_PLACE kListener;

    // --- records ---
    int nPlacesAsked = 0;

private:
    SoundHooks* m_pReplaced;
};

} // namespace test
