// The demo world's sounds: short tones for the interface's sound table and the sounds the lobby and the
// world play by name (below "Data\Sound"), and the music of the opening and of the demo maps (below
// "Data\Music"; the sound layer tells a WAV image from its bytes, whatever the name ends in).
#include "support/install/DemoContent.h"
#include "support/install/models/InstallFiles.h"

#include "support/WavWriter.h"

#include <string>

namespace demo {

namespace {

constexpr const char* kSounds[] = {
    // the interface's sound table
    "System\\Interface_bag_01.wav",
    "System\\Interface_bag_02.wav",
    "System\\Interface_button_01.wav",
    "System\\Interface_button_02.wav",
    "System\\Interface_button_03.wav",
    "System\\Interface_button_04.wav",
    "System\\Interface_window_01.wav",
    "System\\Interface_window_02.wav",
    "System\\Interface_Attach_01.wav",
    "System\\Interface_Attach_02.wav",
    "System\\Interface_Attach_03.wav",
    "System\\System_npc_01.wav",
    "System\\System_npc_02.wav",
    "System\\System_npc_03.wav",
    "System\\Interface_warning_01.wav",
    "System\\Interface_warning_02.wav",
    "System\\Interface_warning_03.wav",
    "System\\System_quest_01.wav",
    "System\\System_quest_02.wav",
    "System\\Interface_message_01.wav",
    "System\\Interface_message_02.wav",
    // the lobby and the world
    "System\\Item_portal_01.wav",
    "System\\Notice.wav",
    "System\\Warning.wav",
    "System\\coin.wav",
    "System\\Item_food.wav",
    "Game\\Character_levelup_01.wav",
};

constexpr const char* kMusic[] = {"Game_opening.mp3", "Demo.wav"};

} // namespace

bool WriteDemoSounds(const std::filesystem::path& folder)
{
    bool ok = true;
    double frequency = 440.0;
    for (const char* sound : kSounds) {
        test::WavTone tone;
        tone.frequency = frequency;
        frequency += 20.0;
        ok = test::WriteInstallFile(folder, std::string("Data\\Sound\\") + sound, test::MakeWav(tone)) && ok;
    }
    for (const char* music : kMusic) {
        test::WavTone tone;
        tone.frames = 22050; // a second, played in a loop
        tone.frequency = 220.0;
        ok = test::WriteInstallFile(folder, std::string("Data\\Music\\") + music, test::MakeWav(tone)) && ok;
    }
    return ok;
}

} // namespace demo
