// Error codes from crafted headers, and a table of malformed files that must be rejected without a
// crash and without keeping anything they made.
#include "NifTestClasses.h"

#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/object/NiMemoryByteStream.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/NiMemoryFile.h"
#include "support/NifFileBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

using test::NifBytes;
using test::NifFileSpec;

namespace {

// Loads NIF images that are damaged in one chosen way and checks the error code, the error text
// and what the stream still holds. ValidFile describes a good file, a test changes that
// description or the built bytes, and BuildNif and Load turn it into a load attempt. The total
// count of NiRefObject instances, compared before and after, shows whether a failed load left
// objects behind. That comparison is meaningful only once the streams are destroyed and reference
// cycles are cut, which is what CutLinks is for.
bool Load(NifStream& stream, const std::vector<uint8_t>& bytes)
{
    return stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// A changed link may make a linking object hold itself; cutting every link lets the graph go.
void CutLinks(NiObject* object, std::set<NiObject*>& seen)
{
    auto* holder = NiTypeCastTo<test::TestLinkObject>(object);
    // Objects of other classes end the walk, and so does a holder met before; without the second
    // test a cycle would recurse without end.
    if (!holder || !seen.insert(holder).second) {
        return;
    }
    // Counted references are copied out before the links are cleared. Otherwise clearing could
    // destroy the children before their own links are cut.
    std::vector<NiObjectPtr> reached = holder->m_kChildren;
    reached.push_back(holder->m_spSingle);
    holder->m_kChildren.clear();
    holder->m_spSingle = nullptr;
    for (const NiObjectPtr& next : reached) {
        CutLinks(next, seen);
    }
}

// A link object pointing at a float, a string list and a grouped object, with a string table.
NifFileSpec ValidFile()
{
    NifFileSpec spec;
    spec.types = {"TestLinkObject", "NiFloatExtraData", "NiStringsExtraData", "TestGroupedObject", "NiBinaryExtraData"};
    spec.strings = {"alpha", "be"};
    spec.groups = {8};
    // After the first value come the single link to object 1, the array count 2 and the links to
    // objects 2 and 3. Later cases rewrite this block with one of these values wrong.
    spec.AddBlock(0, spec.NewBlock().U32(7).U32(1).U32(2).U32(2).U32(3));
    // String index 0 and a float, 8 bytes in all; index 2 would already be beyond the two strings.
    spec.AddBlock(1, spec.NewBlock().U32(0).F32(2.0f));
    spec.AddBlock(2, spec.NewBlock().U32(1).U32(2).Text("x").Text("yz"));
    // The block starts with a group id, where 1 is accepted and 2 is beyond the table of one
    // group. Its two floats take 8 bytes, the size of that group, so a group of 4 is too small.
    spec.AddBlock(3, spec.NewBlock().U32(1).U32(2).F32(1).F32(2));
    // No name, a byte count of 3 and then the three bytes.
    spec.AddBlock(4, spec.NewBlock().U32(NifStream::NULL_LINK).U32(3).U8(1).U8(2).U8(3));
    // Objects 1 to 3 are not top objects; they stay alive through the links of object 0.
    spec.tops = {0, 4};
    return spec;
}

} // namespace

TEST(NifStreamErrors, TheValidBaseFileLoads)
{
    NifStream stream;
    ASSERT_TRUE(Load(stream, test::BuildNif(ValidFile()))) << stream.GetLastErrorText();
    EXPECT_EQ(stream.GetTopObjectCount(), 2u);
    EXPECT_EQ(stream.GetLastError(), 0u);
}

TEST(NifStreamErrors, EachHeaderErrorHasItsCodeAndText)
{
    struct Case {
        const char* what;
        std::function<void(NifFileSpec&)> change;
        uint32_t code;
        const char* text;
    };
    const Case cases[] = {
        {"no File Format in the first line", [](NifFileSpec& s) { s.headerLine = "Brindeck File Formt, Version 20.3.0.9\n"; },
         NifStream::NIF_ERROR_NOT_NIF, "Not a NIF file"},
        {"File Format beyond the 127 stored bytes",
         [](NifFileSpec& s) { s.headerLine = std::string(127, 'x') + "File Format\n"; }, NifStream::NIF_ERROR_NOT_NIF,
         "Not a NIF file"},
        {"version below 10.1.0.0", [](NifFileSpec& s) { s.version = NifPackVersion(10, 0, 1, 0); },
         NifStream::NIF_ERROR_TOO_OLD, "NIF version is too old."},
        {"version above 20.3.0.9", [](NifFileSpec& s) { s.version = NifPackVersion(20, 3, 0, 10); },
         NifStream::NIF_ERROR_UNKNOWN_VERSION, "Unknown NIF version."},
        {"user version above 0", [](NifFileSpec& s) { s.userVersion = 1; }, NifStream::NIF_ERROR_UNKNOWN_VERSION,
         "Unknown NIF user defined version."},
        {"a type without a create function",
         [](NifFileSpec& s) { s.types[1] = "NoSuchClass"; }, NifStream::NIF_ERROR_NO_CREATE_FUNCTION,
         "NoSuchClass: cannot find create function."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NifStream stream;
        // A good load comes first, so the top object count afterwards shows whether the failed
        // load kept or dropped the earlier objects.
        ASSERT_TRUE(Load(stream, test::BuildNif(ValidFile())));
        NifFileSpec spec = ValidFile();
        c.change(spec);
        EXPECT_FALSE(Load(stream, test::BuildNif(spec)));
        EXPECT_EQ(stream.GetLastError(), c.code);
        EXPECT_STREQ(stream.GetLastErrorText(), c.text);
        // A missing create function is the one case here where the previous objects are already
        // gone when the load fails.
        if (c.code != NifStream::NIF_ERROR_NO_CREATE_FUNCTION) {
            EXPECT_EQ(stream.GetTopObjectCount(), 2u) << "a header failure keeps the previous load";
        } else {
            EXPECT_EQ(stream.GetTopObjectCount(), 0u);
        }
    }
}

TEST(NifStreamErrors, AMissingFileIsCode1AndKeepsThePreviousLoad)
{
    test::TempDir folder;
    const std::vector<uint8_t> bytes = test::BuildNif(ValidFile());
    const auto path = folder.WriteFile("valid.nif", bytes.data(), bytes.size());
    NifStream stream;
    // Gives the stream two top objects, which the failed open must leave in place.
    ASSERT_TRUE(stream.LoadFile(path.string().c_str()));
    EXPECT_FALSE(stream.LoadFile((folder / "missing.nif").string().c_str()));
    EXPECT_EQ(stream.GetLastError(), static_cast<uint32_t>(NifStream::NIF_ERROR_CANNOT_OPEN));
    EXPECT_STREQ(stream.GetLastErrorText(), "Cannot open file.");
    EXPECT_EQ(stream.GetTopObjectCount(), 2u);
}

TEST(NifStreamErrors, MalformedFilesAreRejectedAndReleaseWhatTheyMade)
{
    struct Case {
        const char* what;
        std::function<void(NifFileSpec&)> change;
    };
    // Each change breaks one thing. Fields that ValidFile leaves alone, such as objectCount or a
    // block's size, are set here so that the header disagrees with the data. The type index 0x8009
    // is 9 without its skip bit, beyond a table of five; a size of 6 is less than the 8 bytes
    // object 1 reads; and a longest string of 2 is shorter than "alpha".
    const Case cases[] = {
        {"type index beyond the type table", [](NifFileSpec& s) { s.blocks[1].typeIndex = 5; }},
        {"skip bit on a type index beyond the table", [](NifFileSpec& s) { s.blocks[1].typeIndex = 0x8009; }},
        {"type name of 256 bytes", [](NifFileSpec& s) { s.types[4] = std::string(256, 'N'); }},
        {"object count far beyond the file", [](NifFileSpec& s) { s.objectCount = 0x7FFFFFFF; }},
        {"object count one more than the blocks", [](NifFileSpec& s) { s.objectCount = 6; }},
        {"link beyond the objects",
         [](NifFileSpec& s) { s.blocks[0].bytes = s.NewBlock().U32(7).U32(5).U32(0).Data(); }},
        {"link array count of 0xFFFFFFFF",
         [](NifFileSpec& s) { s.blocks[0].bytes = s.NewBlock().U32(7).U32(1).U32(0xFFFFFFFF).Data(); }},
        {"link array count one more than its links",
         [](NifFileSpec& s) { s.blocks[0].bytes = s.NewBlock().U32(7).U32(1).U32(3).U32(2).U32(3).Data(); }},
        {"string index beyond the table",
         [](NifFileSpec& s) { s.blocks[1].bytes = s.NewBlock().U32(2).F32(2.0f).Data(); }},
        {"string longer than the declared longest", [](NifFileSpec& s) { s.longestString = 2; }},
        {"longest string longer than the file", [](NifFileSpec& s) { s.longestString = 0x7FFFFFFF; }},
        {"string count far beyond the file", [](NifFileSpec& s) { s.stringCount = 0x10000000; }},
        {"block size smaller than what the object reads", [](NifFileSpec& s) { s.blocks[1].size = 6; }},
        {"block size larger than the file", [](NifFileSpec& s) { s.blocks[4].size = 0x7FFFFFFF; }},
        {"skipped block larger than the file",
         [](NifFileSpec& s) {
             // The type has no create function, but the index 0x8004 is type 4 with the skip bit
             // set, so the missing function is not the error. The block has to be passed over by
             // its size, and that size runs past the end of the file.
             s.types[4] = "NoSuchClass";
             s.blocks[4].typeIndex = 0x8004;
             s.blocks[4].size = 0x00FFFFFF;
         }},
        {"group count far beyond the file", [](NifFileSpec& s) { s.groupCount = 0x20000000; }},
        {"groups larger than the file", [](NifFileSpec& s) { s.groups = {0x7FFFFFFF}; }},
        {"group id beyond the group table",
         [](NifFileSpec& s) { s.blocks[3].bytes = s.NewBlock().U32(2).U32(2).F32(1).F32(2).Data(); }},
        {"group too small for the arrays carved from it", [](NifFileSpec& s) { s.groups = {4}; }},
        {"entry count of a string list beyond its block",
         [](NifFileSpec& s) { s.blocks[2].bytes = s.NewBlock().U32(1).U32(0x40000000).Text("x").Data(); }},
        {"string length beyond its block",
         [](NifFileSpec& s) { s.blocks[2].bytes = s.NewBlock().U32(1).U32(1).U32(0x7FFFFFF0).Data(); }},
        {"byte block size beyond its block",
         [](NifFileSpec& s) { s.blocks[4].bytes = s.NewBlock().U32(NifStream::NULL_LINK).U32(0xFFFFFFF0).Data(); }},
        {"top object beyond the objects", [](NifFileSpec& s) { s.tops = {0, 5}; }},
        {"top object count far beyond the file", [](NifFileSpec& s) { s.topCount = 0x40000000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read outside the inner scope, so that the stream and everything it still holds are gone
        // when the counts are compared.
        const uint32_t objectsBefore = NiRefObject::GetTotalObjectCount();
        {
            NifFileSpec spec = ValidFile();
            c.change(spec);
            NifStream stream;
            EXPECT_FALSE(Load(stream, test::BuildNif(spec)));
            EXPECT_EQ(stream.GetLastError(), static_cast<uint32_t>(NifStream::NIF_ERROR_MALFORMED))
                << stream.GetLastErrorText();
            EXPECT_EQ(stream.GetTopObjectCount(), 0u);
        }
        EXPECT_EQ(NiRefObject::GetTotalObjectCount(), objectsBefore);
    }
}

TEST(NifStreamErrors, EveryTruncationOfAValidFileFailsCleanly)
{
    const std::vector<uint8_t> full = test::BuildNif(ValidFile());
    const uint32_t objectsBefore = NiRefObject::GetTotalObjectCount();
    // Starts with an empty buffer and stops one byte short of the whole file, so even a missing
    // last byte must make the load fail.
    for (size_t length = 0; length < full.size(); ++length) {
        NifStream stream;
        EXPECT_FALSE(stream.LoadBuffer(full.data(), static_cast<uint32_t>(length))) << length;
    }
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), objectsBefore);
}

TEST(NifStreamErrors, FlippingAnyByteNeverCrashes)
{
    const std::vector<uint8_t> full = test::BuildNif(ValidFile());
    const uint32_t objectsBefore = NiRefObject::GetTotalObjectCount();
    int loaded = 0;
    for (size_t at = 0; at < full.size(); ++at) {
        // The masks invert the whole byte, its top bit or its lowest bit. A byte of 2 becomes
        // 0xFD, 0x82 or 3: the first two tend to push an index out of range, while the last often
        // leaves a link that is still valid but leads elsewhere.
        for (uint8_t mask : {0xFF, 0x80, 0x01}) {
            std::vector<uint8_t> bytes = full;
            bytes[at] ^= mask;
            NifStream stream;
            if (Load(stream, bytes)) {
                ++loaded;
                for (uint32_t i = 0; i < stream.GetTopObjectCount(); ++i) {
                    if (NiObject* top = stream.GetTopObjectAt(i)) {
                        NiDebugStringList lines;
                        top->CollectDebugStrings(lines);  // every loaded object is whole enough to describe
                        // The collected lines are released here by the caller, once for each top
                        // object.
                        FreeDebugStrings(lines);
                    }
                }
                // Changing the lowest bit of the link to object 1 gives 0, and object 0 then holds
                // itself. The links must be cut while the stream still leads to the objects, or
                // such a cycle would outlive it and spoil the final object count. One set serves
                // all top objects, so shared objects are visited once.
                std::set<NiObject*> seen;
                for (uint32_t i = 0; i < stream.GetTopObjectCount(); ++i) {
                    CutLinks(stream.GetTopObjectAt(i), seen);
                }
            }
        }
    }
    EXPECT_GT(loaded, 0) << "value bytes may change freely";
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), objectsBefore);
}

TEST(NifStreamErrors, AStringTableOfMoreThan65535StringsLoads)
{
    NifFileSpec spec;
    spec.types = {"NiFloatExtraData"};
    // 70000 strings need indices above 65535. An index cut to 16 bits would turn 69999 into 4463
    // and give the name "s4463" instead of "s69999".
    for (int i = 0; i < 70000; ++i) {
        spec.strings.push_back("s" + std::to_string(i));
    }
    spec.AddBlock(0, spec.NewBlock().U32(69999).F32(1.0f));
    spec.tops = {0};
    NifStream stream;
    ASSERT_TRUE(Load(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
    auto* data = NiTypeCastTo<NiFloatExtraData>(stream.GetTopObjectAt(0));
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(data->GetName().CStr(), "s69999");
}

TEST(NifStreamErrors, AStreamOfUnknownSizeIsCheckedByWhatItDelivers)
{
    // LoadStream knows nothing of the stream's size: short reads and the block sizes still stop it.
    const std::vector<uint8_t> full = test::BuildNif(ValidFile());
    {
        // The complete data must load through this path first; otherwise the failures of the
        // shortened streams below would prove nothing.
        NiMemoryByteStream whole(full.data(), static_cast<uint32_t>(full.size()));
        NifStream stream;
        ASSERT_TRUE(stream.LoadStream(&whole)) << stream.GetLastErrorText();
        EXPECT_EQ(stream.GetTopObjectCount(), 2u);
    }
    for (size_t length = 0; length < full.size(); ++length) {
        NiMemoryByteStream part(full.data(), static_cast<uint32_t>(length));
        NifStream stream;
        EXPECT_FALSE(stream.LoadStream(&part)) << length;
    }
    NifFileSpec spec = ValidFile();
    // The count and the block size are raised together: 0xFFFFFFF8 is the count 0xFFFFFFF0 plus
    // the 8 bytes of the two leading values. The block size therefore does not contradict the
    // count, and the refusal has to come from the data that really follows. The message shows the
    // same count in decimal, 4294967280.
    spec.blocks[4].bytes = spec.NewBlock().U32(NifStream::NULL_LINK).U32(0xFFFFFFF0).Data();
    spec.blocks[4].size = 0xFFFFFFF8;  // the block claims room for its huge byte block
    const std::vector<uint8_t> bytes = test::BuildNif(spec);
    NiMemoryByteStream huge(bytes.data(), static_cast<uint32_t>(bytes.size()));
    NifStream stream;
    EXPECT_FALSE(stream.LoadStream(&huge));
    EXPECT_EQ(stream.GetLastError(), static_cast<uint32_t>(NifStream::NIF_ERROR_MALFORMED));
    EXPECT_STREQ(stream.GetLastErrorText(), "Malformed NIF file: a count of 4294967280 does not fit in the data that follows.")
        << "refused before anything is allocated for it";
}

TEST(NifStreamErrors, AFileHandedToLoadStreamBoundsItsCountsByItsSize)
{
    // The image loader hands NIF images over as files: a header claiming 67 million objects in a
    // file of a few bytes is refused by the file's size, not by the cap for streams of unknown size.
    NifFileSpec spec = ValidFile();
    // 0x04000000 is 67108864, while the file still contains five blocks.
    spec.objectCount = 0x04000000;
    const std::vector<uint8_t> bytes = test::BuildNif(spec);
    void* copy = NiMemAlloc(bytes.size());
    std::memcpy(copy, bytes.data(), bytes.size());
    NiMemoryFile file(copy, NI_FILE_READ, static_cast<unsigned int>(bytes.size()));
    NifStream stream;
    EXPECT_FALSE(stream.LoadStream(&file));
    // The text is compared because the malformed code is shared by many failures and would not
    // show which check refused the file.
    EXPECT_STREQ(stream.GetLastErrorText(), "Malformed NIF file: the object count is larger than the file can hold.");
}
