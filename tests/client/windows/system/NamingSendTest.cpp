// The naming dialog and the tamer summon window against the loopback game server: the requests each
// purpose sends and what the partner rename does once its request went out.
#include "NamingTestSupport.h"
#include "WindowSendTest.h"

#include "support/TempDir.h"
#include "support/client/FakeUiHost.h"
#include "support/engine/TestRenderer.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include "client/shell/ime/CIMEContext.h"
#include "client/table/CsSkillMng_records.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cSprite.h"
#include "client/windows/system/cCreateName.h"
#include "client/windows/system/cTamerSummon.h"
#include "client/world/playerdata/CDataMng.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace test {
namespace {

// The request types as the server receives them. Both renames carry the slot and the name; the
// name for a given partner has the item's id in front of these.
constexpr uint16_t kTamerRename = 1311;
constexpr uint16_t kPartnerRename = 3206;
constexpr uint16_t kGivenPartnerName = 3955;
constexpr uint16_t kRecommend = 3108;
constexpr uint16_t kSummon = 1114;
constexpr int kSlot = 4;
// 70123 is above 65535, so an id cut to 16 bits on its way into the packet would not match.
constexpr uint32_t kItem = 70123;  // 17 bits of id

class NamingSendTest : public WindowSendTest
{
protected:
    // Twenty open slots make slot 4 usable. The item lies there with a count of 2, so a test can
    // tell an item used by the client (1 left) from one left alone (still 2).
    void SetUp() override
    {
        WindowSendTest::SetUp();
        m_kData.GetInven().SetOpenSlotCount(20);
        cItemData kItemSlot{};
        kItemSlot.m_nType = cItemData::PackType(kItem, 2);
        m_kData.GetInven().SetSlot(kSlot, kItemSlot);
    }
    void TearDown() override
    {
        // The dialog is a single shared instance, so it has to go between tests. It and the summon
        // window are deleted before the base fixture takes down what they work with.
        cCreateName::DeleteInstance();
        m_pSummon.reset();
        WindowSendTest::TearDown();
    }

    cCreateName* Open(int nPurpose)
    {
        cCreateName* pDialog = cCreateName::NewInstance(nPurpose, 0, -1, -1);
        // A fatal assertion cannot be used in a function that returns a value. The failure is only
        // noted here, and each test asserts the pointer again before using it.
        EXPECT_NE(pDialog, nullptr);
        if (pDialog != nullptr) {
            pDialog->SetTarget(kSlot);
            // The dialog is opened for an item in use, so its slot is locked as well; the tests
            // then look at whether the lock was released or kept.
            m_kData.LockPos(kSlot);
        }
        return pDialog;
    }
    // Puts the text straight into the shared input context that the windows read from; no key
    // messages are involved.
    static void Type(const wchar_t* szText) { g_IMEContext.SetInputMode(true, 64, szText); }
    static bool IsOpen() { return g_pCreateName != nullptr && g_pCreateName->IsShowWindow(); }
    bool SlotLocked() const { return m_kData.IsLockedPos(kSlot); }

    FakeUiHost m_kHost;
    NamingCharacters m_kSeam;
    std::unique_ptr<cTamerSummon> m_pSummon;
};

TEST_F(NamingSendTest, AGivenPartnersNameTravelsWithTheItemIdAndTheSlot)
{
    cCreateName* pDialog = Open(cCreateName::PURPOSE_PARTNER);
    ASSERT_NE(pDialog, nullptr);
    // This flag alone separates the two partner cases: with it the item id is sent and nothing
    // changes locally, without it the next test's rename is sent and shown at once.
    pDialog->SetFromConfirmation(true);
    Type(L"Gomamon");
    pDialog->OnOk();
    ExpectNext(kGivenPartnerName, ByteWriter().U32(kItem).U32(kSlot).ShortText("Gomamon").Data());
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(m_kData.GetInven().GetSlot(kSlot)->GetCount(), 2u) << "the server uses the item";
    EXPECT_STREQ(m_kSeam.kPartner.GetName(), L"Koromon");
}

TEST_F(NamingSendTest, APartnerRenameIsSentThenShownAtOnce)
{
    cCreateName* pDialog = Open(cCreateName::PURPOSE_PARTNER);
    ASSERT_NE(pDialog, nullptr);
    Type(L"Gomamon");
    pDialog->OnOk();
    ExpectNext(kPartnerRename, ByteWriter().U32(kSlot).ShortText("Gomamon").Data());
    EXPECT_FALSE(IsOpen());
    // The client takes one item itself, 2 - 1 = 1, without waiting for an answer.
    EXPECT_EQ(m_kData.GetInven().GetSlot(kSlot)->GetCount(), 1u);
    EXPECT_FALSE(SlotLocked());
    // The new name must reach both the stored partner record and the label over the partner; the
    // two are separate copies.
    EXPECT_STREQ(m_kData.GetPostLoad().GetPartnerRecord().szName, L"Gomamon");
    EXPECT_STREQ(m_kSeam.kPartnerLabel.GetName(), L"Gomamon");
    EXPECT_EQ(m_kSeam.kPartner.kAnimations, std::vector<int32_t>{901104});
    EXPECT_EQ(m_kSeam.kPartner.kEffects, std::vector<std::string>{"system\\Skillup.nif"});
    // Asserted because front() on an empty vector is undefined.
    ASSERT_FALSE(m_kHost.kPlayed.empty());
    EXPECT_EQ(m_kHost.kPlayed.front(), "System\\System_quest_01.wav") << "UI sound 18";
    EXPECT_EQ(printed->kPrinted, std::vector<int>{});
}

TEST_F(NamingSendTest, ATamerRenameWaitsForTheAnswerWithTheDialogOpen)
{
    cCreateName* pDialog = Open(cCreateName::PURPOSE_TAMER);
    ASSERT_NE(pDialog, nullptr);
    Type(L"Yamato");
    pDialog->OnOk();
    ExpectNext(kTamerRename, ByteWriter().U32(kSlot).ShortText("Yamato").Data());
    EXPECT_EQ(printed->kPrinted, std::vector<int>{14010});
    EXPECT_TRUE(m_kData.GetServerSync().IsPending(cData_ServerSync::QUEST_ITEM));
    // The slot is stored with the pending entry, and the slot stays locked while the answer is
    // outstanding.
    EXPECT_EQ(m_kData.GetServerSync().GetValueA(cData_ServerSync::QUEST_ITEM), kSlot);
    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(SlotLocked());
}

TEST_F(NamingSendTest, TheRecommendationSendsTheNameAndCloses)
{
    cCreateName* pDialog = Open(cCreateName::PURPOSE_RECOMMEND);
    ASSERT_NE(pDialog, nullptr);
    Type(L"Sora");
    pDialog->OnOk();
    // The packet holds the name alone, although Open() gave this dialog a slot too.
    ExpectNext(kRecommend, ByteWriter().ShortText("Sora").Data());
    EXPECT_FALSE(IsOpen());
}

TEST_F(NamingSendTest, TheSummonSendsTheNameWithTheOpenedSkillsRecordAndStaysOpen)
{
    CsSkillMng::sINFO kSkill{};
    // The code 8101 ties the skill to the tamer skill record, whose own index is 37. The request
    // below carries 37 and not the code.
    kSkill.nCode = 8101;
    CsSkillMng::sTAMER_SKILL kTamerSkill{};
    kTamerSkill.nIndex = 37;
    kTamerSkill.nSkillCode = 8101;
    SkillTable kTable({kSkill}, {kTamerSkill});
    m_kSeam.kSkills.AddTamerSkill(37, 0, 0);
    ASSERT_EQ(m_kSeam.kSkills.GetCount(), 1);
    // This is a position in the skill list, not a skill index: 0 is the one entry just added.
    m_kSeam.kSkills.SetLastOpened(0);

    m_pSummon = std::make_unique<cTamerSummon>();
    m_pSummon->Create(0);
    // One letter, a name with a space, and the player's own tamer name in capitals, each answered
    // with its own message code.
    const struct
    {
        const wchar_t* szName;
        int nCode;
    } kRefusals[] = {{L"a", 10021}, {L"a b", 10029}, {L"TAICHI", 30547}};
    for (const auto& kCase : kRefusals) {
        Type(kCase.szName);
        m_pSummon->OnOk();
        EXPECT_EQ(printed->kPrinted, std::vector<int>{kCase.nCode});
        printed->kPrinted.clear();
        EXPECT_TRUE(m_pSummon->IsShowWindow());
    }
    ExpectNothingBeforeMarker();

    Type(L"Kai");
    m_pSummon->OnOk();
    ExpectNext(kSummon, ByteWriter().U8(1).ShortText("Kai").U32(37).Data());
    EXPECT_TRUE(m_pSummon->IsShowWindow());

    // The list no longer holds the skill: said, and the window closes.
    m_kSeam.kSkills.SetLastOpened(5);
    m_pSummon->OnOk();
    EXPECT_EQ(printed->kPrinted, std::vector<int>{30586});
    EXPECT_FALSE(m_pSummon->IsShowWindow());
    ExpectNothingBeforeMarker();
}

} // namespace
} // namespace test
