// Compressed WAV data (IMA and MS ADPCM) decoded with libsndfile, read from the image in memory.
#include "platform/miles/MilesInternal.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace {

struct MemoryFile {
    const uint8_t* data;
    sf_count_t size;
    sf_count_t at;
};

sf_count_t Length(void* user)
{
    return static_cast<MemoryFile*>(user)->size;
}

sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t base = whence == SEEK_CUR ? file->at : whence == SEEK_END ? file->size : 0;
    file->at = std::clamp<sf_count_t>(base + offset, 0, file->size);
    return file->at;
}

sf_count_t Read(void* out, sf_count_t count, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, file->size - file->at));
    std::memcpy(out, file->data + file->at, static_cast<size_t>(n));
    file->at += n;
    return n;
}

sf_count_t Write(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t Tell(void* user)
{
    return static_cast<MemoryFile*>(user)->at;
}

}  // namespace

namespace miles {

bool DecodeWithSndfile(const void* image, uint32_t size, PcmSound& sound)
{
    MemoryFile file{static_cast<const uint8_t*>(image), size, 0};
    SF_VIRTUAL_IO io = {Length, Seek, Read, Write, Tell};
    SF_INFO info = {};
    SNDFILE* handle = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!handle) {
        SetLastError(std::string("cannot decode the WAV data: ") + sf_strerror(nullptr));
        return false;
    }
    const bool fits = info.channels > 0 && info.channels <= 8 && info.samplerate > 0 && info.frames > 0 &&
                      info.frames < (sf_count_t(1) << 28);
    if (!fits) {
        sf_close(handle);
        SetLastError("the WAV data hold no playable sound");
        return false;
    }
    std::vector<short> values(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t frames = sf_readf_short(handle, values.data(), info.frames);
    sf_close(handle);
    if (frames <= 0) {
        SetLastError("the WAV data hold no playable sound");
        return false;
    }
    sound.rate = static_cast<uint32_t>(info.samplerate);
    sound.channels = static_cast<uint16_t>(info.channels);
    sound.bits = 16;
    const size_t bytes = static_cast<size_t>(frames) * static_cast<size_t>(info.channels) * sizeof(short);
    sound.bytes.resize(bytes);
    std::memcpy(sound.bytes.data(), values.data(), bytes);
    return true;
}

}  // namespace miles
