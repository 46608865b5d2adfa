// The path finder over "pathengine.dll": loading the library by full path, grounds from the archive,
// the disk or the dummy, and the queries over a ground with a box obstacle.
#include "client/map/CsGBWorld.h"
#include "client/map/CsPathEngine.h"
#include "client/shell/TranslateKorToEng.h"

#include "pack/PackArchives.h"
#include "platform/pathfinding/GroundFormat.h"
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>

using test::MessageBoxRecorder;
using test::ScopedCurrentDirectory;
using test::TableFileSet;
using test::TempDir;

namespace {

// A null module handle asks Windows for the path of the running program. Dropping the file name
// leaves the folder in which the library is expected.
std::filesystem::path ProgramFolder()
{
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    return std::filesystem::path(program).parent_path();
}

// Makes the text of a square ground with one corner at the origin, so a size of 3000 covers 0 to
// 3000 on both axes.
std::string Ground(int32_t nSize)
{
    return pathfinding::WriteGround(pathfinding::MakeRectangleGround(0, 0, nSize, nSize));
}

// Finds the library's test interface by export ordinal, which MAKEINTRESOURCEA passes in place of
// a name. GetModuleHandleW finds only modules that are already loaded, so Init must have succeeded
// before this is called. The answer can be null and callers check it.
iPathTestHooks* Hooks()
{
    const auto hooks = reinterpret_cast<tPathFinderTestHooks>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(kPathFinderDllName), MAKEINTRESOURCEA(kPathFinderTestHooksOrdinal))));
    return hooks != nullptr ? hooks() : nullptr;
}

class PathEngine : public testing::Test
{
protected:
    PathEngine() : m_kCwd(m_kFolder.Path()) {}
    // Runs before the members are destroyed, so the archives are closed while the temporary folder
    // that holds them still exists.
    ~PathEngine() override { PackShutdown(); }

    // The library loaded and a 3000 x 3000 ground from disk.
    void LoadSquareGround()
    {
        // A failed ASSERT leaves only this helper. The test or SetUp that called it carries on, so
        // those callers check what they need afterwards.
        ASSERT_TRUE(m_kEngine.Init());
        m_kFolder.WriteFile("Map\\A.xml", Ground(3000));
        ASSERT_TRUE(m_kEngine.LoadGround("Map\\A.xml"));
    }

    // The declaration order matters. The folder comes first because the working directory is built
    // from its path, and destruction runs backwards: the engine goes first, then the working
    // directory is left, and the folder is removed last.
    TempDir m_kFolder;
    ScopedCurrentDirectory m_kCwd;
    MessageBoxRecorder m_kBoxes;
    CsPathEngine m_kEngine;
};

// --- loading the library ---

TEST_F(PathEngine, InitLoadsTheLibraryBesideTheProgramAndMakesTheOctagon)
{
    ASSERT_TRUE(m_kEngine.Init());
    EXPECT_EQ(m_kBoxes.Count(), 0u);
    m_kFolder.WriteFile("Map\\A.xml", Ground(3000));
    ASSERT_TRUE(m_kEngine.LoadGround("Map\\A.xml"));
    // A record starts without agent or shape. Placing an agent fills in both, and the position
    // queries below need the shape.
    CsPath kRecord;
    ASSERT_NE(m_kEngine.PlaceAgent(kRecord, 500.0f, 500.0f), nullptr);
    EXPECT_NE(kRecord.pShape, nullptr);
    // The octagon reaches 60 units out: it stands 60 from the border, not 59.
    EXPECT_TRUE(m_kEngine.IsMovablePosition(kRecord, 60.0f, 1500.0f));
    EXPECT_FALSE(m_kEngine.IsMovablePosition(kRecord, 59.0f, 1500.0f));
    // The record holds a plain pointer, so the agent is destroyed by hand and the pointer cleared
    // so that nothing uses it again.
    m_kEngine.DestroyAgent(kRecord.pAgent);
    kRecord.pAgent = nullptr;
}

TEST_F(PathEngine, ALibraryThatCannotBeUsedShowsItsFullPathAndTheErrorCode)
{
    // A library only in the working folder is never found: the program's own folder is the only place.
    std::filesystem::copy_file(ProgramFolder() / kPathFinderDllName, m_kFolder / "workingonly.dll");
    // Windows error 126 means the module was not found and 127 that an export was not found. The
    // last case therefore needs a library beside the program that loads but lacks the entry point.
    struct Case {
        const wchar_t* pcName;
        const wchar_t* pcCaption;
        const wchar_t* pcCode;
    };
    const Case akCases[] = {
        {L"missing.dll", L"Error: failed calling LoadLibrary() for", L"126"},
        {L"workingonly.dll", L"Error: failed calling LoadLibrary() for", L"126"},
        {L"noentry.dll", L"Error: Failed to obtain PathEngine entrypoint in", L"127"},
    };
    for (const Case& c : akCases) {
        // A recorder of its own for each case, so the count of two boxes does not include those of
        // the case before.
        MessageBoxRecorder kBoxes;
        EXPECT_EQ(m_kEngine.LoadEntry(c.pcName, &g_PathEngineErrorHandler), nullptr) << c.pcName;
        const auto kSeen = kBoxes.Boxes();
        ASSERT_EQ(kSeen.size(), 2u) << c.pcName;
        // The first box must name the full path in the program's folder, even for the file that
        // exists only in the working folder.
        EXPECT_EQ(kSeen[0].text, (ProgramFolder() / c.pcName).wstring()) << c.pcName;
        EXPECT_EQ(kSeen[0].caption, c.pcCaption);
        EXPECT_EQ(kSeen[1].text, c.pcCode) << c.pcName;
        EXPECT_EQ(kSeen[1].caption, L"GetLastError()");
    }
}

TEST_F(PathEngine, WithoutTheLibraryEveryQueryAnswersNothing)
{
    // The ground file is there, so the failed load below can only come from the library, which
    // this test does not initialise.
    m_kFolder.WriteFile("Map\\A.xml", Ground(3000));
    CsPath kRecord;
    float fDX = 0, fDY = 0, fX = 0, fY = 0;
    int32_t nX = 0, nY = 0;
    EXPECT_FALSE(m_kEngine.LoadGround("Map\\A.xml"));
    EXPECT_FALSE(m_kEngine.HasGround());
    EXPECT_EQ(m_kEngine.PlaceAgent(kRecord, 500.0f, 500.0f), nullptr);
    EXPECT_FALSE(m_kEngine.IsMovablePosition(kRecord, 500.0f, 500.0f));
    EXPECT_FALSE(m_kEngine.CanMoveTo(kRecord, 600.0f, 500.0f));
    EXPECT_FALSE(m_kEngine.FirstCollision(kRecord, 600.0f, 500.0f, nX, nY));
    EXPECT_FALSE(m_kEngine.FindPath(kRecord, 600.0f, 500.0f));
    EXPECT_EQ(m_kEngine.FindPathRaw(kRecord, 600.0f, 500.0f), nullptr);
    EXPECT_FALSE(m_kEngine.AdvanceAlongPath(kRecord, 1.0f, fDX, fDY, fX, fY, 1.0f, true));
    // The temporary array lives until the end of the full expression, so its data pointer is valid
    // for the duration of the call.
    EXPECT_FALSE(m_kEngine.AddObstacle(500.0f, 500.0f, 4, std::array<int32_t, 8>{0, 0, 0, 9, 9, 9, 9, 0}.data()));
    EXPECT_EQ(m_kEngine.AddBoxObstacle(1000.0f, 1000.0f, 100, 100), nullptr);
    // Null is what a refused obstacle gives, so removing it must be harmless, as must releasing a
    // ground that was not loaded.
    m_kEngine.RemoveObstacle(nullptr);
    m_kEngine.ReleaseGround();
    EXPECT_EQ(m_kBoxes.Count(), 0u);
}

// --- grounds ---

TEST_F(PathEngine, TheGroundComesFromTheArchiveBeforeTheDisk)
{
    ASSERT_TRUE(m_kEngine.Init());
    // The archived ground is the larger one, stored without a terminating zero.
    m_kFolder.WriteFile("Map\\A.xml", Ground(1000));
    // The two grounds share one name and differ in size: 3000 in the archive, 1000 on disk.
    // Whether an agent can stand at (2000, 2000) tells which of them was loaded.
    ASSERT_TRUE(TableFileSet().Add("Map\\A.xml", Ground(3000)).WriteArchive(m_kFolder / "Data\\Pack01"));
    ASSERT_TRUE(PackInit(true, {"Data\\Pack01"}, false));
    ASSERT_TRUE(m_kEngine.LoadGround("Map\\A.xml"));
    CsPath kRecord;
    EXPECT_NE(m_kEngine.PlaceAgent(kRecord, 2000.0f, 2000.0f), nullptr);
    EXPECT_EQ(m_kBoxes.Count(), 0u);

    m_kEngine.ReleaseGround();
    EXPECT_FALSE(m_kEngine.HasGround());
    // With the archive closed, the same name has to fall through to the file on disk.
    PackShutdown();
    ASSERT_TRUE(m_kEngine.LoadGround("Map\\A.xml"));
    // A new record, because the first one was filled against the ground that has been released.
    CsPath kOnDisk;
    EXPECT_EQ(m_kEngine.PlaceAgent(kOnDisk, 2000.0f, 2000.0f), nullptr) << "the smaller ground on disk";
    EXPECT_NE(m_kEngine.PlaceAgent(kOnDisk, 500.0f, 500.0f), nullptr);
}

TEST_F(PathEngine, AMissingGroundIsReplacedByTheDummyAfterOneBox)
{
    ASSERT_TRUE(m_kEngine.Init());
    // Large enough that an agent can stand at (60000, 60000), which shows that the dummy was
    // really loaded.
    m_kFolder.WriteFile("ToolData\\Ground_Dummy.xml", Ground(65536));
    ASSERT_TRUE(m_kEngine.LoadGround("Map\\Missing.xml"));
    CsPath kRecord;
    EXPECT_NE(m_kEngine.PlaceAgent(kRecord, 60000.0f, 60000.0f), nullptr);
    const auto kSeen = m_kBoxes.Boxes();
    ASSERT_EQ(kSeen.size(), 1u);
    EXPECT_EQ(kSeen[0].text, TranslateKorToEng(L"해당 지역의 ground가 존재 하지 않아 더미 그라운드로 대체합니다."));
    // The check above would also pass if the translator answered with its placeholder on both
    // sides, so that text is ruled out here.
    EXPECT_NE(kSeen[0].text, L"Translation needed");
}

// The box about the missing ground still appears once, and the absent dummy adds no second one.
TEST_F(PathEngine, WithoutTheDummyTooNoGroundLoads)
{
    ASSERT_TRUE(m_kEngine.Init());
    EXPECT_FALSE(m_kEngine.LoadGround("Map\\Missing.xml"));
    EXPECT_FALSE(m_kEngine.HasGround());
    EXPECT_EQ(m_kBoxes.Count(), 1u);
}

TEST_F(PathEngine, ALibraryErrorIsABoxWithTheReportsTypeAsCaption)
{
    ASSERT_TRUE(m_kEngine.Init());
    // The tag is cut off before it closes, so the file is found but cannot be parsed. The one box
    // expected is therefore the library's own report and not the one about a missing ground.
    m_kFolder.WriteFile("Map\\Bad.xml", "<ground vertices=\"9\"");
    EXPECT_FALSE(m_kEngine.LoadGround("Map\\Bad.xml"));
    const auto kSeen = m_kBoxes.Boxes();
    ASSERT_EQ(kSeen.size(), 1u);
    EXPECT_FALSE(kSeen[0].text.empty());
    EXPECT_FALSE(kSeen[0].caption.empty());
    // Called directly as the library would call it: an error report must be answered with 0.
    EXPECT_EQ(g_PathEngineErrorHandler.Handle("Fault", "text", nullptr), 0);
}

// --- queries over a ground with a box obstacle at (1000, 1000), half sizes 100 ---

class PathQueries : public PathEngine
{
protected:
    void SetUp() override
    {
        // The ground has to be loaded before the box is added, since obstacles are placed on it.
        LoadSquareGround();
        m_pBox = m_kEngine.AddBoxObstacle(1000.0f, 1000.0f, 100, 100);
        ASSERT_NE(m_pBox, nullptr);
    }
    // Runs before the fixture is destroyed, so path and agent are given back while the engine
    // still exists. Both pointers are null in tests that stored none, and the engine has to accept
    // that.
    void TearDown() override
    {
        m_kEngine.DestroyPath(m_kRecord.pPath);
        m_kEngine.DestroyAgent(m_kRecord.pAgent);
        m_kRecord.pPath = nullptr;
        m_kRecord.pAgent = nullptr;
    }

    CsPathAgent* m_pBox = nullptr;
    CsPath m_kRecord;
};

TEST_F(PathQueries, AStraightMoveAcrossTheBoxIsBlockedAndOneBesideItIsFree)
{
    ASSERT_NE(m_kEngine.PlaceAgent(m_kRecord, 500.0f, 1000.0f), nullptr);
    EXPECT_FALSE(m_kEngine.CanMoveTo(m_kRecord, 1500.0f, 1000.0f));
    // The box reaches y = 1100, and 1160 with the octagon's 60 units, so a move along y = 1300
    // clears it. Placing again reuses the same record.
    ASSERT_NE(m_kEngine.PlaceAgent(m_kRecord, 500.0f, 1300.0f), nullptr);
    EXPECT_TRUE(m_kEngine.CanMoveTo(m_kRecord, 1500.0f, 1300.0f));
    EXPECT_FALSE(m_kEngine.CanMoveTo(m_kRecord, 3500.0f, 1300.0f)) << "off the ground";
}

TEST_F(PathQueries, TheFirstCollisionIsWhereTheMoveMeetsTheBlockingEdge)
{
    ASSERT_NE(m_kEngine.PlaceAgent(m_kRecord, 500.0f, 1000.0f), nullptr);
    int32_t nX = 0, nY = 0;
    ASSERT_TRUE(m_kEngine.FirstCollision(m_kRecord, 1500.0f, 1000.0f, nX, nY));
    // The box's left side grown by the octagon's 60 units.
    EXPECT_EQ(nX, 1000 - 100 - 60);
    EXPECT_EQ(nY, 1000);
    // The blocked zone starts at x = 840, so a move that ends at 700 meets nothing and the answer
    // is false.
    EXPECT_FALSE(m_kEngine.FirstCollision(m_kRecord, 700.0f, 1000.0f, nX, nY)) << "a move short of the box";
}

TEST_F(PathQueries, FindPathStoresThePathAndKeepsItWhenThereIsNone)
{
    ASSERT_NE(m_kEngine.PlaceAgent(m_kRecord, 500.0f, 1000.0f), nullptr);
    ASSERT_TRUE(m_kEngine.FindPath(m_kRecord, 1500.0f, 1000.0f));
    const int32_t nPoints = m_kEngine.GetPointCount(m_kRecord.pPath);
    EXPECT_GT(nPoints, 2) << "around the box";
    // The stored count is one more than the number of points the path reports. Code that walks the
    // points has to take its limit from the right one of the two.
    EXPECT_EQ(m_kRecord.nPointCount, nPoints + 1);

    // Keeps the pointer to prove that a failed search replaces neither the path nor its count. The
    // target (5000, 5000) lies off the 3000 ground.
    CsPathRoute* pBefore = m_kRecord.pPath;
    EXPECT_FALSE(m_kEngine.FindPath(m_kRecord, 5000.0f, 5000.0f));
    EXPECT_EQ(m_kRecord.pPath, pBefore);
    EXPECT_EQ(m_kRecord.nPointCount, nPoints + 1);
    EXPECT_EQ(m_kEngine.FindPathRaw(m_kRecord, 5000.0f, 5000.0f), nullptr);
}

TEST_F(PathQueries, AdvancingTwiceWithoutPassingAPointAnswersOnlyTheFirstTimeUnlessForced)
{
    ASSERT_NE(m_kEngine.PlaceAgent(m_kRecord, 500.0f, 1000.0f), nullptr);
    ASSERT_TRUE(m_kEngine.FindPath(m_kRecord, 1500.0f, 1000.0f));
    int32_t nNextX = 0, nNextY = 0;
    // Point 0 is the start, so point 1 is the corner the agent heads for first.
    ASSERT_TRUE(m_kEngine.GetPoint(m_kRecord.pPath, 1, nNextX, nNextY));
    float fDX = 0, fDY = 0, fX = 0, fY = 0;
    ASSERT_TRUE(m_kEngine.AdvanceAlongPath(m_kRecord, 10.0f, fDX, fDY, fX, fY, 1.0f, false));
    // The library works in whole units, so both coordinates can lose a fraction. That puts a step
    // of 10 off by up to about 1.41, which the tolerance of 1.5 allows.
    EXPECT_NEAR(std::hypot(fX - 500.0f, fY - 1000.0f), 10.0f, 1.5f);
    // The direction given back runs from the new position to the next point. It is not the step
    // just made.
    EXPECT_EQ(fDX, static_cast<float>(nNextX) - fX);
    EXPECT_EQ(fDY, static_cast<float>(nNextY) - fY);
    // The second step still heads for the same corner, so there is no new direction to report and
    // the answer is false. The last argument forces an answer, as the next line shows.
    EXPECT_FALSE(m_kEngine.AdvanceAlongPath(m_kRecord, 10.0f, fDX, fDY, fX, fY, 1.0f, false));
    EXPECT_TRUE(m_kEngine.AdvanceAlongPath(m_kRecord, 10.0f, fDX, fDY, fX, fY, 1.0f, true));
}

TEST_F(PathQueries, PositionsReachTheLibraryTruncatedTowardZero)
{
    ASSERT_NE(m_kEngine.PlaceAgent(m_kRecord, 500.0f, 500.0f), nullptr);
    iPathTestHooks* pHooks = Hooks();
    ASSERT_NE(pHooks, nullptr);
    // Switched on just before the query and off after it, so the count of 1 covers this question
    // alone. Placing the agent earlier is not recorded.
    pHooks->SetRecording(true);
    m_kEngine.IsMovablePosition(m_kRecord, 10.9f, -3.7f);
    sPathPosition kAsked;
    ASSERT_EQ(pHooks->GetAskedCount(), 1);
    ASSERT_TRUE(pHooks->GetAsked(0, kAsked));
    pHooks->SetRecording(false);
    EXPECT_EQ(kAsked.x, 10);
    // Truncation gives -3, where rounding down would give -4. The two differ only for negative
    // values, hence the negative y.
    EXPECT_EQ(kAsked.y, -3);
    EXPECT_EQ(kAsked.cell, 0);
}

TEST_F(PathQueries, AnAgentThatCannotStandKeepsTheShapeForPointTests)
{
    // The position is off the ground, so no agent is made, but the record still receives its
    // shape. Point tests need only the shape, while moves need the agent.
    EXPECT_EQ(m_kEngine.PlaceAgent(m_kRecord, 5000.0f, 5000.0f), nullptr);
    EXPECT_EQ(m_kRecord.pAgent, nullptr);
    EXPECT_TRUE(m_kEngine.IsMovablePosition(m_kRecord, 500.0f, 500.0f));
    EXPECT_FALSE(m_kEngine.IsMovablePosition(m_kRecord, 1000.0f, 1000.0f)) << "on the box";
    EXPECT_FALSE(m_kEngine.CanMoveTo(m_kRecord, 500.0f, 500.0f)) << "no agent to move";
}

TEST_F(PathQueries, AnObstacleOffTheGroundIsRefusedAndIgnored)
{
    // Four corners as x, y pairs relative to the position given with them, forming a square of
    // half size 50.
    const int32_t anSquare[] = {-50, -50, -50, 50, 50, 50, 50, -50};
    iPathTestHooks* pHooks = Hooks();
    ASSERT_NE(pHooks, nullptr);
    const int32_t nAgents = pHooks->GetLiveAgentCount();
    EXPECT_FALSE(m_kEngine.AddObstacle(-5000.0f, 1300.0f, 4, anSquare));
    // An unchanged number of live agents proves that the refused obstacle left nothing behind in
    // the library.
    EXPECT_EQ(pHooks->GetLiveAgentCount(), nAgents);
    ASSERT_NE(m_kEngine.PlaceAgent(m_kRecord, 500.0f, 1300.0f), nullptr);
    EXPECT_TRUE(m_kEngine.CanMoveTo(m_kRecord, 1500.0f, 1300.0f));
    // One on the ground blocks the same move.
    EXPECT_TRUE(m_kEngine.AddObstacle(1000.0f, 1300.0f, 4, anSquare));
    // The square spans x 950 to 1050 and y 1250 to 1350, right across the move along y = 1300 that
    // was free a moment ago.
    EXPECT_FALSE(m_kEngine.CanMoveTo(m_kRecord, 1500.0f, 1300.0f));
}

TEST_F(PathQueries, ARemovedObstacleNoLongerBlocks)
{
    m_kEngine.RemoveObstacle(nullptr);
    ASSERT_NE(m_kEngine.PlaceAgent(m_kRecord, 500.0f, 1000.0f), nullptr);
    EXPECT_FALSE(m_kEngine.CanMoveTo(m_kRecord, 1500.0f, 1000.0f));
    // The pointer must not be used after this call. The teardown leaves it alone, and the agent
    // placed before the removal can be asked again without placing it anew.
    m_kEngine.RemoveObstacle(m_pBox);
    EXPECT_TRUE(m_kEngine.CanMoveTo(m_kRecord, 1500.0f, 1000.0f));
}

TEST_F(PathQueries, AStraightPathsRemainingLengthIsItsLength)
{
    ASSERT_NE(m_kEngine.PlaceAgent(m_kRecord, 500.0f, 2000.0f), nullptr);
    ASSERT_TRUE(m_kEngine.FindPath(m_kRecord, 1000.0f, 2000.0f));
    // Nothing stands in the way at y = 2000, so the path is just its start and end, and its length
    // is 1000 - 500 = 500.
    EXPECT_EQ(m_kEngine.GetPointCount(m_kRecord.pPath), 2);
    EXPECT_FLOAT_EQ(m_kEngine.GetRemainingLength(m_kRecord.pPath), 500.0f);
    EXPECT_EQ(m_kEngine.GetRemainingLength(nullptr), 0.0f);
}

// --- the world engine hands it out once it has a ground ---

TEST_F(PathEngine, TheWorldHandsOutThePathFinderOnlyWithAGround)
{
    CsGBWorld kWorld;
    // The fallback finder is recognised by its address, so it has to be the same object every time
    // the world has no ground to offer.
    CsC_PathFinder& kNone = kWorld.GetPathFinder();
    EXPECT_NE(&kNone, static_cast<CsC_PathFinder*>(&m_kEngine));
    g_pPathEngine = &m_kEngine;
    // Registering the engine is not enough: the world also asks whether it has a ground.
    EXPECT_EQ(&kWorld.GetPathFinder(), &kNone) << "no ground yet";
    LoadSquareGround();
    EXPECT_EQ(&kWorld.GetPathFinder(), static_cast<CsC_PathFinder*>(&m_kEngine));
    // The global is a plain pointer to a member of this fixture, so it is cleared before the
    // fixture is destroyed.
    g_pPathEngine = nullptr;
    EXPECT_EQ(&kWorld.GetPathFinder(), &kNone);
}

// --- segment crossings ---

TEST(IntersectSegments, CrossesWhereBothSegmentsMeetAndRefusesTheRest)
{
    struct Case {
        sPATH_POINT p1, p2, p3, p4;
        bool bMeet;
        sPATH_POINT kAt;
        const char* what;
    };
    // The end points of both segments count as part of them. Parallel segments are refused, even
    // collinear ones that overlap. In the eighth row y = x meets y = 1 + x / 10 at x = 10 / 9,
    // about 1.11, which is cut to 1. The last row mirrors it and expects -1, where rounding down
    // would give -2.
    const Case akCases[] = {
        {{0, 0}, {10, 0}, {5, -5}, {5, 5}, true, {5, 0}, "a cross in the middle"},
        {{0, 0}, {10, 0}, {0, 5}, {10, 5}, false, {}, "parallel"},
        {{0, 0}, {10, 0}, {0, 0}, {20, 0}, false, {}, "collinear"},
        {{0, 0}, {10, 0}, {15, -5}, {15, 5}, false, {}, "beyond the first segment's end"},
        {{0, 0}, {10, 0}, {5, 1}, {5, 9}, false, {}, "beyond the second segment's end"},
        {{0, 0}, {10, 0}, {10, -5}, {10, 5}, true, {10, 0}, "at the first segment's end point"},
        {{0, 0}, {10, 0}, {5, 0}, {5, 5}, true, {5, 0}, "at the second segment's end point"},
        {{0, 0}, {10, 10}, {0, 1}, {10, 2}, true, {1, 1}, "a crossing at (1.11, 1.11) truncated"},
        {{0, 0}, {-10, -10}, {0, -1}, {-10, -2}, true, {-1, -1}, "truncated toward zero"},
    };
    for (const Case& c : akCases) {
        // Starts at values no row expects, so a function that reported a meeting without writing
        // the point would fail. After a refusal the point is not checked, so callers should not
        // read it then.
        sPATH_POINT kOut{-99, -99};
        EXPECT_EQ(IntersectSegments(c.p1, c.p2, c.p3, c.p4, kOut), c.bMeet) << c.what;
        if (c.bMeet) {
            EXPECT_EQ(kOut.x, c.kAt.x) << c.what;
            EXPECT_EQ(kOut.y, c.kAt.y) << c.what;
        }
    }
}

} // namespace
