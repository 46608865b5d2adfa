// One file read three ways: from memory (LoadBuffer), from disk (LoadFile, which reads the whole file
// before it parses) and through an engine file (LoadStream). Loads from memory copy fields in place
// instead of calling the stream, so every way must give the same objects, and the same code and text
// for every damaged file.
#include "NifTestClasses.h"

#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/object/NiIntegersExtraData.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/NiMemoryFile.h"
#include "support/NifFileBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using test::NifFileSpec;
using test::TestLinkObject;

namespace {

// A linking object over a float and an integer list, with a string table; either byte order.
NifFileSpec LinkedFile(uint8_t endian)
{
    NifFileSpec spec;
    spec.endian = endian;
    spec.types = {"NiFloatExtraData", "NiIntegersExtraData", "TestLinkObject"};
    spec.strings = {"speed", "steps"};
    // The 0 is the string index of "speed", and the float follows it.
    spec.AddBlock(0, spec.NewBlock().U32(0).F32(-0.75f));
    // String index 1 is "steps", then come the count 3 and three integers. The middle one has four
    // different bytes, so a missing byte swap changes it.
    spec.AddBlock(1, spec.NewBlock().U32(1).U32(3).I32(-2).I32(0x01020304).I32(7));
    // The value, the single link to block 0, then one child, block 1.
    spec.AddBlock(2, spec.NewBlock().U32(0xA1B2C3D4).U32(0).U32(1).U32(1));
    // The integer list is a top object and also a child of the linking object. The linking object
    // comes first because the helpers below keep only top object 0.
    spec.tops = {2, 1};
    return spec;
}

// What remains of a load once its stream is gone: the text is copied into a string and `top` holds
// a reference, so both can be used after the helper returns.
struct Outcome {
    bool loaded = false;
    uint32_t code = 0;
    std::string text;
    NiObjectPtr top;
};

Outcome FromMemory(const std::vector<uint8_t>& bytes)
{
    NifStream stream;
    Outcome outcome;
    outcome.loaded = stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    outcome.code = stream.GetLastError();
    outcome.text = stream.GetLastErrorText();
    // This also runs after failed loads, where the top list is empty, so the call has to cope with
    // an index that isn't there.
    outcome.top = stream.GetTopObjectAt(0);
    return outcome;
}

Outcome FromDisk(const test::TempDir& folder, const std::vector<uint8_t>& bytes)
{
    // Each call in the same folder writes the same file name again, so the file holds the bytes of
    // the latest call.
    const auto path = folder.WriteFile("model.nif", bytes.data(), bytes.size());
    NifStream stream;
    Outcome outcome;
    outcome.loaded = stream.LoadFile(path.string().c_str());
    outcome.code = stream.GetLastError();
    outcome.text = stream.GetLastErrorText();
    outcome.top = stream.GetTopObjectAt(0);
    return outcome;
}

Outcome ThroughAnEngineFile(const std::vector<uint8_t>& bytes)
{
    void* copy = NiMemAlloc(bytes.size());  // the memory file owns and frees it
    // The shortest cut has no bytes at all. The data pointer of an empty vector may be null, and
    // memcpy must not be given a null pointer even for a size of 0.
    if (!bytes.empty()) {
        std::memcpy(copy, bytes.data(), bytes.size());
    }
    // Declared before the stream and so destroyed after it, the file is there for as long as the
    // stream exists.
    NiMemoryFile file(copy, NI_FILE_READ, static_cast<unsigned int>(bytes.size()));
    NifStream stream;
    Outcome outcome;
    outcome.loaded = stream.LoadStream(&file);
    outcome.code = stream.GetLastError();
    outcome.text = stream.GetLastErrorText();
    outcome.top = stream.GetTopObjectAt(0);
    return outcome;
}

// Reads its value, then hands its position to the object named by `ms_spReplacement` (as a shared
// texture does) and goes on reading its own block: it must outlive its read.
class TestReplacingObject : public NiObject {
    NI_DECLARE_STREAMABLE(TestReplacingObject)

public:
    // The load creates the object itself and the test never gets a pointer to it, so its death can
    // only be seen through this static counter.
    ~TestReplacingObject() override { ++ms_iDestroyed; }

    void LoadFromStream(NifStream& stream) override
    {
        NiObject::LoadFromStream(stream);
        stream.Read(m_uiFirst);
        // Comparing the counter before and after the replacement shows whether the stream
        // destroyed this object, and the answer goes into a static that outlives it.
        const int destroyedBefore = ms_iDestroyed;
        stream.ReplaceCurrentObject(ms_spReplacement);
        ms_bAliveAfterReplacing = ms_iDestroyed == destroyedBefore;
        // This writes to a member, so the stream must still hold the object here although the
        // replacement already has its position.
        stream.Read(m_uiSecond);  // the block holds 4 more bytes that stay unread
    }

    uint32_t m_uiFirst = 0;
    uint32_t m_uiSecond = 0;
    static int ms_iDestroyed;
    static bool ms_bAliveAfterReplacing;
    // Set by the test before a load and cleared afterwards; as a static reference it would
    // otherwise keep the replacement alive beyond the test.
    static NiObjectPtr ms_spReplacement;
};

NI_IMPLEMENT_RTTI(TestReplacingObject, NiObject);
int TestReplacingObject::ms_iDestroyed = 0;
bool TestReplacingObject::ms_bAliveAfterReplacing = false;
NiObjectPtr TestReplacingObject::ms_spReplacement;

} // namespace

TEST(NifStreamReadPaths, AFileLoadsAlikeFromMemoryFromDiskAndThroughAnEngineFile)
{
    test::TempDir folder;
    for (const uint8_t endian : {uint8_t{1}, uint8_t{0}}) {
        SCOPED_TRACE(endian == 1 ? "little-endian" : "big-endian");
        const std::vector<uint8_t> bytes = test::BuildNif(LinkedFile(endian));
        const Outcome memory = FromMemory(bytes);
        ASSERT_TRUE(memory.loaded) << memory.text;
        // The object from memory is checked field by field, and the other two ways are then
        // compared with it as whole graphs.
        auto* holder = NiTypeCastTo<TestLinkObject>(memory.top);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->m_uiValue, 0xA1B2C3D4u);
        auto* speed = NiTypeCastTo<NiFloatExtraData>(holder->m_spSingle);
        ASSERT_NE(speed, nullptr);
        EXPECT_EQ(speed->GetValue(), -0.75f);
        EXPECT_STREQ(speed->GetName().CStr(), "speed");
        ASSERT_EQ(holder->m_kChildren.size(), 1u);
        auto* steps = NiTypeCastTo<NiIntegersExtraData>(holder->m_kChildren[0]);
        ASSERT_NE(steps, nullptr);
        ASSERT_EQ(steps->GetSize(), 3u);
        EXPECT_EQ(steps->GetValue(1), 0x01020304);
        EXPECT_STREQ(steps->GetName().CStr(), "steps");

        const Outcome disk = FromDisk(folder, bytes);
        const Outcome file = ThroughAnEngineFile(bytes);
        ASSERT_TRUE(disk.loaded) << disk.text;
        ASSERT_TRUE(file.loaded) << file.text;
        EXPECT_TRUE(disk.top->IsEqualTo(memory.top));
        EXPECT_TRUE(file.top->IsEqualTo(memory.top));
        // The code is 0 for the big-endian file too, because its warning only sets the text. The
        // texts are left out here since the warning contains the file name.
        EXPECT_EQ(disk.code, 0u);
        EXPECT_EQ(file.code, 0u);
    }
}

TEST(NifStreamReadPaths, EveryCutOfAFileFailsAlikeFromMemoryFromDiskAndThroughAnEngineFile)
{
    test::TempDir folder;
    const uint32_t objectsBefore = NiRefObject::GetTotalObjectCount();
    for (const uint8_t endian : {uint8_t{1}, uint8_t{0}}) {
        const std::vector<uint8_t> full = test::BuildNif(LinkedFile(endian));
        // Every length from 0 up to one byte less than the full file is tried, so the cut falls
        // once at each place in the header, the tables, the blocks and the top list. The full
        // length is excluded because that file loads.
        for (size_t length = 0; length < full.size(); ++length) {
            SCOPED_TRACE("endian " + std::to_string(endian) + ", " + std::to_string(length) + " bytes");
            const std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
            const Outcome memory = FromMemory(cut);
            const Outcome disk = FromDisk(folder, cut);
            const Outcome file = ThroughAnEngineFile(cut);
            EXPECT_FALSE(memory.loaded);
            EXPECT_FALSE(disk.loaded);
            EXPECT_FALSE(file.loaded);
            EXPECT_NE(memory.code, 0u);
            EXPECT_EQ(disk.code, memory.code);
            EXPECT_EQ(file.code, memory.code);
            // The endian warning names the file; every error text is the same for all three.
            if (memory.text.rfind("Warning:", 0) != 0) {
                EXPECT_EQ(disk.text, memory.text);
                EXPECT_EQ(file.text, memory.text);
            }
        }
    }
    // All outcomes and their references are gone by now, so a higher count would mean that one of
    // the failed loads kept an object.
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), objectsBefore);
}

TEST(NifStreamReadPaths, AnObjectThatReplacesItselfLivesUntilItsReadEnds)
{
    ASSERT_EQ(NifStream::RegisterStreamableClass("TestReplacingObject", TestReplacingObject::CreateObject), 0);
    // Counted before the replacement is created. The inner block must release it again, together
    // with all that the loads made, before the count is compared.
    const uint32_t objectsBefore = NiRefObject::GetTotalObjectCount();
    {
        NiObjectPtr replacement = new NiFloatExtraData(4.0f);
        TestReplacingObject::ms_spReplacement = replacement;
        TestReplacingObject::ms_iDestroyed = 0;
        TestReplacingObject::ms_bAliveAfterReplacing = false;

        NifFileSpec spec;
        spec.types = {"TestReplacingObject"};
        // 11 is read before the replacement, 22 after it and 33 not at all: 12 bytes in the block
        // less 8 read gives the 4 in the warning.
        spec.AddBlock(0, spec.NewBlock().U32(11).U32(22).U32(33));
        spec.tops = {0};
        const std::vector<uint8_t> bytes = test::BuildNif(spec);
        for (const bool fromDisk : {false, true}) {
            SCOPED_TRACE(fromDisk ? "from disk" : "from memory");
            test::TempDir folder;
            const int destroyedBefore = TestReplacingObject::ms_iDestroyed;
            const Outcome outcome = fromDisk ? FromDisk(folder, bytes) : FromMemory(bytes);
            ASSERT_TRUE(outcome.loaded) << outcome.text;
            EXPECT_TRUE(TestReplacingObject::ms_bAliveAfterReplacing);
            // One more than before the load: the reader is destroyed once, and no later than the
            // end of its stream.
            EXPECT_EQ(TestReplacingObject::ms_iDestroyed, destroyedBefore + 1) << "the reader dies with its load";
            EXPECT_EQ(outcome.top.Get(), replacement.Get()) << "links to the position reach the replacement";
            // Unlike the endian warning, this text has no file name, so it is the same from disk
            // and from memory.
            EXPECT_EQ(outcome.text, "Warning: object 0 (TestReplacingObject) left 4 bytes of its block unread.\n");
        }
        // The static reference has to go before the final count, or the replacement would still be
        // included in it.
        TestReplacingObject::ms_spReplacement = nullptr;
    }
    EXPECT_TRUE(NifStream::UnregisterStreamableClass("TestReplacingObject"));
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), objectsBefore);
}
