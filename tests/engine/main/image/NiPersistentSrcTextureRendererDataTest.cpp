// Persistent source-texture data in NIF files: the face-size field by version, cube maps, equality
// over every face, the level limit, the debug description and the class registration.
#include "NifTestClasses.h"
#include "support/engine/TestRenderer.h"
#include "TextureTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using test::NifBytes;
using test::NifFileSpec;
using test::TextureTest;

namespace {

using NiPersistentSrcTextureRendererDataTest = TextureTest;

// RGBA32 levels of a square image: 4x4, 2x2, 1x1 and so on.
struct PersistentSpec {
    // Sides are 4, 2 and 1 and then stay at 1, so a face takes 64, 80, 84, 88 bytes and so on as
    // levels are added.
    uint32_t levels = 1;
    uint32_t faces = 1;
    std::optional<uint32_t> faceSize;  // written when set (files from 20.2.0.6 on need it)
    uint32_t platform = NiPersistentSrcTextureRendererData::NI_DX9;
    std::vector<uint32_t> offsets;     // overrides of the computed level offsets
};

// Pixel bytes of one level: 64, 16 and 4 for levels 0 to 2. Valid for those three only, since 4 >>
// 3 is 0 and the result would be 0, whereas PersistentBlock holds the side at 1.
uint32_t LevelBytes(uint32_t level)
{
    const uint32_t side = 4u >> level;
    return side * side * 4;
}

// A block, and the pixel bytes it holds: face f is filled with f + 1.
NifBytes PersistentBlock(const NifFileSpec& spec, const PersistentSpec& data)
{
    NifBytes bytes = spec.NewBlock();
    test::AppendPixelFormat(bytes, NiPixelFormat::RGBA32, spec.version);
    // After the pixel format come a null link, the number of levels and the pixel stride of 4
    // bytes. The order of these writes is the file layout, so none of them can move.
    bytes.U32(NifStream::NULL_LINK).U32(data.levels).U32(4);
    // Running start of the next level: 0, 64, 80, and 84 after three levels. What remains after
    // the loop is both the end offset and the number of bytes in a face.
    uint32_t offset = 0;
    for (uint32_t level = 0; level < data.levels; ++level) {
        const uint32_t side = std::max(1u, 4u >> level);
        // An override replaces the stored number only. The running total still follows the real
        // sizes, so a block with a bad level offset keeps a correct end offset and the right
        // amount of pixel data.
        bytes.U32(side).U32(side).U32(level < data.offsets.size() ? data.offsets[level] : offset);
        offset += side * side * 4;
    }
    bytes.U32(offset);
    // When unset, the field is left out altogether, not written as 0. A wrong choice for the
    // version would shift the face count and platform by 4 bytes.
    if (data.faceSize) {
        bytes.U32(*data.faceSize);
    }
    bytes.U32(data.faces).U32(data.platform);
    for (uint32_t face = 0; face < data.faces; ++face) {
        // Every byte of a face carries the same value, so a read from the wrong face shows at
        // once.
        bytes.Bytes(std::vector<uint8_t>(offset, static_cast<uint8_t>(face + 1)));
    }
    return bytes;
}

std::vector<uint8_t> PersistentFile(uint32_t version, const PersistentSpec& data)
{
    NifFileSpec spec;
    // Set before the block is built, because NewBlock and AppendPixelFormat take the version from
    // this spec.
    spec.version = version;
    spec.types = {"NiPersistentSrcTextureRendererData"};
    // The 0 picks the first name in types; tops below then makes block 0 the object that Load
    // fetches.
    spec.AddBlock(0, PersistentBlock(spec, data));
    spec.tops = {0};
    return test::BuildNif(spec);
}

// Gives null when the stream refuses the file. The stream belongs to the caller so that its error
// code and text can still be read after the failure.
NiPersistentSrcTextureRendererDataPtr Load(NifStream& stream, const std::vector<uint8_t>& file)
{
    if (!stream.LoadBuffer(file.data(), static_cast<uint32_t>(file.size()))) {
        return nullptr;
    }
    return NiTypeCastTo<NiPersistentSrcTextureRendererData>(stream.GetTopObjectAt(0));
}

// Writes the object as the only top object of a new stream and returns the bytes as a vector the
// caller can keep.
std::vector<uint8_t> Save(NiObject* object)
{
    NifStream out;
    out.InsertTopObject(object);
    char* bytes = nullptr;
    uint32_t size = 0;
    // ASSERT macros cannot be used in a function that returns a value, so a failure is recorded
    // and the code carries on. The initial null and 0 then give an empty vector if SaveBuffer left
    // them alone.
    EXPECT_TRUE(out.SaveBuffer(bytes, size));
    std::vector<uint8_t> file(bytes, bytes + size);
    // SaveBuffer hands over a buffer from the engine's allocator, so it is released with NiMemFree
    // once its contents have been copied.
    NiMemFree(bytes);
    return file;
}

} // namespace

TEST_F(NiPersistentSrcTextureRendererDataTest, TheFaceSizeFieldArrivedWith20206)
{
    struct Case {
        uint32_t version;
        std::optional<uint32_t> storedFaceSize;
        uint32_t faceSize;
    };
    // The first two rows expect the same result by different routes: one has no field and falls
    // back to the end offset, the other reads it. The third stores 80, which differs from the end
    // offset of 84, to prove that the stored number is used and not recomputed.
    const Case cases[] = {
        {NifPackVersion(20, 2, 0, 5), std::nullopt, 84},  // 64 + 16 + 4: the end offset
        {NifPackVersion(20, 2, 0, 6), 84, 84},
        {NIF_VERSION_CURRENT, 80, 80},                     // kept as stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version);
        PersistentSpec data;
        data.levels = 3;
        data.faceSize = c.storedFaceSize;
        NifStream stream;
        NiPersistentSrcTextureRendererDataPtr loaded = Load(stream, PersistentFile(c.version, data));
        ASSERT_TRUE(loaded) << stream.GetLastErrorText();
        // A successful load is not enough: if the field were read or skipped in the wrong version,
        // the reader would end 4 bytes off the end of the block.
        EXPECT_STREQ(stream.GetLastErrorText(), "") << "the whole block was read";
        EXPECT_EQ(loaded->GetFaceSize(), c.faceSize);
        EXPECT_EQ(loaded->GetEndOffset(), 84u);
        EXPECT_EQ(loaded->GetNumMipmapLevels(), 3u);
        EXPECT_EQ(loaded->GetWidth(0), 4u);
        EXPECT_EQ(loaded->GetHeight(2), 1u);
        // Level 2 starts after 64 + 16 bytes.
        EXPECT_EQ(loaded->GetOffsetInBytes(2), 80u);
        EXPECT_EQ(loaded->GetPixelStride(), 4u);
        EXPECT_EQ(loaded->GetPixelFormat(), NiPixelFormat::RGBA32);
        EXPECT_EQ(loaded->GetTargetPlatform(), NiPersistentSrcTextureRendererData::NI_DX9);
    }
}

TEST_F(NiPersistentSrcTextureRendererDataTest, ACubeMapHoldsSixFacesOfEveryLevel)
{
    PersistentSpec data;
    data.levels = 3;
    data.faces = 6;
    // One face: 64 + 16 + 4 bytes. Six of them follow in the file.
    data.faceSize = 84;
    NifStream stream;
    NiPersistentSrcTextureRendererDataPtr cube = Load(stream, PersistentFile(NIF_VERSION_CURRENT, data));
    ASSERT_TRUE(cube) << stream.GetLastErrorText();
    EXPECT_STREQ(stream.GetLastErrorText(), "") << "6 x 84 pixel bytes read, no more, no less";
    ASSERT_EQ(cube->GetNumFaces(), 6u);
    for (uint32_t face = 0; face < 6; ++face) {
        for (uint32_t level = 0; level < 3; ++level) {
            // Checking the first and the last byte of each level catches a wrong start as well as
            // a wrong length, for example level 1 at bytes 64 to 79 of its face.
            const uint8_t* pixels = cube->GetPixels(level, face);
            ASSERT_NE(pixels, nullptr);
            EXPECT_EQ(pixels[0], face + 1) << "face " << face << " level " << level;
            EXPECT_EQ(pixels[LevelBytes(level) - 1], face + 1) << "face " << face << " level " << level;
        }
    }
    // Faces run from 0 to 5 and levels from 0 to 2, so both calls are one past the end and must
    // give null, not a pointer into other pixels.
    EXPECT_EQ(cube->GetPixels(0, 6), nullptr);
    EXPECT_EQ(cube->GetPixels(3, 0), nullptr);

    // Saved, loaded back and compared: equal; a change in the second face alone makes them differ.
    const std::vector<uint8_t> saved = Save(cube);
    // A second stream, so the copy is a separate object and the comparison cannot succeed through
    // shared pixels.
    NifStream again;
    NiPersistentSrcTextureRendererDataPtr copy = Load(again, saved);
    ASSERT_TRUE(copy) << again.GetLastErrorText();
    EXPECT_TRUE(copy->IsEqualTo(cube));
    // Level 1 of face 1 holds the value 2, which becomes 0xFD. A comparison that stopped after the
    // first face would still call the two equal.
    copy->GetPixels(1, 1)[0] ^= 0xFF;
    EXPECT_FALSE(copy->IsEqualTo(cube)) << "every face takes part in the comparison";
}

TEST_F(NiPersistentSrcTextureRendererDataTest, RefusesBlocksItCannotHold)
{
    struct Case {
        const char* label;
        PersistentSpec data;
    };
    PersistentSpec tooManyLevels;
    tooManyLevels.levels = 16;
    PersistentSpec badOffsets;
    badOffsets.levels = 2;
    // Level 0 takes 64 bytes, so 64 is the lowest start that does not overlap it.
    badOffsets.offsets = {0, 8};  // level 1 would overlap level 0
    PersistentSpec notFromZero;
    notFromZero.offsets = {4};
    const Case cases[] = {{"16 levels", tooManyLevels}, {"overlapping levels", badOffsets},
                          {"level 0 not at 0", notFromZero}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PersistentSpec data = c.data;
        // The current version needs the field to be present. Its value 0 is not what gets the
        // blocks refused, since the 15-level block below also stores 0 and loads.
        data.faceSize = 0;
        NifStream stream;
        EXPECT_FALSE(Load(stream, PersistentFile(NIF_VERSION_CURRENT, data)));
        // The exact code matters: the refusal has to come from checking the block's values, not
        // from some other load error.
        EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
    }

    // The accepted side of the limit. Its face has 64 + 16 + 13 x 4 = 132 bytes, as levels 2 to 14
    // are all 1 x 1.
    PersistentSpec fifteen;
    fifteen.levels = 15;
    fifteen.faceSize = 0;
    NifStream stream;
    EXPECT_TRUE(Load(stream, PersistentFile(NIF_VERSION_CURRENT, fifteen))) << "15 levels is the limit"
                                                                             << stream.GetLastErrorText();
}

TEST_F(NiPersistentSrcTextureRendererDataTest, NamesItsTargetPlatform)
{
    struct Case {
        uint32_t platform;
        const char* text;
    };
    // The value 7 matches none of the named platforms and must reach the fallback text.
    const Case cases[] = {{0, "NI_ANY - Generic (default)"}, {1, "NI_XENON"}, {2, "NI_PS3"}, {3, "NI_DX9"},
                          {7, "UNKNOWN!"}};
    for (const Case& c : cases) {
        NiPersistentSrcTextureRendererDataPtr data = new NiPersistentSrcTextureRendererData();
        // One level, six faces, 64 bytes a face: 6 x 64 gives the 384 expected as the total size
        // below.
        ASSERT_TRUE(data->AllocateData(1, 6, 64));
        data->SetLevel(0, 4, 4, 0);
        data->SetTargetPlatform(static_cast<NiPersistentSrcTextureRendererData::PlatformID>(c.platform));
        NiDebugStringList lines;
        data->CollectDebugStrings(lines);
        std::vector<std::string> texts;
        for (unsigned int i = 0; i < lines.GetSize(); ++i) {
            // Copied into std::string here, because FreeDebugStrings releases the originals before
            // the comparison.
            texts.emplace_back(lines.GetAt(i));
        }
        FreeDebugStrings(lines);
        // Must be an ASSERT: with fewer than 8 lines, end() - 8 would lie before the start of the
        // vector.
        ASSERT_GE(texts.size(), 8u);
        // Only the last 8 lines are compared, so whatever is listed ahead of them can change
        // without breaking this test.
        const std::vector<std::string> tail(texts.end() - 8, texts.end());
        const std::vector<std::string> expected = {"--- NiPersistentSrcTextureRendererData ---",
                                                   "Width = 4",
                                                   "Height = 4",
                                                   "MipmapLevels = 1",
                                                   "Faces = 6",
                                                   "TotalSizeInBytes = 384",
                                                   "FaceSizeInBytes = 64",
                                                   std::string("TargetPlatform = ") + c.text};
        EXPECT_EQ(tail, expected);
    }
}

TEST_F(NiPersistentSrcTextureRendererDataTest, ResetCreateFunctionPutsTheBaseClassBack)
{
    // A lambda without captures converts to a plain function pointer, which is what allows the
    // registered function to be compared by address.
    const NifStream::CreateFunction substitute = []() -> NiObject* { return new test::TestLinkObject(); };
    NifStream::RegisterStreamableClass("NiPersistentSrcTextureRendererData", substitute);
    EXPECT_EQ(NifStream::FindCreateFunction("NiPersistentSrcTextureRendererData"), substitute);
    // The registry outlives this test, so the call is both the thing being tested and the
    // clean-up. The check before it is an EXPECT so that a failure there cannot skip the reset.
    NiPersistentSrcTextureRendererData::ResetCreateFunction();
    EXPECT_EQ(NifStream::FindCreateFunction("NiPersistentSrcTextureRendererData"),
              &NiPersistentSrcTextureRendererData::CreateObject);
}

TEST_F(NiPersistentSrcTextureRendererDataTest, ATextureWithThePersistentFlagLinksIt)
{
    // Set before loading so that the first width check meets no renderer data and has to use the
    // persistent data; the renderer data is made by hand at the end.
    g_bCreateRendererDataOnLoad = false;
    NifFileSpec spec;
    spec.types = {"NiSourceTexture", "NiPersistentSrcTextureRendererData"};
    NifBytes texture = spec.NewBlock();
    texture.U32(NifStream::NULL_LINK).U32(0).U32(NifStream::NULL_LINK);  // NiObjectNET
    // The three values above take 12 bytes, so the external flag is byte 12, the null link bytes
    // 13 to 16, and the link to block 1 starts at byte 17. The checks on the saved block rely on
    // these positions.
    texture.U8(0).U32(NifStream::NULL_LINK).U32(1).U32(6).U32(2).U32(3).U8(1).U8(0).U8(1);
    spec.AddBlock(0, texture);
    PersistentSpec data;
    data.levels = 3;
    data.faceSize = 84;
    // Has to be the second block added, because the texture refers to it by the number 1.
    spec.AddBlock(1, PersistentBlock(spec, data));
    spec.tops = {0};
    const std::vector<uint8_t> file = test::BuildNif(spec);

    NifStream stream;
    ASSERT_TRUE(stream.LoadBuffer(file.data(), static_cast<uint32_t>(file.size()))) << stream.GetLastErrorText();
    auto* loaded = NiTypeCastTo<NiSourceTexture>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetPersistentSourceRendererData(), nullptr);
    EXPECT_EQ(loaded->GetSourcePixelData(), nullptr);
    EXPECT_EQ(loaded->GetWidth(), 4u) << "from the persistent data";

    // Block 0 is the texture and block 1 the data it links to, the same order as in the file that
    // was loaded.
    const auto blocks = test::SplitBlocks(Save(loaded));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0][12], 0) << "an image: not external";
    EXPECT_EQ(test::ReadU32(blocks[0], 17), 1u) << "the persistent data's link";
    // Counted from the end of the block: 84 pixel bytes, and before them three 4-byte fields,
    // which are face size, face count and platform. This avoids depending on the length of the
    // pixel format at the front.
    EXPECT_EQ(test::ReadU32(blocks[1], blocks[1].size() - 84 - 12), 84u) << "face size always written";

    // The renderer is not passed to CreateRendererData; the test just keeps it alive in a smart
    // pointer while the call and the last check run.
    NiPointer<test::TestRenderer> renderer = new test::TestRenderer();
    ASSERT_TRUE(loaded->CreateRendererData());
    EXPECT_EQ(loaded->GetWidth(), 4u) << "from the renderer data";
}
