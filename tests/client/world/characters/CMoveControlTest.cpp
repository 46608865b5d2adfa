// The click-to-move control: the send pacing, path reporting, validated points, keys, clicks and the
// switch of the steered character, seen at the loopback game server and at the character seam.
#include "client/world/characters/CMoveControl.h"

#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"
#include "client/object/CsC_PathProp.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/world/characters/cType.h"

#include "CharMngTestSupport.h"
#include "CharacterFakes.h"
#include "MoveControlTestSupport.h"
#include "PelkoTestSupport.h"
#include "support/client/FakeClientClock.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using move_test::LookAlong;
using move_test::MoveWorld;
using move_test::OwnTamer;

// The fields of a move report that the tests compare. The time the frame also carries is left out,
// as it differs from run to run.
struct sMOVE
{
    uint16_t nID;
    int32_t nX;
    int32_t nY;
    bool operator==(const sMOVE& kOther) const { return nID == kOther.nID && nX == kOther.nX && nY == kOther.nY; }
};

// googletest finds this by argument lookup, so a failed comparison prints as {7, 500, 600} instead
// of raw bytes.
void PrintTo(const sMOVE& kMove, std::ostream* pOut)
{
    *pOut << "{" << kMove.nID << ", " << kMove.nX << ", " << kMove.nY << "}";
}

// The tamer's control is the one in use at the start of a test. A test drives it directly, moves
// the fake clock by hand, and then checks two outputs: the frames the loopback server received and
// the call log of the character seam.
class MoveControlTest : public test::ReadyGameConnectionTest
{
protected:
    // The order matters. The connection must be up before ForgetLastMove can send, and the tamer
    // must have its position before Init, because Init takes the owner's position as the last sent
    // point. After this the last sent point is (150, 150).
    void SetUp() override
    {
        test::ReadyGameConnectionTest::SetUp();
        // Both globals are shared by the whole test program, so TearDown puts the saved values
        // back.
        m_nSavedPlayMode = g_nPlayMode;
        m_pSavedControl = g_pMoveControl;
        g_nPlayMode = 1;
        // With 0 a ground click steers the tamer; the test that sets 1 expects the partner to walk
        // instead.
        g_pResist->m_Global.nMoveTarget = 0;
        ForgetLastMove();
        m_pTamer = std::make_unique<OwnTamer>(7);
        // Cells are 100 units wide, so this is the middle of cell (1, 1), and Block(2, 1) closes
        // the cell around (250, 150).
        m_pTamer->SetPos(150.0f, 150.0f, 0.0f);
        m_pTamer->GetBaseStat()->SetMoveSpeed(1000.0f);
        m_kChars.kManager.SetMyTamer(m_pTamer.get());
        m_kSeam.pTamer = m_pTamer.get();
        m_kSeam.kNames[m_pTamer.get()] = "Tamer";
        m_kSeam.kMoveControl[m_pTamer.get()] = &m_kTamerControl;
        m_kSeam.bTamerWalks = true;
        m_kSeam.kPendingAction.kOther = 0;
        m_kSeam.kBehaviour.kOther = 0;
        Control().Init(m_pTamer.get());
        g_pMoveControl = &Control();
    }
    void TearDown() override
    {
        // The route is a local of the test body and is gone by now, so the pointer to it is
        // cleared while the tamer still exists.
        CsC_GetPathProp(m_pTamer.get())->GetRoute().pPath = nullptr;
        // The manager holds plain pointers to both characters. They are taken out before the
        // characters are destroyed below.
        m_kChars.kManager.SetMyTamer(nullptr);
        m_kChars.kManager.SetMyPelko(0, nullptr);
        g_pMoveControl = m_pSavedControl;
        g_nPlayMode = m_nSavedPlayMode;
        m_pPartner.reset();
        m_pTamer.reset();
        test::ReadyGameConnectionTest::TearDown();
    }

    CMoveControl& Control() { return m_kTamerControl; }
    // Cut to 16 bits, the width of the id field in a move report.
    uint16_t TamerID() { return static_cast<uint16_t>(m_pTamer->GetID()); }

    // The game client drops a repeat of the last reported point: make the next report new.
    void ForgetLastMove()
    {
        // No test uses this id and point, so whatever a test reports first differs from it.
        Game().SendMoveStop_1085(0x7FFF, -1, -1);
        test::PeerFrame kFrame;
        // Waiting here also takes the stop out of the received frames. Left there, it would be the
        // first frame NextMove sees and would give no move.
        ASSERT_TRUE(peer->WaitForFrameOfType(protocol::TypeMoveStop, kFrame, kWaitMs));
    }
    // The next frame the server received, read as a move report (1004).
    std::optional<sMOVE> NextMove()
    {
        test::PeerFrame kFrame;
        // A timeout and a frame of another type both give nullopt, which equals no sMOVE, so the
        // caller's comparison fails in either case. A frame of the wrong type is used up.
        if (!peer->WaitForFrame(kFrame, kWaitMs) || kFrame.type != protocol::TypeMoveSync)
            return std::nullopt;
        test::PayloadReader kReader(kFrame.payload);
        // Read to step past it: the id follows these four bytes.
        kReader.U32(); // time since the connection started
        sMOVE kMove{};
        kMove.nID = kReader.U16();
        // Coordinates are signed but the reader gives unsigned values; the cast brings a negative
        // one back.
        kMove.nX = static_cast<int32_t>(kReader.U32());
        kMove.nY = static_cast<int32_t>(kReader.U32());
        return kMove;
    }
    // The next frame read as an entry position (1001): its point.
    std::optional<std::pair<int32_t, int32_t>> NextEntryPosition()
    {
        test::PeerFrame kFrame;
        if (!peer->WaitForFrame(kFrame, kWaitMs) || kFrame.type != protocol::TypeMove)
            return std::nullopt;
        // Unlike a move report, this payload starts with the point: no time and no id come first.
        test::PayloadReader kReader(kFrame.payload);
        const auto nX = static_cast<int32_t>(kReader.U32());
        const auto nY = static_cast<int32_t>(kReader.U32());
        return std::make_pair(nX, nY);
    }
    // The player's partner (class id 11) at a point, in the manager and the seam.
    CsC_AvObject* MakePartner(float fX, float fY)
    {
        m_pPartner = std::make_unique<pelko_test::TestPelkoUser>();
        // Set before Init below, for the same reason as with the tamer: Init starts from the
        // owner's position.
        m_pPartner->SetPos(fX, fY, 0.0f);
        // Slot 0 is the one TearDown empties. The partner is entered in the manager and in the
        // seam, so code asking either one finds the same object.
        m_kChars.kManager.SetMyPelko(0, m_pPartner.get());
        m_kSeam.pPartner = m_pPartner.get();
        m_kSeam.kNames[m_pPartner.get()] = "Partner";
        m_kSeam.kMoveControl[m_pPartner.get()] = &m_kPartnerControl;
        m_kPartnerControl.Init(m_pPartner.get());
        return m_pPartner.get();
    }
    // Moves the clock and nothing else. A waiting send or a re-plan happens at the next
    // PostUpdate, so tests call that after a tick.
    void Tick(uint32_t nMs) { m_kClock.uNow += nMs; }
    std::pair<int32_t, int32_t> LastSent() const
    {
        int32_t nX = 0;
        int32_t nY = 0;
        m_kTamerControl.GetLastSent(nX, nY);
        return std::make_pair(nX, nY);
    }

    MoveWorld m_kWorld;
    test::FakeCameraView m_kCamera;
    test::FakeClientClock m_kClock{ 10000 };
    world_test::ScopedCharMng m_kChars; // its own character seam first, so the test's replaces it
    // The character seam's fake: the controls of the tamer and the partner it is given, walks accepted.
    test::FakeCharacters m_kSeam;
    // Both controls are members of the fixture, while the characters are destroyed in TearDown, so
    // a control outlives its owner.
    CMoveControl m_kTamerControl;
    CMoveControl m_kPartnerControl;
    pelko_test::PelkoTables m_kPelkoTables;
    std::unique_ptr<OwnTamer> m_pTamer;
    std::unique_ptr<pelko_test::TestPelkoUser> m_pPartner;
    int32_t m_nSavedPlayMode = 0;
    CMoveControl* m_pSavedControl = nullptr;
};

// ---------------------------------------------------------------- send pacing

TEST_F(MoveControlTest, ASecondSendWithinTheIntervalWaitsUntilPostUpdateAfterThreeHundredMs)
{
    // The first send goes out at once and starts the 300 ms interval; the one at 100 ms has to
    // wait.
    Control().SendMove(TamerID(), 500, 600, 0.0f);
    Tick(100);
    Control().SendMove(TamerID(), 700, 800, 0.0f);
    EXPECT_TRUE(Control().IsSendPending());

    // 100 + 199 = 299 ms since the first send, one short of the interval. The next tick makes it
    // exactly 300, which is enough.
    Tick(199);
    Control().PostUpdate();
    EXPECT_TRUE(Control().IsSendPending()) << "299 ms after the first send the second still waits";
    Tick(1);
    Control().PostUpdate();
    EXPECT_FALSE(Control().IsSendPending());

    // Frames are read in the order they arrived, so these lines check the order as well as the
    // points.
    EXPECT_EQ(NextMove(), (sMOVE{ TamerID(), 500, 600 }));
    EXPECT_EQ(NextMove(), (sMOVE{ TamerID(), 700, 800 }));
    ExpectNothingBeforeMarker();
}

TEST_F(MoveControlTest, ALaterSendReplacesTheWaitingOneSoOnlyTheNewestPointIsDelivered)
{
    // Sends at 0, 100 and 200 ms, then PostUpdate at 300. The interval counts from the send that
    // really went out: replacing the waiting point at 200 ms does not start it again, and (700,
    // 800) is never sent.
    Control().SendMove(TamerID(), 500, 600, 0.0f);
    Tick(100);
    Control().SendMove(TamerID(), 700, 800, 0.0f);
    Tick(100);
    Control().SendMove(TamerID(), 900, 1000, 0.0f);
    Tick(100);
    Control().PostUpdate();

    EXPECT_EQ(NextMove(), (sMOVE{ TamerID(), 500, 600 }));
    EXPECT_EQ(NextMove(), (sMOVE{ TamerID(), 900, 1000 }));
    ExpectNothingBeforeMarker();
}

TEST_F(MoveControlTest, PartnerBattlePacesMovesTwoHundredMsApart)
{
    g_nPlayMode = 2;
    // Init runs again after the mode change, so the control starts afresh in mode 2 before its
    // first send.
    Control().Init(m_pTamer.get());
    Control().SendMove(TamerID(), 500, 600, 0.0f);
    Tick(100);
    Control().SendMove(TamerID(), 700, 800, 0.0f);
    // 100 + 99 = 199 ms still waits and 200 goes out, where mode 1 would wait until 300.
    Tick(99);
    Control().PostUpdate();
    EXPECT_TRUE(Control().IsSendPending());
    Tick(1);
    Control().PostUpdate();
    EXPECT_FALSE(Control().IsSendPending());
}

// ---------------------------------------------------------------- path reporting

TEST_F(MoveControlTest, AFivePointPathSendsTheNextWaypointFirstAndThenEachNewNextWaypoint)
{
    // The first point is where the tamer stands. What gets reported is the point after it, so the
    // server hears of (250, 150) before the tamer has moved.
    CsPathRoute kRoute{ { { 150, 150 }, { 250, 150 }, { 350, 150 }, { 450, 150 }, { 550, 150 } } };
    CsC_GetPathProp(m_pTamer.get())->GetRoute().pPath = &kRoute;
    Control().OnNewPath();

    Control().Update(TamerID(), 150.0f, 150.0f, 0.0f, &kRoute);
    // 400 ms is longer than the 300 ms interval, so pacing never holds a report back here and a
    // missing frame can have no such cause.
    Tick(400);
    Control().Update(TamerID(), 200.0f, 150.0f, 0.0f, &kRoute); // between waypoints: nothing
    // Stands in for the path follower, which is not running: with (150, 150) gone the front is
    // (250, 150) and the next waypoint becomes (350, 150).
    kRoute.kPoints.erase(kRoute.kPoints.begin());                // the first waypoint is reached
    Tick(400);
    Control().Update(TamerID(), 250.0f, 150.0f, 0.0f, &kRoute);
    kRoute.kPoints.erase(kRoute.kPoints.begin());
    Tick(400);
    // Now (350, 150) is in front and (450, 150) is reported. The end point (550, 150) has not
    // become the next waypoint yet, so three frames are expected in all.
    Control().Update(TamerID(), 350.0f, 150.0f, 0.0f, &kRoute);

    EXPECT_EQ(NextMove(), (sMOVE{ TamerID(), 250, 150 }));
    EXPECT_EQ(NextMove(), (sMOVE{ TamerID(), 350, 150 }));
    EXPECT_EQ(NextMove(), (sMOVE{ TamerID(), 450, 150 }));
    ExpectNothingBeforeMarker();
}

TEST_F(MoveControlTest, AOnePointPathSentEveryFrameReachesTheWireOnce)
{
    // With a single point there is no next waypoint, and that point itself is reported.
    CsPathRoute kRoute{ { { 450, 350 } } };
    CsC_GetPathProp(m_pTamer.get())->GetRoute().pPath = &kRoute;
    Control().OnNewPath();
    for (int i = 0; i < 3; ++i) {
        Control().Update(TamerID(), 150.0f, 150.0f, 0.0f, &kRoute);
        // The interval has passed before each PostUpdate, so the two missing repeats are due to
        // the unchanged point and not to pacing.
        Tick(400);
        Control().PostUpdate();
    }
    EXPECT_EQ(NextMove(), (sMOVE{ TamerID(), 450, 350 }));
    ExpectNothingBeforeMarker();
}

// ---------------------------------------------------------------- validated points

TEST_F(MoveControlTest, StandingOnABlockedCellSendsTheFirstFreeCandidateAroundTheLastSentPointAndPutsTheOwnerThere)
{
    // The search runs around the last sent point (150, 150), not around the blocked place.
    // Candidate 1 is (50, 150) in cell (0, 1) and candidate 2 is (250, 150) in cell (2, 1), both
    // closed. Candidate 3, (150, 50), is free. The last sent point itself is candidate 0 and is
    // passed over, although its cell is free.
    m_kWorld.Block(2, 1); // where the tamer came to stand, also candidate 2
    m_kWorld.Block(0, 1); // candidate 1
    m_pTamer->SetPos(250.0f, 150.0f, 0.0f);
    // A null route means that the owner stands still, so its own position is checked and reported
    // instead of a waypoint.
    Control().Update(TamerID(), 250.0f, 150.0f, 0.0f, nullptr);

    EXPECT_EQ(NextMove(), (sMOVE{ TamerID(), 150, 50 })) << "candidate 3, one cell down";
    EXPECT_FLOAT_EQ(m_pTamer->GetPos().x, 150.0f);
    EXPECT_FLOAT_EQ(m_pTamer->GetPos().y, 50.0f);
    EXPECT_EQ(LastSent(), std::make_pair(150, 50));
}

TEST_F(MoveControlTest, StandingStillAtTheLastSentPointSendsNothing)
{
    // Positions are compared as whole numbers with the fraction cut off: 150.9 counts as 150 and
    // equals the last sent point. Rounding would give 151 and a needless report.
    Control().Update(TamerID(), 150.9f, 150.2f, 0.0f, nullptr);
    ExpectNothingBeforeMarker();
}

TEST(MoveControlCandidates, TheTableGivesThePointItsNeighboursDiagonalsAndTwoCellSteps)
{
    MoveWorld kWorld;
    // The order is part of the rule, since a search takes the first free entry: index 0 is the
    // point itself, 1 to 4 the direct neighbours, 5 to 8 the diagonals and 9 to 12 the steps of
    // two cells. Within a group, smaller x or y comes first.
    const std::vector<std::pair<float, float>> kExpected{
        { 1000, 2000 }, { 900, 2000 },  { 1100, 2000 }, { 1000, 1900 }, { 1000, 2100 },
        { 900, 1900 },  { 1100, 1900 }, { 900, 2100 },  { 1100, 2100 }, { 800, 2000 },
        { 1200, 2000 }, { 1000, 1800 }, { 1000, 2200 },
    };
    for (int32_t i = 0; i <= CMoveControl::kLastCandidate; ++i) {
        NiPoint3 kOut(0.0f, 0.0f, 0.0f);
        CMoveControl::GetGridOffset(1000.0f, 2000.0f, i, kOut);
        EXPECT_FLOAT_EQ(kOut.x, kExpected[static_cast<size_t>(i)].first) << "index " << i;
        EXPECT_FLOAT_EQ(kOut.y, kExpected[static_cast<size_t>(i)].second) << "index " << i;
    }
    NiPoint3 kUntouched(1.0f, 2.0f, 3.0f);
    // One past the last index. The output keeps what the caller put in, so a caller has to fill it
    // beforehand or check the index.
    CMoveControl::GetGridOffset(1000.0f, 2000.0f, 13, kUntouched);
    EXPECT_EQ(kUntouched, NiPoint3(1.0f, 2.0f, 3.0f)) << "index 13 leaves the output as it was";
}

TEST_F(MoveControlTest, ATwoPointSendTakesTheFirstFreePairOfCandidates)
{
    // Q is the second point, (550, 550). Its candidate 1 is (450, 550) in cell (4, 5) and its
    // candidate 2 is (650, 550). Nothing is blocked near the first point (150, 150), so the search
    // is decided on Q's side, and Q's candidate is what gets sent and remembered.
    m_kWorld.Block(5, 5); // Q
    m_kWorld.Block(4, 5); // Q's candidate 1
    EXPECT_TRUE(Control().SendTwoPointValidated(TamerID(), 150.0f, 150.0f, 550.0f, 550.0f, 0.0f));
    EXPECT_EQ(NextMove(), (sMOVE{ TamerID(), 650, 550 })) << "Q's candidate 2";
    EXPECT_EQ(LastSent(), std::make_pair(650, 550));
}

TEST_F(MoveControlTest, ABlockedTargetWithNoFreeCandidateSendsTheReferencePoint)
{
    // Every candidate around (550, 550) is blocked, and the target too.
    for (int32_t i = 3; i <= 7; ++i) {
        // Cells 3 to 7 both ways reach two cells out from (5, 5), which covers all 13 candidates.
        for (int32_t j = 3; j <= 7; ++j)
            m_kWorld.Block(i, j);
    }
    m_kWorld.Block(17, 17);
    // The reference point is sent although its own cell is blocked too: as the last resort it goes
    // out without having passed the check.
    EXPECT_TRUE(Control().SendMoveValidated(TamerID(), 550.0f, 550.0f, 1750.0f, 1750.0f, 0.0f, 0));
    EXPECT_EQ(NextMove(), (sMOVE{ TamerID(), 550, 550 }));
}

TEST_F(MoveControlTest, AStartIndexBeyondTheTableEndsAtTheReferencePoint)
{
    m_kWorld.Block(17, 17);
    // The cells around (550, 550) are free this time, but starting at 13 leaves no candidate to
    // try, so the result is the reference point again.
    EXPECT_TRUE(Control().SendMoveValidated(TamerID(), 550.0f, 550.0f, 1750.0f, 1750.0f, 0.0f, 13));
    EXPECT_EQ(NextMove(), (sMOVE{ TamerID(), 550, 550 }));
}

TEST_F(MoveControlTest, AnEntryPositionOnABlockedAreaSendsTheFirstCandidateWhoseNineCellsAreFree)
{
    // An entry position needs the whole block of 3 by 3 cells around it free. Candidates 0 to 8
    // lie at most one cell from (5, 5), so their blocks contain it. Candidate 9, (350, 550),
    // covers columns 2 to 4 and is the first that does not.
    m_kWorld.Block(5, 5);
    Control().SendStopAt(550.0f, 550.0f);
    EXPECT_EQ(NextEntryPosition(), std::make_pair(350, 550)) << "candidate 9, two cells left";
}

TEST_F(MoveControlTest, AnEntryPositionWithNoFreeCandidateSendsTheOwnTamersLastSentPoint)
{
    // One blocked cell is enough at the corner of the map. Candidates such as (150, 50) or (250,
    // 50) have (1, 1) in their block, while one such as (-50, 50) reaches past the edge, and cells
    // out there count as not free.
    m_kWorld.Block(1, 1);
    m_pTamer->SetPos(1234.0f, 1567.0f, 0.0f);
    // Makes (1234, 1567) the tamer's last sent point without sending anything.
    Control().Init(m_pTamer.get());
    // This control never had Init called and has no owner, so the point expected below can come
    // from nowhere but the own tamer.
    CMoveControl kPartnerControl;
    kPartnerControl.SendStopAt(50.0f, 50.0f);
    EXPECT_EQ(NextEntryPosition(), std::make_pair(1234, 1567));
}

TEST_F(MoveControlTest, AnEntryPositionWithNoFreeCandidateAndNoOwnTamerSendsNothing)
{
    m_kWorld.Block(1, 1);
    // The seam still knows the tamer. Taking it out of the manager is enough to leave the fallback
    // without a point.
    m_kChars.kManager.SetMyTamer(nullptr);
    CMoveControl kPartnerControl;
    kPartnerControl.SendStopAt(50.0f, 50.0f);
    ExpectNothingBeforeMarker();
}

// ---------------------------------------------------------------- keys

struct sKEY_CASE
{
    // The move speed, from which the length of a key walk follows.
    float fSpeed;
    float fAhead; // along the direction
};

class MoveControlKeyTest : public MoveControlTest, public testing::WithParamInterface<sKEY_CASE>
{
};

TEST_P(MoveControlKeyTest, ForwardWithTheCameraLookingNorthEastWalksAheadAlongTheDiagonal)
{
    // Set before the keys, because SetKeys plans the first walk right away.
    m_pTamer->GetBaseStat()->SetMoveSpeed(GetParam().fSpeed);
    LookAlong(m_kCamera, 1.0f, 1.0f);
    // The three calls build on each other: the camera's axes are copied, the key vectors are made
    // from them, and SetKeys walks along those. In another order the walk would use old
    // directions.
    Control().CopyCameraAxes();
    Control().UpdateKeyVectors();
    Control().SetKeys(CMoveControl::KEY_FORWARD);

    // The factor is the share of a unit diagonal on one axis. For 750 units this gives 150 +
    // 530.33, so 680; for 400 units 150 + 282.84, so 433 after rounding.
    const float fEnd = 150.0f + GetParam().fAhead * 0.70710678f;
    const std::string kEnd = std::to_string(static_cast<int32_t>(std::lround(fEnd)));
    EXPECT_EQ(m_kSeam.kCalls, (std::vector<std::string>{ "SetPendingAction Tamer 5",
                                                         "TamerMoveTo Tamer " + kEnd + " " + kEnd + " 7 0 0 0" }));
    EXPECT_NEAR(Control().GetKeyDir().x, 0.70710678f, 1e-5f);
    EXPECT_NEAR(Control().GetKeyDir().y, 0.70710678f, 1e-5f);
}

// The two speeds keep a single ratio from passing: 1000 walks 750 units ahead, 400 walks the full
// 400.
INSTANTIATE_TEST_SUITE_P(Speeds, MoveControlKeyTest,
                         testing::Values(sKEY_CASE{ 1000.0f, 750.0f }, sKEY_CASE{ 400.0f, 400.0f }));

TEST_F(MoveControlTest, AWallOnTheKeyWayShortensTheWalkToTheCollision)
{
    LookAlong(m_kCamera, 1.0f, 0.0f);
    // Without the wall the walk would end at 150 + 750 = 900. The finder reports a hit at (450,
    // 150), and the walk ends there.
    m_kWorld.kFinder.bCanMoveStraight = false;
    m_kWorld.kFinder.kCollision = std::make_pair(450, 150);
    Control().CopyCameraAxes();
    Control().UpdateKeyVectors();
    Control().SetKeys(CMoveControl::KEY_FORWARD);
    EXPECT_EQ(m_kSeam.Calls("TamerMoveTo"), std::vector<std::string>{ "TamerMoveTo Tamer 450 150 7 0 0 0" });
}

TEST_F(MoveControlTest, ReleasingEveryKeyDropsThePath)
{
    LookAlong(m_kCamera, 1.0f, 0.0f);
    Control().CopyCameraAxes();
    Control().UpdateKeyVectors();
    Control().SetKeys(CMoveControl::KEY_FORWARD);
    // Zero flags mean that no key is held. The path is dropped once and no further walk is asked
    // for, so the count of walks below stays at one.
    Control().SetKeys(0);
    EXPECT_EQ(m_pTamer->nPathsDropped, 1);
    EXPECT_EQ(Control().GetKeyFlags(), 0);
    EXPECT_EQ(m_kSeam.Calls("TamerMoveTo").size(), 1u);
}

TEST_F(MoveControlTest, DroppingAPathReportsWhereTheOwnerStands)
{
    // Away from the last sent point (150, 150), as a stop at an unchanged place could not be told
    // from no report. NextMove accepts it because the stop goes out as an ordinary move report.
    m_pTamer->SetPos(433.0f, 433.0f, 0.0f);
    Control().SendStop();
    EXPECT_EQ(NextMove(), (sMOVE{ TamerID(), 433, 433 }));
}

TEST_F(MoveControlTest, KeysOfAControlNotInUseMoveNothing)
{
    // SetKeys acts when its control is the one in use. Otherwise it leaves the flags at 0 and asks
    // for no walk.
    g_pMoveControl = nullptr;
    Control().SetKeys(CMoveControl::KEY_FORWARD);
    EXPECT_EQ(Control().GetKeyFlags(), 0);
    EXPECT_TRUE(m_kSeam.kCalls.empty());
}

class MoveControlBlockingStateTest : public MoveControlTest, public testing::WithParamInterface<uint32_t>
{
};

TEST_P(MoveControlBlockingStateTest, ABlockingStateFlagClearsTheKeys)
{
    m_pTamer->GetStateFlags()->Set(GetParam());
    // Makes sure the flag really was set, so the cleared keys below have a cause.
    ASSERT_EQ(m_pTamer->GetStateFlags()->GetFlags(), GetParam());
    Control().SetKeys(CMoveControl::KEY_FORWARD);
    EXPECT_EQ(Control().GetKeyFlags(), 0);
    EXPECT_TRUE(m_kSeam.kCalls.empty());
}

INSTANTIATE_TEST_SUITE_P(Flags, MoveControlBlockingStateTest, testing::Values(0x4u, 0x8u, 0x40000000u));

TEST_F(MoveControlTest, AnOpenMessageBoxDropsHeldKeysAtTheNextReplan)
{
    LookAlong(m_kCamera, 1.0f, 0.0f);
    Control().CopyCameraAxes();
    Control().UpdateKeyVectors();
    Control().SetKeys(CMoveControl::KEY_FORWARD);
    // Opened after the keys were accepted. SetKeys is not called again, so it is PostUpdate that
    // must notice the box.
    printed->nMessageBoxes = 1;
    Tick(199);
    Control().PostUpdate();
    EXPECT_EQ(Control().GetKeyFlags(), CMoveControl::KEY_FORWARD) << "before the re-plan interval";
    Tick(1);
    // At exactly 200 ms the keys are due for planning. The open box clears them instead, and no
    // second walk follows.
    Control().PostUpdate();
    EXPECT_EQ(Control().GetKeyFlags(), 0);
    EXPECT_EQ(m_kSeam.Calls("TamerMoveTo").size(), 1u);
}

TEST_F(MoveControlTest, HeldKeysArePlannedAgainEveryKeyInterval)
{
    LookAlong(m_kCamera, 1.0f, 0.0f);
    Control().CopyCameraAxes();
    Control().UpdateKeyVectors();
    Control().SetKeys(CMoveControl::KEY_FORWARD);
    // The held keys have not changed; the time alone brings the second walk, and the flags stay
    // set for the next round.
    Tick(200);
    Control().PostUpdate();
    EXPECT_EQ(m_kSeam.Calls("TamerMoveTo").size(), 2u);
    EXPECT_EQ(Control().GetKeyFlags(), CMoveControl::KEY_FORWARD);
}

// ---------------------------------------------------------------- clicks

TEST_F(MoveControlTest, AGroundClickBeyondTwentyThousandMovesNothingAndThePartnerSaysSo)
{
    // The distance counts from the tamer at x = 150, so this is one unit over the limit of 20000.
    m_kWorld.kGroundHit = NiPoint3(150.0f + 20001.0f, 150.0f, 0.0f);
    Control().OnClickGround(10, 20, 0.0f, 1, false);
    EXPECT_TRUE(m_kSeam.kCalls.empty());
    EXPECT_TRUE(ports->log.Has("ShowPelkoTalk 30016"));
}

TEST_F(MoveControlTest, AGroundClickTwentyThousandAwayWalksThereWithTheMovePoint)
{
    // Exactly 20000 is still allowed. The logged call differs from a key walk in one place, a 1
    // where the key walk has 0.
    m_kWorld.kGroundHit = NiPoint3(150.0f + 20000.0f, 150.0f, 0.0f);
    Control().OnClickGround(10, 20, 0.0f, 1, false);
    EXPECT_EQ(m_kSeam.kCalls, std::vector<std::string>{ "TamerMoveTo Tamer 20150 150 7 0 1 0" });
    EXPECT_FALSE(ports->log.Has("ShowPelkoTalk 30016"));
}

TEST_F(MoveControlTest, AGroundClickWithoutAGroundHitMovesNothing)
{
    // kGroundHit is left unset, so the click finds no ground.
    Control().OnClickGround(10, 20, 0.0f, 1, false);
    EXPECT_TRUE(m_kSeam.kCalls.empty());
}

TEST_F(MoveControlTest, ClickedCharactersAreApproachedByKind)
{
    world_test::TestCharacter* pNpc = m_kChars.Make(16, cType::NPC, 3);
    pNpc->SetPos(900.0f, 150.0f, 0.0f);
    m_kSeam.kNames[pNpc] = "Npc";
    cType kType;
    kType.Clear();
    kType.Set(3, cType::NPC);
    Control().OnClickObject(kType, pNpc);
    EXPECT_EQ(m_kSeam.kCalls, (std::vector<std::string>{ "SetActionTarget Tamer Npc",
                                                         "TamerMoveTo Tamer 900 150 0 200 0 0" }));

    // The log is emptied between the kinds, so each comparison sees the calls of one click.
    m_kSeam.kCalls.clear();
    world_test::TestCharacter* pMonster = m_kChars.Make(15, cType::MONSTER, 4);
    m_kSeam.kNames[pMonster] = "Monster";
    kType.Set(4, cType::MONSTER);
    Control().OnClickObject(kType, pMonster);
    EXPECT_EQ(m_kSeam.kCalls, std::vector<std::string>{ "CommandPartnerAttack Tamer Monster" });

    m_kSeam.kCalls.clear();
    // The object is still the monster. Nothing happens because the kind is taken from the type
    // passed in, not from the object.
    kType.Set(5, cType::ITEM);
    Control().OnClickObject(kType, pMonster);
    EXPECT_TRUE(m_kSeam.kCalls.empty()) << "a dropped item is not the click-to-move control's";
}

TEST_F(MoveControlTest, ATamerClickedInPartnerBattleDoesNothing)
{
    g_nPlayMode = 2;
    world_test::TestCharacter* pOther = m_kChars.Make(14, cType::TAMER, 9);
    cType kType;
    kType.Clear();
    kType.Set(9, cType::TAMER);
    Control().OnClickObject(kType, pOther);
    EXPECT_TRUE(m_kSeam.kCalls.empty());
}

TEST_F(MoveControlTest, AGroundClickWithThePartnerAsMoveTargetSteersThePartnerAndTheTamerFollows)
{
    g_pResist->m_Global.nMoveTarget = 1;
    MakePartner(400.0f, 150.0f);
    m_kWorld.kGroundHit = NiPoint3(900.0f, 150.0f, 0.0f);
    // The click arrives at the tamer's control, yet it is the partner that walks.
    Control().OnClickGround(10, 20, 0.0f, 1, false);
    EXPECT_EQ(m_kSeam.kCalls, (std::vector<std::string>{ "SetBehaviourByMode Partner 7 none", "PelkoMoveTo Partner 900 150 7 0 1",
                                                         "SetPendingAction Tamer 6" }));
}

TEST_F(MoveControlTest, AGroundClickInPartnerBattleHoldsThePartnerThereAtAnyDistanceAndDropsTheKeys)
{
    g_nPlayMode = 2;
    MakePartner(400.0f, 150.0f);
    // Far beyond the 20000 that ends a click in mode 1; the walk is accepted all the same. The
    // order of calls also differs from the test above: here the move comes before the behaviour.
    m_kWorld.kGroundHit = NiPoint3(90000.0f, 150.0f, 0.0f);
    Control().OnClickGround(10, 20, 0.0f, 1, false);
    EXPECT_EQ(m_kSeam.kCalls,
              (std::vector<std::string>{ "PelkoMoveTo Partner 90000 150 7 0 1", "SetBehaviourByMode Partner 6 none" }));
    EXPECT_EQ(Control().GetKeyFlags(), 0);
}

TEST_F(MoveControlTest, APartnerClickedInPartnerBattleIsJoinedWhenOnTheOwnTeamAndAttackedOtherwise)
{
    g_nPlayMode = 2;
    MakePartner(400.0f, 150.0f);
    m_pPartner->SetTeam(1);
    pelko_test::TestPelko kOther(pelko_test::kPlain, 6);
    kOther.SetPos(700.0f, 150.0f, 0.0f);
    m_kSeam.kNames[&kOther] = "Other";
    cType kType;
    kType.Clear();
    kType.Set(6, cType::PELKO);

    kOther.SetTeam(1);
    Control().OnClickObject(kType, &kOther);
    EXPECT_EQ(m_kSeam.kCalls, std::vector<std::string>{ "PelkoMoveTo Partner 700 150 0 200 0" });

    m_kSeam.kCalls.clear();
    // The team is all that changes between the two clicks, so it alone turns joining into
    // attacking.
    kOther.SetTeam(2);
    Control().OnClickObject(kType, &kOther);
    EXPECT_EQ(m_kSeam.kCalls, std::vector<std::string>{ "SetBehaviourByMode Partner 2 Other" });
}

TEST_F(MoveControlTest, AttackingAnotherTeamsPartnerStampsTheStartOfTheTamersThirdSkill)
{
    const world_test::GameTables kTables({ world_test::Skill(501), world_test::Skill(502), world_test::Skill(503) },
                                         {}, {});
    // Added in this order, code 503 becomes index 2, the third entry.
    for (int32_t nCode : { 501, 502, 503 })
        m_pTamer->GetSkillList()->AddSkill(nCode, 0);
    ASSERT_NE(m_pTamer->GetSkillList()->GetSkill(2), nullptr);
    // The fixture does not save this global, so the test restores it itself. The assertion that
    // can end the test early stands before the change.
    const double dSavedTime = g_dGameTime;
    g_dGameTime = 42.5;
    g_nPlayMode = 2;
    MakePartner(400.0f, 150.0f);
    m_pPartner->SetTeam(1);
    pelko_test::TestPelko kOther(pelko_test::kPlain, 6);
    kOther.SetTeam(2);
    cType kType;
    kType.Clear();
    kType.Set(6, cType::PELKO);

    Control().OnClickObject(kType, &kOther);
    EXPECT_DOUBLE_EQ(m_pTamer->GetSkillList()->GetSkill(2)->dCoolStart, 42.5);
    EXPECT_NE(m_pTamer->GetSkillList()->GetSkill(1)->dCoolStart, 42.5) << "only the third entry";
    g_dGameTime = dSavedTime;
}

// ---------------------------------------------------------------- the steered character

TEST_F(MoveControlTest, SwitchingToThePartnerSwapsSpeedsOnceAndTheSecondSwitchDoesNothing)
{
    CsC_AvObject* pPartner = MakePartner(400.0f, 150.0f);
    m_pTamer->GetBaseStat()->SetMoveSpeed(400.0f);
    pPartner->GetBaseStat()->SetMoveSpeed(600.0f);

    SetMoveControlTarget(true);
    EXPECT_EQ(g_pMoveControl, &m_kPartnerControl);
    EXPECT_FLOAT_EQ(m_pTamer->GetBaseStat()->GetMoveSpeed(), 600.0f);
    EXPECT_FLOAT_EQ(pPartner->GetBaseStat()->GetMoveSpeed(), 400.0f);
    EXPECT_EQ(m_kSeam.kCalls, (std::vector<std::string>{ "SetBehaviourByMode Partner 0 none", "SetPendingAction Tamer 6" }));
    EXPECT_TRUE(m_kPartnerControl.IsCameraGliding());

    // A second swap would give the tamer its 400 back, so 600 here and a log still two calls long
    // show that nothing ran.
    SetMoveControlTarget(true);
    EXPECT_FLOAT_EQ(m_pTamer->GetBaseStat()->GetMoveSpeed(), 600.0f) << "the second switch swaps nothing";
    EXPECT_EQ(m_kSeam.kCalls.size(), 2u);
}

TEST_F(MoveControlTest, AfterASwitchTheCameraGlidesFiftyUnitsAFrameUntilItIsWithinFifty)
{
    CsC_AvObject* pPartner = MakePartner(200.0f, 0.0f);
    const float fFocusZ = pPartner->GetToolHeight() * 0.8f;
    // Starts at the height the camera will aim at, so the glide runs along x alone and is 200
    // units long.
    m_kCamera.kCameraTarget = NiPoint3(0.0f, 0.0f, fFocusZ);
    SetMoveControlTarget(true);

    std::vector<float> kSeen;
    for (int i = 0; i < 4; ++i) {
        m_kPartnerControl.UpdateCamera();
        kSeen.push_back(m_kCamera.kCameraTarget.x);
    }
    EXPECT_EQ(kSeen, (std::vector<float>{ 50.0f, 100.0f, 150.0f, 200.0f }));
    // The fourth step began exactly 50 away and still counted as a glide step. The fifth call
    // finds the camera at its goal and ends the glide; it sets the view centre too, hence five
    // centres.
    EXPECT_TRUE(m_kPartnerControl.IsCameraGliding());
    m_kPartnerControl.UpdateCamera();
    EXPECT_FALSE(m_kPartnerControl.IsCameraGliding());
    EXPECT_EQ(m_kWorld.kViewCenters.size(), 5u);
}

TEST_F(MoveControlTest, TurningBehindTakesTheShortWayAtTheAutoTurnSpeed)
{
    g_pResist->m_AccountC.fCameraRotationSpeed = 1.0f;
    m_kCamera.fCameraHeading = 0.0f;
    Control().CameraTurnBehind(); // heading 0: behind is pi, pi away
    ASSERT_EQ(m_kCamera.kTurns.size(), 1u);
    EXPECT_NEAR(m_kCamera.kTurns[0].fYaw, 3.1415927f, 1e-5f);
    // The turn speed is the setting plus half the angle left to turn: 1 + 3.1416 * 0.5, about
    // 2.57.
    EXPECT_NEAR(m_kCamera.kTurns[0].fSpeed, 1.0f + 3.1415927f * 0.5f, 1e-4f);
}

} // namespace
