// Pixel data and palettes: level tables, copies, equality, byte swapping, NIF blocks of every layout
// version, refused blocks, debug strings and the placeholder images.
#include "ImageTestSupport.h"
#include "support/NifFileBuilder.h"

#include "engine/main/image/NiErrorPixelData.h"
#include "engine/main/object/NifVersion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using F = NiPixelFormat;
using NiPixelDataStream = test::ImageTest;
using test::NifBytes;
using test::NifFileSpec;

namespace {

// Returns one entry more than the image has levels: the start of each level, then the offset just
// past the last one, which is the size of a face. A chain of 4 levels yields 5 numbers.
std::vector<uint32_t> Offsets(const NiPixelData& image)
{
    std::vector<uint32_t> offsets;
    // The bound is inclusive on purpose. Without the extra step the end offset would be missing,
    // and a last level of the wrong size would go unnoticed.
    for (uint32_t level = 0; level <= image.GetNumMipmapLevels(); ++level) {
        offsets.push_back(image.GetOffsetInBytes(level));
    }
    return offsets;
}

// Writes every level of every face through the level 0 pointer, which works because the levels of
// a face lie one after another. The face term makes faces differ at the same index: byte 10 is 70
// in face 0 and 70 + 155 = 225 in face 5. An image without faces is left alone.
void FillPattern(NiPixelData& image)
{
    for (uint32_t face = 0; face < image.GetNumFaces(); ++face) {
        uint8_t* bytes = image.GetPixels(0, face);
        for (uint32_t i = 0; i < image.GetFaceSizeInBytes(); ++i) {
            bytes[i] = static_cast<uint8_t>(i * 7 + face * 31);
        }
    }
}

// One channel slot as stored in a file, 10 bytes once written. The sign is kept as a raw byte
// instead of a bool so that a test can store values such as 7.
struct Component {
    uint32_t kind;
    uint32_t representation;
    uint8_t bits;
    uint8_t signedByte;
};

// A pixel-format record of the 10.3.0.3+ layout.
void WriteFormat(NifBytes& b, uint32_t version, uint32_t format, uint8_t bitsPerPixel, bool srgb,
                 const std::vector<Component>& components)
{
    // These fixed fields take 18 bytes. With the four slots of 10 bytes below, the record is 58
    // bytes long, or 59 when the sRGB byte is present.
    b.U32(format).U8(bitsPerPixel).U32(0xFFFFFFFF).U32(0).U8(1).U32(0);
    if (version >= NifPackVersion(20, 3, 0, 4)) {
        b.U8(srgb ? 1 : 0);
    }
    // Four slots are written whatever the list holds, because the record has a fixed length:
    // missing channels become empty slots and entries after the fourth are dropped.
    for (size_t i = 0; i < 4; ++i) {
        const Component c = i < components.size() ? components[i] : Component{F::COMP_EMPTY, F::REP_UNKNOWN, 0, 0};
        b.U32(c.kind).U32(c.representation).U8(c.bits).U8(c.signedByte);
    }
}

const std::vector<Component> RGBA32_COMPONENTS = {{F::COMP_RED, F::REP_NORM_INT, 8, 0},
                                                  {F::COMP_GREEN, F::REP_NORM_INT, 8, 0},
                                                  {F::COMP_BLUE, F::REP_NORM_INT, 8, 0},
                                                  {F::COMP_ALPHA, F::REP_NORM_INT, 8, 0}};

// The rest of a one-level pixel-data block after the format: no palette, the tables, the pixels.
void WriteOneLevel(NifBytes& b, uint32_t version, uint32_t width, uint32_t height, uint32_t stride, uint32_t faces,
                   const std::vector<uint8_t>& pixels)
{
    // With a single level, the face size is also the size of that level: 2 x 1 pixels of 4 bytes
    // give 8. The pixel vector is not checked against it, so the caller must pass faceSize * faces
    // bytes.
    const uint32_t faceSize = width * height * stride;
    b.U32(0xFFFFFFFF).U32(1).U32(stride).U32(width).U32(height).U32(0).U32(faceSize);
    // Older layouts have no face count, so the argument is ignored for them and the loaded image
    // is expected to have one face.
    if (version >= NifPackVersion(10, 3, 0, 6)) {
        b.U32(faces);
    }
    b.Bytes(pixels);
}

// Wraps the block as the only object and the only top object. The version must be the one the
// block was written for, since the header tells the reader which fields to expect.
NifFileSpec OneBlockFile(uint32_t version, const NifBytes& block)
{
    NifFileSpec spec;
    spec.version = version;
    spec.types = {"NiPixelData"};
    spec.AddBlock(0, block);
    spec.tops = {0};
    return spec;
}

// Gives null when the load fails, when there is not exactly one top object, or when that object is
// of another type. The caller supplies the stream so that it can still read the error afterwards,
// and the returned smart pointer keeps the image alive when the stream is loaded again.
NiPixelDataPtr LoadOne(const std::vector<uint8_t>& file, NifStream& stream)
{
    if (!stream.LoadBuffer(file.data(), static_cast<uint32_t>(file.size())) || stream.GetTopObjectCount() != 1) {
        return nullptr;
    }
    return NiTypeCastTo<NiPixelData>(stream.GetTopObjectAt(0));
}

} // namespace

TEST(NiPixelData, LevelTablesFollowTheMipmapChainOfEachFormat)
{
    struct Case {
        uint32_t width, height;
        const NiPixelFormat* format;
        std::vector<uint32_t> offsets;
    };
    // Each list ends with the face size. For 256 x 128 at 4 bytes, level 0 takes 131072 bytes and
    // level 1 takes 128 * 64 * 4 = 32768, so level 2 starts at 163840. For 3 x 5 at 3 bytes, the
    // levels are 3 x 5, 1 x 2 and 1 x 1, taking 45, 6 and 3 bytes.
    const Case cases[] = {
        {256, 128, &F::RGBA32, {0, 131072, 163840, 172032, 174080, 174592, 174720, 174752, 174760, 174764}},
        {8, 8, &F::DXT1, {0, 32, 40, 48, 56}},        // every level at least one block
        {8, 8, &F::DXT5, {0, 64, 80, 96, 112}},
        {4, 4, &F::PAL4, {0, 8, 10, 10}},             // a 1x1 4-bit level takes no byte
        {3, 5, &F::RGB24, {0, 45, 51, 54}},            // sides halve down to 1
    };
    for (const Case& c : cases) {
        // A level count of 0 asks for the full chain down to 1 x 1.
        NiPixelData image(c.width, c.height, *c.format, 0, 1);
        ASSERT_TRUE(image.HasStorage());
        EXPECT_EQ(Offsets(image), c.offsets) << c.width << "x" << c.height;
        EXPECT_EQ(image.GetNumMipmapLevels(), c.offsets.size() - 1);
        // The stride is in whole bytes, rounded down, so a 4-bit format has a stride of 0. Level
        // sizes therefore cannot be derived from the stride for such formats.
        EXPECT_EQ(image.GetPixelStride(), c.format->GetBitsPerPixel() / 8u);
        const uint32_t last = image.GetNumMipmapLevels() - 1;
        EXPECT_EQ(image.GetWidth(last), 1u);
        EXPECT_EQ(image.GetHeight(last), 1u);
        EXPECT_EQ(image.GetRevisionID(), 1u);
    }
    // The longer side decides the count, and a zero side gives no levels at all. 257 halves to 128
    // with the remainder dropped, so it needs 9 levels just as 256 does.
    EXPECT_EQ(NiPixelData::ComputeMipmapLevels(0, 16), 0u);
    EXPECT_EQ(NiPixelData::ComputeMipmapLevels(1, 1), 1u);
    EXPECT_EQ(NiPixelData::ComputeMipmapLevels(256, 200), 9u);
    EXPECT_EQ(NiPixelData::ComputeMipmapLevels(257, 1), 9u);
}

TEST(NiPixelData, FacesArePackedAtTheStrideOfOneFaceAndAccessorsRefuseWhatIsNotThere)
{
    NiPixelData cube(4, 4, F::RGB24, 0, 6);
    ASSERT_TRUE(cube.HasStorage());
    // The three levels hold 16, 4 and 1 pixels of 3 bytes, 63 bytes in all. Level 1 of face 2
    // therefore starts 2 * 63 + 48 = 174 bytes into the buffer.
    EXPECT_EQ(cube.GetFaceSizeInBytes(), 48u + 12 + 3);
    EXPECT_EQ(cube.GetTotalSizeInBytes(), 6u * 63);
    EXPECT_EQ(cube.GetPixels(1, 2), cube.GetPixels(0, 0) + 2 * 63 + 48);
    // Valid levels are 0 to 2 and valid faces 0 to 5, so these are the first indices out of range.
    // Pointers come back null and sizes come back 0.
    EXPECT_EQ(cube.GetPixels(3, 0), nullptr);
    EXPECT_EQ(cube.GetPixels(0, 6), nullptr);
    EXPECT_EQ(cube.GetWidth(3), 0u);

    const NiPixelData empty;
    EXPECT_FALSE(empty.HasStorage());
    EXPECT_EQ(empty.GetNumMipmapLevels(), 0u);
    EXPECT_EQ(empty.GetNumFaces(), 0u);
    EXPECT_EQ(empty.GetFaceSizeInBytes(), 0u);
    EXPECT_EQ(empty.GetPixels(), nullptr);
}

TEST(NiPixelData, ImagesBeyondTheSizeLimitAreLeftEmptyInsteadOfOverflowing)
{
    // One face alone would need 65535 * 65535 * 16 bytes, about 68.7 billion, which does not fit
    // in 32 bits. The constructor reports this through an image without storage, so callers have
    // to test HasStorage.
    const NiPixelData huge(65535, 65535, F::RGBA128, 1, 6);
    EXPECT_FALSE(huge.HasStorage());
    EXPECT_EQ(huge.GetPixels(), nullptr);
    EXPECT_EQ(huge.GetNumMipmapLevels(), 0u);
    // A request for too many levels is cut to the maximum instead of being refused, even though a
    // 4 x 4 image needs only 3 to reach 1 x 1.
    const NiPixelData manyLevels(4, 4, F::RGB24, 40, 1);
    EXPECT_EQ(manyLevels.GetNumMipmapLevels(), NiPixelData::MAX_MIPMAP_LEVELS);

    // An empty side or no face is no image: no row, column or face of pixels is made up for it.
    struct Empty {
        uint32_t width, height, faces;
    };
    // Each entry has at least one zero among its sides and face count. If a zero height were
    // rounded up to 1, the first would claim 33554433 * 4 = 134217732 bytes per face.
    for (const Empty& e : {Empty{33554433u, 0u, 6u}, Empty{0u, 4u, 1u}, Empty{0u, 0u, 1u}, Empty{4u, 4u, 0u}}) {
        const NiPixelData empty(e.width, e.height, F::RGBA32, 1, e.faces);
        EXPECT_FALSE(empty.HasStorage()) << e.width << " x " << e.height << " x " << e.faces;
        EXPECT_EQ(empty.GetNumMipmapLevels(), 0u) << e.width << " x " << e.height << " x " << e.faces;
    }
}

TEST(NiPixelData, CopyHasEveryFaceAndItsOwnPaletteAndDiffersAfterOneFaceChanges)
{
    NiPixelDataPtr cube = new NiPixelData(8, 8, F::PAL8, 0, 6);
    FillPattern(*cube);
    cube->SetPalette(test::MakeGreyPalette(false));
    NiPixelDataPtr copy = new NiPixelData(*cube);
    EXPECT_TRUE(copy->IsEqualTo(cube));
    EXPECT_EQ(copy->GetNumFaces(), 6u);
    // The last level of the last face is a single byte at the very end of the buffer, so a copy
    // that stopped after the first face or level would fail here.
    EXPECT_EQ(test::LevelBytes(*copy, 3, 5), test::LevelBytes(*cube, 3, 5));
    ASSERT_NE(copy->GetPalette(), nullptr);
    EXPECT_NE(copy->GetPalette(), cube->GetPalette()) << "a palette of its own";
    EXPECT_TRUE(copy->GetPalette()->IsEqualTo(cube->GetPalette()));

    copy->GetPixels(0, 5)[10] ^= 1;
    EXPECT_FALSE(copy->IsEqualTo(cube)) << "a byte of face 5";
    // Flipping the same bit again restores the pixels. The next comparison can then fail only
    // because of the palette.
    copy->GetPixels(0, 5)[10] ^= 1;
    copy->GetPalette()->GetEntries()[3].m_ucGreen ^= 1;
    EXPECT_FALSE(cube->IsEqualTo(copy)) << "a palette entry";

    // Equality is not symmetric: the palette of the object the call is made on decides whether
    // palettes are compared. Swapping the operands changes the result.
    NiPixelDataPtr withoutPalette = new NiPixelData(*cube);
    withoutPalette->SetPalette(nullptr);
    EXPECT_FALSE(cube->IsEqualTo(withoutPalette)) << "the other side lacks the palette";
    EXPECT_TRUE(withoutPalette->IsEqualTo(cube)) << "without a palette here, palettes are not compared";
}

TEST(NiPixelData, SwapByteOrderNeedsOneComponentWidthOrSixteenBitPixels)
{
    std::vector<uint8_t> bytes(8);
    for (uint8_t i = 0; i < 8; ++i) {
        bytes[i] = i;
    }
    // Four 16-bit channels are swapped two bytes at a time. The format must change along with the
    // bytes, otherwise the pixels would be read in the wrong order.
    NiPixelDataPtr halves = test::MakeImage(1, 1, F::RGBA64, bytes);
    ASSERT_TRUE(halves->SwapByteOrder());
    EXPECT_EQ(test::LevelBytes(*halves), (std::vector<uint8_t>{1, 0, 3, 2, 5, 4, 7, 6}));
    EXPECT_EQ(halves->GetPixelFormat(), F::RGBA64_BE);

    // Channels of 8 bits have no byte order. The call returns false and must leave both pixels and
    // format as they were.
    NiPixelDataPtr bytes8 = test::MakeImage(2, 1, F::RGBA32, bytes);
    EXPECT_FALSE(bytes8->SwapByteOrder());
    EXPECT_EQ(test::LevelBytes(*bytes8), bytes) << "unchanged";
    EXPECT_EQ(bytes8->GetPixelFormat(), F::RGBA32);

    // The channels are 5, 6 and 5 bits wide, so there is no common width, but each pixel is one
    // 16-bit word and can be swapped as a whole.
    NiPixelDataPtr mixed = test::MakeImage(4, 1, F::BGR565, bytes);
    ASSERT_TRUE(mixed->SwapByteOrder()) << "16-bit pixels swap whatever their channels";
    EXPECT_EQ(test::LevelBytes(*mixed), (std::vector<uint8_t>{1, 0, 3, 2, 5, 4, 7, 6}));
    EXPECT_EQ(mixed->GetPixelFormat(), F::BGR565_BE);

    // Two 32-bit channels are reversed in groups of four bytes, not two.
    NiPixelDataPtr floats = test::MakeImage(1, 1, F::RG64, bytes);
    ASSERT_TRUE(floats->SwapByteOrder());
    EXPECT_EQ(test::LevelBytes(*floats), (std::vector<uint8_t>{3, 2, 1, 0, 7, 6, 5, 4}));
}

TEST(NiPixelData, DebugStringsNameTheSizes)
{
    // The five levels take 384 + 96 + 24 + 6 + 3 = 513 bytes, and six faces take 3078. These are
    // the two sizes expected below.
    NiPixelData image(16, 8, F::RGB24, 0, 6);
    NiDebugStringList lines;
    image.CollectDebugStrings(lines);
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < lines.GetSize(); ++i) {
        texts.emplace_back(lines.GetAt(i));
    }
    // The texts were copied into std::string first, because the list's own strings are gone after
    // this call.
    FreeDebugStrings(lines);
    const std::vector<std::string> expected = {"--- NiPixelData ---", "Width = 16", "Height = 8",
                                               "m_uiMipmapLevels = 5", "m_uiFaces = 6",
                                               "TotalSizeInBytes = 3078", "FaceSizeInBytes = 513"};
    // Base classes put their lines in front, so only the last seven are compared exactly. This
    // check has to stop the test before `end() - 7` could step outside the vector.
    ASSERT_GE(texts.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(texts.end() - 7, texts.end()), expected);
    EXPECT_EQ(texts.front(), "--- NiObject ---");
}

TEST_F(NiPixelDataStream, PixelDataWithPaletteSurvivesANifRoundTrip)
{
    NiPixelDataPtr cube = new NiPixelData(8, 4, F::PALA8, 0, 6);
    FillPattern(*cube);
    cube->SetPalette(test::MakeGreyPalette(true));
    NiPixelDataPtr plain = new NiPixelData(3, 3, F::RGB24, 1, 1);
    FillPattern(*plain);

    NifStream out;
    out.InsertTopObject(cube);
    out.InsertTopObject(plain);
    // An image without pixels has to survive saving as well: it must load as a valid object with
    // no levels and no faces.
    out.InsertTopObject(new NiPixelData());
    char* buffer = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(out.SaveBuffer(buffer, size));
    NifStream in;
    const bool loaded = in.LoadBuffer(buffer, size);
    // The buffer made by SaveBuffer belongs to the caller. It is freed before the assertion so
    // that a failed load does not leak it, and the loaded objects are used only after it is gone.
    NiMemFree(buffer);
    ASSERT_TRUE(loaded) << in.GetLastErrorText();
    ASSERT_EQ(in.GetTopObjectCount(), 3u);
    auto* back = NiTypeCastTo<NiPixelData>(in.GetTopObjectAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqualTo(cube));
    ASSERT_NE(back->GetPalette(), nullptr);
    EXPECT_TRUE(back->GetPalette()->GetHasAlpha());
    EXPECT_TRUE(in.GetTopObjectAt(1)->IsEqualTo(plain));
    auto* empty = NiTypeCastTo<NiPixelData>(in.GetTopObjectAt(2));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetNumMipmapLevels(), 0u);
    EXPECT_EQ(empty->GetNumFaces(), 0u);
}

TEST_F(NiPixelDataStream, OldFilesDescribeTheFormatByMasks)
{
    const uint32_t version = NifPackVersion(10, 2, 0, 0);
    NifBytes block;
    // The masks take 5, 6 and 5 bits of a 16-bit pixel and the fourth is 0. The stored format word
    // says RGBA, yet the result is an unknown format that keeps its 16 bits: the masks decide, not
    // the word.
    block.U32(F::FORMAT_RGBA).U32(0xF800).U32(0x7E0).U32(0x1F).U32(0).U32(16).U32(0).U32(0).U32(0);
    WriteOneLevel(block, version, 1, 1, 2, 1, {0x12, 0x34});
    NifStream stream;
    NiPixelDataPtr image = LoadOne(test::BuildNif(OneBlockFile(version, block)), stream);
    ASSERT_NE(image, nullptr) << stream.GetLastErrorText();
    EXPECT_EQ(image->GetPixelFormat().GetFormat(), F::FORMAT_UNKNOWN);
    EXPECT_EQ(image->GetPixelFormat().GetBitsPerPixel(), 16);
    EXPECT_EQ(image->GetNumFaces(), 1u);
    EXPECT_EQ(test::LevelBytes(*image), (std::vector<uint8_t>{0x12, 0x34}));

    NifBytes bgr;
    // The first mask selects the highest of the three bytes, so the format word RGB still loads as
    // BGR24.
    bgr.U32(F::FORMAT_RGB).U32(0xFF0000).U32(0xFF00).U32(0xFF).U32(0).U32(24).U32(0).U32(0).U32(0);
    WriteOneLevel(bgr, version, 1, 1, 3, 1, {1, 2, 3});
    image = LoadOne(test::BuildNif(OneBlockFile(version, bgr)), stream);
    ASSERT_NE(image, nullptr) << stream.GetLastErrorText();
    EXPECT_EQ(image->GetPixelFormat(), F::BGR24);
}

TEST_F(NiPixelDataStream, FilesBefore20304DeriveSignednessAndHaveNoSrgbByte)
{
    // The stored sign bytes contradict the expected results on purpose: 0 for the offset and the
    // half, which must come out signed, and 1 for red, which must come out unsigned.
    const std::vector<Component> components = {{F::COMP_OFFSET_U, F::REP_NORM_INT, 16, 0},
                                               {F::COMP_RED, F::REP_NORM_INT, 8, 1},
                                               {F::COMP_GREEN, F::REP_HALF, 8, 0}};
    for (const uint32_t version : {NifPackVersion(10, 3, 0, 5), NifPackVersion(20, 2, 0, 7)}) {
        NifBytes block;
        WriteFormat(block, version, F::FORMAT_RENDERERSPECIFIC, 32, false, components);
        WriteOneLevel(block, version, 2, 1, 4, 1, {1, 2, 3, 4, 5, 6, 7, 8});
        NifStream stream;
        NiPixelDataPtr image = LoadOne(test::BuildNif(OneBlockFile(version, block)), stream);
        ASSERT_NE(image, nullptr) << std::hex << version << " " << stream.GetLastErrorText();
        F::Component kind;
        F::Representation representation;
        uint8_t bits = 0;
        bool isSigned = false;
        const NiPixelFormat& format = image->GetPixelFormat();
        EXPECT_FALSE(format.GetSRGB());
        format.GetComponent(0, kind, representation, bits, isSigned);
        EXPECT_TRUE(isSigned) << "offsets are signed";
        format.GetComponent(1, kind, representation, bits, isSigned);
        EXPECT_FALSE(isSigned) << "the stored byte is ignored";
        format.GetComponent(2, kind, representation, bits, isSigned);
        EXPECT_TRUE(isSigned) << "halves are signed";
        EXPECT_EQ(image->GetNumFaces(), 1u);
    }
}

TEST_F(NiPixelDataStream, Files20304AndLaterKeepTheStoredSrgbAndSignednessAndTheFaceCount)
{
    const uint32_t version = NifPackVersion(20, 3, 0, 4);
    std::vector<Component> components = RGBA32_COMPONENTS;
    components[0].signedByte = 7;  // any non-zero byte is true
    NifBytes block;
    WriteFormat(block, version, F::FORMAT_RGBA, 32, true, components);
    // One pixel of 4 bytes for each of the six faces. The values do not matter here.
    std::vector<uint8_t> pixels(4 * 6);
    WriteOneLevel(block, version, 1, 1, 4, 6, pixels);
    NifStream stream;
    NiPixelDataPtr image = LoadOne(test::BuildNif(OneBlockFile(version, block)), stream);
    ASSERT_NE(image, nullptr) << stream.GetLastErrorText();
    EXPECT_TRUE(image->GetPixelFormat().GetSRGB());
    EXPECT_EQ(image->GetNumFaces(), 6u);
    F::Component kind;
    F::Representation representation;
    uint8_t bits = 0;
    bool isSigned = false;
    image->GetPixelFormat().GetComponent(0, kind, representation, bits, isSigned);
    EXPECT_TRUE(isSigned);

    // Saved again (the newest layout) and reloaded: the sRGB byte survives.
    NiPixelDataPtr again = NiTypeCastTo<NiPixelData>(image->StreamCopy());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->GetPixelFormat().GetSRGB());
    EXPECT_TRUE(again->IsEqualTo(image));
}

TEST_F(NiPixelDataStream, PixelDataBlocksThatDoNotFitTheirFormatOrBlockAreRefused)
{
    const uint32_t version = NIF_VERSION_CURRENT;
    struct Case {
        const char* what;
        uint32_t levels;
        uint32_t stride;
        uint32_t width;
        uint32_t firstOffset;
        uint32_t faceSize;
        uint32_t faces;
        uint32_t paletteLink;
        uint32_t pixelBytes;  // bytes really in the block
        // Defaults to one row so that most cases can leave it out. Only the cases with an empty
        // side set it.
        uint32_t height = 1;
    };
    // Where pixel bytes are present, their number often matches the declared size, so that the
    // named fault is what counts. Four pixels of 4 bytes need 16, for example, while the face size
    // and the block both say 12. The palette link 0 points at the pixel-data block itself, an
    // existing object of the wrong type.
    const Case cases[] = {
        {"17 levels", 17, 4, 1, 0, 4, 1, 0xFFFFFFFF, 4},
        {"7 faces", 1, 4, 1, 0, 4, 7, 0xFFFFFFFF, 28},
        {"a stride that is not the format's", 1, 3, 1, 0, 3, 1, 0xFFFFFFFF, 3},
        {"a level smaller than its pixels", 1, 4, 4, 0, 12, 1, 0xFFFFFFFF, 12},
        {"a first offset other than 0", 1, 4, 1, 4, 8, 1, 0xFFFFFFFF, 8},
        {"pixels beyond the block", 1, 4, 1, 0, 4, 1, 0xFFFFFFFF, 2},
        {"a face size beyond any file", 1, 4, 1, 0, 0xFFFFFFF0u, 6, 0xFFFFFFFF, 4},
        {"a palette link to a pixel data", 1, 4, 1, 0, 4, 1, 0, 4},
        {"a level without rows", 1, 4, 33554433, 0, 0, 6, 0xFFFFFFFF, 0, 0},
        {"a level without columns", 1, 4, 0, 0, 0, 1, 0xFFFFFFFF, 0, 7},
        {"levels without a face", 1, 4, 1, 0, 4, 0, 0xFFFFFFFF, 0},
    };
    for (const Case& c : cases) {
        NifBytes block;
        WriteFormat(block, version, F::FORMAT_RGBA, 32, false, RGBA32_COMPONENTS);
        block.U32(c.paletteLink).U32(c.levels).U32(c.stride);
        // All levels repeat the same sides, and their offsets advance by one 4-byte pixel. Only
        // the 17-level case goes round more than once.
        for (uint32_t level = 0; level < c.levels; ++level) {
            block.U32(c.width).U32(c.height).U32(level == 0 ? c.firstOffset : c.firstOffset + level * 4);
        }
        block.U32(c.faceSize).U32(c.faces);
        block.Bytes(std::vector<uint8_t>(c.pixelBytes, 0xAB));
        NifStream stream;
        EXPECT_EQ(LoadOne(test::BuildNif(OneBlockFile(version, block)), stream), nullptr) << c.what;
        // LoadOne also returns null for a wrong type or count, so the error code is needed to
        // prove that the load itself was refused.
        EXPECT_NE(stream.GetLastError(), 0u) << c.what;
    }
}

TEST(NiPalette, CopiesAssignmentAndEquality)
{
    const NiPalette::Entry entries[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    NiPointer<NiPalette> palette = new NiPalette(true, 3, entries);
    EXPECT_EQ(palette->GetNumEntries(), 3u);
    EXPECT_EQ(palette->GetEntries()[2].m_ucAlpha, 12);
    NiPointer<NiPalette> copy = new NiPalette(*palette);
    EXPECT_TRUE(copy->IsEqualTo(palette));
    EXPECT_NE(copy->GetEntries(), palette->GetEntries());

    // The target differs in alpha flag, entry count, revision and renderer data, so the assignment
    // has to replace or reset all four.
    NiPointer<NiPalette> other = new NiPalette(false, 1, entries);
    other->MarkAsChanged();
    other->SetRendererData(new NiPalette::RendererData());
    *other = *palette;
    EXPECT_TRUE(other->IsEqualTo(palette));
    EXPECT_EQ(other->GetRevisionID(), 1u);
    EXPECT_EQ(other->GetRendererData(), nullptr) << "dropped with the old contents";
    *other = *other;
    // Assigning a palette to itself must keep its entries. Code that freed the old entries before
    // copying would fail here.
    EXPECT_TRUE(other->IsEqualTo(palette));

    copy->SetHasAlpha(false);
    EXPECT_FALSE(copy->IsEqualTo(palette));
    EXPECT_FALSE(palette->IsEqualTo(nullptr));
}

TEST(NiPalette, ACountThatCannotBeAllocatedFailsLikeAnyEngineAllocation)
{
    // At four bytes an entry, 2^30 entries need 2^32 bytes, which wraps to 0 in 32 bits. The
    // request must throw instead of yielding a palette with too little memory.
    EXPECT_THROW(NiPalette(false, 1u << 30, nullptr), NiBadAlloc);
}

// --- placeholders --------------------------------------------------------------------------------

class NiErrorPixelDataTest : public testing::Test {
protected:
    // The builder, the pixel format and the cached images are static and outlive a test. Resetting
    // them here, which also happens after a failed assertion, keeps one test from changing the
    // results of the next.
    void TearDown() override
    {
        NiErrorPixelData::SetBuilder(nullptr);
        NiErrorPixelData::SetPixelFormat(F::RGBA32);
        NiErrorPixelData::ReleaseAll();
    }
};

TEST_F(NiErrorPixelDataTest, CheckerBoardsOfTheTwoColoursOfEachCode)
{
    NiPixelData* image = NiErrorPixelData::Get(nullptr, 0x80000004);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(0), 32u);
    EXPECT_EQ(image->GetHeight(0), 32u);
    EXPECT_EQ(image->GetPixelFormat(), F::RGBA32);
    EXPECT_EQ(image->GetNumFaces(), 1u);
    // Works only for images 32 pixels wide with 4 bytes per pixel, because both numbers are fixed
    // here. Row 31, column 31 gives (31 * 32 + 31) * 4 = 4092, the last pixel of the 4096-byte
    // level.
    auto pixel = [&](const NiPixelData* data, uint32_t face, uint32_t row, uint32_t column) {
        const uint8_t* p = data->GetPixels(0, face) + (row * 32 + column) * 4;
        return std::vector<uint8_t>(p, p + 4);
    };
    const std::vector<uint8_t> red = {0xFF, 0x00, 0x00, 0xFF};
    const std::vector<uint8_t> yellow = {0xFF, 0xFF, 0x00, 0xFF};
    EXPECT_EQ(pixel(image, 0, 0, 0), red) << "top-left square";
    // The board has two squares of 16 pixels per side, so column 16 is the first of the right
    // half. Squares on a diagonal share a colour.
    EXPECT_EQ(pixel(image, 0, 0, 16), yellow) << "top-right square";
    EXPECT_EQ(pixel(image, 0, 31, 0), yellow) << "bottom-left square";
    EXPECT_EQ(pixel(image, 0, 31, 31), red) << "bottom-right square";
    EXPECT_EQ(NiErrorPixelData::Get(nullptr, 0x80000004), image) << "cached";

    NiPixelData* cube = NiErrorPixelData::Get(nullptr, 0x80000008);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetNumFaces(), 6u);
    EXPECT_EQ(pixel(cube, 5, 20, 20), (std::vector<uint8_t>{0x00, 0xFF, 0x00, 0xFF}));
    EXPECT_EQ(pixel(cube, 5, 20, 2), (std::vector<uint8_t>{0xFF, 0x00, 0xFF, 0xFF}));
    for (uint32_t code = 0x80000000; code <= 0x80000009; ++code) {
        NiPixelData* placeholder = NiErrorPixelData::Get(nullptr, code);
        ASSERT_NE(placeholder, nullptr) << std::hex << code;
        // The low part of the code is an index from 0 to 9. Indices 2, 7, 8 and 9 are cubes with
        // six faces, the others flat images.
        const bool cubeCode = code == 0x80000002 || code >= 0x80000007;
        EXPECT_EQ(placeholder->GetNumFaces(), cubeCode ? 6u : 1u) << std::hex << code;
    }
    EXPECT_EQ(NiErrorPixelData::Get(nullptr, 4), nullptr) << "bit 31 clear";
    EXPECT_EQ(NiErrorPixelData::Get(nullptr, 0x8000000A), nullptr) << "index 10";
}

TEST_F(NiErrorPixelDataTest, AnotherFormatRebuildsTheImagesInIt)
{
    // A smart pointer is needed here. It keeps the old image alive once the cache lets go of it,
    // so the new image cannot land at the same address and make the comparison below meaningless.
    NiPixelDataPtr before = NiErrorPixelData::Get(nullptr, 0x80000001);
    NiErrorPixelData::SetPixelFormat(F::BGR565);
    NiPixelData* image = NiErrorPixelData::Get(nullptr, 0x80000001);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image, before.Get()) << "the cache was dropped";
    EXPECT_EQ(image->GetPixelFormat(), F::BGR565);
    const uint8_t* pixels = image->GetPixels();
    EXPECT_EQ(pixels[0] | (pixels[1] << 8), 0x001F) << "blue in the low bits";
    // Pixels are now 2 bytes wide, so column 16 of the first row starts at byte 32. 0xFFE0 sets
    // the 5 red and 6 green bits and leaves blue at 0.
    EXPECT_EQ(pixels[32] | (pixels[33] << 8), 0xFFE0) << "yellow";
}

TEST_F(NiErrorPixelDataTest, TheBuilderHookIsCalledForNegativeCodesAndRestoredWhenCleared)
{
    // Static because the hook is a lambda without captures and could not reach an ordinary local.
    // It is set to 0 again on the next line since its value survives when the test is run
    // repeatedly in one process.
    static uint32_t s_uiCalls = 0;
    s_uiCalls = 0;
    NiErrorPixelData::SetBuilder([](NiTexture*, uint32_t) -> NiPixelData* {
        ++s_uiCalls;
        return nullptr;
    });
    EXPECT_EQ(NiErrorPixelData::Get(nullptr, 0x80000004), nullptr);
    EXPECT_EQ(NiErrorPixelData::Get(nullptr, 0x00000004), nullptr);
    // The second request has bit 31 clear and is turned away before the hook is reached, so only
    // the first one counts.
    EXPECT_EQ(s_uiCalls, 1u);
    NiErrorPixelData::SetBuilder(nullptr);
    // Clearing the hook brings the built-in images back. The null returned by the hook for this
    // same code must not have been kept in the cache.
    EXPECT_NE(NiErrorPixelData::Get(nullptr, 0x80000004), nullptr);
}
