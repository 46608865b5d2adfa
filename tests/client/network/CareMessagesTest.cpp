// The partner care messages the server sends: the care slot list and the records it hands to the
// archive content, the own partner's evolution slots, enchant values, the battle tag, seal companions and
// the data trade streams.
#include "client/network/CarePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "client/shell/event/ContentsStream.h"

#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Character = net::IGameCharacter;
using Entry = sStartCharacterEntry;
using test::PayloadBuilder;

constexpr int kEvoSlotSize = Entry::kEvoSlotSize;

// One care slot entry: the slot, the partner record with evoCount slots (slot i filled with i + 1), the
// 3, 10 and 1 words and entryCount record entries (entry i: kind i + 1, then 16 bytes of i + 1).
PayloadBuilder& CareEntry(PayloadBuilder& p, uint32_t slot, uint32_t typeKey, uint8_t evoCount = 0, uint8_t entryCount = 0)
{
    p.U32(slot).U32(typeKey).Str(L"Nemo").U16(10000).U64(500).U16(7).Zeros(sizeof(Entry::aStat)).U8(1).U32(31001);
    p.U8(evoCount);
    for (int i = 0; i < evoCount; ++i)
        p.Block(kEvoSlotSize, static_cast<uint8_t>(i + 1));
    p.U16(9).Block(12, 0xA1).Block(12, 0xB2);
    p.U16(1).U16(2).U16(3);
    for (int i = 0; i < 10; ++i)
        p.U16(static_cast<uint16_t>(100 + i));
    p.U16(77).U8(entryCount);
    for (int i = 0; i < entryCount; ++i)
        p.U8(static_cast<uint8_t>(i + 1)).Block(16, static_cast<uint8_t>(i + 1));
    return p;
}

// A copy of a care slot list as the content saw it (its records are shared, the maps are copied).
struct SeenList
{
    int event = 0;
    sCARE_SLOT_LIST list;
};

// The tests send care messages and inspect the events that result. Payloads are looked at while an
// event is fired, and what is needed later is copied into seen or streamBytes. The lists in seen
// share ownership of their records, which matters to a test that counts owners.
class CareMessagesTest : public test::GameConnectionTest
{
protected:
    void SetUp() override
    {
        GameConnectionTest::SetUp();
        MakeReady();
        careEvents = std::make_unique<test::GameEventLog>(std::vector<int>{
            net::GE_CARE_SLOT_LIST, net::GE_CARE_SLOT_LIST_DONE, net::GE_DATA_TRADE_SIZE, net::GE_DATA_TRADE_ENCHANT,
            net::GE_DATA_TRADE_EVOLUTION, net::GE_SEAL_CHANGED, net::GE_CARE_SLOT_COUNT});
        // The cast depends on the event: the two list events carry an sCARE_SLOT_LIST, the three
        // trade events a ContentsStream. The other two ids are counted but their payloads are not
        // read.
        careEvents->inspectors.push_back([this](int id, void* payload) {
            if (id == net::GE_CARE_SLOT_LIST || id == net::GE_CARE_SLOT_LIST_DONE)
                seen.push_back({id, *static_cast<sCARE_SLOT_LIST*>(payload)});
            if (id == net::GE_DATA_TRADE_SIZE || id == net::GE_DATA_TRADE_ENCHANT || id == net::GE_DATA_TRADE_EVOLUTION) {
                const auto* stream = static_cast<ContentsStream*>(payload);
                // Replaces the earlier bytes, so after several trades this holds the last stream
                // alone. Copying up to the write position leaves out any unused rest of the
                // buffer.
                streamBytes.assign(stream->GetData(), stream->GetData() + stream->GetWritePos());
            }
        });
    }
    void TearDown() override
    {
        careEvents.reset();
        GameConnectionTest::TearDown();
    }

    std::unique_ptr<test::GameEventLog> careEvents;
    std::vector<SeenList> seen;
    std::vector<uint8_t> streamBytes;
};

// ---------------------------------------------------------------- 3204

TEST_F(CareMessagesTest, TheCareSlotListFollowsItsKindMarkersAndTheTablesSlotCount)
{
    struct Case
    {
        const char* what;
        int16_t careSlots;
        std::function<void(PayloadBuilder&)> build;
        std::vector<int> events;
        std::vector<uint32_t> slots;       // the record map's keys
        size_t positions;
        bool requestCompleted;
    };
    // The first word chooses the form: 1 starts directly with slot entries, 0 puts an open count
    // and position markers in front. In the second case 1001, 1002, 1001 give two positions
    // because the repeat is ignored, and 1888 ends the list, completes request 3 and fires the
    // second event. In the last case slot 3 equals the table's count, so the entry for slot 1
    // behind it is not read.
    const Case cases[] = {
        {"a partial list reads no open count or positions", 8,
         [](PayloadBuilder& p) { CareEntry(p.U32(1), 2, 500); p.U32(1999); },
         {net::GE_CARE_SLOT_LIST}, {2}, 0, false},
        {"a first slot of 1888 completes request 3", 8,
         [](PayloadBuilder& p) { p.U32(0).U32(5).U32(1001).U32(1002).U32(1001).U32(1888); },
         {net::GE_CARE_SLOT_LIST, net::GE_CARE_SLOT_LIST_DONE}, {}, 2, true},
        {"a repeated slot keeps its first record", 8,
         [](PayloadBuilder& p) { CareEntry(CareEntry(p.U32(1), 4, 111), 4, 222); p.U32(1999); },
         {net::GE_CARE_SLOT_LIST}, {4}, 0, false},
        {"1999 ends the list", 8,
         [](PayloadBuilder& p) { CareEntry(p.U32(1), 1, 500); p.U32(1999); CareEntry(p, 2, 500); },
         {net::GE_CARE_SLOT_LIST}, {1}, 0, false},
        {"a table count of 0 reads no entries", 0,
         [](PayloadBuilder& p) { CareEntry(p.U32(1), 1, 500); },
         {net::GE_CARE_SLOT_LIST}, {}, 0, false},
        {"a slot at the table's count is the last", 3,
         [](PayloadBuilder& p) { CareEntry(CareEntry(p.U32(1), 3, 500), 1, 500); },
         {net::GE_CARE_SLOT_LIST}, {3}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case because the slot count comes from the table. It has to exist
        // before the message is delivered.
        test::GameTables tables({}, {}, 0, 0, c.careSlots);
        ASSERT_TRUE(tables.Loaded());
        seen.clear();
        careEvents->Clear();
        ports->log.Clear();
        PayloadBuilder payload;
        c.build(payload);
        Deliver(protocol::TypeCareSlotList, payload);
        EXPECT_EQ(c.events, careEvents->Fired());
        // The checks below read seen[0], so an empty list must stop the test here.
        ASSERT_FALSE(seen.empty());
        std::vector<uint32_t> slots;
        for (const auto& record : seen[0].list.mapRecords)
            slots.push_back(record.first);
        EXPECT_EQ(c.slots, slots);
        EXPECT_EQ(c.positions, seen[0].list.mapPositions.size());
        EXPECT_EQ(c.careSlots, seen[0].list.nSlotCount);
        EXPECT_EQ(c.requestCompleted, ports->log.Has("CompleteRequest 3 0"));
        // The maps hold shared pointers, so equality means the very same record objects and not
        // just equal contents.
        for (const SeenList& s : seen)
            EXPECT_EQ(seen[0].list.mapRecords, s.list.mapRecords) << "377 hands over the same list";
    }
}

TEST_F(CareMessagesTest, AFullListKeepsTheFirstOrderOfEachMarkedPosition)
{
    test::GameTables tables({}, {}, 0, 0, 8);
    // The stored value is the place in the sequence, counted from 0: 1003 comes at 0 and 1001 at
    // 1. The second 1003 at place 2 does not overwrite the first.
    Deliver(protocol::TypeCareSlotList, PayloadBuilder().U32(0).U32(6).U32(1003).U32(1001).U32(1003).U32(1999));
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(6u, seen[0].list.nOpenSlots);
    EXPECT_EQ((std::map<uint32_t, int32_t>{{1001, 1}, {1003, 0}}), seen[0].list.mapPositions);
}

TEST_F(CareMessagesTest, ACareEntryIsDecodedWithItsEvolutionSlotsFromSlotOneAndAtMostSeventeenEntries)
{
    test::GameTables tables({}, {}, 0, 0, 8);
    PayloadBuilder payload;
    payload.U32(1);
    // The first entry carries 18 record entries, one more than is kept. The second entry follows
    // directly, so it decodes correctly only if the surplus one is read past and not left in the
    // frame.
    CareEntry(payload, 2, 500, 2, 18);
    CareEntry(payload, 5, 600);
    payload.U32(1999);
    Deliver(protocol::TypeCareSlotList, payload);
    ASSERT_EQ(1u, seen.size());
    ASSERT_EQ(2u, seen[0].list.mapRecords.size()) << "the entry after 18 record entries is still read right";
    const Entry& first = *seen[0].list.mapRecords.at(2);
    EXPECT_EQ(500u, first.nType);
    EXPECT_EQ(L"Nemo", first.strName);
    EXPECT_EQ(2, first.nEvoSlotCount);
    EXPECT_EQ(0, first.aEvoSlot[0][0]) << "slot 0 stays empty";
    EXPECT_EQ(1, first.aEvoSlot[1][0]);
    // The second slot sent is filled with 2 and lands at index 2. Byte 13 is the last of its 14
    // bytes, so the slot was copied to its end.
    EXPECT_EQ(2, first.aEvoSlot[2][13]);
    EXPECT_EQ((std::vector<uint16_t>{1, 2, 3}), std::vector<uint16_t>(first.aThreeWords, first.aThreeWords + 3));
    EXPECT_EQ(109, first.aTenWords[9]);
    EXPECT_EQ(77, first.nWordF);
    EXPECT_EQ(17, first.nEntryCount);
    EXPECT_EQ(17, first.aEntry[16].nKey);
    // The seventeenth entry is filled with 17, or 0x11, so its last four-byte value reads
    // 0x11111111.
    EXPECT_EQ(0x11111111u, first.aEntry[16].aValue[3]);
    EXPECT_EQ(600u, seen[0].list.mapRecords.at(5)->nType);
}

TEST_F(CareMessagesTest, TheHandedOverRecordsBelongToTheContentThatKeepsThem)
{
    test::GameTables tables({}, {}, 0, 0, 8);
    std::vector<std::shared_ptr<Entry>> kept;
    // Weak references watch the records without owning them; shared ones would keep the records
    // alive and spoil the count of owners below.
    std::vector<std::weak_ptr<Entry>> all;
    // Added beside the fixture's inspector, this one plays the content. It takes shared ownership
    // of slot 1 and merely watches the rest.
    careEvents->inspectors.push_back([&](int id, void* payload) {
        if (id != net::GE_CARE_SLOT_LIST)
            return;
        auto* list = static_cast<sCARE_SLOT_LIST*>(payload);
        for (auto& record : list->mapRecords)
            all.push_back(record.second);
        kept.push_back(list->mapRecords.at(1)); // the content keeps slot 1 only
    });
    PayloadBuilder payload;
    payload.U32(1);
    CareEntry(CareEntry(payload, 1, 500), 2, 600);
    payload.U32(1999);
    Deliver(protocol::TypeCareSlotList, payload);
    // The fixture's copied list also owns the records. It must be dropped first, or the use count
    // would be above 1 and the second record would not have expired.
    seen.clear();
    ASSERT_EQ(2u, all.size());
    ASSERT_EQ(1u, kept.size());
    EXPECT_EQ(1, kept[0].use_count()) << "the handler holds nothing back";
    EXPECT_EQ(500u, kept[0]->nType) << "the kept record outlives the handler";
    EXPECT_TRUE(all[1].expired()) << "a record no content took is freed";
}

// ---------------------------------------------------------------- 3205, 3213, 3214

TEST_F(CareMessagesTest, TheOpenSlotCountFiresItsEventAndPlaysSound19)
{
    Deliver(protocol::TypeCareSlotCount, PayloadBuilder().U32(6));
    EXPECT_EQ(1, careEvents->Count(net::GE_CARE_SLOT_COUNT));
    EXPECT_TRUE(ports->log.Has("PlayInterfaceSound 19"));
}

// Seventeen slots are sent but 16 are stored, at indexes 1 to 16. Index 0 stays zero, so the first
// slot sent, filled with 1, is found at index 1.
TEST_F(CareMessagesTest, EvolutionSlotsFillSlotsOneToSixteenAndNoMore)
{
    test::FakeCharacter& pelko = ports->world.SetPelkoUser(0, "pelko");
    PayloadBuilder payload;
    payload.U8(17);
    for (int i = 0; i < 17; ++i)
        payload.Block(kEvoSlotSize, static_cast<uint8_t>(i + 1));
    Deliver(protocol::TypeEvolutionSlots, payload);
    EXPECT_TRUE(ports->log.Has("SetPelkoEvoSlots 16"));
    EXPECT_TRUE(ports->log.Has("pelko: SetEvoSlots 16"));
    EXPECT_EQ(0, ports->data.pelkoEvoSlots[0][0]);
    EXPECT_EQ(1, ports->data.pelkoEvoSlots[1][0]);
    EXPECT_EQ(16, ports->data.pelkoEvoSlots[16][13]) << "the seventeenth slot is read past";
    // The player data and the character in the world each hold a copy of the slots, and both must
    // match byte for byte.
    EXPECT_EQ(0, std::memcmp(ports->data.pelkoEvoSlots, pelko.evoSlots, sizeof(pelko.evoSlots)));
}

TEST_F(CareMessagesTest, EnchantValuesGoToAUsedPartnerOnlyWithTheFirstOneLower)
{
    test::FakeCharacter& pelko = ports->world.AddPelko(7, "pelko", Character::KIND_PELKO);
    pelko.enchant.nValue12 = 9;
    Deliver(protocol::TypeEnchantValues, PayloadBuilder().U16(8).U16(5).U16(1).U16(2).U16(3).U16(4));
    EXPECT_TRUE(ports->log.Lines().empty()) << "an unused index does nothing";
    Deliver(protocol::TypeEnchantValues, PayloadBuilder().U16(7).U16(5).U16(1).U16(2).U16(3).U16(4));
    // The last argument, 9, is the nValue12 the partner had before the message; none of the words
    // sent has that value. The effect is shown after the stat is set.
    EXPECT_EQ((std::vector<std::string>{"pelko: SetEnchantStat 4 1 9", "pelko: ShowLevelEffect"}), ports->log.Lines());
}

// ---------------------------------------------------------------- 3209, 3232

TEST_F(CareMessagesTest, ABattleTagWithoutItsItemStillShowsTheEffectAndTheModelsHitSound)
{
    test::FakeCharacter& tamer = ports->world.SetTamerUser("tamer");
    tamer.modelID = 80003;
    Deliver(protocol::TypeBattleTag, PayloadBuilder());
    // The exact list also fixes the order: the item is asked for first, then come the effect and
    // the sound. The model id 80003 becomes part of the sound's file name.
    EXPECT_EQ((std::vector<std::string>{"TakeItemOfType 164 0", "tamer: AddEffect system\\BattleTag.nif 1 528 0",
                                        "tamer: PlaySound game\\Tamer_Hit_80003.wav"}),
              ports->log.Lines());
    ports->log.Clear();
    tamer.modelID = 80005;
    Deliver(protocol::TypeBattleTag, PayloadBuilder());
    EXPECT_TRUE(ports->log.StartingWith("tamer: PlaySound").empty()) << "other models have no hit sound";
}

// Leader 70 stands for model 5000, which two seals share with sizes 120 and 80. The later one wins
// and is divided by 100, which gives 0.8. Model 7000 has no seal, so its companion gets 0.1.
TEST_F(CareMessagesTest, ASealCompanionTakesTheLastMatchingSealsSizeAndAnUnknownLeaderChangesNothing)
{
    test::SealTable seals({{31001, 5000, 120}, {31002, 6000, 50}, {31003, 5000, 80}}, {{70, 5000}, {71, 7000}});
    ASSERT_TRUE(seals.Loaded());
    ports->world.AddObject(0x3001, "tamer", Character::KIND_TAMER_USER);
    ports->world.AddObject(0x3002, "other", Character::KIND_TAMER);
    Deliver(protocol::TypeSealShow, PayloadBuilder().U16(0x3001).U16(70));
    EXPECT_EQ((std::vector<std::string>{"tamer: RemoveSealCompanion", "tamer: CreateSealCompanion 5000 0.8"}),
              ports->log.Lines());
    EXPECT_EQ(1, careEvents->Count(net::GE_SEAL_CHANGED));
    EXPECT_EQ((std::vector<int>{30654}), printed->kPrinted);

    ports->log.Clear();
    Deliver(protocol::TypeSealShow, PayloadBuilder().U16(0x3002).U16(71));
    EXPECT_EQ((std::vector<std::string>{"other: RemoveSealCompanion", "other: CreateSealCompanion 7000 0.1"}),
              ports->log.Lines())
        << "no seal of the model: the size stays 0.1; another tamer fires nothing";
    // The event log is not cleared between the messages, so a count that stays at 1 shows that the
    // other tamer fired nothing.
    EXPECT_EQ(1, careEvents->Count(net::GE_SEAL_CHANGED));

    ports->log.Clear();
    // Leader 99 is not in the table. The message stops before RemoveSealCompanion, so the
    // companion already shown stays.
    Deliver(protocol::TypeSealShow, PayloadBuilder().U16(0x3001).U16(99));
    EXPECT_TRUE(ports->log.Lines().empty());
    EXPECT_EQ(1, careEvents->Count(net::GE_SEAL_CHANGED));
}

// ---------------------------------------------------------------- 3242

std::vector<uint8_t> Bytes(const test::ByteWriter& w)
{
    return w.Data();
}

TEST_F(CareMessagesTest, DataTradeResultsReachTheContentAsStreamsByteForByte)
{
    // After the kind, the two leading bytes and the result, the message sends a byte and a word
    // for each side. The stream groups them differently: both words, 1200 and 1300, come first and
    // the bytes 4 and 5 after them.
    Deliver(protocol::TypeDataTrade,
            PayloadBuilder().I32(0).U8(2).U8(3).I32(1).U8(4).U16(1200).U8(5).U16(1300));
    EXPECT_EQ(Bytes(test::ByteWriter().U8(2).U8(3).U16(1200).U16(1300).U8(4).U8(5)), streamBytes);

    PayloadBuilder enchant;
    enchant.I32(1).U8(2).U8(3).I32(1);
    enchant.U16(10).Block(12, 0x11).Block(12, 0x12).U16(20).Block(12, 0x21).Block(12, 0x22);
    Deliver(protocol::TypeDataTrade, enchant);
    test::ByteWriter enchantStream;
    // In the stream an array starts with its element count as 32 bits, here 6, followed by 12
    // bytes of data. That makes 16 bytes where the message has 12.
    const auto array = [&enchantStream](uint8_t value) {
        enchantStream.U32(6);
        for (int i = 0; i < 12; ++i)
            enchantStream.U8(value);
    };
    enchantStream.U8(2).U8(3).U16(10);
    array(0x11);
    array(0x12);
    enchantStream.U16(20);
    array(0x21);
    array(0x22);
    EXPECT_EQ(enchantStream.Data(), streamBytes);
    EXPECT_EQ(2u + 2 * (2 + 16 + 16), streamBytes.size()) << "16 bytes per enchant array";

    PayloadBuilder evolution;
    // One side sends a single slot and the other 17, which covers a short array and one above the
    // limit in the same stream.
    evolution.I32(2).U8(2).U8(3).I32(1).U8(1).Block(kEvoSlotSize, 0x31).U8(17);
    for (int i = 0; i < 17; ++i)
        evolution.Block(kEvoSlotSize, static_cast<uint8_t>(i + 1));
    Deliver(protocol::TypeDataTrade, evolution);
    // A slot array takes 4 bytes for its element count and 17 slots of 14 bytes, so 4 + 238 = 242.
    // With one count byte in front per side and the two leading bytes, the stream has 2 + 2 * 243
    // = 488 bytes.
    ASSERT_EQ(2u + 2 * (1 + 242), streamBytes.size()) << "242 bytes per slot array, count words first";
    EXPECT_EQ(1, streamBytes[2]);
    EXPECT_EQ(17, streamBytes[3]) << "the array's element count";
    // Index 7 is where the first array's data begins: 2 leading bytes, 1 count byte and 4 bytes of
    // element count. Slot 1 follows 14 bytes later.
    EXPECT_EQ(0, streamBytes[7]) << "slot 0 stays empty";
    EXPECT_EQ(0x31, streamBytes[7 + kEvoSlotSize]);
    const size_t second = 2 + 1 + 242;
    EXPECT_EQ(16, streamBytes[second]) << "a count above 16 keeps 16";
    EXPECT_EQ(16, streamBytes[second + 1 + 4 + 16 * kEvoSlotSize]) << "the seventeenth slot is read past";
    // Three trades fired three events in total, one for each message.
    EXPECT_EQ(3u, careEvents->Fired().size());
}

TEST_F(CareMessagesTest, AnEnchantArrayCutByTheFrameIsZeros)
{
    // The frame ends six bytes into the second array and holds nothing for the other side. The
    // stream still gets its full length.
    Deliver(protocol::TypeDataTrade, PayloadBuilder().I32(1).U8(2).U8(3).I32(1).U16(10).Block(12, 0x11).Block(6, 0x12));
    ASSERT_EQ(2u + 2 * (2 + 16 + 16), streamBytes.size());
    EXPECT_EQ(0x11, streamBytes[2 + 2 + 4]);
    // The second array's data starts at 24: 2 leading bytes, 2 for the word, 16 for the first
    // array and 4 for the count. All 12 bytes are zero, so the six bytes of 0x12 that did arrive
    // are not kept.
    EXPECT_EQ(std::vector<uint8_t>(12, 0), std::vector<uint8_t>(streamBytes.begin() + 24, streamBytes.begin() + 36));
}

TEST_F(CareMessagesTest, AFailedTradeOrAnUnknownKindFiresNothing)
{
    // The word after the two leading bytes is the result, and 0 means failure. The second message
    // has a good result but kind 3, so each message has a single reason to be ignored.
    Deliver(protocol::TypeDataTrade, PayloadBuilder().I32(0).U8(2).U8(3).I32(0).U8(4).U16(1200).U8(5).U16(1300));
    Deliver(protocol::TypeDataTrade, PayloadBuilder().I32(3).U8(2).U8(3).I32(1).U8(4).U16(1200).U8(5).U16(1300));
    EXPECT_TRUE(careEvents->Fired().empty());
}

} // namespace
