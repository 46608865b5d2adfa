// MPEG audio (Layers I to III) decoded with libmpg123 to 16-bit PCM, fed from the image in memory.
#include "platform/miles/MilesInternal.h"

#include <mpg123.h>

#include <memory>

namespace {

struct HandleCloser {
    void operator()(mpg123_handle* handle) const
    {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};

// Every rate and channel count as signed 16-bit: the buffers the driver makes take no other.
bool OnlySigned16(mpg123_handle* handle)
{
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    if (mpg123_format_none(handle) != MPG123_OK) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK) {
            return false;
        }
    }
    return true;
}

}  // namespace

namespace miles {

bool DecodeWithMpg123(const void* image, uint32_t size, PcmSound& sound)
{
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleCloser> handle(mpg123_new(nullptr, &error));
    if (!handle || mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0) != MPG123_OK ||
        !OnlySigned16(handle.get()) || mpg123_open_feed(handle.get()) != MPG123_OK ||
        mpg123_feed(handle.get(), static_cast<const unsigned char*>(image), size) != MPG123_OK) {
        SetLastError("cannot start decoding the MPEG audio");
        return false;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    std::vector<uint8_t> bytes;
    unsigned char chunk[16384];
    for (;;) {
        size_t done = 0;
        const int result = mpg123_read(handle.get(), chunk, sizeof(chunk), &done);
        bytes.insert(bytes.end(), chunk, chunk + done);
        if (result == MPG123_NEW_FORMAT) {
            mpg123_getformat(handle.get(), &rate, &channels, &encoding);
        } else if (result == MPG123_NEED_MORE || result == MPG123_DONE) {
            break;  // everything was fed at once: the data ended
        } else if (result != MPG123_OK) {
            SetLastError(std::string("cannot decode the MPEG audio: ") + mpg123_plain_strerror(result));
            return false;
        }
    }
    if (rate <= 0 || channels <= 0 || encoding != MPG123_ENC_SIGNED_16 || bytes.empty()) {
        SetLastError("the MPEG audio holds no playable sound");
        return false;
    }
    sound.rate = static_cast<uint32_t>(rate);
    sound.channels = static_cast<uint16_t>(channels);
    sound.bits = 16;
    sound.bytes = std::move(bytes);
    sound.bytes.resize(sound.bytes.size() - sound.bytes.size() % sound.FrameBytes());
    return true;
}

}  // namespace miles
