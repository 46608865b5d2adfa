// MPEG audio (Layers I to III) decoded with libmpg123 to 16-bit PCM: an image in memory at once, or a
// file while it is read for a stream.
#include "platform/miles/MilesInternal.h"

#include <mpg123.h>

#include <cstdio>
#include <memory>

namespace {

// Decodes MPEG audio through libmpg123, either a whole image in memory at once or piece by piece
// from an open file. Both paths set up a handle the same way: messages silenced and output
// restricted to signed 16-bit, before any input is opened. The file path goes through Open, which
// must succeed before Read or Seek is used, because it fixes the format and the total length. From
// then on libmpg123 pulls its input through the two file callbacks. HandleCloser ends the handle
// on each path, failures included.
struct HandleCloser {
    // unique_ptr skips its deleter for a null pointer, so a failed mpg123_new needs no case here.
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
    // A new handle accepts several encodings, so the list is emptied first; the loop then adds
    // back one encoding for each rate, in mono and stereo.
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

// Reader callback for libmpg123. A short count is normal near the end of the file, and 0 tells the
// library that the input has ended.
mpg123_ssize_t FileRead(void* user, void* out, size_t bytes)
{
    return static_cast<mpg123_ssize_t>(std::fread(out, 1, bytes, static_cast<miles::OpenFile*>(user)->Get()));
}

// libmpg123 expects the result of lseek, the new offset or -1, while fseek returns only success or
// failure, hence the ftell.
off_t FileSeek(void* user, off_t offset, int whence)
{
    std::FILE* file = static_cast<miles::OpenFile*>(user)->Get();
    return std::fseek(file, offset, whence) == 0 ? static_cast<off_t>(std::ftell(file)) : off_t(-1);
}

// The handle keeps the address of m_kFile, so the object must stay where it was built; OpenFile
// cannot be copied, which rules out copies of this class too.
class Mpg123Source final : public miles::PcmSource {
public:
    explicit Mpg123Source(std::FILE* file) : m_kFile(file) {}

    bool Open()
    {
        int error = MPG123_OK;
        m_pHandle.reset(mpg123_new(nullptr, &error));
        // The order matters: flags, output formats and reader callbacks have to be in place before
        // mpg123_open_handle starts using them.
        if (!m_pHandle || mpg123_param(m_pHandle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0) != MPG123_OK ||
            !OnlySigned16(m_pHandle.get()) ||
            mpg123_replace_reader_handle(m_pHandle.get(), FileRead, FileSeek, nullptr) != MPG123_OK ||
            mpg123_open_handle(m_pHandle.get(), &m_kFile) != MPG123_OK) {
            miles::SetLastError("cannot start decoding the MPEG audio");
            return false;
        }
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        // The length comes from every frame header (the file is read once, not decoded).
        if (mpg123_getformat(m_pHandle.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
            channels <= 0 || encoding != MPG123_ENC_SIGNED_16 || mpg123_scan(m_pHandle.get()) != MPG123_OK) {
            miles::SetLastError("the MPEG audio holds no playable sound");
            return false;
        }
        // The length counts frames (one sample per channel), not bytes, and is negative on
        // failure. For 16-bit stereo, 441000 frames make m_uTotal 441000 * 4 = 1764000.
        const off_t frames = mpg123_length(m_pHandle.get());
        if (frames <= 0) {
            miles::SetLastError("the MPEG audio holds no playable sound");
            return false;
        }
        m_kFormat.rate = static_cast<uint32_t>(rate);
        m_kFormat.channels = static_cast<uint16_t>(channels);
        m_kFormat.bits = 16;
        m_uTotal = static_cast<uint64_t>(frames) * m_kFormat.FrameBytes();
        return true;
    }

    const miles::PcmFormat& Format() const override { return m_kFormat; }
    uint64_t TotalBytes() const override { return m_uTotal; }

    // Keeps asking until the request is filled, since one mpg123_read may give less. Ask for whole
    // frames: a partial frame at the end is consumed from the decoder but not returned.
    size_t Read(uint8_t* out, size_t bytes) override
    {
        size_t total = 0;
        while (total < bytes) {
            size_t done = 0;
            const int result = mpg123_read(m_pHandle.get(), out + total, bytes - total, &done);
            // Counted before the result is looked at, so bytes delivered together with an end or
            // error result are kept.
            total += done;
            if (result == MPG123_NEW_FORMAT) {
                long rate = 0;
                int channels = 0;
                int encoding = 0;
                mpg123_getformat(m_pHandle.get(), &rate, &channels, &encoding);
                if (static_cast<uint32_t>(rate) != m_kFormat.rate || channels != m_kFormat.channels) {
                    break;  // the buffer plays one format: a change ends the sound
                }
            } else if (result != MPG123_OK) {
                break;  // the end, or data that cannot be decoded
            }
        }
        return total - total % m_kFormat.FrameBytes();
    }

    bool Seek(uint64_t at) override
    {
        // libmpg123 seeks in frames: byte 88200 of 16-bit stereo is frame 22050. A negative result
        // means the seek failed.
        return mpg123_seek(m_pHandle.get(), static_cast<off_t>(at / m_kFormat.FrameBytes()), SEEK_SET) >= 0;
    }

private:
    miles::OpenFile m_kFile;  // outlives the handle, which reads it until closed
    std::unique_ptr<mpg123_handle, HandleCloser> m_pHandle;
    miles::PcmFormat m_kFormat;
    uint64_t m_uTotal = 0;
};

}  // namespace

namespace miles {

std::unique_ptr<PcmSource> OpenMpg123Source(std::FILE* file)
{
    // The source owns the file from its constructor on, so when Open fails, destroying the source
    // also closes the file.
    auto source = std::make_unique<Mpg123Source>(file);
    return source->Open() ? std::move(source) : nullptr;
}

// Writes `sound` only after everything has decoded, so a failure leaves it as it was. Unlike the
// file source, which ends the sound at undecodable data, this rejects the whole image.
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
        // Reported ahead of the first samples. Until then the rate stays 0, so an image without a
        // single MPEG frame is refused by the check after the loop.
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
    // FrameBytes needs the channels and bits set just above. For 16-bit stereo, 10003 bytes are
    // cut to 10000, so that no partial frame is left.
    sound.bytes.resize(sound.bytes.size() - sound.bytes.size() % sound.FrameBytes());
    return true;
}

}  // namespace miles
