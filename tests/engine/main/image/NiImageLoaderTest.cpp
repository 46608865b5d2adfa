// The image loaders: reader dispatch by extension, the minimal loader, the current-loader global,
// mipmap chains from one file per level, reuse of an existing image, and the per-platform format choice.
#include "support/ImageFileWriters.h"
#include "ImageTestSupport.h"

#include "engine/main/object/NiSharedString.h"
#include "engine/main/image/NiTGAReader.h"
#include "engine/system/NiBufferedFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using F = NiPixelFormat;
using Bytes = std::vector<uint8_t>;
using NiStandardImageLoaderTest = test::ImageTest;
using NiImageLoaderTest = test::ImageTest;

namespace {

// Every pixel byte has the same value, so a check holds whatever order rows and channels are
// stored in. The width is widened first, so the product is computed as size_t: 256 x 256 x 3 =
// 196608 bytes.
Bytes Tga(uint16_t width, uint16_t height, uint8_t value)
{
    test::TgaFile tga;
    tga.width = width;
    tga.height = height;
    tga.pixels.assign(size_t(width) * height * 3, value);
    return tga.Bytes();
}

// A reader that takes ".tga" before the real one and counts what it is asked.
class CountingReader : public NiImageReader {
public:
    bool CanReadFile(const char* extension) const override
    {
        static const char* const accepted[] = {".tga", nullptr};
        return ExtensionIsOneOf(extension, accepted);
    }
    // Answers with whatever the test put in m_spAnswer. That is null at first, which the loader
    // takes as a failed read, so it goes on to the next reader for the extension.
    NiPixelDataPtr ReadFile(NiBufferedFile&, NiPixelData*) override
    {
        ++m_uiReads;
        return m_spAnswer;
    }
    // Reports failure and leaves the output arguments untouched, so the values a caller ends up
    // with come from a later reader.
    bool ReadHeader(NiBufferedFile&, uint32_t&, uint32_t&, NiPixelFormat&, bool&, uint32_t&) override
    {
        ++m_uiHeaders;
        return false;
    }

    uint32_t m_uiReads = 0;
    uint32_t m_uiHeaders = 0;
    NiPixelDataPtr m_spAnswer;
};

} // namespace

TEST_F(NiStandardImageLoaderTest, ReadersAreSearchedNifTgaSgiDdsBmpByExtension)
{
    NiStandardImageLoader::ReaderList& readers = m_spLoader->GetReaderList();
    ASSERT_EQ(readers.GetSize(), 5u);
    const char* expected[] = {".nif", ".tga", ".sgi", ".dds", ".bmp"};
    uint32_t index = 0;
    // GetNext returns the reader and moves the position on, so the index has to advance with it.
    // The fatal size check above keeps expected[index] inside its five names.
    for (NiTListIterator pos = readers.GetHeadPos(); pos; ++index) {
        EXPECT_TRUE(readers.GetNext(pos)->CanReadFile(expected[index])) << expected[index];
    }

    const std::string tga = Write("picture.png", Tga(1, 1, 9));  // a TGA in disguise is still a .png
    EXPECT_EQ(m_spLoader->ReadImageFile(tga.c_str(), nullptr), nullptr);
    EXPECT_FALSE(m_spLoader->CanReadImageFile(tga.c_str()));
    const std::string real = Write("picture.tga", Tga(1, 1, 9));
    EXPECT_TRUE(m_spLoader->CanReadImageFile(real.c_str()));
    EXPECT_FALSE(m_spLoader->CanReadImageFile((m_kDir / "missing.tga").string().c_str()));
    EXPECT_EQ(m_spLoader->ReadImageFile((m_kDir / "missing.tga").string().c_str(), nullptr), nullptr);
    EXPECT_EQ(m_spLoader->ReadImageFile(nullptr, nullptr), nullptr);
    EXPECT_EQ(m_spLoader->ReadImageFile(std::string(300, 'a').append(".tga").c_str(), nullptr), nullptr);

    // Forward slashes are standardised before the file is opened.
    std::string forward = real;
    for (char& c : forward) {
        c = c == '\\' ? '/' : c;
    }
    EXPECT_NE(m_spLoader->ReadImageFile(forward.c_str(), nullptr), nullptr);

    test::DdsFile broken;
    // A valid DDS header states its own size as 124; with 100 the one reader that takes the
    // extension refuses the file.
    broken.headerSize = 100;
    const std::string dds = Write("broken.dds", broken.Bytes());
    EXPECT_EQ(m_spLoader->ReadImageFile(dds.c_str(), nullptr), nullptr) << "no other reader takes .dds";
}

TEST_F(NiStandardImageLoaderTest, AReaderAddedAtTheHeadIsAskedFirstAndFailuresFallThrough)
{
    auto* counting = new CountingReader();
    m_spLoader->AddReader(counting);
    const std::string path = Write("first.tga", Tga(2, 1, 4));
    NiPixelDataPtr image = m_spLoader->ReadImageFile(path.c_str(), nullptr);
    ASSERT_NE(image, nullptr) << "the TGA reader after it";
    EXPECT_EQ(counting->m_uiReads, 1u);
    EXPECT_EQ(test::LevelBytes(*image), Bytes(6, 4));

    // A 7 x 7 image cannot come from the 2 x 1 file, and the pointer comparison shows that the
    // loader passes on the answer of the first successful reader without a copy.
    counting->m_spAnswer = new NiPixelData(7, 7, F::RGB24);
    image = m_spLoader->ReadImageFile(path.c_str(), nullptr);
    EXPECT_EQ(image, counting->m_spAnswer);

    NiPixelFormat format;
    // These outputs start with values that the file does not have (mipmapped, no size, no faces),
    // so the checks below pass only if the read has written each of them.
    bool mipmapped = true;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t faces = 0;
    ASSERT_TRUE(m_spLoader->ReadImageFileInfo(path.c_str(), format, mipmapped, width, height, faces));
    EXPECT_EQ(counting->m_uiHeaders, 1u);
    EXPECT_EQ(format, F::RGB24);
    EXPECT_FALSE(mipmapped);
    EXPECT_EQ(width, 2u);
    EXPECT_EQ(height, 1u);
    EXPECT_EQ(faces, 1u);
}

TEST_F(NiStandardImageLoaderTest, AnExistingImageOfTheSameSizeAndFormatIsFilledInPlace)
{
    const std::string path = Write("fill.tga", Tga(2, 2, 3));
    NiPixelDataPtr existing = new NiPixelData(2, 2, F::RGB24);
    std::memset(existing->GetPixels(), 0, existing->GetSizeInBytes(0));
    NiPixelDataPtr image = m_spLoader->ReadImageFile(path.c_str(), existing);
    EXPECT_EQ(image, existing);
    EXPECT_EQ(test::LevelBytes(*existing), Bytes(12, 3));

    // Same size, but four bytes a pixel instead of the file's three. The loader does not convert
    // while reading: it passes this image over and returns a new one in the file's format.
    NiPixelDataPtr otherFormat = new NiPixelData(2, 2, F::RGBA32);
    image = m_spLoader->ReadImageFile(path.c_str(), otherFormat);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image, otherFormat);
    EXPECT_EQ(image->GetPixelFormat(), F::RGB24);
}

TEST_F(NiStandardImageLoaderTest, SeveralThreadsMayReadThroughOneLoaderAtOnce)
{
    test::TgaFile tga;
    // Image type 10 is run-length encoded true colour, which makes the reader carry state from
    // packet to packet.
    tga.imageType = 10;
    tga.width = 256;
    tga.height = 256;
    for (int i = 0; i < 256 * 256 / 8; ++i) {
        // 0x87 is a run packet: the top bit marks a run and the low seven bits, 7, mean 8 pixels
        // of the three bytes that follow. 8192 packets of 8 give the 65536 pixels of the image.
        // The counter in the first two bytes makes each run's colour different, so a run that
        // leaked from another thread would show.
        tga.pixels.insert(tga.pixels.end(), {0x87, uint8_t(i), uint8_t(i >> 8), 7});
    }
    const std::string path = Write("shared.tga", tga.Bytes());
    NiPixelDataPtr expected = m_spLoader->ReadImageFile(path.c_str(), nullptr);
    ASSERT_NE(expected, nullptr);
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                NiPixelDataPtr image = m_spLoader->ReadImageFile(path.c_str(), nullptr);
                // The threads only count; the one check is made after the joins, when `mismatches`
                // can no longer change.
                if (!image || !image->IsEqualTo(expected)) {
                    ++mismatches;
                }
            }
        });
    }
    // Joining has to come before the function ends: the threads use its locals by reference, and
    // destroying a std::thread that is still joinable ends the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches.load(), 0) << "the run-length state of the shared TGA reader is kept per read";
}

TEST_F(NiStandardImageLoaderTest, MipmapChainsAreBuiltFromOneFilePerLevel)
{
    // The first three files halve in side and each is filled with its own value, so the bytes of a
    // level tell which file it came from. The 100-pixel file fits no level: after 256 the next
    // must be 128.
    const std::string names[] = {Write("m0.tga", Tga(256, 256, 1)), Write("m1.tga", Tga(128, 128, 2)),
                                 Write("m2.tga", Tga(64, 64, 3)), Write("bad.tga", Tga(100, 100, 4))};
    const char* chain[] = {names[0].c_str(), names[1].c_str(), names[2].c_str()};
    NiPixelDataPtr image = m_spLoader->ReadMipmapChain(chain, 3, nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetNumMipmapLevels(), 3u);
    EXPECT_EQ(test::LevelBytes(*image, 1), Bytes(128 * 128 * 3, 2));
    EXPECT_EQ(test::LevelBytes(*image, 2), Bytes(64 * 64 * 3, 3));

    const char* wrong[] = {names[0].c_str(), names[3].c_str(), names[2].c_str()};
    EXPECT_EQ(m_spLoader->ReadMipmapChain(wrong, 3, nullptr), nullptr) << "a 100-pixel second level";
    const char* shortChain[] = {names[0].c_str(), names[1].c_str(), nullptr};
    EXPECT_EQ(m_spLoader->ReadMipmapChain(shortChain, 3, nullptr), nullptr) << "a missing name";

    // Filled with 9 where m0.tga holds 1, so level 0 shows that a given first image takes the
    // place of the first file, whose name still counts as one of the 2 levels.
    NiPixelDataPtr first = new NiPixelData(256, 256, F::RGB24);
    std::memset(first->GetPixels(), 9, first->GetSizeInBytes(0));
    image = m_spLoader->ReadMipmapChain(chain, 2, first);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(test::LevelBytes(*image, 0), Bytes(256 * 256 * 3, 9)) << "the given first image";
}

TEST_F(NiImageLoaderTest, TheMinimalLoaderReadsOnlyNifAndConvertsOnlyBetweenEqualFormats)
{
    NiImageLoaderPtr minimal = new NiImageLoader();
    const std::string tga = Write("plain.tga", Tga(1, 1, 5));
    EXPECT_EQ(minimal->ReadImageFile(tga.c_str(), nullptr), nullptr);

    NiPixelDataPtr original = test::MakeImage(1, 1, F::RGB24, {1, 2, 3});
    const std::string nif = (m_kDir / "plain.nif").string();
    {
        // The inner scope destroys the stream before the file is read back.
        NifStream stream;
        stream.InsertTopObject(original);
        ASSERT_TRUE(stream.SaveFile(nif.c_str()));
    }
    NiPixelDataPtr loaded = minimal->ReadImageFile(nif.c_str(), nullptr);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsEqualTo(original));

    EXPECT_TRUE(minimal->CanConvertPixelData(F::RGB24, F::RGB24));
    EXPECT_FALSE(minimal->CanConvertPixelData(F::RGB24, F::RGBA32));
    // With no destination a separate copy is made; with the source as its own destination, as two
    // checks further down, the same object comes back.
    NiPixelDataPtr copy = minimal->ConvertPixelData(original, F::RGB24, nullptr, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_TRUE(copy->IsEqualTo(original));
    EXPECT_EQ(minimal->ConvertPixelData(original, F::RGBA32, nullptr, false), nullptr);
    EXPECT_EQ(minimal->ConvertPixelData(original, F::RGB24, original, false), original);

    NiPixelDataPtr indexed = test::MakeImage(1, 1, F::PAL8, {4});
    indexed->SetPalette(test::MakeGreyPalette(false));
    // Has no palette of its own yet. The pixels of an indexed image mean nothing without one, so
    // the copy has to bring the palette along with the index byte 4.
    NiPixelDataPtr existing = new NiPixelData(1, 1, F::PAL8);
    EXPECT_EQ(minimal->ConvertPixelData(indexed, F::PAL8, existing, false), existing);
    EXPECT_EQ(test::LevelBytes(*existing), (Bytes{4}));
    ASSERT_NE(existing->GetPalette(), nullptr);
    EXPECT_TRUE(existing->GetPalette()->IsEqualTo(indexed->GetPalette()));
}

TEST_F(NiImageLoaderTest, TheCurrentLoaderHoldsOneReference)
{
    NiImageLoader::CreateDefault();
    NiImageLoaderPtr minimal = NiImageLoader::GetInstance();
    ASSERT_NE(minimal, nullptr);
    EXPECT_EQ(minimal->GetRefCount(), 2u);
    NiImageLoader::SetInstance(m_spLoader);
    EXPECT_EQ(NiImageLoader::GetInstance(), m_spLoader.Get());
    EXPECT_EQ(minimal->GetRefCount(), 1u) << "the global let go of the old loader";
    EXPECT_EQ(m_spLoader->GetRefCount(), 2u);
    // Setting the loader that is already current must leave its count at 2: a reference added but
    // not given back would leak it, and one dropped before the new one is taken could destroy a
    // loader that nobody else holds.
    NiImageLoader::SetInstance(m_spLoader);
    EXPECT_EQ(m_spLoader->GetRefCount(), 2u) << "unchanged";
    NiImageLoader::ReleaseInstance();
    EXPECT_EQ(NiImageLoader::GetInstance(), nullptr);
    EXPECT_EQ(m_spLoader->GetRefCount(), 1u);
}

TEST_F(NiImageLoaderTest, PlatformSpecificPathsAreCopiesOfTheName)
{
    char* path = NiImageLoader::GetPlatformSpecificPath("Data\\Texture\\a.dds");
    ASSERT_NE(path, nullptr);
    EXPECT_STREQ(path, "Data\\Texture\\a.dds");
    NiMemFree(path);
    const std::string longName(400, 'x');
    path = NiImageLoader::GetPlatformSpecificPath(longName.c_str());
    // A long name is cut without an error: 259 characters are kept, which with the terminator make
    // 260. Callers that need the whole path have to check its length beforehand.
    EXPECT_EQ(std::string(path).size(), 259u);
    NiMemFree(path);
    NiSharedString shared;
    NiImageLoader::GetPlatformSpecificPath("b.tga", shared);
    EXPECT_STREQ(shared.CStr(), "b.tga");
}

TEST_F(NiStandardImageLoaderTest, FormatsAreChosenPerPlatformFromThePreferences)
{
    struct Case {
        uint32_t platform;
        uint32_t layout;
        uint32_t alpha;
        const NiPixelFormat* reference;
        const NiPixelFormat* source;
        const NiPixelFormat* expected;  // null: no format
    };
    // Some rows differ in one field only, which shows what decides. On platform 6 with layout 1
    // the alpha values 0, 1 and 2 give BGR565, BGRA5551 and BGRA4444 for the same two formats; on
    // platform 0 with layout 4 only the source differs, and PAL8 gives RGBA32 where RGB24 stays
    // RGB24. A layout of 99 still gets a format on platforms 4, 5 and 6.
    const Case cases[] = {
        {6, 1, 1, &F::RGB24, &F::RGB24, &F::BGRA5551},
        {6, 1, 0, &F::RGB24, &F::RGB24, &F::BGR565},
        {6, 2, 0, &F::RGB24, &F::RGB24, &F::BGRX32},
        {6, 7, 1, &F::RGB24, &F::RGB24, &F::A8},
        {6, 3, 2, &F::RGB24, &F::DXT3, &F::DXT3},
        {6, 6, 3, &F::RGB24, &F::RGBA32, &F::BGRA32},
        {6, 6, 3, &F::RGB24, &F::BGRX32, &F::BGRX32},
        {6, 6, 3, &F::RGB24, &F::BGR565, &F::BGR565},
        {6, 6, 3, &F::RGB24, &F::RGBA16, &F::BGRA4444},
        {6, 99, 0, &F::RGB24, &F::L16, &F::L16},
        {4, 0, 0, &F::RGBA32, &F::RGB24, &F::DXT5},
        {4, 1, 0, &F::RGB24, &F::RGB24, &F::BGR565},
        {4, 6, 0, &F::PALA8, &F::PAL8, &F::DXT5},
        {4, 6, 0, &F::RGB24, &F::RGBA128, &F::RGBA128},
        {4, 12, 0, &F::RGB24, &F::RGB24, &F::BGRA32},
        {5, 2, 0, &F::RGB24, &F::RGB24, &F::ARGB32},
        {5, 6, 0, &F::RGB24, &F::RGBA64, &F::RGBA64_BE},
        {5, 6, 1, &F::RGB24, &F::BGR565, &F::BGRA4444},
        {5, 14, 0, &F::RGB24, &F::RGB24, &F::RGBA128_BE},
        {0, 4, 0, &F::RGB24, &F::PAL8, &F::RGBA32},
        {0, 4, 0, &F::RGB24, &F::RGB24, &F::RGB24},
        {2, 1, 1, &F::RGB24, &F::RGB24, nullptr},
        // Every platform's DXT rule, its 16-bit and wide sources and the layouts past the named ones.
        {4, 3, 0, &F::RGB24, &F::RGB24, &F::DXT1},
        {4, 6, 0, &F::RGBA32, &F::BGR565, &F::BGRA4444},
        {4, 6, 0, &F::RGB24, &F::RGBA64, &F::RGBA64},
        {4, 6, 0, &F::RGB24, &F::RGB24, &F::BGRA32},
        {4, 13, 0, &F::RGB24, &F::RGB24, &F::RGBA64},
        {4, 99, 0, &F::RGB24, &F::RGB24, &F::BGRA32},
        {5, 0, 2, &F::RGB24, &F::RGB24, &F::DXT5},
        {5, 5, 1, &F::RGBA32, &F::RGB24, &F::DXT1},
        {5, 1, 0, &F::RGBA32, &F::RGB24, &F::BGRA4444},
        {5, 3, 2, &F::RGB24, &F::PAL8, &F::DXT5},
        {5, 6, 0, &F::RGB24, &F::BGR565, &F::BGR565},
        {5, 6, 3, &F::RGBA32, &F::BGR565, &F::BGRA4444},
        {5, 6, 0, &F::RGB24, &F::RGB24, &F::ARGB32},
        {5, 12, 0, &F::RGB24, &F::RGB24, &F::RGBA64_BE},
        {5, 99, 0, &F::RGB24, &F::RGB24, &F::ARGB32},
        {6, 0, 2, &F::RGB24, &F::RGB24, &F::DXT5},
        {6, 1, 2, &F::RGB24, &F::RGB24, &F::BGRA4444},
        {6, 1, 3, &F::RGB24, &F::RGBA32, &F::BGR565},
        {6, 2, 3, &F::RGB24, &F::RGB24, &F::BGRA32},
        {6, 7, 0, &F::RGB24, &F::RGB24, &F::L8},
        {6, 6, 0, &F::RGB24, &F::RGBA32, &F::BGRX32},
        {6, 6, 2, &F::RGB24, &F::BGRX32, &F::BGRA32},
        {6, 6, 1, &F::RGB24, &F::BGR565, &F::BGRA5551},
        {6, 6, 3, &F::RGB24, &F::RGB24, &F::RGB24},
        {6, 11, 0, &F::RGB24, &F::RGB24, &F::RG64},
        {6, 14, 0, &F::RGB24, &F::RGB24, &F::RGBA128},
    };
    for (const Case& c : cases) {
        NiTexture::FormatPrefs prefs;
        prefs.m_ePixelLayout = c.layout;
        prefs.m_eAlphaFmt = c.alpha;
        const NiPixelFormat* chosen = m_spLoader->ChooseFormat(c.platform, prefs, *c.reference, *c.source);
        if (!c.expected) {
            EXPECT_EQ(chosen, nullptr) << c.platform << "/" << c.layout;
        } else {
            ASSERT_NE(chosen, nullptr) << c.platform << "/" << c.layout;
            EXPECT_EQ(*chosen, *c.expected) << c.platform << "/" << c.layout << "/" << c.alpha;
        }
    }

    NiPixelDataPtr indexed = test::MakeImage(1, 1, F::PAL8, {2});
    indexed->SetPalette(test::MakeGreyPalette(false));
    NiTexture::FormatPrefs bump;
    bump.m_ePixelLayout = 4;
    NiPixelDataPtr converted = m_spLoader->ConvertForPlatform(0, bump, indexed, indexed->GetPixelFormat());
    ASSERT_NE(converted, nullptr);
    // Platform 0 with layout 4 turns a PAL8 source into RGBA32, as in the table, so the single
    // index 2 is replaced by the four bytes of its palette entry.
    EXPECT_EQ(test::LevelBytes(*converted), (Bytes{2, 253, 1, 255}));
    NiTexture::FormatPrefs compressed;
    compressed.m_ePixelLayout = 0;
    // The same object comes back, not a copy, so a caller that edits the result edits its source
    // as well.
    EXPECT_EQ(m_spLoader->ConvertForPlatform(0, compressed, indexed, indexed->GetPixelFormat()), indexed)
        << "platform 0 keeps the source format";
    // Platform 6 picks a DXT format for this layout, and the loader has no conversion into one, so
    // the result is null and a caller must be ready for that.
    EXPECT_EQ(m_spLoader->ConvertForPlatform(6, compressed, indexed, indexed->GetPixelFormat()), nullptr)
        << "DXT cannot be made";
}
