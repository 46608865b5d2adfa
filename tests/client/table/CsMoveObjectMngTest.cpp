/*
 * Exercises the move object table, which maps an id to a path: header values plus a list of
 * actions from which CalcPos works out a position. Load takes a mode but no folder, since the file
 * is always Data\MO.bin. The tests place that file loose, in an archive or in both, and give each
 * copy a different start x, so that the position at time 0 tells which copy was read. The final
 * test goes through the start-up code and the global g_pMoveObjectMng instead of the fixture's
 * table.
 */
#include "client/table/CsMoveObjectMng.h"

#include "client/table/CsMoveObject.h"
#include "client/table/CsTableBase.h"
#include "client/table/TableRow.h"

#include "ProgramRows.h"
#include "TableTestFolder.h"
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using table_test::BuildFile;

namespace {

constexpr const char* kMoPath = "Data\\MO.bin";

// One stored path: id, header, then START (nX, 0) and MOVE (nX + 100, 0, animation 7, speed 10).
void WritePath(test::TableFileWriter& kFile, int32_t nId, int32_t nX, int32_t nExtra, float fLoopTime)
{
    // The 2 is the action count and must match the two actions written below, because the reader
    // relies on it to know where the next path begins.
    kFile.I32(nId).I32(2).I32(nExtra).Bytes().F32(fLoopTime);
    kFile.I32(CsMoveObject::ACT_START).I32(nX).I32(0);
    kFile.I32(CsMoveObject::ACT_MOVE).I32(nX + 100).I32(0).I32(7).I32(10);
}

// Paths 100123 (starting at nX) and 200005.
std::string MoFile(int32_t nX)
{
    test::TableFileWriter kFile;
    kFile.Count(2);
    WritePath(kFile, 100123, nX, 1, 20.0f);
    WritePath(kFile, 200005, 0, 2, 30.0f);
    return kFile.Str();
}

// The x where a path stands at time 0 (its START point).
float StartX(const CsMoveObject* pPath)
{
    // CalcPos fills all of these by reference. Only x is of interest here; the others just satisfy
    // the call.
    float fX = 0, fY = 0, fDX = 0, fDY = 0, fSpeed = 0;
    int32_t nAni = 0;
    pPath->CalcPos(0.0f, fX, fY, fDX, fDY, nAni, fSpeed);
    return fX;
}

class MoveObjectTableTest : public table_test::ManagerTest<CsMoveObjectMng> {
protected:
    void WriteMoLoose(const std::string& kBytes) { WriteLoose(test::TableFileSet().Add(kMoPath, kBytes)); }
};

} // namespace

TEST_F(MoveObjectTableTest, GetMoveObjectSplitsTheIdAndNeverAnswersNull)
{
    // The path does not exist yet, so this call creates it with no actions. 100123 splits into
    // base 100000 and number 123, and 42 below into base 0 and number 42.
    CsMoveObject* pPath = m_kTable.GetMoveObject(100123);
    ASSERT_NE(pPath, nullptr);
    EXPECT_EQ(pPath->GetIdBase(), 100000);
    EXPECT_EQ(pPath->GetIdNumber(), 123);
    EXPECT_TRUE(pPath->GetActions().empty());
    EXPECT_EQ(m_kTable.GetMoveObject(CsMoveObjectMng::kNpcIdBase, 123), pPath) << "base + number is the same id";
    EXPECT_EQ(m_kTable.FindMoveObject(100123), pPath);
    EXPECT_EQ(m_kTable.FindMoveObject(100124), nullptr) << "Find never creates";
    // Two requests for the same id and one failed Find leave a single path.
    EXPECT_EQ(m_kTable.GetCount(), 1u);

    CsMoveObject* pSmall = m_kTable.GetMoveObject(42);
    EXPECT_EQ(pSmall->GetIdBase(), 0);
    EXPECT_EQ(pSmall->GetIdNumber(), 42);
}

TEST_F(MoveObjectTableTest, LooseFileLoadsAndARepeatedIdAppendsToItsPath)
{
    // Path 100123 is stored twice with another path in between, so appending must work by id and
    // not merely for neighbouring records.
    test::TableFileWriter kFile;
    kFile.Count(3);
    WritePath(kFile, 100123, 0, 1, 20.0f);
    WritePath(kFile, 300001, 50, 0, 5.0f);
    WritePath(kFile, 100123, 500, 9, 40.0f);
    WriteMoLoose(kFile.Str());

    // FT_EXCEL reads the same loose file here, so both modes must give identical results. Deleting
    // first makes the four actions counted below come from one load alone.
    for (int nMode : { FT_FILE, FT_EXCEL }) {
        m_kTable.Delete();
        test::MessageBoxRecorder kBoxes;
        ASSERT_TRUE(m_kTable.Load(nMode)) << nMode;
        EXPECT_EQ(kBoxes.Count(), 0u);
        ASSERT_EQ(m_kTable.GetCount(), 2u) << nMode;
        const CsMoveObject* pPath = m_kTable.FindMoveObject(100123);
        ASSERT_NE(pPath, nullptr);
        EXPECT_EQ(pPath->GetActions().size(), 4u) << "the second list is appended to the first";
        EXPECT_EQ(pPath->GetExtra(), 9) << "header values are the later ones";
        EXPECT_FLOAT_EQ(pPath->GetLoopTime(), 40.0f);
        EXPECT_EQ(pPath->GetIdBase(), 100000);
        // Index 2 is the START action of the second list. Appending keeps it in the middle of the
        // path instead of merging it with the first START.
        EXPECT_EQ(pPath->GetActions()[2]->GetX(), 500);
        EXPECT_FLOAT_EQ(StartX(m_kTable.FindMoveObject(300001)), 50.0f);
    }
}

TEST_F(MoveObjectTableTest, ActionsWrittenBySlotOneReadBack)
{
    CsMoveObject::sACT_START kStart;
    kStart.m_kData = { 3, 4 };
    CsMoveObject::sACT_WAIT kWait;
    kWait.m_kData = { 901101, 6 };
    CsMoveObject::sACT_MOVE kMove;
    kMove.m_kData = { -30, 44, 901201, 12 };
    CsMoveObject::sACT_GOTO_FIRST_LOOP kBack;
    kBack.m_kData = { 901202, 15 };
    const CsMoveObject::sACT_BASE* kActions[] = { &kStart, &kWait, &kMove, &kBack };

    // The file is opened directly and not through the fixture's writer, so its folder has to be
    // created first.
    ASSERT_TRUE(std::filesystem::create_directories(m_kDir / "Data"));
    FILE* pFile = _wfopen((m_kDir / kMoPath).c_str(), L"wb");
    ASSERT_NE(pFile, nullptr);
    // In order: one path, id 777, four actions, and 0 for the extra value. The loop time follows
    // separately because it is a float.
    const int32_t aHead[] = { 1, 777, 4, 0 };
    const float fLoop = 60.0f;
    std::fwrite(aHead, sizeof aHead, 1, pFile);
    std::fwrite(&fLoop, sizeof fLoop, 1, pFile);
    for (const CsMoveObject::sACT_BASE* pAction : kActions) {
        // Write puts out an action's own data without its type. The caller has to store the type
        // first, since the reader needs it to choose which action to build.
        const int32_t nType = pAction->GetType();
        std::fwrite(&nType, sizeof nType, 1, pFile);
        EXPECT_TRUE(pAction->Write(pFile));
    }
    // Closing flushes the buffered bytes; Load opens the file by itself and would otherwise risk
    // seeing it incomplete.
    std::fclose(pFile);

    ASSERT_TRUE(m_kTable.Load(FT_FILE));
    const CsMoveObject* pPath = m_kTable.FindMoveObject(777);
    ASSERT_NE(pPath, nullptr);
    ASSERT_EQ(pPath->GetActions().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const CsMoveObject::sACT_BASE& kRead = *pPath->GetActions()[i];
        EXPECT_EQ(kRead.GetType(), kActions[i]->GetType()) << i;
        EXPECT_EQ(kRead.GetX(), kActions[i]->GetX()) << i;
        EXPECT_EQ(kRead.GetY(), kActions[i]->GetY()) << i;
        EXPECT_EQ(kRead.GetAni(), kActions[i]->GetAni()) << i;
        EXPECT_EQ(kRead.GetValue(), kActions[i]->GetValue()) << i;
    }
}

TEST_F(MoveObjectTableTest, PackModeTakesArchiveZeroWhenItHoldsTheFileElseTheLooseFile)
{
    // The start x marks the source: 11 is the loose file, 22 archive 0 and 33 archive 1.
    WriteMoLoose(MoFile(11));

    ASSERT_TRUE(m_kTable.Load(FT_FILEPACK)) << "no archive open: the loose file";
    EXPECT_FLOAT_EQ(StartX(m_kTable.FindMoveObject(100123)), 11.0f);

    m_kTable.Delete();
    OpenArchives(test::TableFileSet().Add(kMoPath, MoFile(22)), test::TableFileSet().Add(kMoPath, MoFile(33)));
    ASSERT_TRUE(m_kTable.Load(FT_FILEPACK));
    EXPECT_FLOAT_EQ(StartX(m_kTable.FindMoveObject(100123)), 22.0f) << "archive 0, not 1 and not the loose file";
    EXPECT_EQ(m_kTable.GetCount(), 2u);

    m_kTable.Delete();
    PackShutdown();
    // Archive 0 is open but holds another file, and archive 1 does hold the path file. Getting 11
    // shows that the fallback goes straight to the loose file and skips archive 1.
    OpenArchives(test::TableFileSet().Add("Data\\Other.bin", "x"), test::TableFileSet().Add(kMoPath, MoFile(33)));
    ASSERT_TRUE(m_kTable.Load(FT_FILEPACK));
    EXPECT_FLOAT_EQ(StartX(m_kTable.FindMoveObject(100123)), 11.0f) << "archive 0 lacks it: the loose file";
}

TEST_F(MoveObjectTableTest, AMissingFileFailsOnlyTheLooseModesAndShowsNoBox)
{
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load(FT_FILE));
    EXPECT_FALSE(m_kTable.Load(FT_EXCEL));
    EXPECT_TRUE(m_kTable.Load(FT_FILEPACK)) << "neither archive nor loose file: an empty table";
    // These modes load nothing and still report success, so a caller that needs data has to check
    // the count as well as the result.
    for (int nMode : { 1, 4, -1 })
        EXPECT_TRUE(m_kTable.Load(nMode)) << nMode;
    EXPECT_EQ(m_kTable.GetCount(), 0u);
    EXPECT_EQ(kBoxes.Count(), 0u);
}

TEST_F(MoveObjectTableTest, MalformedFilesFailEveryModeAndLeaveTheTableEmpty)
{
    const std::string kGood = MoFile(0);
    using Case = table_test::FileCase;
    // Each case breaks one rule. Counts must be covered by the bytes that follow: 3 paths are
    // announced with one stored, or 1000 actions with none. Action type 4 is refused although two
    // values follow it. The last path must end exactly at the end of the file, so even four zero
    // bytes after it fail the load.
    const Case kCases[] = {
        { "empty file", "" },
        { "path count beyond the file", BuildFile([](auto& f) { f.Count(3).I32(1).I32(0).I32(0).Bytes().F32(1.0f); }) },
        { "action count beyond the file",
          BuildFile([](auto& f) { f.Count(1).I32(1).I32(1000).I32(0).Bytes().F32(1.0f); }) },
        { "unknown action type",
          BuildFile([](auto& f) { f.Count(1).I32(1).I32(1).I32(0).Bytes().F32(1.0f); f.I32(4).I32(0).I32(0); }) },
        { "cut short", kGood.substr(0, kGood.size() - 1) },
        { "bytes after the last path", kGood + std::string(4, '\0') },
    };
    for (const Case& c : kCases) {
        m_kTable.Delete();
        // Closes the archives of the previous case. Otherwise the first pack load below would read
        // archive 0 instead of falling back to the loose file.
        PackShutdown();
        WriteMoLoose(c.kBytes);
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(m_kTable.Load(FT_FILE)) << c.szName;
        EXPECT_EQ(m_kTable.GetCount(), 0u) << c.szName;
        EXPECT_FALSE(m_kTable.Load(FT_FILEPACK)) << c.szName << " (loose file standing in)";
        OpenArchives(test::TableFileSet().Add(kMoPath, c.kBytes), test::TableFileSet());
        EXPECT_FALSE(m_kTable.Load(FT_FILEPACK)) << c.szName << " (archive 0)";
        EXPECT_EQ(m_kTable.GetCount(), 0u) << c.szName;
        EXPECT_EQ(kBoxes.Count(), 0u) << c.szName;
    }
}

TEST_F(MoveObjectTableTest, InitCreatesTheTableOnlyOnceTheStartUpFlagIsSet)
{
    WriteMoLoose(MoFile(5));
    const std::vector<sTABLE_ROW> kRows = table_test::ProgramRows({ TABLE_MOVE_OBJECT });
    ASSERT_EQ(kRows.size(), 1u);

    // A row whose flag is 0 is skipped, and that still counts as success. The flags must therefore
    // be set before this call for the table to exist, which is why the same call is repeated
    // below.
    ASSERT_TRUE(InitTableRows(kRows, FT_FILEPACK, 102));
    EXPECT_EQ(g_pMoveObjectMng, nullptr) << "its flag starts at 0";

    CsTableMng::SetStartUpUseFlags();
    ASSERT_TRUE(InitTableRows(kRows, FT_FILEPACK, 102));
    ASSERT_NE(g_pMoveObjectMng, nullptr);
    EXPECT_FLOAT_EQ(StartX(g_pMoveObjectMng->FindMoveObject(100123)), 5.0f)
        << "the fixed path, not the country's bin folder";
    // Deleting the rows also resets the global pointer to null, so the null check works again as a
    // test for whether the table exists.
    DeleteTableRows(kRows);
    EXPECT_EQ(g_pMoveObjectMng, nullptr);
}
