#pragma once
// WAV images for sound tests: a PCM sine tone of a given length, 8- or 16-bit, mono or stereo, and a
// compressed one of silence.

#include <cstdint>
#include <string>

namespace test {

struct WavTone {
    uint32_t rate = 22050;
    uint16_t channels = 1;
    uint16_t bits = 16;
    uint32_t frames = 2205;  // 0.1 s at 22050 Hz
    double frequency = 440.0;
};

// The whole file: RIFF header, "fmt " chunk (16 bytes), "data" chunk.
std::string MakeWav(const WavTone& tone);

// An IMA ADPCM WAV of one block (505 frames per channel) of silence, with a "fact" chunk.
std::string MakeSilentImaAdpcmWav(uint32_t rate, uint16_t channels);

}  // namespace test
