#pragma once
// The one fake of ISoundListener: installed for its lifetime (the implementation it replaced is put back when it
// goes), it places the listener where the test says once bHasPlace is set, and counts the questions.

#include "client/shell/sound/ISoundListener.h"

namespace test {

class FakeSoundListener final : public ISoundListener
{
public:
    FakeSoundListener() : m_pReplaced(SetSoundListener(this)) {}
    ~FakeSoundListener() override { SetSoundListener(m_pReplaced); }
    FakeSoundListener(const FakeSoundListener&) = delete;
    FakeSoundListener& operator=(const FakeSoundListener&) = delete;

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
    ISoundListener* m_pReplaced;
};

} // namespace test
