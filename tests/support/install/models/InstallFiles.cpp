/*
 * Builds checkered or plain pictures in memory and writes files below an install folder. Every
 * picture takes its cell colours from CellColour, then stores them in its own byte order: blue
 * first for TGA and BMP, red first for engine pixel data. Files go through PrepareFile, which
 * makes the directories before a stream opens the path. WritingEngine stands apart from this: it
 * keeps the engine running for a scope and stops only an engine it started itself.
 */
#include "support/install/models/InstallFiles.h"

#include "engine/collision/NiCollisionLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/system/EngineStartup.h"

#include <fstream>
#include <string>

namespace test {

namespace {

// The colour of a checker cell: the colour itself, or the same at two thirds.
uint32_t CellColour(uint32_t colour, uint32_t x, uint32_t y, uint32_t cell)
{
    // A cell of 0 means one plain colour; testing it first also keeps the divisions from dividing
    // by zero. With cell 8, pixel (8, 0) gives 1 + 0, which is odd, so it is darker.
    if (cell == 0 || ((x / cell) + (y / cell)) % 2 == 0)
        return colour;
    // Each channel is scaled by itself, rounding down: 0xFF becomes 255 * 2 / 3 = 170, or 0xAA.
    // Bits above the low 24 are dropped here but kept in the undarkened colour.
    const auto darker = [colour](int shift) { return ((((colour >> shift) & 0xFF) * 2 / 3) & 0xFF) << shift; };
    return darker(16) | darker(8) | darker(0);
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so it comes out as false here too.
    return static_cast<bool>(file);
}

} // namespace

// The flag is taken before anything starts, so an instance made while the engine runs leaves both
// startup and shutdown to others.
WritingEngine::WritingEngine() : m_bStarted(!EngineIsStarted())
{
    if (!m_bStarted)
        return;
    NiCoreLibraryInstall();
    NiCollisionLibraryInstall(); // the models' pick boxes
    EngineStartup(nullptr);
}

WritingEngine::~WritingEngine()
{
    if (m_bStarted)
        EngineShutdown();
}

std::filesystem::path PrepareFile(const std::filesystem::path& folder, std::string_view file)
{
    std::string relative(file);
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    const std::filesystem::path path = folder / relative;
    std::error_code error;
    // The error code overload reports a failure without throwing; the result is ignored, and a
    // missing folder shows when the caller's stream fails to open.
    std::filesystem::create_directories(path.parent_path(), error);
    return path;
}

bool WriteInstallFile(const std::filesystem::path& folder, std::string_view file, std::string_view bytes)
{
    std::ofstream out(PrepareFile(folder, file), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

TgaFile PlainPicture(uint16_t width, uint16_t height, uint32_t colour)
{
    return CheckeredPicture(width, height, colour, 0);
}

TgaFile CheckeredPicture(uint16_t width, uint16_t height, uint32_t colour, uint16_t cell)
{
    TgaFile tga;
    tga.width = width;
    tga.height = height;
    tga.depth = 32;
    // In a TGA descriptor 0x20 puts the first row at the top and the low 8 counts the alpha bits,
    // matching the loop's row order and the fourth byte of each pixel.
    tga.descriptor = 0x28;
    tga.pixels.reserve(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t c = CellColour(colour, x, y, cell);
            const uint8_t pixel[4] = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0xFF};
            tga.pixels.insert(tga.pixels.end(), pixel, pixel + 4);
        }
    return tga;
}

TgaFile ClearPicture(uint16_t width, uint16_t height)
{
    TgaFile tga = PlainPicture(width, height, 0);
    // Alpha is the last of each pixel's four bytes, hence the start at 3 and the step of 4.
    for (size_t alpha = 3; alpha < tga.pixels.size(); alpha += 4)
        tga.pixels[alpha] = 0;
    return tga;
}

BmpFile Bitmap(uint16_t width, uint16_t height, const std::function<uint32_t(uint32_t, uint32_t)>& colourAt)
{
    BmpFile bmp;
    bmp.width = width;
    bmp.height = height;
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    bmp.pixels.assign(stride * height, 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t c = colourAt(x, y);
            // The last row is stored first: with height 4, y = 0 lands in stored row 3.
            uint8_t* pixel = bmp.pixels.data() + (height - 1 - y) * stride + x * 3;
            pixel[0] = uint8_t(c);
            pixel[1] = uint8_t(c >> 8);
            pixel[2] = uint8_t(c >> 16);
        }
    return bmp;
}

BmpFile CheckeredBitmap(uint16_t width, uint16_t height, uint32_t colour, uint16_t cell)
{
    return Bitmap(width, height, [&](uint32_t x, uint32_t y) { return CellColour(colour, x, y, cell); });
}

NiPixelData* CheckeredPixels(uint32_t width, uint32_t height, uint32_t colour, uint32_t cell)
{
    auto* image = new NiPixelData(width, height, NiPixelFormat::RGBA32);
    uint8_t* pixels = image->GetPixels();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t c = CellColour(colour, x, y, cell);
            // Rows are packed without padding, so the offset needs only the width.
            uint8_t* pixel = pixels + 4 * (y * width + x);
            pixel[0] = uint8_t(c >> 16);
            pixel[1] = uint8_t(c >> 8);
            pixel[2] = uint8_t(c);
            pixel[3] = 0xFF;
        }
    return image;
}

bool WritePicture(const std::filesystem::path& folder, std::string_view file, const TgaFile& picture)
{
    return WriteBytes(PrepareFile(folder, file), picture.Bytes());
}

bool WritePicture(const std::filesystem::path& folder, std::string_view file, const BmpFile& picture)
{
    return WriteBytes(PrepareFile(folder, file), picture.Bytes());
}

} // namespace test
