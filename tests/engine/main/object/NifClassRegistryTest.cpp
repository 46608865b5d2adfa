// The process-wide class registry and post-load callbacks, including use from two threads at once.
#include "support/NifFileBuilder.h"
#include "NifTestClasses.h"

#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Registers create functions by class name and loads a small NIF image built in memory to see
// which functions and callbacks take part. LoadBuffer needs NiFloatExtraData to be registered
// already; after a load the callbacks run and append to s_kCalls. The registry and the callback
// list belong to the process and not to a stream, so the tests take their own names and callbacks
// out again. CreateFloatSeven serves as a second function to tell apart by address.
NiObject* CreateFloatSeven()
{
    return new NiFloatExtraData(7.0f);
}

// Shared by both callbacks, so a test clears it before it loads. The object pointers hold no
// reference and are good only while the stream that loaded them keeps its objects.
std::vector<std::pair<NifStream*, NiObject*>> s_kCalls;
void RecordCall(NifStream& stream, NiObject* top)
{
    s_kCalls.emplace_back(&stream, top);
}
// Does the same as RecordCall but is a separate function, so two callbacks can be added and
// removed on their own.
void RecordCallToo(NifStream& stream, NiObject* top)
{
    s_kCalls.emplace_back(&stream, top);
}

std::vector<uint8_t> TwoFloatsAndANullTop()
{
    test::NifFileSpec spec;
    spec.types = {"NiFloatExtraData"};
    spec.AddBlock(0, spec.NewBlock().U32(NifStream::NULL_LINK).F32(1.0f));
    spec.AddBlock(0, spec.NewBlock().U32(NifStream::NULL_LINK).F32(2.0f));
    spec.strings = {};
    // Block 1 comes before block 0, so the order of the top objects differs from the order of the
    // blocks, with a null entry between them.
    spec.tops = {1, NifStream::NULL_LINK, 0};
    return test::BuildNif(spec);
}

} // namespace

TEST(NifClassRegistry, RegisteringAgainReplacesAndUnregisteringRemoves)
{
    EXPECT_EQ(NifStream::FindCreateFunction("TestRegistryName"), nullptr);
    EXPECT_EQ(NifStream::RegisterStreamableClass("TestRegistryName", NiFloatExtraData::CreateObject), 0);
    EXPECT_EQ(NifStream::FindCreateFunction("TestRegistryName"), &NiFloatExtraData::CreateObject);
    // Replacing an entry returns 0 just as adding a new one does.
    EXPECT_EQ(NifStream::RegisterStreamableClass("TestRegistryName", CreateFloatSeven), 0);
    EXPECT_EQ(NifStream::FindCreateFunction("TestRegistryName"), &CreateFloatSeven);
    EXPECT_EQ(NifStream::FindCreateFunction("testregistryname"), nullptr) << "names are case-sensitive";
    EXPECT_TRUE(NifStream::UnregisterStreamableClass("TestRegistryName"));
    EXPECT_FALSE(NifStream::UnregisterStreamableClass("TestRegistryName"));
    EXPECT_EQ(NifStream::FindCreateFunction("TestRegistryName"), nullptr);
}

TEST(NifClassRegistry, TheNameIsCopied)
{
    std::string name = "TestCopiedName";
    NifStream::RegisterStreamableClass(name.c_str(), NiFloatExtraData::CreateObject);
    // Overwrites the characters that were passed in, so a registry that kept the pointer would no
    // longer find the name.
    name = "SomethingElseEntirely";
    EXPECT_NE(NifStream::FindCreateFunction("TestCopiedName"), nullptr);
    NifStream::UnregisterStreamableClass("TestCopiedName");
}

TEST(NifClassRegistry, PostLoadCallbacksRunForEachNonNullTopObjectInOrder)
{
    s_kCalls.clear();
    NifStream::AddPostLoadCallback(RecordCall);
    NifStream::AddPostLoadCallback(nullptr);  // not stored
    NifStream::AddPostLoadCallback(RecordCallToo);
    const std::vector<uint8_t> bytes = TwoFloatsAndANullTop();
    NifStream stream;
    ASSERT_TRUE(stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // Removed before the call count is asserted: a failing ASSERT leaves the test at once, and a
    // callback left behind would run in the loads of later tests.
    NifStream::RemovePostLoadCallback(RecordCall);
    NifStream::RemovePostLoadCallback(RecordCallToo);

    // Two top objects are not null and each gets both callbacks: calls 0 and 1 are for top object
    // 0, calls 2 and 3 for top object 2.
    ASSERT_EQ(s_kCalls.size(), 4u);
    EXPECT_EQ(s_kCalls[0].second, stream.GetTopObjectAt(0));
    EXPECT_EQ(s_kCalls[1].second, stream.GetTopObjectAt(0));
    EXPECT_EQ(s_kCalls[2].second, stream.GetTopObjectAt(2));
    EXPECT_EQ(s_kCalls[0].first, &stream);

    s_kCalls.clear();
    NifStream again;
    ASSERT_TRUE(again.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_TRUE(s_kCalls.empty()) << "removed callbacks no longer run";
}

// Loads run on one thread while another registers, replaces and removes classes, as the renderer's
// creation and library start-ups do while loader threads work.
TEST(NifClassRegistry, LoadsStayCorrectWhileAnotherThreadChangesTheRegistry)
{
    const std::vector<uint8_t> bytes = TwoFloatsAndANullTop();
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    std::thread changer([&] {
        int round = 0;
        while (!done.load()) {
            const std::string name = "TestChurn" + std::to_string(round++ % 50);
            NifStream::RegisterStreamableClass(name.c_str(), NiFloatExtraData::CreateObject);
            // Replaces the entry that the loading thread is looking up. If it were absent even
            // briefly during the replacement, a load would fail for want of a create function.
            NifStream::RegisterStreamableClass("NiFloatExtraData", NiFloatExtraData::CreateObject);
            NifStream::UnregisterStreamableClass(name.c_str());
        }
    });
    for (int i = 0; i < 2000; ++i) {
        NifStream stream;
        if (!stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size())) || stream.GetTopObjectCount() != 3 ||
            !NiIsExactKind(NiFloatExtraData::ms_kRTTI, stream.GetTopObjectAt(0))) {
            failures.fetch_add(1);
        }
    }
    // The flag is tested only at the start of a round, so the changer finishes its last round,
    // including the removal of its name. After the join none of the 50 names may be left.
    done.store(true);
    changer.join();
    EXPECT_EQ(failures.load(), 0);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(NifStream::FindCreateFunction(("TestChurn" + std::to_string(i)).c_str()), nullptr);
    }
}
