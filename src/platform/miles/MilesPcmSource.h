#pragma once
// Decoders that give sound as PCM from the front, a piece at a time, and go back for another pass:
// the sound of a sample (decoded in memory), or a sound file read and decoded while it plays (a
// stream). Private to src/platform/miles.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace miles {

struct PcmSound;

// Interleaved 8-bit (unsigned) or 16-bit (signed) PCM.
struct PcmFormat {
    uint32_t rate = 0;
    uint16_t channels = 0;
    uint16_t bits = 0;
    uint32_t FrameBytes() const { return channels * (bits / 8u); }
};

class PcmSource {
public:
    virtual ~PcmSource() = default;
    virtual const PcmFormat& Format() const = 0;
    virtual uint64_t TotalBytes() const = 0;  // of one pass, decoded
    // Up to `bytes` of decoded sound; fewer only near the end, 0 at the end or on a decoding error.
    virtual size_t Read(uint8_t* out, size_t bytes) = 0;
    // Continues from byte `at` (whole frames); false when the decoder cannot go there.
    virtual bool Seek(uint64_t at) = 0;
};

// Over a decoded sound, which it keeps.
std::unique_ptr<PcmSource> MakeMemorySource(PcmSound sound);
// A sound file decoded while it is read, detected by content: PCM, IMA or MS ADPCM WAV, or MPEG audio.
// Null (with a reason in the last error) when it cannot be opened or is none of these.
std::unique_ptr<PcmSource> OpenFileSource(const char* fileName);
// The decoders OpenFileSource picks from; each takes over the open file (closing it on failure too).
std::unique_ptr<PcmSource> OpenSndfileSource(std::FILE* file);
std::unique_ptr<PcmSource> OpenMpg123Source(std::FILE* file);

// How many file decoders are open (for tests: closing streams and the driver leaves none).
int OpenFileSourceCount();

// Counts a file decoder into OpenFileSourceCount while it lives, and closes its file at the end.
class OpenFile {
public:
    explicit OpenFile(std::FILE* file);
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    std::FILE* Get() const { return m_pFile; }
    int64_t Size() const { return m_iSize; }

private:
    std::FILE* m_pFile;
    int64_t m_iSize;
};

}  // namespace miles
