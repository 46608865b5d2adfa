// File helpers, platform memory, format detection by content and the decoding of sound images.
#include "platform/miles/MilesInternal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

uint32_t ReadU32(const uint8_t* p)
{
    // Built byte by byte, so alignment and the machine's byte order do not matter: 44 AC 00 00
    // (hex) gives 44100. The top byte is widened first because shifting it as a signed int could
    // run into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void WriteU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

void WriteU16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// One MPEG audio frame header: sync, a valid version, layer, bit rate and sampling rate.
bool IsMpegFrameHeader(const uint8_t* p)
{
    // The sync is eleven set bits: the whole first byte and the top three bits of the second. FF
    // FB 90 (hex) passes, with version 3, layer 1, bit rate 9 and sampling 0.
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) {
        return false;
    }
    const int version = (p[1] >> 3) & 3;  // 1 is reserved
    const int layer = (p[1] >> 1) & 3;    // 0 is reserved
    const int bitrate = p[2] >> 4;        // 15 is invalid
    const int sampling = (p[2] >> 2) & 3; // 3 is reserved
    return version != 1 && layer != 0 && bitrate != 15 && sampling != 3;
}

FILE* OpenFile(const char* fileName)
{
    return fileName ? std::fopen(fileName, "rb") : nullptr;
}

}  // namespace

namespace miles {

// Walks the RIFF chunks and fills the layout, whose data pointer points into the image, so the
// image must outlive it. The layout is reset first but may be partly filled when the result is
// false, so use it after success alone.
bool ParseWav(const void* image, std::optional<uint32_t> size, WavLayout& layout)
{
    layout = WavLayout();
    const auto* p = static_cast<const uint8_t*>(image);
    if (!p) {
        return false;
    }
    // When the block is unknown too, the RIFF size is the one bound on the walk, so the caller
    // must hand over a complete image.
    if (!size) {
        size = PlatformBlockSize(image);  // still unknown for memory the layer did not hand out
    }
    if (size && *size < 12) {
        return false;  // an empty or cut block holds no RIFF header
    }
    if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        return false;
    }
    // The RIFF size leaves out its own 8-byte header: a plain 44-byte header with 1000 bytes of
    // sound says 1036, which gives an end of 1044. A known block size can lower that end but not
    // raise it.
    const uint32_t riffEnd = ReadU32(p + 4) + 8u;
    const uint32_t end = size ? std::min(riffEnd, *size) : riffEnd;
    bool haveFormat = false;
    uint32_t at = 12;
    while (at + 8 <= end) {
        const uint32_t chunkSize = ReadU32(p + at + 4);
        const uint8_t* body = p + at + 8;
        const uint32_t room = end - (at + 8);
        if (std::memcmp(p + at, "fmt ", 4) == 0) {
            if (chunkSize < 16 || room < 16) {
                return false;
            }
            layout.formatTag = ReadU16(body);
            layout.channels = ReadU16(body + 2);
            layout.rate = ReadU32(body + 4);
            layout.blockAlign = ReadU16(body + 12);
            layout.bits = ReadU16(body + 14);
            haveFormat = true;
        } else if (std::memcmp(p + at, "fact", 4) == 0 && room >= 4 && chunkSize >= 4) {
            layout.factSamples = ReadU32(body);
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            layout.data = body;
            layout.dataSize = chunkSize < room ? chunkSize : room;  // a cut file plays what it has
            // With the format known the walk can stop here, so a "fact" chunk behind the data is
            // not read. Data that comes before "fmt " is remembered and the walk goes on to find
            // the format.
            if (haveFormat) {
                break;
            }
        }
        // A chunk that runs past the end has nothing behind it to step to.
        if (chunkSize > room) {
            break;
        }
        // Chunks are padded to an even length: a size of 7 moves on by 8 + 7 + 1 = 16 bytes.
        at += 8 + chunkSize + (chunkSize & 1);
    }
    layout.imageSize = end;
    // A block size above zero is part of success because DecodeImage divides by it.
    return haveFormat && layout.data && layout.channels > 0 && layout.rate > 0 && layout.blockAlign > 0;
}

bool IsMpegAudio(const uint8_t* data, uint32_t size)
{
    uint32_t at = 0;
    // An ID3v2 tag in front: 10 bytes of header, then a syncsafe size.
    if (size >= 10 && std::memcmp(data, "ID3", 3) == 0) {
        // Each size byte carries 7 bits: 00 00 02 01 (hex) means 2 * 128 + 1 = 257, so the first
        // frame is looked for at 267.
        at = 10 + ((data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 | (data[8] & 0x7F) << 7 | (data[9] & 0x7F));
    }
    // The size is tested first because size - 4 is unsigned and would wrap to a huge value for a
    // shorter block. One frame header is checked, not the frames after it.
    return size >= 4 && at <= size - 4 && IsMpegFrameHeader(data + at);
}

// Chooses the decoder by content. An image that parses as WAV is settled as WAV: an encoding not
// handled here fails and is not tried as MPEG audio. PCM is copied out, so the sound does not
// depend on the image afterwards.
bool DecodeImage(const void* image, uint32_t size, PcmSound& sound)
{
    WavLayout wav;
    if (ParseWav(image, size, wav)) {
        // The frame size must agree with channels and bits, as in 16-bit stereo, where 2 * 2 = 4.
        // Packed or padded layouts fall through to the error below.
        if (wav.formatTag == WAVE_FORMAT_PCM && (wav.bits == 8 || wav.bits == 16) &&
            wav.blockAlign == wav.channels * (wav.bits / 8)) {
            sound.rate = wav.rate;
            sound.channels = wav.channels;
            sound.bits = wav.bits;
            // Drops a cut last frame: 1003 bytes with 4-byte frames keep 1000.
            const uint32_t whole = wav.dataSize - wav.dataSize % wav.blockAlign;
            sound.bytes.assign(wav.data, wav.data + whole);
            return true;
        }
        if (wav.formatTag == 0x0011 || wav.formatTag == 0x0002) {
            return DecodeWithSndfile(image, wav.imageSize, sound);
        }
        SetLastError("this WAV encoding cannot be decoded here");
        return false;
    }
    if (size >= 4 && IsMpegAudio(static_cast<const uint8_t*>(image), size)) {
        return DecodeWithMpg123(image, size, sound);
    }
    SetLastError("not a sound file this layer can play");
    return false;
}

// Builds a PCM WAV file in a platform block that the caller must give back with AIL_mem_free_lock.
// On a failed allocation it returns null and leaves imageSize as it was.
void* MakeWavImage(const PcmSound& sound, uint32_t* imageSize)
{
    const uint32_t dataSize = static_cast<uint32_t>(sound.bytes.size());
    // The 44 bytes are 12 for the RIFF header, 24 for the "fmt " chunk and 8 for the head of the
    // data chunk.
    const uint32_t total = 44 + dataSize;
    auto* p = static_cast<uint8_t*>(AIL_mem_alloc_lock(total));
    if (!p) {
        return nullptr;
    }
    std::memcpy(p, "RIFF", 4);
    WriteU32(p + 4, total - 8);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    WriteU32(p + 16, 16);
    WriteU16(p + 20, WAVE_FORMAT_PCM);
    WriteU16(p + 22, sound.channels);
    WriteU32(p + 24, sound.rate);
    WriteU32(p + 28, sound.rate * sound.FrameBytes());
    WriteU16(p + 32, static_cast<uint16_t>(sound.FrameBytes()));
    WriteU16(p + 34, sound.bits);
    std::memcpy(p + 36, "data", 4);
    WriteU32(p + 40, dataSize);
    if (dataSize) {
        std::memcpy(p + 44, sound.bytes.data(), dataSize);
    }
    if (imageSize) {
        *imageSize = total;
    }
    return p;
}

}  // namespace miles

int32_t AIL_file_size(const char* fileName)
{
    MILES_LOG("AIL_file_size", miles::Arg(fileName));
    FILE* file = OpenFile(fileName);
    if (!file) {
        miles::SetLastError("cannot open the file");
        return -1;
    }
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    // An empty file gives 0, while a size that does not fit the return type gives -1 without
    // setting the last error.
    return size < 0 || size > INT32_MAX ? -1 : static_cast<int32_t>(size);
}

// Reads the whole file. A given dest must have room for all of it, since its size is not passed;
// AIL_file_size tells how much. With no dest the result is a platform block that the caller frees
// with AIL_mem_free_lock.
void* AIL_file_read(const char* fileName, void* dest)
{
    MILES_LOG("AIL_file_read", miles::Arg(fileName), miles::ArgPtr(dest));
    FILE* file = OpenFile(fileName);
    if (!file) {
        miles::SetLastError("cannot open the file");
        return nullptr;
    }
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (size < 0 || size > INT32_MAX) {
        std::fclose(file);
        miles::SetLastError("cannot read the file");
        return nullptr;
    }
    void* out = dest ? dest : AIL_mem_alloc_lock(static_cast<uint32_t>(size));
    // An empty file succeeds: zero bytes are asked for and read, and AIL_mem_alloc_lock asks for
    // at least one byte, so the block is not null.
    const bool ok = out && std::fread(out, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
    std::fclose(file);
    if (!ok) {
        // The caller's own buffer is left to the caller, though it may hold part of the file.
        if (!dest) {
            AIL_mem_free_lock(out);
        }
        miles::SetLastError("cannot read the file");
        return nullptr;
    }
    return out;
}

int32_t AIL_file_type(const void* data, int32_t size)
{
    MILES_LOG("AIL_file_type", miles::ArgPtr(data), miles::Arg(size));
    if (!data || size <= 0) {
        return AIL_FILE_TYPE_UNKNOWN;
    }
    miles::WavLayout wav;
    if (miles::ParseWav(data, static_cast<uint32_t>(size), wav)) {
        if (wav.formatTag == WAVE_FORMAT_PCM) {
            return AIL_FILE_TYPE_PCM_WAV;
        }
        if (wav.formatTag == 0x0011 || wav.formatTag == 0x0002) {  // IMA and MS ADPCM
            return AIL_FILE_TYPE_ADPCM_WAV;
        }
        return AIL_FILE_TYPE_UNKNOWN;
    }
    return miles::IsMpegAudio(static_cast<const uint8_t*>(data), static_cast<uint32_t>(size)) ? AIL_FILE_TYPE_MPEG
                                                                                              : AIL_FILE_TYPE_UNKNOWN;
}

// Returns 1 with info filled or 0 with it cleared. The pointers in info lead into the caller's
// image, so the image must stay alive as long as info is used.
int32_t AIL_WAV_info(const void* image, AILSOUNDINFO* info)
{
    MILES_LOG("AIL_WAV_info", miles::ArgPtr(image), miles::ArgPtr(info));
    if (!info) {
        return 0;
    }
    *info = AILSOUNDINFO();
    miles::WavLayout wav;
    if (!miles::ParseWav(image, std::nullopt, wav)) {
        // MPEG audio says no size of its own: only a platform block (AIL_file_read) is read.
        const uint32_t size = miles::PlatformBlockSize(image).value_or(0);
        miles::PcmSound sound;
        // An unknown block has size 0 here and is refused before its bytes are looked at. The
        // whole sound is decoded just to learn its rate, channels and length.
        if (size < 4 || !miles::IsMpegAudio(static_cast<const uint8_t*>(image), size) ||
            !miles::DecodeWithMpg123(image, size, sound)) {
            return 0;
        }
        info->format = AIL_FILE_TYPE_MPEG;
        info->data_ptr = image;
        info->data_len = size;
        info->rate = sound.rate;
        info->bits = sound.bits;
        info->channels = sound.channels;
        // Counts 2-byte samples over all channels together: one second of stereo at 44100 is
        // 176400 bytes and so 88200 samples.
        info->samples = static_cast<uint32_t>(sound.bytes.size() / 2u);
        info->image = image;
        info->image_size = size;
        return 1;
    }
    // The 2 is provisional for every encoding other than PCM; one that is not ADPCM is cleared
    // again below.
    info->format = wav.formatTag == WAVE_FORMAT_PCM ? 1 : 2;
    info->data_ptr = wav.data;
    info->data_len = wav.dataSize;
    info->rate = wav.rate;
    info->bits = wav.bits;
    info->channels = wav.channels;
    info->block_size = wav.blockAlign;
    info->image = image;
    info->image_size = wav.imageSize;
    if (wav.formatTag == WAVE_FORMAT_PCM) {
        // Fewer than 8 bits would make the divisor zero, so the count is then 0.
        info->samples = wav.bits >= 8 ? wav.dataSize / (wav.bits / 8u) : 0;
    } else if (wav.formatTag == 0x0011 || wav.formatTag == 0x0002) {
        // What decoding gives (libsndfile counts whole blocks; a "fact" chunk may say less).
        miles::PcmSound sound;
        if (!miles::DecodeImage(image, wav.imageSize, sound) || sound.channels == 0) {
            *info = AILSOUNDINFO();
            return 0;
        }
        info->samples = static_cast<uint32_t>(sound.bytes.size() / 2u);
    } else {
        *info = AILSOUNDINFO();
        return 0;
    }
    return 1;
}

// Takes an info that AIL_WAV_info filled for ADPCM (format 2) and decodes again from info->image,
// so that image must still be there. The new WAV block belongs to the caller.
int32_t AIL_decompress_ADPCM(const AILSOUNDINFO* info, void** wav, uint32_t* wavSize)
{
    MILES_LOG("AIL_decompress_ADPCM", miles::ArgPtr(info), miles::ArgPtr(wav), miles::ArgPtr(wavSize));
    if (wav) {
        *wav = nullptr;
    }
    if (wavSize) {
        *wavSize = 0;
    }
    miles::PcmSound sound;
    if (!wav || !info || info->format != 2 || !info->image ||
        !miles::DecodeImage(info->image, info->image_size, sound)) {
        return 0;
    }
    *wav = miles::MakeWavImage(sound, wavSize);
    return *wav ? 1 : 0;
}

// Judges the data by its content; the file name and the callback are just logged. Both outputs are
// cleared first, so a failure leaves no old pointer behind. The caller frees the WAV with
// AIL_mem_free_lock.
int32_t AIL_decompress_ASI(const void* data, uint32_t size, const char* fileName, void** wav, uint32_t* wavSize,
                           void* callback)
{
    MILES_LOG("AIL_decompress_ASI", miles::ArgPtr(data), miles::Arg(size), miles::Arg(fileName), miles::ArgPtr(wav),
              miles::ArgPtr(wavSize), miles::ArgPtr(callback));
    if (wav) {
        *wav = nullptr;
    }
    if (wavSize) {
        *wavSize = 0;
    }
    miles::PcmSound sound;
    if (!wav || !data || size == 0 || !miles::IsMpegAudio(static_cast<const uint8_t*>(data), size)) {
        miles::SetLastError("not MPEG audio");
        return 0;
    }
    if (!miles::DecodeWithMpg123(data, size, sound)) {
        return 0;
    }
    *wav = miles::MakeWavImage(sound, wavSize);
    return *wav ? 1 : 0;
}

// The size of every live block is kept, so an image handed over without a size (MPEG audio says none of
// its own) can still be read to its end and no further.
namespace {

// Guards the map below; take it for each lookup or change.
std::mutex g_blockLock;
// Made on first use, so a block can be allocated even while other static objects are still being
// set up.
std::unordered_map<const void*, uint32_t>& BlockSizes()
{
    static std::unordered_map<const void*, uint32_t> sizes;
    return sizes;
}

}  // namespace

// Finds a block by its start address alone; a pointer into the middle of one counts as unknown.
std::optional<uint32_t> miles::PlatformBlockSize(const void* block)
{
    std::lock_guard<std::mutex> hold(g_blockLock);
    const auto found = BlockSizes().find(block);
    if (found == BlockSizes().end()) {
        return std::nullopt;
    }
    return found->second;
}

void* AIL_mem_alloc_lock(uint32_t size)
{
    // A request for 0 bytes still gets an address of its own but is recorded as 0, so ParseWav
    // refuses it as too short.
    void* block = std::malloc(size ? size : 1);
    if (block) {
        std::lock_guard<std::mutex> hold(g_blockLock);
        BlockSizes()[block] = size;
    }
    return block;
}

void AIL_mem_free_lock(void* block)
{
    MILES_LOG("AIL_mem_free_lock", miles::ArgPtr(block));
    if (block) {
        std::lock_guard<std::mutex> hold(g_blockLock);
        // The entry has to go before the memory does: after the free another thread could be given
        // the same address, and a late erase would remove its new entry.
        BlockSizes().erase(block);
    }
    std::free(block);
}
