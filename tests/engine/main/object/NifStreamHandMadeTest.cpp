// Files made byte by byte: big-endian, old versions with group ids, files without block sizes,
// skippable and unknown classes, re-synchronisation on a short read.
#include "NifTestClasses.h"

#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/geometry/NiGeometryDataGroup.h"
#include "engine/main/object/NiIntegersExtraData.h"
#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using test::NifBytes;
using test::NifFileSpec;
using test::TestGroupedObject;
using test::TestLinkObject;

namespace {

// The result is handed back unchecked, so a test can expect a failed load, or put the class
// registry back in order before it asserts.
bool Load(NifStream& stream, const std::vector<uint8_t>& bytes)
{
    return stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Float, integers and a linking object that points at both; little- or big-endian 20.3.0.9.
NifFileSpec ThreeObjectFile(uint8_t endian)
{
    NifFileSpec spec;
    spec.endian = endian;
    // A type's place in this list is the number that AddBlock takes first, and a block's place in
    // the file is the number that links use. Tests that change the list must renumber the blocks
    // to match.
    spec.types = {"NiFloatExtraData", "NiIntegersExtraData", "TestLinkObject"};
    spec.strings = {"speed"};
    // A name is stored as an index into the string table, so 0 names this object "speed"; the
    // value 1.5 has an exact float form and can be compared with ==.
    spec.AddBlock(0, spec.NewBlock().U32(0).F32(1.5f));
    // NULL_LINK in place of a name index means no name, which comes back as a null string. Then
    // follow the count 2 and the two integers. 0x01020304 has four different bytes, so a missed
    // swap would show as 0x04030201.
    spec.AddBlock(1, spec.NewBlock().U32(NifStream::NULL_LINK).U32(2).I32(-2).I32(0x01020304));
    // In order: the value, the single link to block 0, a child count of 1 and the link to block 1.
    spec.AddBlock(2, spec.NewBlock().U32(0xA1B2C3D4).U32(0).U32(1).U32(1));
    // Only the linking object is a top object, so the other two are reached through its links and
    // a wrongly resolved link can't go unnoticed.
    spec.tops = {2};
    return spec;
}

// A failed ASSERT in here ends this helper but not the test that called it, so the lines after the
// call still run.
void ExpectThreeObjects(const NifStream& stream)
{
    ASSERT_EQ(stream.GetTopObjectCount(), 1u);
    auto* holder = NiTypeCastTo<TestLinkObject>(stream.GetTopObjectAt(0));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->m_uiValue, 0xA1B2C3D4u);
    auto* speed = NiTypeCastTo<NiFloatExtraData>(holder->m_spSingle);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->GetValue(), 1.5f);
    EXPECT_STREQ(speed->GetName().CStr(), "speed");
    ASSERT_EQ(holder->m_kChildren.size(), 1u);
    auto* integers = NiTypeCastTo<NiIntegersExtraData>(holder->m_kChildren[0]);
    ASSERT_NE(integers, nullptr);
    ASSERT_EQ(integers->GetSize(), 2u);
    EXPECT_EQ(integers->GetValue(0), -2);
    EXPECT_EQ(integers->GetValue(1), 0x01020304);
    EXPECT_TRUE(integers->GetName().IsNull());
}

} // namespace

TEST(NifStreamHandMade, ABigEndianFileLoadsSwappedWithAWarning)
{
    NifStream stream;
    ASSERT_TRUE(Load(stream, test::BuildNif(ThreeObjectFile(0)))) << stream.GetLastErrorText();
    ExpectThreeObjects(stream);
    EXPECT_EQ(stream.GetLastError(), 0u) << "the endian warning sets only the text";
    // The two spaces surround an empty file name, because a buffer has none. The load from disk
    // below gets the same sentence with the name filled in.
    EXPECT_STREQ(stream.GetLastErrorText(), "Warning:  has to be endian swapped.\n");

    test::TempDir folder;
    const std::vector<uint8_t> bytes = test::BuildNif(ThreeObjectFile(0));
    const auto path = folder.WriteFile("big.nif", bytes.data(), bytes.size());
    NifStream fromFile;
    ASSERT_TRUE(fromFile.LoadFile(path.string().c_str()));
    ExpectThreeObjects(fromFile);
    // Only the end of the sentence is searched for, since the path of the temporary folder comes
    // before the file name and differs from run to run.
    EXPECT_NE(std::string(fromFile.GetLastErrorText()).find("big.nif has to be endian swapped."), std::string::npos)
        << fromFile.GetLastErrorText();
}

TEST(NifStreamHandMade, TheSameFileLittleEndianLoadsWithoutWarning)
{
    NifStream stream;
    ASSERT_TRUE(Load(stream, test::BuildNif(ThreeObjectFile(1))));
    ExpectThreeObjects(stream);
    EXPECT_STREQ(stream.GetLastErrorText(), "");
}

TEST(NifStreamHandMade, Version10_1_0_113CarriesAGroupIdInEveryBlock)
{
    NifFileSpec spec;
    spec.version = NIF_VERSION_10_1_0_113;  // no endian byte, no sizes, no string table
    spec.types = {"TestGroupedObject", "NiStringExtraData"};
    // One group of 20 bytes, just enough for the five floats of the two grouped blocks: 3 * 4 + 2
    // * 4 = 20.
    spec.groups = {20};
    // The leading 1 is the group id, and it means the first entry of the group list; then come the
    // float count and the floats. The string block below has id 0 and belongs to no group.
    spec.AddBlock(0, spec.NewBlock().U32(1).U32(3).F32(1).F32(2).F32(3));
    spec.AddBlock(0, spec.NewBlock().U32(1).U32(2).F32(4).F32(5));
    // With no string table in this version, the name and the value stand in the block itself.
    spec.AddBlock(1, spec.NewBlock().U32(0).Text("old name").Text("old value"));
    spec.tops = {0, 1, 2};

    NifStream stream;
    ASSERT_TRUE(Load(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
    ASSERT_EQ(stream.GetTopObjectCount(), 3u);
    auto* first = static_cast<TestGroupedObject*>(stream.GetTopObjectAt(0));
    auto* second = static_cast<TestGroupedObject*>(stream.GetTopObjectAt(1));
    EXPECT_EQ(first->GetValues(), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(second->GetValues(), (std::vector<float>{4, 5}));
    ASSERT_TRUE(first->IsGrouped());
    ASSERT_EQ(first->GetLoadGroup(), second->GetLoadGroup()) << "both carved from the one group";
    NiGeometryDataGroup* group = first->GetLoadGroup();
    // 12 bytes for the first object and 8 for the second fill the group completely.
    EXPECT_EQ(group->GetUsedBytes(), 20u);
    // Each of the two objects counts as one user. A third would mean that the stream still held
    // the group after loading.
    EXPECT_EQ(group->GetUserCount(), 2u) << "the stream let go of its own use at the end of the load";
    auto* text = NiTypeCastTo<NiStringExtraData>(stream.GetTopObjectAt(2));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetName().CStr(), "old name");
    EXPECT_STREQ(text->GetValue().CStr(), "old value");

    // Saved again (20.3.0.9) the group is written with the sum of its objects' sizes and reloads.
    NifStream saver;
    saver.InsertTopObject(first);
    saver.InsertTopObject(second);
    char* buffer = nullptr;
    uint32_t size = 0;
    // SaveBuffer allocates the memory and hands it over, so the caller has to release it with
    // NiMemFree.
    ASSERT_TRUE(saver.SaveBuffer(buffer, size));
    NifStream reloaded;
    ASSERT_TRUE(reloaded.LoadBuffer(buffer, size)) << reloaded.GetLastErrorText();
    // The buffer goes before the loaded objects are looked at, so they must not depend on its
    // memory.
    NiMemFree(buffer);
    auto* again = static_cast<TestGroupedObject*>(reloaded.GetTopObjectAt(1));
    ASSERT_TRUE(again->IsGrouped());
    // The capacity is worked out anew while saving, from the sizes of the objects that use the
    // group: 12 + 8 = 20.
    EXPECT_EQ(again->GetLoadGroup()->GetCapacity(), 20u);
    EXPECT_TRUE(again->IsEqualTo(second));
}

TEST(NifStreamHandMade, Version10_1_0_114HasNoGroupIdInTheObjectPart)
{
    NifFileSpec spec;
    spec.version = NIF_VERSION_10_1_0_114;
    spec.types = {"NiStringExtraData"};
    // The block begins directly with the name. A loader that still expected a group id would
    // swallow the first four bytes of the name's data and misread everything after them.
    spec.AddBlock(0, spec.NewBlock().Text("name").Text("value"));
    spec.tops = {0};
    NifStream stream;
    ASSERT_TRUE(Load(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
    auto* text = NiTypeCastTo<NiStringExtraData>(stream.GetTopObjectAt(0));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetName().CStr(), "name");
}

TEST(NifStreamHandMade, Version20_1_0_1HasAStringTableButNoBlockSizes)
{
    NifFileSpec spec = ThreeObjectFile(1);
    // Only the version changes and the blocks stay as they are. Without sizes the loader can't
    // find the start of a block by itself, so each object has to consume exactly its own bytes for
    // the next one to be read correctly.
    spec.version = NifPackVersion(20, 1, 0, 1);
    NifStream stream;
    ASSERT_TRUE(Load(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
    ExpectThreeObjects(stream);
}

TEST(NifStreamHandMade, AnObjectThatReadsLessThanItsBlockIsResynchronised)
{
    NifFileSpec spec = ThreeObjectFile(1);
    // Block 0 grows from 8 to 11 bytes while its object still reads 8. The next block must
    // therefore be looked for at the end of the stated size and not where the reading stopped.
    spec.blocks[0].bytes.insert(spec.blocks[0].bytes.end(), {0xEE, 0xEE, 0xEE});  // three bytes it never reads
    NifStream stream;
    ASSERT_TRUE(Load(stream, test::BuildNif(spec)));
    ExpectThreeObjects(stream);
    // The load succeeds and the leftover is reported in the text alone, so the return value does
    // not reveal it.
    EXPECT_NE(std::string(stream.GetLastErrorText()).find("left 3 bytes of its block unread"), std::string::npos)
        << stream.GetLastErrorText();
}

TEST(NifStreamHandMade, AnUnknownSkippableClassIsSkippedAndItsLinksResolveToNull)
{
    // Written by our own writer: the skippable object gets bit 15 in its type index.
    NiPointer<TestLinkObject> holder(new TestLinkObject());
    auto* skippable = new test::TestSkippableObject();
    skippable->m_uiValue = 5;
    // This float hangs only on the skippable object, while the one with 4.0 below is a child of
    // the holder. The different values tell which of them was loaded.
    skippable->m_spSingle = new NiFloatExtraData(3.0f);
    holder->m_spSingle = skippable;
    holder->m_kChildren = {NiObjectPtr(new NiFloatExtraData(4.0f))};
    NifStream saver;
    saver.InsertTopObject(holder);
    char* buffer = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(saver.SaveBuffer(buffer, size));
    const std::vector<uint8_t> bytes(buffer, buffer + size);
    NiMemFree(buffer);

    // The class is removed only after saving, because the file must contain it and the load must
    // not know it.
    ASSERT_TRUE(NifStream::UnregisterStreamableClass("TestSkippableObject"));
    NifStream stream;
    // The result is kept and asserted only after the class is registered again. An ASSERT placed
    // here could leave the test early and take the class away from the tests that run later.
    const bool loaded = Load(stream, bytes);
    NifStream::RegisterStreamableClass("TestSkippableObject", test::TestSkippableObject::CreateObject);
    ASSERT_TRUE(loaded) << stream.GetLastErrorText();
    // The code is set although the load returned true, so after a skipped class the return value
    // and not the code tells whether the load worked.
    EXPECT_EQ(stream.GetLastError(), static_cast<uint32_t>(NifStream::NIF_ERROR_NO_CREATE_FUNCTION));
    EXPECT_STREQ(stream.GetLastErrorText(), "TestSkippableObject: cannot find create function.");
    auto* loadedHolder = NiTypeCastTo<TestLinkObject>(stream.GetTopObjectAt(0));
    ASSERT_NE(loadedHolder, nullptr);
    EXPECT_EQ(loadedHolder->m_spSingle.Get(), nullptr);
    ASSERT_EQ(loadedHolder->m_kChildren.size(), 1u);
    auto* after = NiTypeCastTo<NiFloatExtraData>(loadedHolder->m_kChildren[0]);
    ASSERT_NE(after, nullptr) << "the objects after the skipped block load normally";
    EXPECT_EQ(after->GetValue(), 4.0f);
}

TEST(NifStreamHandMade, AnUnknownClassWithoutTheSkipBitFailsWithCode5AndReleasesEverything)
{
    NifStream stream;
    ASSERT_TRUE(Load(stream, test::BuildNif(ThreeObjectFile(1))));
    // This reference keeps the old graph alive when the stream drops it, so that its count can
    // still be read after the second load.
    NiObjectPtr previous = stream.GetTopObjectAt(0);
    const uint32_t previousCount = previous->GetRefCount();
    // The old graph is counted here and survives the failed load through `previous`, so an equal
    // total at the end means that the failed load left nothing behind.
    const uint32_t objectsBefore = NiRefObject::GetTotalObjectCount();

    NifFileSpec spec = ThreeObjectFile(1);
    // The two unknown names go in the middle and push TestLinkObject from index 2 to 3, which is
    // why block 2 is renumbered. Block 1 gets index 2, NoSuchClassB, and no block uses
    // NoSuchClassA.
    spec.types = {"NiFloatExtraData", "NoSuchClassA", "NoSuchClassB", "TestLinkObject"};
    spec.blocks[2].typeIndex = 3;
    spec.blocks[1].typeIndex = 2;
    EXPECT_FALSE(Load(stream, test::BuildNif(spec)));
    EXPECT_EQ(stream.GetLastError(), static_cast<uint32_t>(NifStream::NIF_ERROR_NO_CREATE_FUNCTION));
    EXPECT_STREQ(stream.GetLastErrorText(), "NoSuchClassB: cannot find create function.") << "the last name wins";
    EXPECT_EQ(stream.GetTopObjectCount(), 0u);
    // The count before the load included the stream's own reference, so it falls by exactly one.
    EXPECT_EQ(previous->GetRefCount(), previousCount - 1) << "the previous load's top object was released";
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), objectsBefore) << "the objects the failed load made are gone";
}

TEST(NifStreamHandMade, ARegisteredAliasCreatesAnotherClass)
{
    NifStream::RegisterStreamableClass("TestAliasOfLinkObject", TestLinkObject::CreateObject);
    NifFileSpec spec = ThreeObjectFile(1);
    spec.types[2] = "TestAliasOfLinkObject";
    NifStream stream;
    const bool loaded = Load(stream, test::BuildNif(spec));
    // The alias is removed before the assertion so that it can't stay registered when the test
    // fails.
    NifStream::UnregisterStreamableClass("TestAliasOfLinkObject");
    ASSERT_TRUE(loaded);
    // The exact kind is that of the class whose create function was registered; the name in the
    // file only selects the function.
    EXPECT_TRUE(NiIsExactKind(TestLinkObject::ms_kRTTI, stream.GetTopObjectAt(0)));
}

namespace {

// A reader of files without a type table: every block carries its class name in front of it.
class NameTaggedReader : public NifStream {
public:
    // The caller sets this before loading, because such a file holds no count of its blocks.
    uint32_t blocks = 0;
    // The objects are kept here and not as top objects, and these references keep them alive for
    // the test.
    std::vector<NiObjectPtr> read;

protected:
    bool ReadObjects() override
    {
        for (uint32_t i = 0; i < blocks; ++i) {
            // Null means that the name or the block could not be read. The loop then stops with
            // false, and only the objects completed before it are in `read`.
            NiObject* object = ReadObjectByName();
            if (!object) {
                return false;
            }
            read.emplace_back(object);
        }
        return true;
    }
};

TEST(NifStreamByName, BlocksPrecededByTheirClassNameAreReadInOrder)
{
    NifBytes bytes;
    // The bytes start with a class name and have no header. Behind the name come the value, a null
    // single link and a child count of 0.
    bytes.Text("TestLinkObject").U32(0xCAFE0001u).U32(NifStream::NULL_LINK).U32(0);
    bytes.Text("TestLinkObject").U32(0xCAFE0002u).U32(NifStream::NULL_LINK).U32(0);
    NameTaggedReader reader;
    reader.blocks = 2;
    ASSERT_TRUE(Load(reader, bytes.Data())) << reader.GetLastErrorText();
    ASSERT_EQ(reader.read.size(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        auto* object = NiTypeCastTo<TestLinkObject>(reader.read[i]);
        ASSERT_NE(object, nullptr) << i;
        // The values rise by one with the position, so two swapped blocks would be noticed.
        EXPECT_EQ(object->m_uiValue, 0xCAFE0001u + i);
    }
}

TEST(NifStreamByName, UnknownClassLongNameAndShortBlockFail)
{
    // The name of 256 bytes has to count as malformed, not as an unknown class. The last case
    // stops after the value 7, where the link and the child count should follow.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t error;
        const char* text; // null: only the code is checked
    } cases[] = {
        {"unregistered class", NifBytes().Text("NoSuchClass").U32(1).Data(), NifStream::NIF_ERROR_NO_CREATE_FUNCTION,
         "NoSuchClass: cannot find create function."},
        {"name of 256 bytes", NifBytes().Text(std::string(256, 'N')).Data(), NifStream::NIF_ERROR_MALFORMED, nullptr},
        {"block cut short", NifBytes().Text("TestLinkObject").U32(7).Data(), NifStream::NIF_ERROR_MALFORMED, nullptr},
    };
    for (const auto& c : cases) {
        // A new reader for each case keeps an error or an object of one case out of the next.
        NameTaggedReader reader;
        reader.blocks = 1;
        EXPECT_FALSE(Load(reader, c.bytes)) << c.what;
        EXPECT_TRUE(reader.read.empty()) << c.what;
        EXPECT_EQ(reader.GetLastError(), c.error) << c.what;
        if (c.text) {
            EXPECT_STREQ(reader.GetLastErrorText(), c.text) << c.what;
        }
    }
}

} // namespace
