#pragma once
// What the installation's file writers share: the engine they write models with, folders made on the
// way, and plain pictures (one colour, or two in a checker board) as TGA, BMP or engine pixel data.

#include "support/ImageFileWriters.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

class NiPixelData;

namespace test {

// The engine for the writing: the running one, or one started here and stopped at the end of the scope
// (a program that writes an install before, or without, starting its own).
class WritingEngine
{
public:
    WritingEngine();
    ~WritingEngine();
    WritingEngine(const WritingEngine&) = delete;
    WritingEngine& operator=(const WritingEngine&) = delete;

private:
    bool m_bStarted;
};

// The path below the folder (a game path: backslashes are folders), its folders made.
std::filesystem::path PrepareFile(const std::filesystem::path& folder, std::string_view file);
// Writes the bytes to the file below the folder; false when it could not be written.
bool WriteInstallFile(const std::filesystem::path& folder, std::string_view file, std::string_view bytes);

// A 32-bit top-down picture of one opaque colour (0xRRGGBB).
TgaFile PlainPicture(uint16_t width, uint16_t height, uint32_t colour);
// A 32-bit picture that is wholly transparent: an overlay that shows nothing.
TgaFile ClearPicture(uint16_t width, uint16_t height);
// The same as a checker board of cells of `cell` pixels, the colour and a darker one.
TgaFile CheckeredPicture(uint16_t width, uint16_t height, uint32_t colour, uint16_t cell);
// A 24-bit bottom-up BMP whose pixel (x, y), counted from the top left, has the colour (0xRRGGBB) the
// function gives.
BmpFile Bitmap(uint16_t width, uint16_t height, const std::function<uint32_t(uint32_t, uint32_t)>& colourAt);
// The checker board as a 24-bit bottom-up BMP.
BmpFile CheckeredBitmap(uint16_t width, uint16_t height, uint32_t colour, uint16_t cell);
// The checker board as engine pixel data (RGBA32), for textures kept inside a model.
NiPixelData* CheckeredPixels(uint32_t width, uint32_t height, uint32_t colour, uint32_t cell);

// A picture file below the folder, its directories made on the way.
bool WritePicture(const std::filesystem::path& folder, std::string_view file, const TgaFile& picture);
bool WritePicture(const std::filesystem::path& folder, std::string_view file, const BmpFile& picture);

} // namespace test
