/*
 * Checks how a path of start, move, wait and return actions answers where an object is at a given
 * time, and how such a path is read from table bytes. The small builders make single actions,
 * AddAll hands them to the path in order, and CalcAt then asks for one moment and packs the answer
 * for ExpectPos to compare. A path needs its actions added or loaded before it is asked, because
 * the answer comes from walking them in sequence. The later tests look at the actions on their own
 * and at the binary layout.
 */
#include "client/table/CsMoveObject.h"

#include "client/table/CsTableReader.h"

#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <iterator>
#include <memory>

namespace {

using Act = std::unique_ptr<CsMoveObject::sACT_BASE>;

Act Start(int32_t nX, int32_t nY)
{
    auto p = std::make_unique<CsMoveObject::sACT_START>();
    p->m_kData = { nX, nY };
    return p;
}
Act Wait(int32_t nAni, int32_t nTime)
{
    auto p = std::make_unique<CsMoveObject::sACT_WAIT>();
    p->m_kData = { nAni, nTime };
    return p;
}
Act Move(int32_t nX, int32_t nY, int32_t nAni, int32_t nSpeed)
{
    auto p = std::make_unique<CsMoveObject::sACT_MOVE>();
    p->m_kData = { nX, nY, nAni, nSpeed };
    return p;
}
Act GotoFirst(int32_t nAni, int32_t nSpeed)
{
    auto p = std::make_unique<CsMoveObject::sACT_GOTO_FIRST_LOOP>();
    p->m_kData = { nAni, nSpeed };
    return p;
}

// Takes pointers because the elements of an initializer_list are const, so a unique_ptr held there
// could not be moved out. The caller's Act variables are null afterwards.
void AddAll(CsMoveObject& kPath, std::initializer_list<Act*> kActions)
{
    for (Act* pAction : kActions)
        kPath.AddAction(std::move(*pAction));
}

// START (0, 0), MOVE (100, 0, animation 7, speed 10), WAIT (animation 3, time 5),
// GOTO_FIRST_LOOP (animation 7, speed 20), loop time 20.
void BuildExamplePath(CsMoveObject& kPath)
{
    // The steps fill 0 to 10 (walk), 10 to 15 (wait) and 15 to 20 (return), so their sum equals
    // the loop time of 20.
    Act a = Start(0, 0), b = Move(100, 0, 7, 10), c = Wait(3, 5), d = GotoFirst(7, 20);
    AddAll(kPath, { &a, &b, &c, &d });
    kPath.SetLoopTime(20.0f);
}

struct sPOS {
    bool bMoving;
    float fX, fY, fDirX, fDirY;
    int32_t nAni;
    float fSpeed;
};

sPOS CalcAt(const CsMoveObject& kPath, float fTime)
{
    // Sentinels that every answer must overwrite.
    sPOS k{ false, -999.0f, -999.0f, -999.0f, -999.0f, -999, -999.0f };
    // The sentinel -999 differs from -1, which is a real animation answer once the path has ended.
    k.bMoving = kPath.CalcPos(fTime, k.fX, k.fY, k.fDirX, k.fDirY, k.nAni, k.fSpeed);
    return k;
}

// Uses EXPECT rather than ASSERT so that one wrong answer reports all its differing fields, and
// puts the time in each message because the callers may loop over many times.
void ExpectPos(const sPOS& kGot, const sPOS& kWant, float fTime)
{
    EXPECT_EQ(kGot.bMoving, kWant.bMoving) << "t = " << fTime;
    EXPECT_FLOAT_EQ(kGot.fX, kWant.fX) << "t = " << fTime;
    EXPECT_FLOAT_EQ(kGot.fY, kWant.fY) << "t = " << fTime;
    EXPECT_FLOAT_EQ(kGot.fDirX, kWant.fDirX) << "t = " << fTime;
    EXPECT_FLOAT_EQ(kGot.fDirY, kWant.fDirY) << "t = " << fTime;
    EXPECT_EQ(kGot.nAni, kWant.nAni) << "t = " << fTime;
    EXPECT_FLOAT_EQ(kGot.fSpeed, kWant.fSpeed) << "t = " << fTime;
}

} // namespace

TEST(CsMoveObject, CalcPosWalksTheExamplePathInsideAtAndBeyondEachStep)
{
    CsMoveObject kPath;
    BuildExamplePath(kPath);

    struct Case {
        float fTime;
        sPOS kWant;
    };
    const Case kCases[] = {
        // the walk out: 10 time units for 100 at speed 10
        { 0.0f, { true, 0.0f, 0.0f, 1.0f, 0.0f, 7, 10.0f } },
        { 4.0f, { true, 40.0f, 0.0f, 1.0f, 0.0f, 7, 10.0f } },
        { 9.5f, { true, 95.0f, 0.0f, 1.0f, 0.0f, 7, 10.0f } },
        // exactly 0 left after the walk does not stop there: the wait begins
        { 10.0f, { false, 100.0f, 0.0f, 0.0f, 0.0f, 3, 0.0f } },
        { 12.0f, { false, 100.0f, 0.0f, 0.0f, 0.0f, 3, 0.0f } },
        // the walk back: 5 time units for 100 at speed 20
        { 15.0f, { true, 100.0f, 0.0f, -1.0f, 0.0f, 7, 20.0f } },
        { 17.0f, { true, 60.0f, 0.0f, -1.0f, 0.0f, 7, 20.0f } },
        { 19.5f, { true, 10.0f, 0.0f, -1.0f, 0.0f, 7, 20.0f } },
        // beyond the whole path: animation -1, standing at the last point reached
        { 20.0f, { false, 0.0f, 0.0f, 0.0f, 0.0f, -1, 0.0f } },
        { 35.0f, { false, 0.0f, 0.0f, 0.0f, 0.0f, -1, 0.0f } },
    };
    // The case at 35 shows that CalcPos does not wrap by the loop time: 35 - 20 = 15 would be the
    // start of the walk back, yet the answer is the standing end state.
    for (const Case& c : kCases)
        ExpectPos(CalcAt(kPath, c.fTime), c.kWant, c.fTime);
}

TEST(CsMoveObject, CalcPosHeadsAlongTheUnitDirectionOfASlantedStep)
{
    CsMoveObject kPath;
    Act a = Start(10, 20), b = Move(40, 60, 5, 5); // length 50, 10 time units
    AddAll(kPath, { &a, &b });
    // The step goes (30, 40) over a length of 50, which gives the direction (0.6, 0.8). After 2
    // time units at speed 5 the object has covered 10, so it is at 10 + 6 = 16 and 20 + 8 = 28.
    ExpectPos(CalcAt(kPath, 2.0f), { true, 16.0f, 28.0f, 0.6f, 0.8f, 5, 5.0f }, 2.0f);
    // a path ending in a move stands at its last point
    ExpectPos(CalcAt(kPath, 11.0f), { false, 40.0f, 60.0f, 0.0f, 0.0f, -1, 0.0f }, 11.0f);
}

TEST(CsMoveObject, CalcPosHandlesZeroSpeedsAndFarApartPoints)
{
    {
        CsMoveObject kPath; // a zero-speed move places the object on its target at once, not moving
        Act a = Start(0, 0), b = Move(30, 40, 9, 0), c = Move(60, 40, 7, 10);
        AddAll(kPath, { &a, &b, &c });
        // The answer carries animation 9 of the zero-speed step. The move to (60, 40) with
        // animation 7 is never reached, however large the time.
        ExpectPos(CalcAt(kPath, 0.0f), { false, 30.0f, 40.0f, 0.0f, 0.0f, 9, 0.0f }, 0.0f);
        // and the path never gets past it
        ExpectPos(CalcAt(kPath, 1000.0f), { false, 30.0f, 40.0f, 0.0f, 0.0f, 9, 0.0f }, 1000.0f);
    }
    {
        CsMoveObject kPath; // a zero-speed step onto the point already reached takes no time
        Act a = Start(5, 5), b = Move(5, 5, 4, 0), c = Move(15, 5, 7, 10);
        AddAll(kPath, { &a, &b, &c });
        // The whole 0.5 goes to the last move: 0.5 * 10 = 5, from x = 5 to x = 10. Dividing the
        // zero distance by the zero speed would spoil this.
        ExpectPos(CalcAt(kPath, 0.5f), { true, 10.0f, 5.0f, 1.0f, 0.0f, 7, 10.0f }, 0.5f);
    }
    {
        CsMoveObject kPath; // 4e9 apart: the difference does not fit 32 bits
        Act a = Start(-2000000000, 0), b = Move(2000000000, 0, 1, 1000000);
        AddAll(kPath, { &a, &b });
        // The walk lasts 4e9 / 1e6 = 4000 time units. At 1000 it has covered 1e9 of the way, from
        // -2e9 to -1e9.
        ExpectPos(CalcAt(kPath, 1000.0f), { true, -1.0e9f, 0.0f, 1.0f, 0.0f, 1, 1.0e6f }, 1000.0f);
    }
    {
        CsMoveObject kPath; // no START: the walk begins at the origin
        Act a = Move(30, 0, 7, 10);
        AddAll(kPath, { &a });
        ExpectPos(CalcAt(kPath, 1.0f), { true, 10.0f, 0.0f, 1.0f, 0.0f, 7, 10.0f }, 1.0f);
    }
    {
        CsMoveObject kPath; // no actions at all
        // An empty path answers like a finished one: not moving, animation -1, at the origin.
        ExpectPos(CalcAt(kPath, 1.0f), { false, 0.0f, 0.0f, 0.0f, 0.0f, -1, 0.0f }, 1.0f);
    }
}

TEST(CsMoveObject, ActionSlotsAnswerPerClass)
{
    // The numbers 1 to 10 are all different and none is zero, so a getter that returns the wrong
    // field shows up.
    Act kActions[] = { Start(1, 2), Wait(3, 4), Move(5, 6, 7, 8), GotoFirst(9, 10) };
    struct Want {
        CsMoveObject::eACT_TYPE eType;
        int32_t nValue, nX, nY, nAni;
        float fDuration; // over a distance of 40
    };
    // GetValue is the time of a wait and the speed of the two moving kinds. Hence the durations
    // over 40: the wait ignores the distance and gives 4, the move gives 40 / 8 = 5 and the return
    // gives 40 / 10 = 4.
    const Want kWant[] = {
        { CsMoveObject::ACT_START, 0, 1, 2, 0, 0.0f },
        { CsMoveObject::ACT_WAIT, 4, 0, 0, 3, 4.0f },
        { CsMoveObject::ACT_MOVE, 8, 5, 6, 7, 5.0f },
        { CsMoveObject::ACT_GOTO_FIRST_LOOP, 10, 0, 0, 9, 4.0f },
    };
    for (size_t i = 0; i < std::size(kActions); ++i) {
        const CsMoveObject::sACT_BASE& k = *kActions[i];
        EXPECT_EQ(k.GetType(), kWant[i].eType) << i;
        EXPECT_EQ(k.GetValue(), kWant[i].nValue) << i;
        EXPECT_EQ(k.GetX(), kWant[i].nX) << i;
        EXPECT_EQ(k.GetY(), kWant[i].nY) << i;
        EXPECT_EQ(k.GetAni(), kWant[i].nAni) << i;
        EXPECT_FLOAT_EQ(k.GetDuration(40.0f), kWant[i].fDuration) << i;

        // Setters touch only what the class has; a clone is an independent copy.
        Act pClone = k.Clone();
        pClone->SetX(100);
        pClone->SetY(200);
        pClone->SetValue(300);
        pClone->SetAni(400);
        EXPECT_EQ(pClone->GetType(), k.GetType()) << i;
        // A wanted 0 marks a class that has no such coordinate, so its setter must have had no
        // effect and the getter still answers 0. This works only while the real coordinates in
        // kActions are nonzero.
        EXPECT_EQ(pClone->GetX(), kWant[i].nX == 0 ? 0 : 100) << i;
        EXPECT_EQ(pClone->GetY(), kWant[i].nY == 0 ? 0 : 200) << i;
        // START is the one class here without a value or an animation, so the type decides what is
        // expected.
        EXPECT_EQ(pClone->GetValue(), kWant[i].eType == CsMoveObject::ACT_START ? 0 : 300) << i;
        EXPECT_EQ(pClone->GetAni(), kWant[i].eType == CsMoveObject::ACT_START ? 0 : 400) << i;
        EXPECT_EQ(k.GetX(), kWant[i].nX) << "the original is untouched";
    }
    // A number outside the known types yields null rather than a default action.
    EXPECT_EQ(CsMoveObject::CreateAction(4), nullptr);
    EXPECT_EQ(CsMoveObject::CreateAction(-1), nullptr);
}

TEST(CsMoveObject, LoadFileReadsHeaderAndActionsAndRejectsUnknownTypes)
{
    test::TableFileWriter kFile;
    // The action count comes first, then the number that GetExtra returns, and the loop time ends
    // the header. Each action opens with its type number, followed by a payload whose size depends
    // on the type: two integers for START and WAIT, four for MOVE.
    kFile.I32(3).I32(-5).Bytes().F32(12.5f);
    kFile.I32(0).I32(10).I32(20);                 // START
    kFile.I32(2).I32(30).I32(20).I32(7).I32(4);   // MOVE
    kFile.I32(1).I32(3).I32(2);                   // WAIT
    const std::string kBytes = kFile.Str();

    CsMoveObject kPath;
    CsTableReader kReader(reinterpret_cast<const uint8_t*>(kBytes.data()), kBytes.size());
    ASSERT_TRUE(kPath.LoadFile(kReader));
    // Reaching the exact end shows that each payload was read at its full size, since a wrong size
    // would put the reader out of step.
    EXPECT_TRUE(kReader.AtEnd());
    EXPECT_EQ(kPath.GetExtra(), -5);
    EXPECT_FLOAT_EQ(kPath.GetLoopTime(), 12.5f);
    ASSERT_EQ(kPath.GetActions().size(), 3u);
    EXPECT_EQ(kPath.GetActions()[1]->GetType(), CsMoveObject::ACT_MOVE);
    EXPECT_EQ(kPath.GetActions()[1]->GetValue(), 4);
    // One time unit at speed 4 from the START point (10, 20) towards (30, 20) gives x = 14.
    ExpectPos(CalcAt(kPath, 1.0f), { true, 14.0f, 20.0f, 1.0f, 0.0f, 7, 4.0f }, 1.0f);

    test::TableFileWriter kBad;
    kBad.I32(1).I32(0).Bytes().F32(1.0f);
    kBad.I32(4).I32(0).I32(0); // type 4: its payload size is unknown
    const std::string kBadBytes = kBad.Str();
    CsMoveObject kBadPath;
    CsTableReader kBadReader(reinterpret_cast<const uint8_t*>(kBadBytes.data()), kBadBytes.size());
    // The reader cannot tell where an action of unknown size ends, so the load has to return false
    // and leave the reader failed too.
    EXPECT_FALSE(kBadPath.LoadFile(kBadReader));
    EXPECT_TRUE(kBadReader.Failed());
}
