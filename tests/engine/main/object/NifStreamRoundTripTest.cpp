// Saving object graphs and loading them back: files, buffers, stream copies, shared objects, groups.
#include "ExtraDataSamples.h"
#include "NifTestClasses.h"

#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/object/NiVertWeightsExtraData.h"
#include "engine/main/object/NifStream.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using test::TestLinkObject;

namespace {

// Checks that the loaded tops have the order, types and contents of the saved ones, and that they
// are new objects and not the saved ones handed back.
void ExpectSameTopObjects(const NifStream& loaded, const std::vector<NiObjectPtr>& expected)
{
    ASSERT_EQ(loaded.GetTopObjectCount(), expected.size());
    for (uint32_t i = 0; i < expected.size(); ++i) {
        NiObject* top = loaded.GetTopObjectAt(i);
        ASSERT_NE(top, nullptr) << i;
        EXPECT_NE(top, expected[i].Get()) << "a fresh object";
        EXPECT_EQ(top->GetType(), expected[i]->GetType()) << i;
        // Equality is asked in both directions, because each object's own method decides and one
        // side could overlook a difference that the other sees.
        EXPECT_TRUE(top->IsEqualTo(expected[i])) << expected[i]->GetType()->GetName();
        EXPECT_TRUE(expected[i]->IsEqualTo(top)) << expected[i]->GetType()->GetName();
        const auto* data = NiTypeCastTo<NiExtraData>(top);
        const auto* source = NiTypeCastTo<NiExtraData>(expected[i].Get());
        // `data` is null for objects that are not extra data, such as the linking object.
        // NiVertWeightsExtraData is left out of the name comparison by exact kind.
        if (data && !NiIsExactKind(NiVertWeightsExtraData::ms_kRTTI, top)) {
            EXPECT_EQ(data->GetName(), source->GetName()) << "names survive too";
        }
    }
}

std::vector<uint8_t> SaveToBytes(const std::vector<NiObjectPtr>& tops)
{
    NifStream stream;
    for (const NiObjectPtr& top : tops) {
        stream.InsertTopObject(top);
    }
    char* buffer = nullptr;
    uint32_t size = 0;
    // EXPECT and not ASSERT, since a failing ASSERT returns without a value and can't be used in a
    // function that returns one.
    EXPECT_TRUE(stream.SaveBuffer(buffer, size));
    // The bytes are copied first because the buffer belongs to the caller and is released on the
    // next line.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    NiMemFree(buffer);
    return bytes;
}

} // namespace

TEST(NifStream, AGraphOfEveryExtraDataKindSurvivesAFileAndABufferInTopOrder)
{
    const std::vector<NiObjectPtr> tops = test::MakeAllExtraData();
    // A linking object in the middle refers to two of them, so links are written and resolved too.
    NiPointer<TestLinkObject> holder(new TestLinkObject());
    holder->m_uiValue = 99;
    holder->m_spSingle = tops[3];
    // The null in the middle must keep its place when it is written and read, so that the children
    // behind it don't move up.
    holder->m_kChildren = {tops[0], nullptr, tops[8]};
    std::vector<NiObjectPtr> all = tops;
    // The holder becomes top object 5. Those before it keep their index, so tops[0] and tops[3]
    // are still found at 0 and 3 after loading, while tops[8] moves to 9.
    all.insert(all.begin() + 5, NiObjectPtr(holder));

    test::TempDir folder;
    const std::string path = (folder / "all.nif").string();
    {
        NifStream saver;
        for (const NiObjectPtr& top : all) {
            saver.InsertTopObject(top);
        }
        ASSERT_TRUE(saver.SaveFile(path.c_str()));
        EXPECT_EQ(saver.GetLastError(), 0u);
    }
    NifStream fromFile;
    ASSERT_TRUE(fromFile.LoadFile(path.c_str())) << fromFile.GetLastErrorText();
    ExpectSameTopObjects(fromFile, all);
    auto* loadedHolder = NiTypeCastTo<TestLinkObject>(fromFile.GetTopObjectAt(5));
    ASSERT_NE(loadedHolder, nullptr);
    // The pointers are compared, not the contents: a link must lead to the very object in the top
    // list and not to a second copy of it.
    EXPECT_EQ(loadedHolder->m_spSingle.Get(), fromFile.GetTopObjectAt(3)) << "links resolve to the loaded objects";
    EXPECT_EQ(loadedHolder->m_kChildren[0].Get(), fromFile.GetTopObjectAt(0));
    EXPECT_EQ(loadedHolder->m_kChildren[1].Get(), nullptr);

    const std::vector<uint8_t> bytes = SaveToBytes(all);
    const std::string fileBytes = test::ReadFileBytes(path);
    // Equal bytes also mean that saving the same graph twice gives the same result, as the file
    // and the buffer come from two separate streams.
    EXPECT_EQ(bytes, std::vector<uint8_t>(fileBytes.begin(), fileBytes.end())) << "a file and a buffer hold the same bytes";
    NifStream fromBuffer;
    ASSERT_TRUE(fromBuffer.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size())));
    ExpectSameTopObjects(fromBuffer, all);
}

TEST(NifStream, AStreamCopyEqualsTheOriginal)
{
    for (const NiObjectPtr& data : test::MakeAllExtraData()) {
        NiObjectPtr copy = data->StreamCopy();
        ASSERT_NE(copy.Get(), nullptr) << data->GetType()->GetName();
        EXPECT_NE(copy.Get(), data.Get());
        // A count of 1 means that `copy` is the only owner and whatever made the copy has let go
        // of it.
        EXPECT_EQ(copy->GetRefCount(), 1u);
        EXPECT_TRUE(copy->IsEqualTo(data)) << data->GetType()->GetName();
    }
}

TEST(NifStream, TheFileStartsWithTheFixedHeader)
{
    const std::vector<uint8_t> bytes = SaveToBytes({NiObjectPtr(new NiFloatExtraData(1.0f))});
    const std::string line = "Brindeck File Format, Version 20.3.0.9\n";
    // 13 is the length of the fixed fields behind the text line: 4 bytes version, 1 byte order, 4
    // user version and 4 object count.
    ASSERT_GT(bytes.size(), line.size() + 13);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<long>(line.size())), line);
    const uint8_t* after = bytes.data() + line.size();
    uint32_t version = 0;
    // Starts at 1 so that the expected 0 must really come from the file.
    uint32_t userVersion = 1;
    uint32_t objects = 0;
    // The line is 39 bytes long, so the fields behind it are not aligned, and memcpy reads them
    // without needing alignment.
    std::memcpy(&version, after, 4);
    std::memcpy(&userVersion, after + 5, 4);
    std::memcpy(&objects, after + 9, 4);
    // One byte for each part of the version: 20 is 0x14, followed by 3, 0 and 9.
    EXPECT_EQ(version, 0x14030009u);
    EXPECT_EQ(after[4], 1) << "little-endian";
    EXPECT_EQ(userVersion, 0u);
    EXPECT_EQ(objects, 1u);
}

TEST(NifStream, AnObjectSharedByTwoParentsIsWrittenOnce)
{
    NiObjectPtr child(new NiFloatExtraData(5.0f));
    NiPointer<TestLinkObject> left(new TestLinkObject());
    NiPointer<TestLinkObject> right(new TestLinkObject());
    // The child is reached once through a single link and once through a child list, so both kinds
    // of link must find the same written object.
    left->m_spSingle = child;
    right->m_kChildren = {child};
    NiPointer<TestLinkObject> root(new TestLinkObject());
    root->m_kChildren = {NiObjectPtr(left), NiObjectPtr(right)};

    const std::vector<uint8_t> bytes = SaveToBytes({NiObjectPtr(root)});
    uint32_t objects = 0;
    // 39 bytes of text line and 9 bytes of version, byte order and user version come before the
    // object count. Writing the child twice would make it 5.
    std::memcpy(&objects, bytes.data() + 39 + 9, 4);
    EXPECT_EQ(objects, 4u) << "root, two parents and one child";

    NifStream reader;
    ASSERT_TRUE(reader.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size())));
    auto* loaded = static_cast<TestLinkObject*>(reader.GetTopObjectAt(0));
    auto* loadedLeft = static_cast<TestLinkObject*>(loaded->m_kChildren[0].Get());
    auto* loadedRight = static_cast<TestLinkObject*>(loaded->m_kChildren[1].Get());
    // The same pointer on both sides shows that the sharing is restored, where equal values alone
    // could come from two copies.
    EXPECT_EQ(loadedLeft->m_spSingle.Get(), loadedRight->m_kChildren[0].Get());
}

TEST(NifStream, ACycleSavesAndLoads)
{
    NiPointer<TestLinkObject> a(new TestLinkObject());
    NiPointer<TestLinkObject> b(new TestLinkObject());
    a->m_spSingle = b;
    // The cycle is closed here. The writer must register each object once, or it would follow the
    // links for ever, and the loader has to resolve a link to an object that comes later in the
    // file.
    b->m_spSingle = a;
    const std::vector<uint8_t> bytes = SaveToBytes({NiObjectPtr(a)});
    // Two objects that hold each other never reach a count of zero, so the cycle is opened by hand
    // once the bytes are saved.
    b->m_spSingle = nullptr;
    NifStream reader;
    ASSERT_TRUE(reader.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size())));
    auto* loadedA = static_cast<TestLinkObject*>(reader.GetTopObjectAt(0));
    auto* loadedB = static_cast<TestLinkObject*>(loadedA->m_spSingle.Get());
    EXPECT_EQ(loadedB->m_spSingle.Get(), loadedA);
    // The loaded pair holds itself in the same way and needs the same cut to be freed.
    loadedB->m_spSingle = nullptr;
}

TEST(NifStream, ParseVersionStringPacksFourParts)
{
    EXPECT_EQ(NifStream::ParseVersionString("20.3.0.9"), 0x14030009u);
    EXPECT_EQ(NifStream::ParseVersionString("10.1.0.0"), 0x0A010000u);
    // 255 is the largest value that fits the byte of a part, so 256 is among the refused ones
    // below.
    EXPECT_EQ(NifStream::ParseVersionString("255.255.255.255"), 0xFFFFFFFFu);
    // Refused are an empty text, too few or too many parts, an empty part, a part above 255,
    // letters, a trailing space and an overlong row of zeros. Each gives 0 and no partly packed
    // version.
    for (const char* bad : {"", "20.3.0", "20.3.0.9.1", "20..0.9", "256.0.0.0", "a.b.c.d", "20.3.0.9 ", "0000000000000.1.1.1"}) {
        EXPECT_EQ(NifStream::ParseVersionString(bad), 0u) << bad;
    }
    // Null is tested outside the loop, because the loop prints the text when a check fails and a
    // null pointer can't be printed as one.
    EXPECT_EQ(NifStream::ParseVersionString(nullptr), 0u);
}
