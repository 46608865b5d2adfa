// Decodes large images through the standard image loader by file name, in megapixels per second,
// each against a raw read of the whole file in the same run (the ratio says what decoding adds to the
// file read); DXT expansion to RGBA32 is measured against a memcpy of the expanded bytes. Medians of
// several rounds, with their spread.
#include "support/Bench.h"

#include "engine/main/image/NiStandardImageLoader.h"
#include "engine/system/EngineStartup.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A multiple of 4, so DXT blocks cover the picture exactly; 2048 x 2048 is 4,194,304 pixels, or
// about 4.2 megapixels.
constexpr uint32_t kSide = 2048;
constexpr double kMegapixels = kSide * double(kSide) / 1e6;

// Appends the low byte first, as the three file formats expect: 0x1007 becomes 07 10. Higher bits
// of v are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A linear congruential generator that relies on 32-bit wrap-around. It returns the top byte
// because the low bits of such a generator repeat quickly. The caller owns the state, so a fixed
// seed gives the same file each time.
uint8_t Noise(uint32_t& state)
{
    state = state * 1103515245u + 12345u;
    return static_cast<uint8_t>(state >> 24);
}

// A photo-like picture: smooth gradients with a little noise (what run-length packets meet in art).
std::vector<uint8_t> Tga(bool runLength)
{
    // Type 10 is run-length true colour and type 2 plain true colour. These 12 bytes, the two
    // sizes, the depth and the descriptor make up the 18-byte TGA header.
    std::vector<uint8_t> out = {0, 0, static_cast<uint8_t>(runLength ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(out, kSide);
    Put16(out, kSide);
    out.push_back(32);
    out.push_back(0x28);
    uint32_t state = 1;
    for (uint32_t y = 0; y < kSide; ++y) {
        // The loop header has no increment because a run-length packet advances x by its whole
        // run.
        for (uint32_t x = 0; x < kSide;) {
            // Stored as blue, green, red, alpha. The shifts spread each gradient over 0 to 255
            // across the picture; for example, the largest x + y, 4094, gives 255.
            const uint8_t pixel[4] = {static_cast<uint8_t>(x >> 3), static_cast<uint8_t>(y >> 3),
                                      static_cast<uint8_t>((x + y) >> 4), 255};
            if (!runLength) {
                out.insert(out.end(), pixel, pixel + 4);
                ++x;
                continue;
            }
            // Runs are 1 to 8 pixels long and are cut at the row's end, so no packet crosses into
            // the next row. The packet byte holds the length minus one under the 0x80 flag: the
            // first noise byte is 65, giving a run of 2 and the byte 0x81.
            const uint32_t run = std::min<uint32_t>(1 + Noise(state) % 8, kSide - x);
            out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
            out.insert(out.end(), pixel, pixel + 4);
            x += run;
        }
    }
    return out;
}

std::vector<uint8_t> Bmp()
{
    // 6,144 bytes is already a multiple of 4, so the rows need no padding; a kSide that breaks
    // this would need some.
    const uint32_t rowBytes = kSide * 3;
    std::vector<uint8_t> out = {'B', 'M'};
    Put32(out, 54 + rowBytes * kSide);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, kSide);
    Put32(out, kSide);
    Put16(out, 1);
    Put16(out, 24);
    // Six zero fields bring the info header to its 40 bytes; with the 14-byte file header, pixels
    // start at offset 54.
    for (int i = 0; i < 6; ++i) {
        Put32(out, 0);
    }
    uint32_t state = 7;
    for (uint32_t i = 0; i < rowBytes * kSide; ++i) {
        out.push_back(Noise(state));
    }
    return out;
}

// Writes the magic number and a 124-byte header, then the blocks. The zero fills of 44, 20 and 16
// bytes keep the later fields at their fixed offsets, so their lengths must not change.
std::vector<uint8_t> Dds()
{
    std::vector<uint8_t> out;
    Put32(out, 0x20534444);
    Put32(out, 124);
    Put32(out, 0x1007);
    Put32(out, kSide);
    Put32(out, kSide);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    out.insert(out.end(), 44, 0);
    Put32(out, 32);
    Put32(out, 0x4);
    out.insert(out.end(), {'D', 'X', 'T', '5'});
    out.insert(out.end(), 20, 0);
    Put32(out, 0x1000);
    out.insert(out.end(), 16, 0);
    uint32_t state = 3;
    // Random bytes will do as content because any 16 bytes form a decodable DXT5 block.
    for (uint32_t i = 0; i < kSide * kSide; ++i) {  // 16 bytes per 16 pixels
        out.push_back(Noise(state));
    }
    return out;
}

// Returns false when the file cannot be opened or is written short, and closes it in both cases
// where it was opened.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    const bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file) {
        std::fclose(file);
    }
    return ok;
}

bool Measure(NiStandardImageLoader& loader, const char* name, const std::string& path,
             const std::vector<uint8_t>& bytes)
{
    if (!WriteFile(path, bytes)) {
        std::printf("could not write %s\n", path.c_str());
        return false;
    }
    bool ok = true;
    NiPixelDataPtr image;
    // One failed round leaves ok false for good. The previous image is released in the step before
    // each round, so freeing it is not timed.
    const bench::sTIMING timing = bench::Measure(
        [&] {
            image = loader.ReadImageFile(path.c_str(), nullptr);
            ok = ok && image && image->GetWidth(0) == kSide;
        },
        bench::kDefaultRounds, [&] { image = nullptr; });
    image = nullptr;
    const bench::sTIMING raw = bench::RawFileReadBaseline(path);
    // Deleted before ok is checked, so a failed decode leaves no file behind.
    DeleteFileA(path.c_str());
    if (!ok) {
        std::printf("%s: the loader failed\n", name);
        return false;
    }
    bench::Report(name, kMegapixels, "MP/s", timing, raw, "raw read of the file");
    return true;
}

int Run()
{
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string base = std::string(folder) + "orv-bench-image";
    std::printf("images of %u x %u pixels (%.1f MP)\n", kSide, kSide, kMegapixels);

    NiStandardImageLoader* loader = new NiStandardImageLoader();
    // The loader is held by a raw pointer, so this reference is taken by hand and given back by
    // DecRefCount at the end of Run.
    loader->IncRefCount();
    bool ok = Measure(*loader, "TGA 32-bit read", base + ".tga", Tga(false));
    // The call stands left of && so that this format is still measured after an earlier one
    // failed.
    ok = Measure(*loader, "TGA 32-bit run-length read", base + "-rle.tga", Tga(true)) && ok;
    ok = Measure(*loader, "BMP 24-bit read", base + ".bmp", Bmp()) && ok;
    ok = Measure(*loader, "DDS DXT5 read", base + ".dds", Dds()) && ok;

    // DXT5 expansion to RGBA32, from memory.
    NiPixelDataPtr compressed = new NiPixelData(kSide, kSide, NiPixelFormat::DXT5);
    uint32_t state = 11;
    for (uint32_t i = 0; i < compressed->GetSizeInBytes(0); ++i) {
        compressed->GetPixels()[i] = Noise(state);
    }
    NiPixelDataPtr expanded;
    const bench::sTIMING timing = bench::Measure(
        [&] {
            expanded = loader->ConvertPixelData(compressed, NiPixelFormat::RGBA32, nullptr, false);
            ok = ok && expanded;
        },
        bench::kDefaultRounds, [&] { expanded = nullptr; });
    expanded = nullptr;
    // 2048 x 2048 x 4 bytes is 16 MiB, the size of the expanded picture; compressed input is a
    // quarter of that.
    const bench::sTIMING copy = bench::MemcpyBaseline(size_t(kSide) * kSide * 4);
    bench::Report("DXT5 to RGBA32", kMegapixels, "MP/s", timing, copy, "memcpy of the RGBA32 bytes");
    compressed = nullptr;
    loader->DecRefCount();
    return ok ? 0 : 1;
}

} // namespace

int main()
{
    EngineStartup(nullptr);
    const int result = Run();
    EngineShutdown();
    return result;
}
