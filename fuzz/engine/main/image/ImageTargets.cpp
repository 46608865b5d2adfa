// The image reader targets: one per file kind (TGA, BMP, SGI, DDS, and NIF images). Each reads the
// input as the image loader reads a file, checks that the image it hands out holds the pixels its
// tables promise, and converts it as textures do (RGBA32 with generated mipmaps, RGB24, bump data).
#include "EngineTargets.h"

#include "fuzz/engine/support/EngineFuzzEnvironment.h"
#include "support/ImageFileWriters.h"
#include "object/NifSeedGraphs.h"

#include "engine/main/image/NiBMPReader.h"
#include "engine/main/image/NiDDSReader.h"
#include "engine/main/image/NiNIFImageReader.h"
#include "engine/main/image/NiPalette.h"
#include "engine/main/image/NiSGIReader.h"
#include "engine/main/image/NiStandardImageLoader.h"
#include "engine/main/image/NiTGAReader.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/NiMemoryFile.h"
#include "fuzz/support/FuzzDriver.h"

#include <cstring>
#include <functional>
#include <memory>

namespace engine_fuzz {

namespace {

using Bytes = fuzz::Bytes;

// Set by setUp once the engine runs and dropped by tearDown before it stops. ReadWith converts
// through it, so no input may run outside that span.
NiPointer<NiStandardImageLoader> g_imageLoader;

// Byte i is i * step + 11 cut to eight bits: the default step gives 11, 48, 85, 122, 159, 196,
// 233, 14. The same size and step give the same bytes on each run, which keeps the seeds stable.
std::vector<uint8_t> Pattern(size_t size, uint8_t step = 37)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(i * step + 11);
    }
    return bytes;
}

// Later files start as copies of earlier ones: a change to colour also reaches alpha, packed and
// sixteen, and a change to mapped reaches packedMapped.
std::vector<Bytes> TgaSeeds()
{
    std::vector<Bytes> seeds;
    test::TgaFile colour;  // 24-bit, bottom-up
    colour.width = 3;
    colour.height = 2;
    colour.pixels = Pattern(3 * 2 * 3);
    seeds.push_back(colour.Bytes());
    test::TgaFile alpha = colour;  // 32-bit, top-down
    alpha.depth = 32;
    // The low four bits give 8 alpha bits, and 0x20 puts the first row at the top.
    alpha.descriptor = 0x28;
    alpha.pixels = Pattern(3 * 2 * 4);
    seeds.push_back(alpha.Bytes());
    test::TgaFile grey;  // 8-bit grey
    grey.imageType = 3;
    grey.depth = 8;
    grey.width = 4;
    grey.height = 2;
    grey.pixels = Pattern(8);
    seeds.push_back(grey.Bytes());
    test::TgaFile mapped;  // colour-mapped with a 24-bit map
    mapped.id = "map";
    mapped.imageType = 1;
    mapped.colourMapType = 1;
    mapped.colourMapLength = 4;
    mapped.colourMapEntrySize = 24;
    mapped.depth = 8;
    mapped.width = 2;
    mapped.height = 2;
    // Four map entries of three bytes each; the pixels below index them as 0 to 3.
    mapped.colourMap = Pattern(12);
    mapped.pixels = {0, 1, 2, 3};
    seeds.push_back(mapped.Bytes());
    test::TgaFile packed = colour;  // run-length: one repeat packet, one raw packet
    packed.imageType = 10;
    // A packet's low seven bits hold its count less one. 0x82 repeats the pixel 1, 2, 3 three
    // times and 0x02 brings three raw pixels, which fills the 3 x 2 image.
    packed.pixels = {0x82, 1, 2, 3, 0x02, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    seeds.push_back(packed.Bytes());
    test::TgaFile packedMapped = mapped;
    packedMapped.imageType = 9;
    // Packets count pixels, here one-byte indices: 0x81 repeats index 2 twice and 0x01 brings 0
    // and 1 raw, four pixels for the 2 x 2 image.
    packedMapped.pixels = {0x81, 2, 0x01, 0, 1};
    seeds.push_back(packedMapped.Bytes());
    test::TgaFile sixteen = colour;
    sixteen.depth = 16;
    sixteen.pixels = Pattern(3 * 2 * 2);
    seeds.push_back(sixteen.Bytes());
    return seeds;
}

std::vector<Bytes> BmpSeeds()
{
    std::vector<Bytes> seeds;
    test::BmpFile colour;  // 24-bit rows padded to four bytes
    colour.width = 3;
    colour.height = 2;
    // Three 24-bit pixels take 9 bytes, padded to 12 a row.
    colour.pixels = Pattern(12 * 2);
    seeds.push_back(colour.Bytes());
    test::BmpFile topDown = colour;
    // A negative height marks rows stored from the top down; the image still has two rows, as the
    // pixel size below assumes.
    topDown.height = -2;
    topDown.bitCount = 32;
    topDown.pixels = Pattern(3 * 4 * 2);
    seeds.push_back(topDown.Bytes());
    test::BmpFile palette;  // 8-bit with four colours
    palette.width = 4;
    palette.height = 2;
    palette.bitCount = 8;
    palette.colours = 4;
    palette.palette = Pattern(16);
    palette.pixels = {0, 1, 2, 3, 3, 2, 1, 0};
    seeds.push_back(palette.Bytes());
    test::BmpFile nibbles = palette;  // 4-bit
    nibbles.bitCount = 4;
    // Two pixels share a byte, high nibble first: 0x01, 0x23 is the row 0, 1, 2, 3, and two zero
    // bytes pad it to four.
    nibbles.pixels = {0x01, 0x23, 0, 0, 0x32, 0x10, 0, 0};
    seeds.push_back(nibbles.Bytes());
    test::BmpFile gap = colour;  // pixels after a gap
    gap.pixelOffset = 70;
    seeds.push_back(gap.Bytes());
    return seeds;
}

std::vector<Bytes> SgiSeeds()
{
    std::vector<Bytes> seeds;
    test::SgiFile grey;
    grey.xSize = 2;
    grey.ySize = 2;
    grey.data = {10, 20, 30, 40};
    seeds.push_back(grey.Bytes());
    test::SgiFile colour;
    colour.xSize = 2;
    colour.ySize = 2;
    colour.zSize = 4;
    colour.data = Pattern(16);
    seeds.push_back(colour.Bytes());
    test::SgiFile wide;
    wide.bytesPerChannel = 2;
    wide.zSize = 3;
    // Three channels of two bytes make 6 bytes, the data of a single pixel.
    wide.data = Pattern(6);
    seeds.push_back(wide.Bytes());
    test::SgiFile packed;
    packed.storage = 1;
    packed.xSize = 3;
    packed.zSize = 4;
    // One list per channel. A set high bit copies that many bytes, a clear one repeats the next
    // byte, and 0 ends the row: the first three give 1, 2, 3, then 9, 9, 9, then 5, 5, 6. The last
    // asks for 127 copies in a row of three pixels and has no end byte.
    packed.data = test::SgiRunLengthBody({{0x83, 1, 2, 3, 0}, {0x03, 9, 0}, {0x02, 5, 0x81, 6, 0}, {0x7F, 200}});
    seeds.push_back(packed.Bytes());
    return seeds;
}

std::vector<Bytes> DdsSeeds()
{
    std::vector<Bytes> seeds;
    const uint8_t indices[16] = {1, 2, 3, 0, 3, 2, 1, 0, 0, 1, 2, 3, 2, 2, 1, 1};
    test::DdsFile dxt1;
    dxt1.data = test::DxtColourBlock(0xF800, 0x001F, indices);
    seeds.push_back(dxt1.Bytes());
    test::DdsFile chain;  // DXT3 8x8 with four levels
    chain.fourCC = test::FourCC("DXT3");
    chain.width = chain.height = 8;
    // The header's mipmap count only applies with this flag set, so it is added to the default
    // flags.
    chain.flags |= 0x20000;
    chain.mipmapCount = 4;
    chain.caps1 = 0x401008;
    // DXT3 takes 16 bytes per 4 x 4 block. The 8 x 8 level has four blocks and the 4 x 4, 2 x 2
    // and 1 x 1 levels one each, seven in all.
    chain.data = Pattern(16 * 7);
    seeds.push_back(chain.Bytes());
    test::DdsFile cube;  // DXT5 cube map
    cube.fourCC = test::FourCC("DXT5");
    cube.caps1 = 0x1008;
    // 0x200 marks a cube map and 0xFC00 sets the bits of its six faces, matching the six blocks
    // appended below.
    cube.caps2 = 0x200 | 0xFC00;
    for (int face = 0; face < 6; ++face) {
        // The alpha half of a DXT5 block comes before the colour half. The first alpha end runs
        // from 0 to 200 in steps of 40, so the faces differ.
        const std::vector<uint8_t> alpha = test::Dxt5AlphaBlock(static_cast<uint8_t>(face * 40), 255, indices);
        const std::vector<uint8_t> colour = test::DxtColourBlock(0x07E0, 0xF81F, indices);
        cube.data.insert(cube.data.end(), alpha.begin(), alpha.end());
        cube.data.insert(cube.data.end(), colour.begin(), colour.end());
    }
    seeds.push_back(cube.Bytes());
    test::DdsFile masks;  // A8R8G8B8
    masks.width = 2;
    masks.height = 2;
    masks.formatFlags = 0x41;
    masks.bitCount = 32;
    masks.masks[0] = 0xFF0000;
    masks.masks[1] = 0xFF00;
    masks.masks[2] = 0xFF;
    masks.masks[3] = 0xFF000000u;
    masks.data = Pattern(16);
    seeds.push_back(masks.Bytes());
    test::DdsFile short565 = masks;  // 16-bit 565
    // Drops the alpha flag that masks carries in 0x41, in step with the zero alpha mask below.
    short565.formatFlags = 0x40;
    short565.bitCount = 16;
    short565.masks[0] = 0xF800;
    short565.masks[1] = 0x7E0;
    short565.masks[2] = 0x1F;
    short565.masks[3] = 0;
    short565.data = Pattern(8);
    seeds.push_back(short565.Bytes());
    test::DdsFile halfFloat;
    halfFloat.width = halfFloat.height = 1;
    // A Direct3D format number in place of four letters: four 16-bit floats, so the single pixel
    // takes 8 bytes.
    halfFloat.fourCC = 113;
    halfFloat.data = Pattern(8);
    seeds.push_back(halfFloat.Bytes());
    test::DdsFile swapped = masks;
    swapped.bigEndian = true;
    seeds.push_back(swapped.Bytes());
    return seeds;
}

// NIF files holding one image each, as the NIF image reader expects them.
std::vector<Bytes> NifImageSeeds()
{
    std::vector<Bytes> seeds;
    const NiPixelFormat* formats[] = {&NiPixelFormat::RGBA32, &NiPixelFormat::PAL8, &NiPixelFormat::DXT1,
                                      &NiPixelFormat::RGB24};
    for (const NiPixelFormat* format : formats) {
        // Only the RGB24 image gets six faces; the others get one.
        NiPixelDataPtr image = new NiPixelData(8, 8, *format, 0, format == &NiPixelFormat::RGB24 ? 6 : 1);
        for (uint32_t face = 0; face < image->GetNumFaces(); ++face) {
            // The step depends on the face, so the faces of the cube hold different bytes.
            const std::vector<uint8_t> bytes = Pattern(image->GetFaceSizeInBytes(), static_cast<uint8_t>(face + 3));
            std::copy(bytes.begin(), bytes.end(), image->GetPixels(0, face));
        }
        if (format->IsPalettized()) {
            std::vector<NiPalette::Entry> entries(256, NiPalette::Entry{1, 2, 3, 4});
            image->SetPalette(new NiPalette(false, 256, entries.data()));
        }
        NifStream saver;
        saver.InsertTopObject(image);
        char* buffer = nullptr;
        uint32_t size = 0;
        if (!saver.SaveBuffer(buffer, size)) {
            fuzz::Fail("a seed image could not be saved");
        }
        // The bytes are copied out before the saver's buffer goes back to the engine allocator.
        seeds.emplace_back(buffer, buffer + size);
        NiMemFree(buffer);
    }
    return seeds;
}

// The image a reader hands out must hold every pixel its level tables name.
void CheckImage(const NiPixelData& image)
{
    for (uint32_t level = 0; level < image.GetNumMipmapLevels(); ++level) {
        // The needed size is kept in 64 bits, wider than the size it is compared with. A level
        // holding more than it needs passes.
        const uint64_t needed =
            NiPixelData::ComputeLevelSize(image.GetPixelFormat(), image.GetWidth(level), image.GetHeight(level));
        if (image.GetSizeInBytes(level) < needed) {
            fuzz::Fail("level %u of a read image holds %u bytes, its size needs %llu", level,
                       image.GetSizeInBytes(level), static_cast<unsigned long long>(needed));
        }
    }
}

// The input as an image file in memory (the file owns an engine copy of the bytes).
std::unique_ptr<NiMemoryFile> OpenInput(const Bytes& input)
{
    // An empty input still gets a block of one byte, while the file is told its size is 0. The
    // copy is skipped then, as an empty vector may have no data pointer.
    void* copy = NiMemAlloc(input.empty() ? 1 : input.size());
    if (!input.empty()) {
        std::memcpy(copy, input.data(), input.size());
    }
    return std::make_unique<NiMemoryFile>(copy, NI_FILE_READ, static_cast<unsigned int>(input.size()));
}

// Returns whether the first full read gave an image. The same reader serves one input after
// another, so state it keeps from one input can show up in the next.
bool ReadWith(NiImageReader& reader, const Bytes& input)
{
    // Taken before any read. The images live in the inner scope, which closes before
    // CheckNothingLeft, so they are released by the time the objects are counted again.
    const uint32_t liveBefore = LiveObjects();
    bool taken = false;
    {
        uint32_t width = 0, height = 0, faces = 0;
        NiPixelFormat format;
        bool mipmapped = false;
        // The header's result is not used; reading it is the test. Each read opens a file of its
        // own, so none starts where the one before stopped.
        reader.ReadHeader(*OpenInput(input), width, height, format, mipmapped, faces);

        if (NiPixelDataPtr image = reader.ReadFile(*OpenInput(input), nullptr)) {
            taken = true;
            CheckImage(*image);
            for (const NiPixelFormat* target : {&NiPixelFormat::RGBA32, &NiPixelFormat::RGB24}) {
                // A conversion may give null, which is no fault here; an image that does come back
                // must pass the same check as the one read.
                if (NiPixelDataPtr converted = g_imageLoader->ConvertPixelData(image, *target, nullptr, true)) {
                    CheckImage(*converted);
                }
            }
            g_imageLoader->ConvertPixelData(image, NiPixelFormat::BUMPLUMA32, nullptr, false);
            // A second read into the first image, as a texture reloads its file.
            reader.ReadFile(*OpenInput(input), image);
        }
        // A read of nothing, so that a reader lets go of what it keeps from the last read.
        reader.ReadFile(*OpenInput(Bytes()), nullptr);
    }
    CheckNothingLeft(liveBefore);
    return taken;
}

fuzz::Target ImageTarget(const char* name, const char* what, std::function<std::vector<Bytes>()> seeds,
                         std::function<NiImageReader*()> makeReader,
                         std::function<std::vector<Bytes>()> regressions = nullptr)
{
    // The outer pointer is shared by the three lambdas and lives as long as they do. The inner one
    // is filled by setUp and emptied by tearDown, so run, which dereferences both, needs setUp
    // first.
    auto reader = std::make_shared<std::unique_ptr<NiImageReader>>();
    fuzz::Target target;
    target.name = name;
    target.what = what;
    target.makeSeeds = std::move(seeds);
    // Stays an empty function for a target given no regressions.
    target.makeRegressions = std::move(regressions);
    target.run = [reader](const Bytes& input) { return ReadWith(**reader, input); };
    target.setUp = [reader, makeReader] {
        // The engine must run before the loader and the reader are made, since both are engine
        // objects.
        StartEngine();
        g_imageLoader = new NiStandardImageLoader();
        reader->reset(makeReader());
    };
    target.tearDown = [reader] {
        // The reader and the loader go before the engine they were made under stops.
        reader->reset();
        g_imageLoader = nullptr;
        StopEngine();
    };
    return target;
}

} // namespace

// Only functions that make readers are passed on; no reader exists until a target's setUp has
// started the engine.
std::vector<fuzz::Target> ImageTargets()
{
    return {
        ImageTarget("tga", "TGA images (plain, colour-mapped, run-length), read and converted", TgaSeeds,
                    [] { return new NiTGAReader(); }),
        ImageTarget("bmp", "BMP images (4, 8, 24, 32 bits), read and converted", BmpSeeds,
                    [] { return new NiBMPReader(); }),
        ImageTarget("sgi", "SGI images (verbatim and run-length), read and converted", SgiSeeds,
                    [] { return new NiSGIReader(); }),
        ImageTarget("dds", "DDS images (DXT, masks, float, cube maps), read and converted", DdsSeeds,
                    [] { return new NiDDSReader(); }),
        ImageTarget("nif-image", "NIF files read as images, read and converted", NifImageSeeds,
                    [] { return new NiNIFImageReader(); },
                    [] { return std::vector<Bytes>{MakeHugeObjectCountImage()}; }),
    };
}

} // namespace engine_fuzz
