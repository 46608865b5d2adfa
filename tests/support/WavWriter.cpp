/*
 * Builds complete WAV files in memory, as a PCM sine tone or one silent IMA ADPCM block. Both are
 * assembled in a string through two little-endian helpers, with sizes computed from the format.
 */
#include "support/WavWriter.h"

#include <cmath>

namespace test {

namespace {

void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>(v >> (8 * i)));
    }
}

void PutU16(std::string& out, uint16_t v)
{
    out.push_back(static_cast<char>(v));
    out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

std::string MakeWav(const WavTone& tone)
{
    // One frame holds a sample for every channel: 16-bit stereo takes 4 bytes.
    const uint32_t frameBytes = tone.channels * (tone.bits / 8u);
    const uint32_t dataSize = tone.frames * frameBytes;
    std::string out;
    out.reserve(44 + dataSize);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes. The default tone has 4410 data bytes and
    // stores 4446.
    PutU32(out, 36 + dataSize);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, tone.channels);
    PutU32(out, tone.rate);
    PutU32(out, tone.rate * frameBytes);
    PutU16(out, static_cast<uint16_t>(frameBytes));
    PutU16(out, tone.bits);
    out += "data";
    PutU32(out, dataSize);
    const double step = 2.0 * 3.14159265358979 * tone.frequency / tone.rate;
    for (uint32_t i = 0; i < tone.frames; ++i) {
        const double v = 0.5 * std::sin(step * i);
        for (uint16_t c = 0; c < tone.channels; ++c) {
            // Samples of 8 bits are unsigned around 128, while 16-bit ones are signed around 0.
            // Both peak at half scale.
            if (tone.bits == 8) {
                out.push_back(static_cast<char>(static_cast<uint8_t>(128 + std::lround(v * 127))));
            } else {
                PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
            }
        }
    }
    return out;
}

std::string MakeSilentImaAdpcmWav(uint32_t rate, uint16_t channels)
{
    // Each channel has a 4-byte header holding one sample and 252 bytes holding two each, hence
    // 505 frames.
    const uint16_t block = static_cast<uint16_t>(256 * channels);
    std::string body = "WAVEfmt ";
    PutU32(body, 20);
    PutU16(body, 0x11);
    PutU16(body, channels);
    PutU32(body, rate);
    PutU32(body, rate * block / 505);
    PutU16(body, block);
    PutU16(body, 4);
    PutU16(body, 2);
    PutU16(body, 505);
    body += "fact";
    PutU32(body, 4);
    PutU32(body, 505);
    body += "data";
    PutU32(body, block);
    // Zeros mean a starting sample of 0 and the smallest step, whose zero codes add nothing, so
    // the output stays at 0.
    body.append(block, '\0');
    std::string out = "RIFF";
    PutU32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

}  // namespace test
