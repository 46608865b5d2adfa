#pragma once
// The sound manager over the recording audio system for the tests of what plays sounds and music: made
// for the fixture's lifetime (the real audio system put back afterwards). Music, sound and ambient play
// as the settings say; the test's settings turn them on.

#include "support/client/RecordingAudioSystem.h"

#include "client/shell/sound/CSound.h"
#include "client/shell/sound/CSoundMgr.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace test {

class SoundFixture
{
public:
    SoundFixture() : m_pRealSystem(g_AudioSystem), m_spFake(new FakeAudioSystem())
    {
        g_AudioSystem = m_spFake;
        CSoundMgr::Create();
    }
    ~SoundFixture()
    {
        CSoundMgr::Destroy();
        g_AudioSystem = m_pRealSystem;
    }
    SoundFixture(const SoundFixture&) = delete;
    SoundFixture& operator=(const SoundFixture&) = delete;

    // The file the music plays (empty without music).
    std::string Music() const
    {
        const CSound* pMusic = g_pSoundMgr != nullptr ? g_pSoundMgr->GetMusic() : nullptr;
        if (pMusic == nullptr || pMusic->GetSource() == nullptr || pMusic->GetSource()->GetFilename() == nullptr)
            return {};
        return std::filesystem::path(pMusic->GetSource()->GetFilename()).filename().string();
    }
    // How many sounds (music included) whose file ends with the text were played.
    int Plays(const std::string& kEnding) const
    {
        return static_cast<int>(std::count_if(m_spFake->played.begin(), m_spFake->played.end(), [&](const std::string& kFile) {
            return kFile.size() >= kEnding.size() && kFile.compare(kFile.size() - kEnding.size(), kEnding.size(), kEnding) == 0;
        }));
    }

private:
    NiAudioSystem* m_pRealSystem;
    NiPointer<FakeAudioSystem> m_spFake;
};

} // namespace test
