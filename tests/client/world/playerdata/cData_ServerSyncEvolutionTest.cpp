// Items that open a partner evolution slot: the slot's flags, the items used, the message and the show.
#include "ServerSyncTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_ModelTable.h"

#include "TamerTestSupport.h"
#include "support/ByteWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace sync_test {
namespace {

using test::PayloadBuilder;

// SetUp subscribes the log to this event alone, so m_kSlotEvents holds nothing from other events
// on the bus.
constexpr int kEventSlotOpened = 152;
constexpr uint32_t kBurstItem = 800;   // class 90, sub type 2
constexpr uint32_t kPlainItem = 801;   // class 90, sub type 1
constexpr uint32_t kBurstModel = 71016;

// The model table with one model whose file lies in "Data\Pelko\71016\".
class OneModelTable
{
public:
    // The old global table pointer is taken before the body replaces it, so the destructor can put
    // it back. The global points into this object, which is why copying is deleted: a second owner
    // would restore the pointer a second time.
    OneModelTable() : m_pSaved(g_pModelTable)
    {
        CsC_ModelTable::sMODEL_INFO kInfo{};
        kInfo.nModelID = kBurstModel;
        std::strcpy(kInfo.szPath, "Data\\Pelko\\71016\\71016.nif");
        test::ByteWriter kBytes;
        // The leading 1 counts the records that follow, so it has to grow with each record added
        // here.
        kBytes.U32(1);
        kBytes.Record(kInfo);
        // A constructor can't use ASSERT_TRUE, because the macro returns a value-less result, so
        // the outcome is kept for the test to check through Loaded().
        m_bLoaded = m_kTable.LoadFromBytes(kBytes.Data());
        g_pModelTable = &m_kTable;
    }
    ~OneModelTable() { g_pModelTable = m_pSaved; }
    OneModelTable(const OneModelTable&) = delete;
    OneModelTable& operator=(const OneModelTable&) = delete;
    bool Loaded() const { return m_bLoaded; }

private:
    CsC_ModelTable m_kTable;
    CsC_ModelTable* m_pSaved;
    bool m_bLoaded = false;
};

// Puts two item stacks, a closed slot and an event log in place, then lets each test call Open. No
// test here calls RecvServer: the flags, items, message and effects all come out of the AddWait
// call itself.
class EvolutionSlotTest : public ServerSyncTest
{
protected:
    void SetUp() override
    {
        ServerSyncTest::SetUp();
        // Both stacks start at five, so taking two leaves 3 in the stack that was used and 5 in
        // the other.
        m_kInven.SetSlot(0, tamer_test::ItemStack(kBurstItem, 5));
        m_kInven.SetSlot(1, tamer_test::ItemStack(kPlainItem, 5));
        // Starting with bits 1-3 set makes the clearing visible: opening must turn 0xE into 0x1,
        // while merely adding bit 0 would give 0xF.
        m_anSlotFlags[3] = 0xEu; // bits 1-3 set, not opened
        // This matches the only model in OneModelTable; a test overrides it to make the two
        // differ.
        m_kSeam.kEvolutionSlotModel.kOther = kBurstModel;
        m_kSeam.kTableID[&m_kPartner] = 31001;
        // The event log joins the game-event bus the connection made.
        m_pEvents = std::make_unique<test::GameEventLog>(std::vector<int>{kEventSlotOpened});
        // The two values are copied while the event is being handled, so the checks don't depend
        // on how long the payload lives.
        m_pEvents->inspectors.push_back([this](int, void* p) {
            const auto* pValues = static_cast<const int32_t*>(p);
            m_kSlotEvents.push_back({pValues[0], pValues[1]});
        });
    }

    void TearDown() override
    {
        // The lambda in the log writes to m_kSlotEvents, which is declared later than m_pEvents
        // and would be destroyed first. Dropping the log here ends that use in time, and before
        // the base takes its own set-up down.
        m_pEvents.reset();
        ServerSyncTest::TearDown();
    }

    // Opens slot 3 with two items of the class and sub type by the kind's method.
    void Open(int32_t nKind, int32_t nItemType)
    {
        int32_t nSlot = 3;
        int32_t nCount = 2;
        // The values go in by address, in the order slot, count, item type. All three are int32_t,
        // so swapping two would still compile.
        m_kSync.AddWait(nKind, 0, &nSlot, &nCount, &nItemType);
    }

    // The second number is class * 100 + sub type: class 90 with sub type 2 gives 9002, with sub
    // type 1 gives 9001. Open passes the same number to choose the stack.
    tamer_test::ItemTable m_kItems{{{static_cast<int32_t>(kBurstItem), 9002}, {static_cast<int32_t>(kPlainItem), 9001}}};
    std::unique_ptr<test::GameEventLog> m_pEvents;
    std::vector<std::vector<int32_t>> m_kSlotEvents;
};

TEST_F(EvolutionSlotTest, OpeningASlotMarksItUsesTheItemsAndTellsThePlayer)
{
    Open(cData_ServerSync::EVOL_SLOT_OPEN, 9001);

    // Only the slot index travels; the count and the item type are used on this side.
    ExpectNext(protocol::TypeCapsuleEvolution, PayloadBuilder().U32(3).Data());
    EXPECT_EQ(m_anSlotFlags[3], 0x1u) << "opened, bits 1-3 cleared";
    EXPECT_EQ(m_kSeam.Calls("RefreshEvolutionSlot"),
              std::vector<std::string>{m_kSeam.Line("RefreshEvolutionSlot", &m_kPartner, 3)});
    EXPECT_EQ(m_kInven.GetSlot(1)->GetCount(), 3u);
    EXPECT_EQ(m_kInven.GetSlot(0)->GetCount(), 5u) << "another sub type stays";
    EXPECT_EQ(printed->kPrinted, std::vector<int>{30040});
    EXPECT_EQ(m_kSlotEvents, (std::vector<std::vector<int32_t>>{{31001, 3}}));
    // The vectors are compared whole, so the order of the two hook calls counts and an extra call
    // would fail too.
    EXPECT_EQ(m_kHooks.kCalls, (std::vector<std::string>{"SetQuickEvolPartner", "RefreshPartnerStatus"}));
    EXPECT_FALSE(m_kSync.IsPending(cData_ServerSync::EVOL_SLOT_OPEN)) << "complete in the call that sent it";
}

TEST_F(EvolutionSlotTest, AnItemOfAnotherSubTypeShowsTheEffectOnTheTamer)
{
    Open(cData_ServerSync::EVOL_SLOT_OPEN, 9001);

    ASSERT_EQ(m_kTamer.kEffects.size(), 1u);
    EXPECT_EQ(m_kTamer.kEffects[0].kFile, "system\\Evo_Effect.nif");
    EXPECT_EQ(m_kTamer.kEffects[0].nFlags, 528u);
    EXPECT_EQ(m_kTamer.kSounds, std::vector<std::string>{"game\\Evo_Item.wav"});
    EXPECT_TRUE(m_kPartner.kEffects.empty());
    EXPECT_TRUE(m_kCamera.kCameraEffects.empty());
}

TEST_F(EvolutionSlotTest, ABurstItemShowsTheModelsOwnEffectOnThePartnerWithTheCamera)
{
    // The table has to be in place before Open, since the effect's path is built from the model's
    // file path during that call.
    OneModelTable kModels;
    ASSERT_TRUE(kModels.Loaded());
    Open(cData_ServerSync::EVOL_SLOT_OPEN, 9002);

    ASSERT_EQ(m_kPartner.kEffects.size(), 1u);
    // The folder of the model's path is kept and its file name replaced: "71016.nif" gives way to
    // "Evo_Effect.nif".
    EXPECT_EQ(m_kPartner.kEffects[0].kFile, "Data\\Pelko\\71016\\Evo_Effect.nif");
    EXPECT_EQ(m_kPartner.kEffects[0].nFlags, 66064u);
    EXPECT_FLOAT_EQ(m_kPartner.kEffects[0].fScale, 1.0f);
    EXPECT_EQ(m_kPartner.kSounds, std::vector<std::string>{"game\\bust_evo.wav"});
    EXPECT_EQ(m_kCamera.kCameraEffects, std::vector<std::string>{"Bustcamera.nif"});
    EXPECT_TRUE(m_kTamer.kEffects.empty());
    EXPECT_EQ(m_kInven.GetSlot(0)->GetCount(), 3u);
}

TEST_F(EvolutionSlotTest, ABurstItemForAnotherModelPlaysOnlyTheSoundAndTheCamera)
{
    // With 71020 as the slot's model and no table installed by this test there is no model folder
    // to take the effect from. The sound and the camera effect don't need one.
    m_kSeam.kEvolutionSlotModel.kOther = 71020;
    Open(cData_ServerSync::EVOL_SLOT_OPEN, 9002);

    EXPECT_TRUE(m_kPartner.kEffects.empty());
    EXPECT_EQ(m_kPartner.kSounds, std::vector<std::string>{"game\\bust_evo.wav"});
    EXPECT_EQ(m_kCamera.kCameraEffects, std::vector<std::string>{"Bustcamera.nif"});
}

TEST_F(EvolutionSlotTest, TheSecondMethodMarksTheSlotAndCelebratesOnTheTamer)
{
    Open(cData_ServerSync::EVOL_SLOT_SECOND, 9001);

    // Unlike the first method, this one sends the item type after the slot.
    ExpectNext(protocol::TypeItem1063, PayloadBuilder().U32(3).U32(9001).Data());
    // Bit 3 is on from SetUp, so 0xE | 0x8 is still 0xE; bit 0 must stay clear, which sets this
    // result apart from the 0x1 of the first method.
    EXPECT_EQ(m_anSlotFlags[3], 0xEu) << "bit 3 set, the others as they were";
    EXPECT_TRUE(m_kSeam.Calls("RefreshEvolutionSlot").empty());
    EXPECT_EQ(m_kTamer.kAnimations, std::vector<int32_t>{901112});
    ASSERT_EQ(m_kTamer.kEffects.size(), 1u);
    EXPECT_EQ(m_kTamer.kEffects[0].kFile, "System\\Tactics_success.nif");
    EXPECT_EQ(m_kTamer.kEffects[0].nFlags, 16u);
    EXPECT_EQ(m_kTamer.kSounds, std::vector<std::string>{"system\\Tactics_yes.wav"});
    EXPECT_EQ(printed->kPrinted, std::vector<int>{30011});
    EXPECT_EQ(m_kInven.GetSlot(1)->GetCount(), 3u);
    EXPECT_TRUE(m_kSlotEvents.empty());
}

TEST_F(EvolutionSlotTest, WithoutAConnectionTheSlotOpensAtOnce)
{
    cCliGame* pGame = net::g_pGame;
    net::g_pGame = nullptr;
    Open(cData_ServerSync::EVOL_SLOT_OPEN, 9001);
    // The connection is put back before the checks, as the marker check and the tear-down run
    // against it. No ASSERT stands between the two assignments, so the restore can't be skipped.
    net::g_pGame = pGame;

    EXPECT_EQ(m_anSlotFlags[3], 0x1u);
    EXPECT_EQ(m_kInven.GetSlot(1)->GetCount(), 3u);
    ExpectNothingBeforeMarker();
}

} // namespace
} // namespace sync_test
