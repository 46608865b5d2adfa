// The event data table: the file's shapes (no events, an event without actors, an actor without
// actions, every action type with its size), files that would put the reader out of step, and the
// archive, loose and missing files.
#include "client/object/CEventDataMng.h"

#include "pack/PackArchives.h"

#include "support/ByteWriter.h"
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Describes one action to write. nSize counts the 8 bytes of type and value too, so 12 means 4
// bytes of filler.
struct ActionSpec {
    uint32_t nType;
    uint32_t nValue;
    size_t nSize; // as written
};
// Describes one actor; nFill is the first of its 180 data bytes, from which the rest count up.
struct ActorSpec {
    uint8_t nFill;
    std::vector<ActionSpec> kActions;
};

// Writes one event as the reader expects it: a 32-byte head (actor count, id, map, flags, 16 zero
// bytes), then for each actor a 4-byte action count and 180 data bytes, followed by that actor's
// actions.
void WriteEvent(test::ByteWriter& kFile, uint32_t nID, uint32_t nMapID, uint32_t nFlags, const std::vector<ActorSpec>& kActors)
{
    kFile.U32(static_cast<uint32_t>(kActors.size())).U32(nID).U32(nMapID).U32(nFlags).Zeros(16);
    for (const ActorSpec& kActor : kActors) {
        kFile.U32(static_cast<uint32_t>(kActor.kActions.size()));
        // Rising bytes make offsets checkable: with a fill of 7, byte 0 is 7 and byte 76 is 83, so
        // a part read from the wrong place shows a wrong first value.
        for (int i = 0; i < 180; ++i)
            kFile.U8(static_cast<uint8_t>(kActor.nFill + i));
        for (const ActionSpec& kAction : kActor.kActions) {
            kFile.U32(kAction.nType).U32(kAction.nValue);
            // Starts at 8 because type and value are already written. Each filler byte equals its
            // own offset modulo 256, so the last byte of a 272-byte action is 271 cut to 15.
            for (size_t i = 8; i < kAction.nSize; ++i)
                kFile.U8(static_cast<uint8_t>(i));
        }
    }
}

// Copies by iterator range, so zero bytes inside the data do not end the copy.
std::vector<uint8_t> Bytes(const test::ByteWriter& kFile)
{
    const std::string kText = kFile.Str();
    return std::vector<uint8_t>(kText.begin(), kText.end());
}

} // namespace

TEST(EventDataMng, FileShapes)
{
    CEventDataMng kTable;
    test::ByteWriter kEmpty;
    // A count of zero and nothing after it is a valid file: the load succeeds with an empty table,
    // unlike the failed loads tested further down.
    kEmpty.U32(0);
    EXPECT_TRUE(kTable.LoadFromBytes(Bytes(kEmpty)));
    EXPECT_EQ(kTable.GetCount(), 0u);

    test::ByteWriter kFile;
    kFile.U32(3);
    // The flag word is read bytewise: 0x00010100 sets both the enabled and the repeatable byte,
    // while 0x00000100 on event 12 sets just the enabled one.
    WriteEvent(kFile, 10, 101, 0x00010100, {});
    WriteEvent(kFile, 11, 102, 0, { { 7, {} } });
    // Types run from 1 to 5 and values from 91 to 95, so the loop below can derive both from the
    // index. An action read with the wrong size would shift the ones after it.
    WriteEvent(kFile, 12, 103, 0x00000100, { { 1, { { 1, 91, 12 }, { 2, 92, 24 }, { 3, 93, 12 }, { 4, 94, 272 }, { 5, 95, 12 } } } });
    ASSERT_TRUE(kTable.LoadFromBytes(Bytes(kFile)));
    ASSERT_EQ(kTable.GetCount(), 3u);

    const CEventDataMng::sEVENT* pNoActors = kTable.FindEvent(10);
    ASSERT_NE(pNoActors, nullptr);
    EXPECT_TRUE(pNoActors->kActors.empty());
    EXPECT_EQ(pNoActors->GetMapID(), 101u);
    EXPECT_TRUE(pNoActors->IsEnabled());
    EXPECT_TRUE(pNoActors->IsRepeatable());

    const CEventDataMng::sEVENT* pNoActions = kTable.FindEvent(11);
    ASSERT_NE(pNoActions, nullptr);
    ASSERT_EQ(pNoActions->kActors.size(), 1u);
    EXPECT_TRUE(pNoActions->kActors[0]->kActions.empty());
    EXPECT_EQ(pNoActions->kActors[0]->aFirst[0], 7);
    // The 180 actor bytes are split at offset 76, so the second part must begin with 7 + 76 = 83.
    EXPECT_EQ(pNoActions->kActors[0]->aSecond[0], static_cast<uint8_t>(7 + 76)) << "the second part follows the first";
    EXPECT_FALSE(pNoActions->IsEnabled());

    const CEventDataMng::sEVENT* pActions = kTable.FindEvent(12);
    ASSERT_NE(pActions, nullptr);
    EXPECT_TRUE(pActions->IsEnabled());
    EXPECT_FALSE(pActions->IsRepeatable());
    const auto& kActions = pActions->kActors.at(0)->kActions;
    ASSERT_EQ(kActions.size(), 5u);
    const size_t kSizes[] = { 12, 24, 12, 272, 12 };
    for (size_t i = 0; i < kActions.size(); ++i) {
        EXPECT_EQ(kActions[i]->GetType(), i + 1);
        EXPECT_EQ(kActions[i]->GetValue(), 91 + i);
        EXPECT_EQ(kActions[i]->kBytes.size(), kSizes[i]) << "type " << i + 1;
    }
    EXPECT_EQ(kActions[3]->kBytes.back(), static_cast<uint8_t>(271)) << "a type-4 action is 272 bytes with its head";
    EXPECT_EQ(kTable.FindEvent(13), nullptr);
}

TEST(EventDataMng, AFileThatWouldPutTheReaderOutOfStepLeavesTheTableEmpty)
{
    struct Case {
        const char* szWhy;
        std::function<void(test::ByteWriter&)> fnWrite;
    };
    // The counts are chosen against the bytes that follow. The first case has a good event before
    // the bad one, and type 6 has no known size to step over. The others claim 1000 events with 32
    // bytes present, 50 actors with 184, 100 actions with 12, and a 272-byte action of which 108
    // bytes exist.
    const Case kCases[] = {
        { "an action of an unknown type", [](test::ByteWriter& k) { k.U32(2); WriteEvent(k, 1, 1, 0, {}); WriteEvent(k, 2, 1, 0, { { 0, { { 6, 0, 12 } } } }); } },
        { "more events than bytes", [](test::ByteWriter& k) { k.U32(1000); WriteEvent(k, 1, 1, 0, {}); } },
        { "more actors than bytes", [](test::ByteWriter& k) { k.U32(1); k.U32(50).U32(1).Zeros(24).Zeros(184); } },
        { "more actions than bytes", [](test::ByteWriter& k) { k.U32(1); k.U32(1).U32(1).Zeros(24).U32(100).Zeros(180).U32(1).U32(0).U32(0); } },
        { "a cut action", [](test::ByteWriter& k) { k.U32(1); k.U32(1).U32(1).Zeros(24).U32(1).Zeros(180).U32(4).U32(0).Zeros(100); } },
    };
    for (const Case& kCase : kCases) {
        CEventDataMng kTable;
        test::ByteWriter kFile;
        kCase.fnWrite(kFile);
        EXPECT_FALSE(kTable.LoadFromBytes(Bytes(kFile))) << kCase.szWhy;
        // Events read before the fault must not remain either, which the first case shows with its
        // valid event 1.
        EXPECT_EQ(kTable.GetCount(), 0u) << kCase.szWhy;
    }
}

// The two events share id 5 but differ in map, so the count of 1 and map 2 together show that the
// later one took the place of the earlier.
TEST(EventDataMng, ALaterEventOfTheSameIdReplacesTheEarlier)
{
    CEventDataMng kTable;
    test::ByteWriter kFile;
    kFile.U32(2);
    WriteEvent(kFile, 5, 1, 0, {});
    WriteEvent(kFile, 5, 2, 0, { { 0, {} } });
    ASSERT_TRUE(kTable.LoadFromBytes(Bytes(kFile)));
    ASSERT_EQ(kTable.GetCount(), 1u);
    EXPECT_EQ(kTable.FindEvent(5)->GetMapID(), 2u);
    kTable.Clear();
    EXPECT_EQ(kTable.GetCount(), 0u);
}

TEST(EventDataMng, ReadsArchiveZeroOrTheLooseFileAndReportsAMissingOne)
{
    test::TempDir kDir;
    // The table's path is relative, so the test works from an empty temporary directory; without
    // this the result would depend on where the tests are started.
    test::ScopedCurrentDirectory kCwd(kDir.Path());
    test::MessageBoxRecorder kBoxes;
    CEventDataMng kTable;
    // With neither archive nor loose file the load fails and raises exactly one message box.
    EXPECT_FALSE(kTable.Load());
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"EventData.dat파일 없음");
    EXPECT_EQ(kBoxes.Boxes()[0].caption, L"CsMessage");

    // The loose file holds event 1 and the archive event 2, so the id that is found tells which
    // source was read.
    test::ByteWriter kLoose;
    kLoose.U32(1);
    WriteEvent(kLoose, 1, 1, 0, {});
    test::TableFileSet().Add(CEventDataMng::kFilePath, kLoose.Str()).WriteLoose(kDir.Path());
    ASSERT_TRUE(kTable.Load());
    EXPECT_NE(kTable.FindEvent(1), nullptr);

    test::ByteWriter kPacked;
    kPacked.U32(1);
    WriteEvent(kPacked, 2, 1, 0, {});
    ASSERT_TRUE(test::TableFileSet().Add(CEventDataMng::kFilePath, kPacked.Str()).WriteArchive(kDir.Path() / "Data\\Pack01"));
    ASSERT_TRUE(PackInit(true, { "Data\\Pack01" }, false));
    // The result is kept so that PackShutdown runs before the assertion can leave the test;
    // otherwise a failure would leave the archives open for later tests.
    const bool bLoaded = kTable.Load();
    PackShutdown();
    ASSERT_TRUE(bLoaded);
    // The loose file is still on disk here. Event 1 being gone also shows that a new load replaces
    // the earlier content and does not add to it.
    EXPECT_EQ(kTable.FindEvent(1), nullptr) << "archive 0 wins";
    EXPECT_NE(kTable.FindEvent(2), nullptr);
    // Still the one box from the missing file: neither successful load reported anything.
    EXPECT_EQ(kBoxes.Count(), 1u);
}
