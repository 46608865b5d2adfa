// Image files are outside input: every broken header, size, colour count, palette and run below must
// give a clean failure. The engine environment's tracking allocator reports any write past a block,
// so an overrun fails the run even where the read itself gives the expected null.
#include "support/ImageFileWriters.h"
#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;
using NiImageReaderMalformed = test::ImageTest;

namespace {

// One file to try. The text in what is printed when an expectation fails, since many cases share
// one file name, and name carries the extension that goes with the format of the bytes.
struct Malformed {
    const char* what;
    const char* name;
    // The complete file contents, already serialised, so a case holds no reference to the writer
    // object that produced it.
    Bytes bytes;
};

// Smallest useful true-colour image: 2 x 2 pixels at 3 bytes each give the 12 pixel bytes. Each
// call returns a fresh object, so a case can change it without affecting the next one.
test::TgaFile GoodTga()
{
    test::TgaFile tga;
    tga.width = 2;
    tga.height = 2;
    tga.pixels.assign(12, 7);
    return tga;
}

// Starts from GoodTga and turns it into an indexed image. The map has 4 entries of 24 bits, hence
// 12 map bytes, and the pixels shrink to one index byte each.
test::TgaFile MappedTga()
{
    test::TgaFile tga = GoodTga();
    tga.imageType = 1;
    tga.depth = 8;
    tga.colourMapType = 1;
    tga.colourMapLength = 4;
    tga.colourMapEntrySize = 24;
    tga.colourMap.assign(12, 1);
    // Index 2 lies inside the 4-entry map, so the unbroken file has no out-of-range index. A case
    // that shrinks the map must keep this in mind.
    tga.pixels.assign(4, 2);
    return tga;
}

// Applies one change to a private copy and serialises it. The default argument is evaluated anew
// for every call, and passing MappedTga() instead makes the same change work on the indexed image.
// Fields that depend on each other, such as depth and pixel bytes, are not adjusted; a case must
// set both if it wants them to agree.
Bytes Tga(const std::function<void(test::TgaFile&)>& change, test::TgaFile tga = GoodTga())
{
    change(tga);
    return tga.Bytes();
}

test::BmpFile GoodBmp()
{
    test::BmpFile bmp;
    bmp.width = 2;
    bmp.height = 2;
    // Two rows of 8 bytes. BMP pads each row to a multiple of 4 bytes, so the count follows from
    // the padded row and not just from the pixels.
    bmp.pixels.assign(16, 7);
    return bmp;
}

// Same pattern as Tga, but there is a single base image, so palette cases have to set bit count,
// colours, palette and pixels themselves.
Bytes Bmp(const std::function<void(test::BmpFile&)>& change)
{
    test::BmpFile bmp = GoodBmp();
    change(bmp);
    return bmp.Bytes();
}

// The signature is damaged in the finished bytes, after serialisation, where the other BMP changes
// are made on the writer's fields beforehand.
Bytes BmpWithBadMagic()
{
    Bytes bytes = GoodBmp().Bytes();
    // A BMP starts with the letters BM, so replacing the first byte alone spoils the signature and
    // leaves every size and offset intact.
    bytes[0] = 'X';
    return bytes;
}

// The lambda may be empty, as in the truncation case and the baselines, which then yields the
// default file with this data.
Bytes Dds(const std::function<void(test::DdsFile&)>& change)
{
    test::DdsFile dds;
    // Eight bytes are one DXT1 block, which covers 4 x 4 pixels.
    dds.data.assign(8, 0x55);
    change(dds);
    return dds.Bytes();
}

Bytes Sgi(const std::function<void(test::SgiFile&)>& change)
{
    test::SgiFile sgi;
    sgi.xSize = 2;
    sgi.ySize = 2;
    // One byte for each of the 2 x 2 samples of a single plane.
    sgi.data.assign(4, 9);
    change(sgi);
    return sgi.Bytes();
}

// Cuts a finished file to its first bytes. The argument keep must be smaller than the file,
// because resize would otherwise append zeros and make the file longer.
Bytes Truncated(Bytes bytes, size_t keep)
{
    bytes.resize(keep);
    return bytes;
}

// Sizes used by the DDS and SGI cases: a DDS header with its magic is 128 bytes, so keeping 100
// cuts into it, and an SGI header is 512, so keeping 300 does too. An 8 x 8 DXT1 chain of four
// levels needs 32 + 8 + 8 + 8 = 56 bytes and gets 40. Run-length SGI of two rows needs two tables
// of 2 x 4 bytes, 16 in all, and gets 12.
std::vector<Malformed> Cases()
{
    // A TGA header is 18 bytes: keeping 10 cuts the header, keeping 25 leaves 7 of the 12 pixel
    // bytes, and keeping 40 leaves 22 of the 200 id bytes. The map case adds up to 0xFF + 0x3F00 =
    // 0x3FFF. In the last packet case 0x81 repeats a pixel twice, but only 1 of its 3 value bytes
    // follows.
    std::vector<Malformed> cases = {
        // TGA
        {"a TGA header cut short", "a.tga", Truncated(GoodTga().Bytes(), 10)},
        {"TGA image type 0", "a.tga", Tga([](auto& t) { t.imageType = 0; })},
        {"TGA image type 32", "a.tga", Tga([](auto& t) { t.imageType = 32; })},
        {"TGA width 0", "a.tga", Tga([](auto& t) { t.width = 0; })},
        {"TGA height 0", "a.tga", Tga([](auto& t) { t.height = 0; })},
        {"direct TGA of 4-bit pixels", "a.tga", Tga([](auto& t) { t.depth = 4; })},
        {"TGA depth 12", "a.tga", Tga([](auto& t) { t.depth = 12; })},
        {"an id field longer than the file", "a.tga", Truncated(Tga([](auto& t) { t.id = std::string(200, 'x'); }), 40)},
        {"TGA pixels cut short", "a.tga", Truncated(GoodTga().Bytes(), 25)},
        {"huge TGA in a small file", "a.tga", Tga([](auto& t) { t.width = t.height = 65535; })},
        {"colour-mapped TGA without a colour map", "a.tga",
         Tga([](auto& t) { t.colourMapType = 0; t.colourMap.clear(); }, MappedTga())},
        {"colour map reaching 0x3FFF entries", "a.tga",
         Tga([](auto& t) { t.colourMapLength = 0x3F00; t.firstIndex = 0xFF; }, MappedTga())},
        {"colour-map entries of 20 bits", "a.tga", Tga([](auto& t) { t.colourMapEntrySize = 20; }, MappedTga())},
        {"colour map longer than the file", "a.tga", Tga([](auto& t) { t.colourMapLength = 3000; }, MappedTga())},
        {"16-bit indices", "a.tga", Tga([](auto& t) { t.depth = 16; t.pixels.assign(8, 0); }, MappedTga())},
        {"8-bit indices into a 16-entry map", "a.tga",
         Tga([](auto& t) { t.colourMapLength = 16; t.colourMap.assign(48, 1); }, MappedTga())},
        {"4-bit indices into a 256-entry map", "a.tga",
         Tga([](auto& t) { t.depth = 4; t.colourMapLength = 256; t.colourMap.assign(768, 1); t.pixels.assign(2, 0); },
             MappedTga())},
        {"run-length 4-bit indices", "a.tga",
         Tga([](auto& t) { t.imageType = 9; t.depth = 4; t.colourMapLength = 16; t.colourMap.assign(48, 1); },
             MappedTga())},
        {"4-bit indices of a 1-pixel-wide image", "a.tga",
         Tga([](auto& t) { t.depth = 4; t.width = 1; t.colourMapLength = 16; t.colourMap.assign(48, 1); },
             MappedTga())},
        {"run-length packets that run out of file", "a.tga",
         Tga([](auto& t) { t.imageType = 10; t.pixels = {0x80, 1, 2, 3, 0x05, 1, 2}; })},
        {"a repeat packet whose value is missing", "a.tga",
         Tga([](auto& t) { t.imageType = 10; t.pixels = {0x80, 1, 2, 3, 0x80, 1, 2, 3, 0x81, 1}; })},

        // BMP
        {"BMP magic", "a.bmp", BmpWithBadMagic()},
        {"BMP information header of 12 bytes", "a.bmp", Bmp([](auto& b) { b.infoSize = 12; })},
        {"BMP of 16-bit pixels", "a.bmp", Bmp([](auto& b) { b.bitCount = 16; })},
        {"BMP of 1-bit pixels", "a.bmp", Bmp([](auto& b) { b.bitCount = 1; })},
        {"BMP run-length 8", "a.bmp", Bmp([](auto& b) { b.bitCount = 8; b.compression = 1; })},
        {"BMP run-length 4", "a.bmp", Bmp([](auto& b) { b.bitCount = 4; b.compression = 2; })},
        {"BMP width 0", "a.bmp", Bmp([](auto& b) { b.width = 0; })},
        {"BMP negative width", "a.bmp", Bmp([](auto& b) { b.width = -2; })},
        {"BMP height 0", "a.bmp", Bmp([](auto& b) { b.height = 0; })},
        {"BMP of the most negative height", "a.bmp", Bmp([](auto& b) { b.height = INT32_MIN; })},
        {"huge BMP in a small file", "a.bmp", Bmp([](auto& b) { b.width = 65535; b.height = -65535; })},
        {"BMP wider than 65535", "a.bmp", Bmp([](auto& b) { b.width = 70000; })},
        {"300 colours for 8-bit pixels", "a.bmp",
         Bmp([](auto& b) { b.bitCount = 8; b.colours = 300; b.palette.assign(1200, 0); b.pixels.assign(8, 0); })},
        {"palette longer than the file", "a.bmp",
         Bmp([](auto& b) { b.bitCount = 8; b.colours = 256; b.palette.assign(100, 0); b.pixels.clear(); })},
        {"BMP pixels cut short", "a.bmp", Truncated(GoodBmp().Bytes(), 60)},
        {"a pixel offset beyond the file", "a.bmp", Bmp([](auto& b) { b.pixelOffset = 100000; b.pixels.clear(); })},

        // DDS
        {"DDS magic", "a.dds", Dds([](auto& d) { d.magic = 0x12345678; })},
        {"DDS header size 100", "a.dds", Dds([](auto& d) { d.headerSize = 100; })},
        {"DDS flags without the pixel format", "a.dds", Dds([](auto& d) { d.flags = 0x0007; })},
        {"a volume texture (flag and depth)", "a.dds", Dds([](auto& d) { d.flags |= 0x800000; d.depth = 4; })},
        {"a volume texture (caps)", "a.dds", Dds([](auto& d) { d.caps2 = 0x200000; })},
        {"an unknown four-character code", "a.dds", Dds([](auto& d) { d.fourCC = test::FourCC("ATI2"); })},
        {"8-bit mask pixels", "a.dds", Dds([](auto& d) { d.formatFlags = 0x40; d.bitCount = 8; d.masks[0] = 0xE0; })},
        {"neither code nor masks", "a.dds", Dds([](auto& d) { d.formatFlags = 0x2; })},
        {"caps without the texture bits", "a.dds", Dds([](auto& d) { d.caps1 = 0; })},
        {"a cube map of five faces", "a.dds", Dds([](auto& d) { d.caps1 = 0x1008; d.caps2 = 0x200 | 0xF800; })},
        {"20 mipmap levels", "a.dds",
         Dds([](auto& d) { d.caps1 = 0x401008; d.mipmapCount = 20; d.data.assign(20 * 8, 0); })},
        {"DDS width 0", "a.dds", Dds([](auto& d) { d.width = 0; })},
        {"DXT data cut short", "a.dds", Dds([](auto& d) { d.data.resize(5); })},
        {"a mipmap chain cut short", "a.dds",
         Dds([](auto& d) { d.width = d.height = 8; d.caps1 = 0x401008; d.mipmapCount = 4; d.data.assign(40, 0); })},
        {"huge DDS in a small file", "a.dds", Dds([](auto& d) { d.width = d.height = 0xFFFFFFF0u; })},
        {"a DDS header cut short", "a.dds", Truncated(Dds([](auto&) {}), 100)},

        // SGI
        {"SGI magic", "a.sgi", Sgi([](auto& s) { s.magic = 473; })},
        {"3 bytes per channel", "a.sgi", Sgi([](auto& s) { s.bytesPerChannel = 3; })},
        {"5 channels", "a.sgi", Sgi([](auto& s) { s.zSize = 5; s.data.assign(20, 0); })},
        {"no channel", "a.sgi", Sgi([](auto& s) { s.zSize = 0; })},
        {"storage 2", "a.sgi", Sgi([](auto& s) { s.storage = 2; })},
        {"SGI height 0", "a.sgi", Sgi([](auto& s) { s.ySize = 0; })},
        {"SGI planes cut short", "a.sgi", Sgi([](auto& s) { s.data.resize(3); })},
        {"huge SGI in a small file", "a.sgi", Sgi([](auto& s) { s.xSize = s.ySize = 65535; })},
        {"an SGI header cut short", "a.sgi", Truncated(Sgi([](auto&) {}), 300)},
        {"run-length tables cut short", "a.sgi", Sgi([](auto& s) { s.storage = 1; s.data.assign(12, 0); })},
        {"a row starting inside the tables", "a.sgi",
         Sgi([](auto& s) {
             s.storage = 1;
             s.ySize = 1;
             s.xSize = 1;
             // Big-endian offset 0x200 = 512 and length 2, then the packet. With a 512-byte header
             // the two 4-byte tables fill bytes 512 to 519, so this row points at the offset table
             // itself; the first valid start is 520.
             s.data = {0, 0, 2, 0, 0, 0, 0, 2, 0x81, 5};
         })},
        {"a row running out of the data block", "a.sgi",
         Sgi([](auto& s) {
             s.storage = 1;
             s.ySize = 1;
             s.xSize = 4;
             // The packet 0x84 announces 4 literal bytes for the 4-pixel row, and only 2 are
             // there.
             s.data = test::SgiRunLengthBody({{0x84, 1, 2}});
         })},
        {"a row starting past the data block", "a.sgi",
         Sgi([](auto& s) {
             s.storage = 1;
             s.ySize = 1;
             s.xSize = 1;
             // The offset is 0x1000 = 4096, while the file ends after 512 + 10 = 522 bytes.
             s.data = {0, 0, 0x10, 0, 0, 0, 0, 2, 0x81, 5};
         })},
        {"row lengths beyond the file", "a.sgi",
         Sgi([](auto& s) {
             s.storage = 1;
             s.ySize = 1;
             s.xSize = 1;
             // The offset 0x208 = 520 is right, and the length is 0xFFFFFFFF. Added in 32 bits the
             // two wrap round to 519, which looks as if it were inside the file, so the case also
             // covers a bounds check done by plain addition.
             s.data = {0, 0, 2, 8, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 5};
         })},

        // NIF
        {"not a NIF at all", "a.nif", Bytes(64, 0x20)},
    };
    return cases;
}

} // namespace

// Without this test a case could return null merely because its starting file was unreadable, and
// the test below would still pass. A new format or a new starting file needs a baseline here as
// well; the NIF case has none, as its bytes derive from no valid file.
TEST_F(NiImageReaderMalformed, TheUnbrokenFilesTheCasesStartFromLoad)
{
    // Each broken file below changes one thing of one of these, so each fails for its own fault.
    const Malformed baselines[] = {
        {"TGA", "good.tga", GoodTga().Bytes()},
        {"colour-mapped TGA", "good.tga", MappedTga().Bytes()},
        {"BMP", "good.bmp", GoodBmp().Bytes()},
        {"DDS", "good.dds", Dds([](auto&) {})},
        {"SGI", "good.sgi", Sgi([](auto&) {})},
        {"run-length SGI", "good.sgi",
         Sgi([](auto& s) {
             s.storage = 1;
             s.ySize = 1;
             s.xSize = 1;
             // The valid form of the hand-written run-length rows above: offset 520, length 2,
             // then 0x81 for one literal byte of value 5. The cases change the offset or the
             // length and keep the rest.
             s.data = {0, 0, 2, 8, 0, 0, 0, 2, 0x81, 5};
         })},
    };
    // EXPECT instead of ASSERT lets the loop go on, so one unreadable baseline does not hide the
    // others.
    for (const Malformed& c : baselines) {
        EXPECT_NE(Load(c.name, c.bytes), nullptr) << c.what;
    }
}

TEST_F(NiImageReaderMalformed, EveryBrokenFileFailsCleanly)
{
    for (const Malformed& c : Cases()) {
        // Names repeat between cases, so each file is written and read within the same turn of the
        // loop. The path is kept in a local because c_str() is used in the next call.
        const std::string path = Write(c.name, c.bytes);
        EXPECT_EQ(m_spLoader->ReadImageFile(path.c_str(), nullptr), nullptr) << c.what;
    }
}

TEST_F(NiImageReaderMalformed, HeadersThatAreThemselvesBrokenAreRefusedByTheHeaderRead)
{
    // The faults chosen here sit in header fields, so the information read has to notice them
    // without decoding pixels. Data is not grown to match: the 300-colour BMP has no palette bytes
    // to go with its count.
    const Malformed cases[] = {
        {"TGA image type 0", "h.tga", Tga([](auto& t) { t.imageType = 0; })},
        {"direct TGA of 4-bit pixels", "h.tga", Tga([](auto& t) { t.depth = 4; })},
        {"BMP run-length", "h.bmp", Bmp([](auto& b) { b.bitCount = 8; b.compression = 1; })},
        {"BMP 300 colours", "h.bmp", Bmp([](auto& b) { b.bitCount = 8; b.colours = 300; })},
        {"DDS volume", "h.dds", Dds([](auto& d) { d.caps2 = 0x200000; })},
        {"DDS 20 levels", "h.dds", Dds([](auto& d) { d.caps1 = 0x401008; d.mipmapCount = 20; })},
        {"SGI 5 channels", "h.sgi", Sgi([](auto& s) { s.zSize = 5; })},
        {"SGI magic", "h.sgi", Sgi([](auto& s) { s.magic = 1; })},
    };
    for (const Malformed& c : cases) {
        const std::string path = Write(c.name, c.bytes);
        // Fresh outputs for every case, so no value carries over from the one before. Just the
        // return value is checked; what the outputs hold after a refusal is left open.
        NiPixelFormat format;
        bool mipmapped = false;
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t faces = 0;
        EXPECT_FALSE(m_spLoader->ReadImageFileInfo(path.c_str(), format, mipmapped, width, height, faces)) << c.what;
    }
}
