// Source textures and cube maps: creation from files and pixel data with and without a renderer, when
// pixels are dropped, the NIF block by version, and how names stored in NIF files are resolved.
#include "NifTestClasses.h"
#include "support/engine/TestRenderer.h"
#include "TextureTestSupport.h"

#include "engine/main/image/NiTexturePalette.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using test::NifBytes;
using test::NifFileSpec;
using test::TestRenderer;
using test::TestTextureData;
using test::TextureTest;

namespace {

using NiSourceTextureTest = TextureTest;
using NiSourceCubeMapTest = TextureTest;

// The cast is unchecked, so this may be used only on textures whose renderer data was made by
// TestRenderer, not on one that holds persistent renderer data. A texture without renderer data
// gives null.
const TestTextureData* DataOf(const NiTexture* texture)
{
    return static_cast<const TestTextureData*>(texture->GetRendererData());
}

// Values for one block, independent of the file version. TextureBlock decides by version which of
// them are written, so a field can be set and still not reach the file.
struct TextureFields {
    bool external = true;
    std::string name;                       // files before 20.1.0.1
    uint32_t nameIndex = NifStream::NULL_LINK;  // files from 20.1.0.1 on
    // Block index of the pixel data, written straight after the name. NULL_LINK stands for no
    // pixel data block.
    uint32_t link = NifStream::NULL_LINK;
    uint8_t isStatic = 1;
    uint8_t loadDirect = 0;
    uint8_t persistent = 0;
};

// A NiSourceTexture block (the NiObjectNET part unnamed, without extra data or controllers).
NifBytes TextureBlock(const NifFileSpec& spec, const TextureFields& fields)
{
    NifBytes bytes = spec.NewBlock();
    // The version tests in this function are cumulative and must stay in file order. A single
    // extra or missing field shifts every byte that follows, and the loader would then read wrong
    // values from there on.
    if (spec.version <= NIF_VERSION_10_1_0_113) {
        bytes.U32(0);  // load group
    }
    if (spec.version >= NIF_VERSION_20_1_0_1) {
        bytes.U32(NifStream::NULL_LINK);
    } else {
        bytes.U32(0);
    }
    bytes.U32(0).U32(NifStream::NULL_LINK);  // no extra data, no controller
    bytes.U8(fields.external ? 1 : 0);
    if (spec.version >= NIF_VERSION_20_1_0_1) {
        bytes.U32(fields.nameIndex);
    } else {
        bytes.Text(fields.name);
    }
    // 6, 2 and 3 are the pixel layout, the mip-map setting and the alpha format, in that order.
    // The test of older files reads the same three numbers back.
    bytes.U32(fields.link).U32(6).U32(2).U32(3).U8(fields.isStatic);
    if (spec.version >= NifPackVersion(10, 1, 0, 103)) {
        bytes.U8(fields.loadDirect);
    }
    if (spec.version >= NifPackVersion(20, 2, 0, 4)) {
        bytes.U8(fields.persistent);
    }
    return bytes;
}

// A file of one external texture naming `storedName`.
std::vector<uint8_t> OneTextureFile(const std::string& storedName)
{
    NifFileSpec spec;
    spec.types = {"NiSourceTexture"};
    spec.strings = {storedName};
    TextureFields fields;
    // Index 0 is the only entry of spec.strings. This works because the default version of
    // NifFileSpec is one that stores names as indices; for an older version the name would have to
    // go into fields.name.
    fields.nameIndex = 0;
    spec.AddBlock(0, TextureBlock(spec, fields));
    spec.tops = {0};
    return test::BuildNif(spec);
}

// The stream is local and gone on return, so the texture must be handed out as a smart pointer to
// stay alive. A failed load is recorded with ADD_FAILURE, since the ASSERT macros can be used only
// in functions that return void; the caller gets null and has to check it.
NiSourceTexturePtr LoadTexture(const std::filesystem::path& nif)
{
    NifStream stream;
    if (!stream.LoadFile(nif.string().c_str())) {
        ADD_FAILURE() << stream.GetLastErrorText();
        return nullptr;
    }
    return NiTypeCastTo<NiSourceTexture>(stream.GetTopObjectAt(0));
}

// The engine's file names use backslashes, while std::filesystem keeps whatever separators a path
// was built with. Paths must go through here before they are compared with a texture's names.
std::string Standard(const std::filesystem::path& path)
{
    std::string text = path.string();
    for (char& c : text) {
        c = c == '/' ? '\\' : c;
    }
    return text;
}

} // namespace

TEST_F(NiSourceTextureTest, AFileTextureGetsRendererDataAndHoldsNoPixels)
{
    test::TempDir dir;
    const std::vector<uint8_t> tga = test::TgaBytes(4, 2);
    const std::string path = dir.WriteFile("stone.tga", tga.data(), tga.size()).string();
    // The renderer has to exist before the texture is created, because creation is the moment at
    // which the renderer data is requested. The later tests that expect renderer data follow the
    // same order.
    NiPointer<TestRenderer> renderer = new TestRenderer();

    NiSourceTexturePtr texture = NiSourceTexture::CreateFromFile(path.c_str());
    ASSERT_TRUE(texture);
    ASSERT_NE(texture->GetRendererData(), nullptr);
    EXPECT_TRUE(DataOf(texture)->HasImage());
    // The size has to come from the renderer data here: the pixels are already gone, as the check
    // on GetSourcePixelData shows.
    EXPECT_EQ(texture->GetWidth(), 4u);
    EXPECT_EQ(texture->GetHeight(), 2u);
    EXPECT_EQ(texture->GetSourcePixelData(), nullptr) << "static: nothing kept after the upload";
    EXPECT_STREQ(texture->GetFilename(), Standard(path).c_str());
    EXPECT_STREQ(texture->GetPlatformFilename(), texture->GetFilename());
    EXPECT_EQ(texture->GetFormatPreferences(), g_kDefaultTexturePrefs);
    EXPECT_EQ(renderer->m_uiTextureLockCount, 1u) << "renderer data is made under the texture lock";
}

TEST_F(NiSourceTextureTest, OnlyStaticTexturesDropTheirPixelsAfterUpload)
{
    test::TempDir dir;
    const std::vector<uint8_t> tga = test::TgaBytes(4, 2);
    const std::string path = dir.WriteFile("stone.tga", tga.data(), tga.size()).string();
    NiPointer<TestRenderer> renderer = new TestRenderer();

    struct Case {
        bool isStatic;
        bool releaseSwitch;
        bool pixelsKept;
    };
    // Pixels are dropped only when the texture is static and the release switch is on. Each of the
    // other two rows turns one of these conditions off and expects the pixels to stay.
    const Case cases[] = {{true, true, false}, {false, true, true}, {true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "static " << c.isStatic << ", release " << c.releaseSwitch);
        // With this switch off, creation leaves the texture without renderer data. That gives the
        // test room to load the pixels and set the static flag first, since both must be in place
        // before CreateRendererData decides what to keep.
        g_bCreateRendererDataOnLoad = false;
        g_bReleasePixelDataAfterUpload = c.releaseSwitch;
        NiSourceTexturePtr texture = NiSourceTexture::CreateFromFile(path.c_str());
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetRendererData(), nullptr) << "not made on creation";
        texture->LoadPixelDataFromFile();
        ASSERT_NE(texture->GetSourcePixelData(), nullptr);
        EXPECT_EQ(texture->GetWidth(), 4u) << "from the pixels";
        texture->SetStatic(c.isStatic);
        ASSERT_TRUE(texture->CreateRendererData());
        EXPECT_NE(texture->GetRendererData(), nullptr);
        EXPECT_EQ(texture->GetSourcePixelData() != nullptr, c.pixelsKept);
    }

    g_bCreateRendererDataOnLoad = true;
    g_bReleasePixelDataAfterUpload = true;
    // Both switches are on again, so this texture uploads and drops its pixels inside
    // CreateFromPixelData. No SetStatic call is needed, which shows that a new texture is static.
    NiPixelDataPtr pixels = new NiPixelData(8, 8, NiPixelFormat::RGBA32);
    NiSourceTexturePtr fromPixels = NiSourceTexture::CreateFromPixelData(pixels);
    ASSERT_TRUE(fromPixels);
    EXPECT_EQ(fromPixels->GetSourcePixelData(), nullptr);
    EXPECT_EQ(fromPixels->GetWidth(), 8u) << "from the renderer data";
    // The one remaining reference is the local pointer; a count of 2 would mean that the texture
    // still held the pixels.
    EXPECT_EQ(pixels->GetRefCount(), 1u) << "the texture let its pixels go";
}

TEST_F(NiSourceTextureTest, ATextureTheRendererRefusesIsNotMade)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    // From here on the renderer refuses this one operation. Creation then returns null instead of
    // a texture without renderer data, both for a file and for pixel data.
    renderer->FailOperation("CreateSourceTextureRendererData");
    const size_t before = test::LiveTextures().size();
    EXPECT_FALSE(NiSourceTexture::CreateFromFile("missing.tga"));
    EXPECT_FALSE(NiSourceTexture::CreateFromPixelData(nullptr));
    EXPECT_EQ(test::LiveTextures().size(), before) << "refused textures leave the list";

    g_bCreateRendererDataOnLoad = false;
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromFile("missing.tga");
    ASSERT_TRUE(texture) << "nothing asked of the renderer";
    // The refusal now surfaces as a false result of the explicit call, and the texture itself
    // stays alive.
    EXPECT_FALSE(texture->CreateRendererData());
}

TEST_F(NiSourceTextureTest, WithoutARendererATextureHasNoSize)
{
    // A renderer left over from another test would change every result below, so its absence is
    // checked first.
    ASSERT_EQ(NiRenderer::GetCurrent(), nullptr);
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromFile("missing.tga");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetRendererData(), nullptr);
    EXPECT_EQ(texture->GetWidth(), 0u);
    EXPECT_EQ(texture->GetHeight(), 0u);
    texture->LoadPixelDataFromFile();
    EXPECT_EQ(texture->GetSourcePixelData(), nullptr) << "no such file";

    NiPersistentSrcTextureRendererDataPtr persistent = new NiPersistentSrcTextureRendererData();
    ASSERT_TRUE(persistent->AllocateData(1, 1, 48));
    persistent->SetLevel(0, 4, 3, 0);
    // This texture has neither pixels nor renderer data, so its size now comes from level 0 of the
    // persistent data, set to 4 by 3 above.
    texture->SetPersistentSourceRendererData(persistent);
    EXPECT_EQ(texture->GetWidth(), 4u);
    EXPECT_EQ(texture->GetHeight(), 3u);
}

TEST_F(NiSourceTextureTest, TexturesJoinAndLeaveTheGlobalListInOrder)
{
    // The list is global and may already hold textures, so the test compares against this snapshot
    // plus its own entries rather than against fixed contents.
    const std::vector<NiTexture*> before = test::LiveTextures();
    NiSourceTexturePtr a = NiSourceTexture::CreateFromFile("a.tga");
    NiSourceTexturePtr b = NiSourceTexture::CreateFromFile("b.tga");
    NiSourceTexturePtr c = NiSourceTexture::CreateFromFile("c.tga");
    std::vector<NiTexture*> expected = before;
    expected.insert(expected.end(), {a.Get(), b.Get(), c.Get()});
    EXPECT_EQ(test::LiveTextures(), expected);
    b = nullptr;
    // The expected list ends in a, b, c, so end() - 2 is b. Taking out the middle one shows that
    // its neighbours stay linked and in order.
    expected.erase(expected.end() - 2);
    EXPECT_EQ(test::LiveTextures(), expected);
    c = nullptr;
    a = nullptr;
    EXPECT_EQ(test::LiveTextures(), before);

    NiPointer<TestRenderer> renderer = new TestRenderer();
    NiSourceTexturePtr d = NiSourceTexture::CreateFromFile("d.tga");
    // No file d.tga has been written, yet renderer data exists: TestRenderer makes it for a
    // missing image too. Tests that care about the image must ask HasImage as well.
    ASSERT_NE(d->GetRendererData(), nullptr);
    EXPECT_TRUE(renderer->PurgeAllTextures());
    // Purging takes away the renderer data only; the texture is still owned by d and can be used.
    EXPECT_EQ(d->GetRendererData(), nullptr);
}

TEST_F(NiSourceTextureTest, SavingWritesTheExternalFlagFromTheImage)
{
    g_bCreateRendererDataOnLoad = false;
    NiSourceTexturePtr external = NiSourceTexture::CreateFromFile("textures\\stone.tga");
    NiSourceTexturePtr internal = NiSourceTexture::CreateFromPixelData(new NiPixelData(2, 2, NiPixelFormat::RGBA32));
    for (NiSourceTexture* texture : {external.Get(), internal.Get()}) {
        NifStream out;
        out.InsertTopObject(texture);
        char* bytes = nullptr;
        uint32_t size = 0;
        ASSERT_TRUE(out.SaveBuffer(bytes, size));
        const std::vector<uint8_t> file(bytes, bytes + size);
        // SaveBuffer hands its buffer to the caller, who must release it with NiMemFree. The bytes
        // are copied into the vector first, so the rest of the test does not depend on that
        // buffer.
        NiMemFree(bytes);

        const auto blocks = test::SplitBlocks(file);
        const bool hasImage = texture == internal.Get();
        // The texture with an image also writes its pixel data as a second block, which is why the
        // link checked below is 1.
        ASSERT_EQ(blocks.size(), hasImage ? 2u : 1u);
        const std::vector<uint8_t>& block = blocks[0];
        // 12 bytes of NiObjectNET (name index, extra data count, controller link), 1 external
        // flag, 4 for the name index, 4 for the image link, 12 for the three format preferences
        // and 3 flag bytes make 36. The link therefore starts at 12 + 1 + 4 = 17.
        ASSERT_EQ(block.size(), 12u + 1 + 4 + 4 + 12 + 3);
        EXPECT_EQ(block[12], hasImage ? 0 : 1) << "external flag";
        EXPECT_EQ(test::ReadU32(block, 17), hasImage ? 1u : NifStream::NULL_LINK) << "image link";

        NifStream in;
        ASSERT_TRUE(in.LoadBuffer(file.data(), static_cast<uint32_t>(file.size()))) << in.GetLastErrorText();
        auto* loaded = NiTypeCastTo<NiSourceTexture>(in.GetTopObjectAt(0));
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->IsEqualTo(texture));
        EXPECT_EQ(loaded->GetSourcePixelData() != nullptr, hasImage);
    }
}

TEST_F(NiSourceTextureTest, OlderFilesLackTheLaterFlagBytes)
{
    struct Case {
        uint32_t version;
        bool loadDirectRead;
        bool persistentRead;
    };
    const Case cases[] = {
        {NifPackVersion(10, 1, 0, 102), false, false},
        {NifPackVersion(10, 1, 0, 103), true, false},
        {NifPackVersion(20, 2, 0, 3), true, false},
        {NifPackVersion(20, 2, 0, 4), true, true},
    };
    g_bCreateRendererDataOnLoad = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version);
        NifFileSpec spec;
        spec.version = c.version;
        spec.types = {"NiSourceTexture"};
        TextureFields fields;
        fields.external = false;
        fields.isStatic = 0;
        // Both flags are set to 1 for every version, so a getter returns true only if its byte was
        // in the file and was read. Where TextureBlock leaves the byte out, the loaded texture
        // must answer false.
        fields.loadDirect = 1;
        fields.persistent = 1;
        spec.AddBlock(0, TextureBlock(spec, fields));
        spec.tops = {0};
        const std::vector<uint8_t> file = test::BuildNif(spec);
        NifStream stream;
        ASSERT_TRUE(stream.LoadBuffer(file.data(), static_cast<uint32_t>(file.size()))) << stream.GetLastErrorText();
        auto* texture = NiTypeCastTo<NiSourceTexture>(stream.GetTopObjectAt(0));
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->GetStatic());
        EXPECT_EQ(texture->GetLoadDirectToRendererData(), c.loadDirectRead);
        EXPECT_EQ(texture->GetPersistentRendererData(), c.persistentRead);
        const NiTexture::FormatPrefs prefs = texture->GetFormatPreferences();
        // These values also show that the fields before them were read with the right lengths,
        // including the load group that only the 10.1.0.x rows contain.
        EXPECT_EQ(prefs.m_ePixelLayout, 6u);
        EXPECT_EQ(prefs.m_eMipMapped, 2u);
        EXPECT_EQ(prefs.m_eAlphaFmt, 3u);
    }
}

TEST_F(NiSourceTextureTest, AnExternalNameIsFoundThroughTheLocatorCandidates)
{
    test::TempDir root;
    const std::vector<uint8_t> tga = test::TgaBytes(4, 2);
    const auto image = root.WriteFile("models\\textures\\stone.tga", tga.data(), tga.size());
    const std::vector<uint8_t> nif = OneTextureFile("textures\\stone.tga");
    const auto model = root.WriteFile("models\\scene.nif", nif.data(), nif.size());
    // The current directory is moved to an empty folder, so that the relative name cannot be found
    // from there by accident. Only the folder of the NIF can lead to the image.
    std::filesystem::create_directories(root / "elsewhere");
    test::ScopedCurrentDirectory cwd(root / "elsewhere");

    NiPointer<TestRenderer> renderer = new TestRenderer();
    NiSourceTexturePtr texture = LoadTexture(model);
    ASSERT_TRUE(texture);
    EXPECT_STREQ(texture->GetFilename(), "textures\\stone.tga") << "the stored name is kept for saving";
    EXPECT_STREQ(texture->GetPlatformFilename(), Standard(image).c_str()) << "NIF folder + stored folder + name";
    ASSERT_NE(texture->GetRendererData(), nullptr) << "made when the load completed";
    EXPECT_TRUE(DataOf(texture)->HasImage());
    EXPECT_EQ(texture->GetWidth(), 4u);
}

TEST_F(NiSourceTextureTest, TwoBlocksNamingOneFileShareOneTexture)
{
    test::TempDir root;
    const std::vector<uint8_t> tga = test::TgaBytes(2, 2);
    root.WriteFile("models\\stone.tga", tga.data(), tga.size());
    NifFileSpec spec;
    spec.types = {"TestLinkObject", "NiSourceTexture"};
    spec.strings = {"stone.tga"};
    // The links name blocks 1 and 2, one through m_spSingle and the other through m_kChildren. The
    // two texture blocks that follow are identical and use the same string, so both resolve to the
    // same path.
    spec.AddBlock(0, spec.NewBlock().U32(7).U32(1).U32(1).U32(2));
    TextureFields fields;
    fields.nameIndex = 0;
    spec.AddBlock(1, TextureBlock(spec, fields));
    spec.AddBlock(1, TextureBlock(spec, fields));
    spec.tops = {0};
    const std::vector<uint8_t> nif = test::BuildNif(spec);
    const auto model = root.WriteFile("models\\scene.nif", nif.data(), nif.size());
    std::filesystem::create_directories(root / "elsewhere");
    test::ScopedCurrentDirectory cwd(root / "elsewhere");

    NiPointer<TestRenderer> renderer = new TestRenderer();
    const size_t before = test::LiveTextures().size();
    NifStream stream;
    ASSERT_TRUE(stream.LoadFile(model.string().c_str())) << stream.GetLastErrorText();
    auto* holder = NiTypeCastTo<test::TestLinkObject>(stream.GetTopObjectAt(0));
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->m_kChildren.size(), 1u);
    ASSERT_NE(holder->m_spSingle, nullptr);
    EXPECT_EQ(holder->m_spSingle, holder->m_kChildren[0]) << "both links reach the first block's texture";
    EXPECT_EQ(test::LiveTextures().size(), before + 1) << "the second block's texture is gone";
    EXPECT_EQ(renderer->CallCount("CreateSourceTextureRendererData"), 1u) << "one texture, one upload";
    // The stream files the texture under its full resolved path, not under the stored name. That
    // common key is what lets the second block find the first block's texture.
    EXPECT_EQ(stream.GetTexture(Standard(root / "models" / "stone.tga").c_str(), nullptr), holder->m_spSingle.Get());
}

TEST_F(NiSourceTextureTest, StoredNamesNeverLeaveTheCandidateFolders)
{
    test::TempDir root;
    const std::vector<uint8_t> outsideImage = test::TgaBytes(2, 2);
    // The images differ in size so that the width tells which file was used: 8 is the one beside
    // the model, 2 would be the one in the outside folder, and 0 means that none was found.
    const std::vector<uint8_t> besideImage = test::TgaBytes(8, 4);
    const auto outside = root.WriteFile("outside\\stone.tga", outsideImage.data(), outsideImage.size());
    std::filesystem::create_directories(root / "elsewhere");
    test::ScopedCurrentDirectory cwd(root / "elsewhere");
    NiPointer<TestRenderer> renderer = new TestRenderer();

    struct Case {
        const char* label;
        std::string stored;
        bool imageBesideTheModel;
        uint32_t width;  // 0: no image found
    };
    // In the first four rows there is nothing beside the model, so no image may turn up although
    // the stored path points at an existing file. The last two repeat such paths with an image
    // beside the model, and there the bare file name is enough to find it.
    const Case cases[] = {
        {"parent folder", "..\\outside\\stone.tga", false, 0},
        {"parent folder behind a folder", "sub\\..\\..\\outside\\stone.tga", false, 0},
        {"forward slashes", "../outside/stone.tga", false, 0},
        {"absolute path", Standard(outside), false, 0},
        {"parent folder, bare name beside the model", "..\\outside\\stone.tga", true, 8},
        {"absolute path, bare name beside the model", Standard(outside), true, 8},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each model in a folder of its own beside "outside", so "..\outside" would reach the file.
        const std::string folder = "models" + std::to_string(index++);
        if (c.imageBesideTheModel) {
            root.WriteFile(folder + "\\stone.tga", besideImage.data(), besideImage.size());
        }
        const std::vector<uint8_t> nif = OneTextureFile(c.stored);
        NiSourceTexturePtr texture = LoadTexture(root.WriteFile(folder + "\\scene.nif", nif.data(), nif.size()));
        ASSERT_TRUE(texture);
        // Renderer data is expected even in the rows without an image. The missing file shows only
        // in the zero width and in HasImage.
        ASSERT_NE(texture->GetRendererData(), nullptr);
        EXPECT_EQ(texture->GetWidth(), c.width);
        EXPECT_EQ(DataOf(texture)->HasImage(), c.width != 0);
        const std::string platform = texture->GetPlatformFilename().CStr();
        EXPECT_EQ(platform.find("outside"), std::string::npos) << platform;
        EXPECT_EQ(platform.find(".."), std::string::npos) << platform;
    }
}

TEST_F(NiSourceTextureTest, AGlobalPaletteFindsLiveTexturesByNameIgnoringCase)
{
    g_bCreateRendererDataOnLoad = false;
    NiSourceTexturePtr stone = NiSourceTexture::CreateFromFile("Data\\Stone.tga");
    // The constructor argument decides whether a palette also searches the list of live textures.
    // Nothing has been put into either palette yet, so only the global one can find the texture.
    NiTexturePalettePtr local = new NiTexturePalette(false);
    NiTexturePalettePtr global = new NiTexturePalette(true);
    EXPECT_EQ(local->GetTexture("data\\stone.TGA", nullptr), nullptr);
    EXPECT_EQ(global->GetTexture("data\\stone.TGA", nullptr), stone.Get());
    EXPECT_EQ(global->GetTexture("data\\stone.TGA", stone), nullptr) << "never the asking texture";

    NiSourceTexturePtr other = NiSourceTexture::CreateFromFile("other.tga");
    // Data\Stone.tga is still alive and still matches this name, so the next lookup shows which
    // source wins when both have an answer.
    global->SetTexture("data\\stone.TGA", other);
    EXPECT_EQ(global->GetTexture("data\\stone.TGA", nullptr), other.Get()) << "the map comes first";
}

TEST_F(NiSourceTextureTest, DescribesItselfByClassLevels)
{
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromFile("stone.tga");
    NiDebugStringList lines;
    texture->CollectDebugStrings(lines);
    ASSERT_GE(lines.GetSize(), 2u);
    // The two lines are taken from the end of the list because the base classes add theirs first;
    // what comes before them may vary.
    EXPECT_STREQ(lines.GetAt(lines.GetSize() - 2), "--- NiTexture ---");
    EXPECT_STREQ(lines.GetAt(lines.GetSize() - 1), "--- NiSourceTexture ---");
    FreeDebugStrings(lines);
}

// --- cube maps ---

namespace {

// An old-layout (before 10.3.0.6) cube map naming six face files.
std::vector<uint8_t> OldCubeMapFile(const std::vector<std::string>& faceNames)
{
    NifFileSpec spec;
    spec.version = NifPackVersion(10, 2, 0, 0);
    spec.types = {"NiSourceCubeMap"};
    NifBytes bytes = spec.NewBlock();
    bytes.U32(0).U32(0).U32(NifStream::NULL_LINK);  // NiObjectNET: no name, extra data, controller
    bytes.U8(1);
    for (const std::string& name : faceNames) {
        bytes.Text(name);
    }
    // One image link for each face, all null, so the pixels can come only from the six named
    // files.
    for (int i = 0; i < 6; ++i) {
        bytes.U32(NifStream::NULL_LINK);
    }
    bytes.U32(6).U32(2).U32(3).U8(1);
    spec.AddBlock(0, bytes);
    spec.tops = {0};
    return test::BuildNif(spec);
}

} // namespace

TEST_F(NiSourceCubeMapTest, AnOldFileJoinsItsSixFaceFiles)
{
    test::TempDir dir;
    std::vector<std::string> names;
    for (uint8_t face = 0; face < 6; ++face) {
        // Each face file is made with its own value, 0, 16 and so on up to 80, so that the byte
        // comparison below can tell the faces apart and would notice a changed order.
        const std::vector<uint8_t> tga = test::TgaBytes(2, 2, static_cast<uint8_t>(face * 16));
        names.push_back("face" + std::to_string(face) + ".tga");
        dir.WriteFile(names.back(), tga.data(), tga.size());
    }
    std::vector<uint8_t> nif = OldCubeMapFile(names);
    const auto model = dir.WriteFile("sky.nif", nif.data(), nif.size());
    // The face files are not in this directory, so their bare names have to be resolved against
    // the folder of the NIF.
    test::ScopedCurrentDirectory cwd(std::filesystem::temp_directory_path());

    NiPointer<TestRenderer> renderer = new TestRenderer();
    NifStream stream;
    ASSERT_TRUE(stream.LoadFile(model.string().c_str())) << stream.GetLastErrorText();
    auto* cube = NiTypeCastTo<NiSourceCubeMap>(stream.GetTopObjectAt(0));
    ASSERT_NE(cube, nullptr);
    NiPixelData* image = cube->GetSourcePixelData();
    ASSERT_NE(image, nullptr) << "joined; a cube map keeps its pixels after the upload";
    EXPECT_EQ(image->GetNumFaces(), 6u);
    EXPECT_EQ(image->GetWidth(), 2u);
    for (uint32_t face = 0; face < 6; ++face) {
        // Each file is read again on its own as the reference, and its bytes must match the face
        // with the same index. This checks the order of the faces as well as their content.
        NiPixelDataPtr alone = NiImageLoader::GetInstance()->ReadImageFile((dir / names[face]).string().c_str(), nullptr);
        ASSERT_TRUE(alone);
        EXPECT_EQ(std::memcmp(image->GetPixels(0, face), alone->GetPixels(0), alone->GetSizeInBytes(0)), 0) << face;
    }
    EXPECT_TRUE(renderer->WasCalled("CreateSourceCubeMapRendererData"));
    EXPECT_FALSE(renderer->WasCalled("CreateSourceTextureRendererData"));

    // One face of another size: nothing is joined.
    const std::vector<uint8_t> odd = test::TgaBytes(4, 4);
    // Face 3 becomes 4 by 4 while the other five stay 2 by 2. The model is then loaded through a
    // new stream, so that the changed file is read afresh; the load itself still succeeds.
    dir.WriteFile(names[3], odd.data(), odd.size());
    NifStream again;
    ASSERT_TRUE(again.LoadFile(model.string().c_str())) << again.GetLastErrorText();
    auto* broken = NiTypeCastTo<NiSourceCubeMap>(again.GetTopObjectAt(0));
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetSourcePixelData(), nullptr);
}
