// The seal collection over a live game connection: the collection data at log-in (1333) with its leader,
// the leader entry of the seal menu sending 3232 or 3233 and the server's answers reaching the model, and
// the favourite mark sending 1334 whose answer turns the card.
#include "SealWindowSupport.h"

#include "client/network/port/IGameCharacter.h"
#include "client/ui/cButton.h"

#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kWolf = 9001;
constexpr int32_t kBear = 9002;
constexpr uint16_t kWolfCard = 11;
constexpr uint16_t kBearCard = 12;
constexpr uint16_t kOwnTamer = 77;

// Lets a test fixture be used as a member of another one. The framework calls SetUp and TearDown
// only on the running test's own fixture, so Start and Stop pass the calls on. The empty TestBody
// makes the class concrete, and the using lines open the inherited helpers to the tests.
class Connection final : public test::ReadyGameConnectionTest
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using GameConnectionTest::Deliver;
    using GameConnectionTest::ExpectNext;
    using GameConnectionTest::ExpectNothingBeforeMarker;
    using GameConnectionTest::ports;
    using GameConnectionTest::printed;

private:
    void TestBody() override {}
};

test::SealKind Seal(int32_t nSealID, uint16_t nCardID, const wchar_t* pName)
{
    test::SealKind kSeal;
    kSeal.nSealID = nSealID;
    kSeal.nCardID = nCardID;
    kSeal.strName = pName;
    kSeal.nModelID = nSealID + 100;
    kSeal.anKind.fill(1);
    return kSeal;
}

class ZavoViruziSend : public test::FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        SetScreen(1024, 768);
        // The connection starts before the window fixture and stops after it. The tables must also
        // be loaded before the log-in data arrives, since that data is matched against their
        // seals.
        m_kNet.Start();
        m_kFixture.Start();
        m_kFixture.Tables({Seal(kWolf, kWolfCard, L"Wolf"), Seal(kBear, kBearCard, L"Bear")},
                          {{1, 101, kWolf}, {1, 101, kBear}}, {{kWolfCard, kWolf + 100}});
        // Registers the player under id 77, the id that the leader answers below carry.
        m_kNet.ports->world.AddObject(kOwnTamer, "Me", net::IGameCharacter::KIND_TAMER_USER);
        // The log-in data: leader none, Wolf 3000 (master), Bear 40, Bear a favourite.
        m_kNet.Deliver(1333, test::PayloadBuilder()
                                 .U16(0)
                                 .U16(2).U16(0).U32(kWolf).U16(3000).U16(0).U32(kBear).U16(40)
                                 .U16(1).U16(kBearCard).U8(1));
    }
    void TearDown() override
    {
        m_kFixture.Stop();
        m_kNet.Stop();
        FontTest::TearDown();
    }

    Connection m_kNet;
    test::SealWindowFixture m_kFixture;
};

TEST_F(ZavoViruziSend, TheLogInDataFillsTheCollection)
{
    const cZavoViruziContents& kContents = *m_kFixture.Contents();
    ASSERT_NE(kContents.FindSeal(kWolf), nullptr);
    EXPECT_EQ(kContents.FindSeal(kWolf)->nGrade, 5);
    EXPECT_EQ(kContents.FindSeal(kBear)->nCount, 40);
    EXPECT_EQ(kContents.FindSeal(kBear)->bFavorite, 1);
    EXPECT_EQ(kContents.GetLeaderCardID(), 0);
}

TEST_F(ZavoViruziSend, TheLeaderEntrySendsSetOrReleaseAndTheAnswersReachTheModel)
{
    // With no leader set, the entry asks to set one. The request holds the card as two bytes, low
    // byte first, so card 11 becomes 11, 0.
    m_kFixture.Contents()->SetSelectedSeal(kWolf);
    g_pGameEventMng->FireEvent(GE_SEAL_SET_LEADER, nullptr);
    m_kNet.ExpectNext(3232, {kWolfCard, 0});
    m_kNet.Deliver(3232, test::PayloadBuilder().U16(kOwnTamer).U16(kWolfCard));
    EXPECT_EQ(m_kFixture.Contents()->GetLeaderCardID(), kWolfCard) << "the answer names the leader";

    // The same event with the same selection now asks for a release, because the selected card is
    // already the leader. The answer then carries card 0.
    g_pGameEventMng->FireEvent(GE_SEAL_SET_LEADER, nullptr);
    m_kNet.ExpectNext(3233, {kWolfCard, 0});
    m_kNet.Deliver(3233, test::PayloadBuilder().U16(kOwnTamer).U16(0));
    EXPECT_EQ(m_kFixture.Contents()->GetLeaderCardID(), 0);

    m_kFixture.Contents()->SetSelectedSeal(kBear);
    g_pGameEventMng->FireEvent(GE_SEAL_SET_LEADER, nullptr);
    // The Bear's 40 cards are far from the 3000 of a master seal, so the refusal comes from the
    // client itself; the marker check below shows that no request went out.
    EXPECT_EQ(m_kNet.printed->kPrinted.back(), 30653) << "grade 3 may not lead";
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(ZavoViruziSend, TheFavouriteMarkAsksTheServerAndTheAnswerTurnsTheCard)
{
    ASSERT_NE(m_kFixture.Open(), nullptr);
    m_kFixture.Draw();
    // Kept as a reference across the answer, so the checks before and after it read the marks of
    // the same cell.
    const cZavoViruzi::sCell& kWolfCell = m_kFixture.Window()->GetCells().at(kWolf);
    m_kFixture.Click(m_kFixture.CardPoint(kWolf, {5, 27}));
    // The request holds the card in two bytes and then the wanted state, here 1 because the Wolf
    // is not a favourite yet.
    m_kNet.ExpectNext(1334, {kWolfCard, 0, 1});
    EXPECT_TRUE(kWolfCell.pFavoriteOff->IsVisible()) << "nothing changes before the answer";

    m_kNet.Deliver(1334, test::PayloadBuilder().U16(kWolfCard).U8(1));
    EXPECT_TRUE(kWolfCell.pFavoriteOn->IsVisible());
    EXPECT_FALSE(kWolfCell.pFavoriteOff->IsVisible());
    EXPECT_EQ(m_kFixture.Contents()->FindSeal(kWolf)->bFavorite, 1);

    m_kFixture.Draw();
    // The same point is clicked again. As the Wolf is now a favourite, the request asks for state
    // 0, the opposite of the stored mark.
    m_kFixture.Click(m_kFixture.CardPoint(kWolf, {5, 27}));
    m_kNet.ExpectNext(1334, {kWolfCard, 0, 0});
}

} // namespace
