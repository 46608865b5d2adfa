// WAV files read with libsndfile: compressed data (IMA and MS ADPCM) decoded from an image in memory,
// and WAV files decoded while they are read for streams.
#include "platform/miles/MilesInternal.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// A cursor over borrowed bytes: nothing is copied or freed here, so the image must outlive the
// libsndfile handle that reads it. Seek and Read both keep at within 0..size.
struct MemoryFile {
    const uint8_t* data;
    sf_count_t size;
    sf_count_t at;
};

sf_count_t Length(void* user)
{
    return static_cast<MemoryFile*>(user)->size;
}

// Out-of-range targets are clamped, not refused. With size 100 and at 40, an offset of 80 from
// SEEK_CUR gives 120 and is stored as 100; an offset of -50 is stored as 0.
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
    // At the end of the image this is 0, which libsndfile takes as end of data. The lower bound
    // keeps a negative count from turning into a huge size_t in the memcpy.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, file->size - file->at));
    std::memcpy(out, file->data + file->at, static_cast<size_t>(n));
    file->at += n;
    return n;
}

// Fills the write slot of SF_VIRTUAL_IO; both users open with SFM_READ.
sf_count_t Write(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t Tell(void* user)
{
    return static_cast<MemoryFile*>(user)->at;
}

// The same calls over an open file.
sf_count_t FileLength(void* user)
{
    return static_cast<miles::OpenFile*>(user)->Size();
}

// libsndfile expects the new offset back, while _fseeki64 returns only success or failure, hence
// the second call.
sf_count_t FileSeek(sf_count_t offset, int whence, void* user)
{
    std::FILE* file = static_cast<miles::OpenFile*>(user)->Get();
    return _fseeki64(file, offset, whence) == 0 ? _ftelli64(file) : -1;
}

// An element size of 1 makes fread return bytes, so a short read at the end of the file is
// reported exactly.
sf_count_t FileRead(void* out, sf_count_t count, void* user)
{
    return static_cast<sf_count_t>(
        std::fread(out, 1, static_cast<size_t>(std::max<sf_count_t>(count, 0)), static_cast<miles::OpenFile*>(user)->Get()));
}

sf_count_t FileTell(void* user)
{
    return _ftelli64(static_cast<miles::OpenFile*>(user)->Get());
}

// PCM data is passed on as stored (8-bit unsigned or 16-bit signed); compressed data is decoded to
// 16-bit.
class SndfileSource final : public miles::PcmSource {
public:
    explicit SndfileSource(std::FILE* file) : m_kFile(file) {}
    // The destructor body runs before the members are destroyed, so m_kFile still exists while
    // libsndfile closes its handle.
    ~SndfileSource() override
    {
        if (m_pHandle) {
            sf_close(m_pHandle);
        }
    }
    // libsndfile keeps the address of m_kFile, and a copy would close the same handle twice.
    SndfileSource(const SndfileSource&) = delete;
    SndfileSource& operator=(const SndfileSource&) = delete;

    // Must succeed before Read or Seek is called. A refusal after the handle was opened leaves it
    // in m_pHandle for the destructor to close.
    bool Open()
    {
        m_kIo = {FileLength, FileSeek, FileRead, Write, FileTell};
        SF_INFO info = {};
        m_pHandle = sf_open_virtual(&m_kIo, SFM_READ, &info, &m_kFile);
        if (!m_pHandle) {
            miles::SetLastError(std::string("cannot decode the WAV data: ") + sf_strerror(nullptr));
            return false;
        }
        const int subtype = info.format & SF_FORMAT_SUBMASK;
        m_bRaw = subtype == SF_FORMAT_PCM_U8 || subtype == SF_FORMAT_PCM_16;
        if (info.channels <= 0 || info.channels > 8 || info.samplerate <= 0 || info.frames <= 0 ||
            (!m_bRaw && subtype != SF_FORMAT_IMA_ADPCM && subtype != SF_FORMAT_MS_ADPCM)) {
            miles::SetLastError("the WAV data hold no playable sound");
            return false;
        }
        m_kFormat.rate = static_cast<uint32_t>(info.samplerate);
        m_kFormat.channels = static_cast<uint16_t>(info.channels);
        m_kFormat.bits = subtype == SF_FORMAT_PCM_U8 ? 8 : 16;
        // Size of the sound as Read delivers it, not as stored: 1000 ADPCM frames at 4 decoded
        // bytes each count as 4000.
        m_uTotal = static_cast<uint64_t>(info.frames) * m_kFormat.FrameBytes();
        return true;
    }

    const miles::PcmFormat& Format() const override { return m_kFormat; }
    uint64_t TotalBytes() const override { return m_uTotal; }

    size_t Read(uint8_t* out, size_t bytes) override
    {
        // libsndfile accepts only whole frames. With 4-byte frames a request for 1003 bytes
        // becomes 1000, which the ADPCM branch reads as 500 shorts and turns back into bytes.
        bytes -= bytes % m_kFormat.FrameBytes();
        sf_count_t got = 0;
        if (m_bRaw) {
            got = sf_read_raw(m_pHandle, out, static_cast<sf_count_t>(bytes));
        } else {
            got = sf_read_short(m_pHandle, reinterpret_cast<short*>(out), static_cast<sf_count_t>(bytes / 2)) * 2;
        }
        return got > 0 ? static_cast<size_t>(got) : 0;
    }

    // Takes an offset in delivered bytes and rounds down to a frame: with 4-byte frames, 1002
    // seeks to frame 250, byte 1000.
    bool Seek(uint64_t at) override
    {
        return sf_seek(m_pHandle, static_cast<sf_count_t>(at / m_kFormat.FrameBytes()), SEEK_SET) >= 0;
    }

private:
    miles::OpenFile m_kFile;
    SF_VIRTUAL_IO m_kIo = {};
    SNDFILE* m_pHandle = nullptr;
    bool m_bRaw = false;
    miles::PcmFormat m_kFormat;
    uint64_t m_uTotal = 0;
};

}  // namespace

namespace miles {

// When Open fails, the source is destroyed here and the reason stays in the last error.
std::unique_ptr<PcmSource> OpenSndfileSource(std::FILE* file)
{
    auto source = std::make_unique<SndfileSource>(file);
    return source->Open() ? std::move(source) : nullptr;
}

// Decodes the whole image in one go, always to 16-bit, even from 8-bit data. The sound is written
// only after the last check, so a failure leaves it as it was.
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
    // Bounds the allocation below, whose size comes from the header: fewer than 2^28 frames of at
    // most 8 channels and 2 bytes stay under 2^32 bytes.
    const bool fits = info.channels > 0 && info.channels <= 8 && info.samplerate > 0 && info.frames > 0 &&
                      info.frames < (sf_count_t(1) << 28);
    if (!fits) {
        sf_close(handle);
        SetLastError("the WAV data hold no playable sound");
        return false;
    }
    std::vector<short> values(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    // May return fewer frames than the header promised. The size below uses this count: 900 stereo
    // frames read out of 1000 give 3600 bytes, without the zeroed rest.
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
