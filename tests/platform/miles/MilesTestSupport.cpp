#include "MilesTestSupport.h"

#include <windows.h>

#include <cstring>

namespace test {

MilesOutput::MilesOutput()
{
    if (AIL_quick_startup(1, 0, 44100, 16, 16)) {
        AIL_quick_handles(&m_hDriver, nullptr, nullptr);
    }
}

MilesOutput::~MilesOutput()
{
    if (m_hDriver) {
        AIL_close_digital_driver(m_hDriver);
    }
    AIL_quick_shutdown();
    AIL_shutdown();
}

std::string MakeMpegFrames(int frames, bool mono)
{
    std::string out;
    for (int i = 0; i < frames; ++i) {
        std::string frame(417, '\0');  // 144 * 128000 / 44100, no padding
        frame[0] = static_cast<char>(0xFF);
        frame[1] = static_cast<char>(0xFB);  // MPEG-1, Layer III, no CRC
        frame[2] = static_cast<char>(0x90);  // 128 kbit/s, 44100 Hz
        frame[3] = static_cast<char>(mono ? 0xC0 : 0x00);
        out += frame;
    }
    return out;
}

PlatformBlock::PlatformBlock(const std::string& bytes)
    : m_pBlock(AIL_mem_alloc_lock(static_cast<uint32_t>(bytes.size())))
{
    std::memcpy(m_pBlock, bytes.data(), bytes.size());
}

PlatformBlock::~PlatformBlock()
{
    AIL_mem_free_lock(m_pBlock);
}

bool WaitUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 1000; ++i) {
        if (done()) {
            return true;
        }
        Sleep(10);
    }
    return done();
}

}  // namespace test
