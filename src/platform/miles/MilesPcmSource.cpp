// The decoder over a sound in memory, the open-file tally, and the choice of decoder for a sound file.
#include "platform/miles/MilesInternal.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Supplies PCM from memory and picks the decoder for a sound file by looking at its first bytes.
// OpenFileSource reads the head, classifies it, rewinds and hands the file to the chosen decoder,
// whose OpenFile then owns it. This counter follows the OpenFile objects that hold a file; it is
// atomic, so it can be read without a lock.
std::atomic<int> s_iOpenFiles{0};

class MemorySource final : public miles::PcmSource {
public:
    explicit MemorySource(miles::PcmSound sound) : m_kSound(std::move(sound)) {}
    const miles::PcmFormat& Format() const override { return m_kSound; }
    uint64_t TotalBytes() const override { return m_kSound.bytes.size(); }

    size_t Read(uint8_t* out, size_t bytes) override
    {
        // m_uAt never exceeds the size, so the subtraction cannot wrap. With 10 bytes left, a
        // request for 16 gives 10 and the next one gives 0.
        const size_t n = std::min<size_t>(bytes, m_kSound.bytes.size() - m_uAt);
        std::memcpy(out, m_kSound.bytes.data() + m_uAt, n);
        m_uAt += n;
        return n;
    }

    bool Seek(uint64_t at) override
    {
        // A position past the end becomes the end, which keeps the rule Read depends on. The
        // comparison is done in 64 bits, before the value is narrowed to size_t.
        m_uAt = static_cast<size_t>(std::min<uint64_t>(at, m_kSound.bytes.size()));
        return true;
    }

private:
    miles::PcmSound m_kSound;
    size_t m_uAt = 0;
};

// A stretch of the file's start large enough for the headers of a WAV file.
constexpr size_t kHeadBytes = 65536;

}  // namespace

namespace miles {

// The size stays -1 for a null file or when seeking to the end fails. The position goes back to
// the start, where the decoder begins.
OpenFile::OpenFile(std::FILE* file) : m_pFile(file), m_iSize(-1)
{
    if (m_pFile) {
        ++s_iOpenFiles;
        if (_fseeki64(m_pFile, 0, SEEK_END) == 0) {
            m_iSize = _ftelli64(m_pFile);
        }
        _fseeki64(m_pFile, 0, SEEK_SET);
    }
}

OpenFile::~OpenFile()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        --s_iOpenFiles;
    }
}

int OpenFileSourceCount()
{
    return s_iOpenFiles;
}

std::unique_ptr<PcmSource> MakeMemorySource(PcmSound sound)
{
    return std::make_unique<MemorySource>(std::move(sound));
}

std::unique_ptr<PcmSource> OpenFileSource(const char* fileName)
{
    std::FILE* file = fileName ? std::fopen(fileName, "rb") : nullptr;
    if (!file) {
        SetLastError("cannot open the file");
        return nullptr;
    }
    std::vector<uint8_t> head(kHeadBytes);
    head.resize(std::fread(head.data(), 1, head.size(), file));
    const uint32_t size = static_cast<uint32_t>(head.size());
    WavLayout wav;
    bool mpeg = false;
    if (ParseWav(head.data(), size, wav)) {
        // The block alignment must match tightly packed samples: 16-bit stereo needs 2 * 2 = 4.
        const bool pcm = wav.formatTag == WAVE_FORMAT_PCM && (wav.bits == 8 || wav.bits == 16) &&
                         wav.blockAlign == wav.channels * (wav.bits / 8);
        if (!pcm && wav.formatTag != 0x0011 && wav.formatTag != 0x0002) {
            // No OpenFile owns the file yet, so each refusal in this function closes it by hand.
            std::fclose(file);
            SetLastError("this WAV encoding cannot be decoded here");
            return nullptr;
        }
    } else {
        mpeg = IsMpegAudio(head.data(), size);
        // An ID3 tag longer than the head (pictures): the first frame header follows it.
        if (!mpeg && size >= 10 && std::memcmp(head.data(), "ID3", 3) == 0) {
            // The tag stores its size in four bytes of 7 bits each, not counting its 10-byte
            // header. Size bytes 0, 8, 0, 0 give 8 << 14 = 131072, so the audio begins at byte
            // 131082.
            const long tagEnd =
                10 + ((head[6] & 0x7F) << 21 | (head[7] & 0x7F) << 14 | (head[8] & 0x7F) << 7 | (head[9] & 0x7F));
            uint8_t frame[4] = {};
            mpeg = std::fseek(file, tagEnd, SEEK_SET) == 0 && std::fread(frame, 1, 4, file) == 4 &&
                   IsMpegAudio(frame, 4);
        }
        if (!mpeg) {
            std::fclose(file);
            SetLastError("not a sound file this layer can play");
            return nullptr;
        }
    }
    // Reading the head, and perhaps the frame after a tag, has moved the position.
    std::fseek(file, 0, SEEK_SET);
    return mpeg ? OpenMpg123Source(file) : OpenSndfileSource(file);
}

}  // namespace miles
