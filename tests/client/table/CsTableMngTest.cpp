/*
 * Runs the table start-up and release against fake managers, which write their create, load and
 * release steps into one shared log. A test writes small table files into a temporary current
 * directory and calls InitTableRows with the rows, a file mode and a country code. It then reads
 * the manager pointers, the log and the recorded message boxes to see how far the start-up came.
 * Log, pointers and use flags are global, so the fixture clears them around each of its tests, and
 * flags must be set before InitTableRows reads them.
 */
#include "client/table/CsTableMng.h"
#include "client/table/CsUITextMng.h"
#include "client/table/TableRow.h"

#include "FakeTable.h"
#include "ProgramRows.h"
#include "pack/PackPathHash.h"
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

using fake_table::FakeTable;
using fake_table::g_pFake;
using fake_table::Log;
using fake_table::Row;
using fake_table::sFAKE_RECORD;

namespace {

// A relative path, so it is found only because the fixture makes its temporary folder the current
// directory. Codes 100 and 101 both lead here.
constexpr const char* kKoreaBin = "Data\\Bin\\Korea_Tr";

std::string FakeFile(std::vector<sFAKE_RECORD> kRecords)
{
    test::TableFileWriter kFile;
    kFile.PlainSection(kRecords);
    return kFile.Str();
}

// A table folder in a fresh current directory; every manager and flag is back to its start afterwards.
class TableSystemTest : public testing::Test {
protected:
    void SetUp() override
    {
        Log().clear();
        CsTableMng::ResetUseFlags();
    }
    void TearDown() override
    {
        // The fakes are released through their own rows, while Delete clears the program's
        // managers such as g_pUITextMng. The last test has already called Delete by then, so a
        // second call must do no harm.
        DeleteTableRows(kAllRows);
        CsTableMng::Delete();
        CsTableMng::ResetUseFlags();
    }

    // Writes "<folder>\<name>.bin" with one record for each of the given tables.
    void WriteFakeFiles(const char* szFolder, std::initializer_list<eTABLE> kTables)
    {
        test::TableFileSet kFiles;
        // Each file holds the same record, key 1 with value 7, so a loaded table is told from an
        // empty one by looking up key 1.
        for (eTABLE e : kTables)
            kFiles.Add(std::string(szFolder) + "\\" + fake_table::FileName(e), FakeFile({ { 1u, 7, 0, {} } }));
        kFiles.WriteLoose(m_kDir.Path());
    }

    // Managers are created in the order of this array. The release order is a different one, so
    // moving a row changes the expected creation log but not the release log.
    static constexpr sTABLE_ROW kAllRows[] = {
        Row<TABLE_TRANSLATE>(), Row<TABLE_PELKO>(),       Row<TABLE_QUEST>(),     Row<TABLE_ADD_EXP>(),
        Row<TABLE_BUFF>(),      Row<TABLE_SERVER_LINEUP>(), Row<TABLE_GOTCHA>(),  Row<TABLE_TALK>(),
        Row<TABLE_REWARD>(),    Row<TABLE_INFINITE_WAR>(),
    };

    test::TempDir m_kDir;
    // Must stay below m_kDir: members are built in declaration order and this one needs the
    // finished path. Destruction runs the other way, so this object ends before the folder object
    // does.
    test::ScopedCurrentDirectory m_kCwd{ m_kDir.Path() };
};

} // namespace

TEST(CsTableMng, GetBinDirGivesEachCountrysFolderAndLeavesOtherCodesAlone)
{
    struct Case {
        int nCode;
        const char* szFolder;
    };
    // 99 and 107 lie just outside the known codes 100 to 106, and -100 catches a lookup that drops
    // the sign.
    const Case kCases[] = {
        { 100, "Data\\Bin\\Korea_Tr" },  { 101, "Data\\Bin\\Korea_Tr" }, { 102, "Data\\Bin\\English" },
        { 103, "Data\\Bin\\Thailand" },  { 104, "Data\\Bin\\English_A" }, { 105, "Data\\Bin\\Taiwan" },
        { 106, "Data\\Bin\\HongKong" },  { 99, "unchanged" },            { 107, "unchanged" },
        { -100, "unchanged" },
    };
    for (const Case& c : kCases) {
        char szDir[260] = "unchanged";
        // The caller's buffer comes back for an unknown code too, so the return value does not
        // tell whether a folder was found.
        EXPECT_EQ(CsTableMng::GetBinDir(c.nCode, szDir), szDir);
        EXPECT_STREQ(szDir, c.szFolder) << c.nCode;
    }
}

TEST(CsTableMng, UseFlagsStartAsTheManagerTableSays)
{
    CsTableMng::ResetUseFlags();
    EXPECT_EQ(CsTableMng::GetUseFlag(TABLE_TRANSLATE), 0);
    EXPECT_EQ(CsTableMng::GetUseFlag(TABLE_PELKO), 1);
    EXPECT_EQ(CsTableMng::GetUseFlag(TABLE_ADD_EXP), 0);
    EXPECT_EQ(CsTableMng::GetUseFlag(TABLE_HELP), 0);
    EXPECT_EQ(CsTableMng::GetUseFlag(TABLE_BUFF), 1);
    EXPECT_EQ(CsTableMng::GetUseFlag(TABLE_EVOLUTION), 1) << "no flag: always created";

    CsTableMng::SetStartUpUseFlags();
    for (eTABLE e : { TABLE_ADD_EXP, TABLE_CASH_SHOP, TABLE_ACHIEVE, TABLE_SCENE_DATA, TABLE_BUFF,
                      TABLE_SERVER_LINEUP, TABLE_GOTCHA, TABLE_HELP, TABLE_MOVE_OBJECT })
        EXPECT_EQ(CsTableMng::GetUseFlag(e), 1) << CsTableMng::GetTableName(e);
    EXPECT_EQ(CsTableMng::GetUseFlag(TABLE_TRANSLATE), 0) << "the translation table's flag is never set";
    // This test has no fixture to clean up after it, and flags left at 1 would make later tests
    // create more managers than they expect.
    CsTableMng::ResetUseFlags();
}

TEST_F(TableSystemTest, CreatesManagersInOrderAndReleasesThemInTheReleaseOrder)
{
    CsTableMng::SetStartUpUseFlags();
    // There is no file for the translation table or the server line-up. If either were not
    // skipped, its missing file would make Init fail.
    WriteFakeFiles(kKoreaBin, { TABLE_PELKO, TABLE_QUEST, TABLE_ADD_EXP, TABLE_BUFF, TABLE_GOTCHA, TABLE_TALK,
                                TABLE_REWARD, TABLE_INFINITE_WAR });
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(InitTableRows(kAllRows, FT_FILE, 100));

    // Create and load alternate because each manager is loaded before the next one is created.
    // That is why a failed load leaves the later managers null.
    const std::vector<std::string> kCreated = {
        "create CsPelkoMng", "load CsPelkoMng", "create CsQuestMng", "load CsQuestMng",
        "create CsAddExpMng", "load CsAddExpMng", "create CsBuffMng", "load CsBuffMng",
        "create CsGotchaMng", "load CsGotchaMng", "create CsTalkMng", "load CsTalkMng",
        "create CsRewardMng", "load CsRewardMng", "create CsInfiniteWarMng", "load CsInfiniteWarMng",
    };
    EXPECT_EQ(Log(), kCreated) << "the translation table (flag 0) and the server line-up (country 100) are skipped";
    EXPECT_EQ(g_pFake<TABLE_TRANSLATE>, nullptr);
    EXPECT_EQ(g_pFake<TABLE_SERVER_LINEUP>, nullptr);
    ASSERT_NE(g_pFake<TABLE_BUFF>, nullptr);
    EXPECT_EQ(FindRecord(g_pFake<TABLE_BUFF>->m_mapRecords, 1)->nValue, 7);

    Log().clear();
    DeleteTableRows(kAllRows);
    // Neither the creation order nor its reverse: the quest manager is created second and released
    // first, and the reward manager goes last although the infinite war manager was created after
    // it. The two skipped managers log nothing.
    const std::vector<std::string> kReleased = {
        "release CsQuestMng", "release CsPelkoMng", "release CsTalkMng", "release CsBuffMng",
        "release CsAddExpMng", "release CsGotchaMng", "release CsInfiniteWarMng", "release CsRewardMng",
    };
    EXPECT_EQ(Log(), kReleased);
    EXPECT_EQ(g_pFake<TABLE_QUEST>, nullptr);
    EXPECT_EQ(g_pFake<TABLE_REWARD>, nullptr);
}

TEST_F(TableSystemTest, ModesOtherThanThePackShowTheirBoxExactlyOnce)
{
    // TABLE_ADD_EXP needs no file here, since its flag stays 0 without SetStartUpUseFlags.
    WriteFakeFiles(kKoreaBin, { TABLE_PELKO, TABLE_QUEST, TABLE_BUFF, TABLE_GOTCHA, TABLE_TALK, TABLE_REWARD,
                                TABLE_INFINITE_WAR });
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(InitTableRows(kAllRows, FT_FILE, 100));
    // Seven tables are loaded but one box appears, so it belongs to the Init call and not to each
    // table.
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"FileTable Type not FT_FILEPACK");
    EXPECT_EQ(kBoxes.Boxes()[0].caption, L"CsMessage");
    EXPECT_EQ(kBoxes.Boxes()[0].style, 0u) << "MB_OK";
}

TEST_F(TableSystemTest, AnUnknownModeShowsTheBoxAndLoadsEveryTableEmpty)
{
    test::MessageBoxRecorder kBoxes;
    // No file was written, so success with a single box shows that this mode reports no file as
    // missing.
    ASSERT_TRUE(InitTableRows(kAllRows, 1, 102));
    EXPECT_EQ(kBoxes.Count(), 1u);
    ASSERT_NE(g_pFake<TABLE_SERVER_LINEUP>, nullptr) << "country 102 has the server line-up";
    EXPECT_TRUE(g_pFake<TABLE_SERVER_LINEUP>->m_mapRecords.empty());
    EXPECT_TRUE(g_pFake<TABLE_PELKO>->m_mapRecords.empty());
}

// A table without a workbook reader of its own fails the workbook mode: the start-up stops at the first
// one, which exists (empty), and creates no later manager.
TEST_F(TableSystemTest, ATableWithoutAWorkbookReaderStopsTheWorkbookModeAtItself)
{
    test::MessageBoxRecorder kBoxes;
    // The translation row is skipped by its flag, which makes TABLE_PELKO the first row to load
    // and fail.
    EXPECT_FALSE(InitTableRows(kAllRows, FT_EXCEL, 100));
    EXPECT_NE(g_pFake<TABLE_PELKO>, nullptr);
    EXPECT_EQ(g_pFake<TABLE_QUEST>, nullptr);
}

TEST_F(TableSystemTest, AMissingFileStopsInitWithItsPathAndCreatesNoLaterManager)
{
    // The files of TABLE_GOTCHA and TABLE_TALK exist, so their null pointers below can only come
    // from the stop at TABLE_BUFF.
    WriteFakeFiles(kKoreaBin, { TABLE_PELKO, TABLE_QUEST, TABLE_GOTCHA, TABLE_TALK });
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(InitTableRows(kAllRows, FT_FILE, 100));

    // Box 0 is the mode box that FT_FILE brings up, box 1 names the missing file.
    ASSERT_EQ(kBoxes.Count(), 2u);
    EXPECT_EQ(kBoxes.Boxes()[1].text, L"Data\\Bin\\Korea_Tr\\CsBuffMng.bin 파일이 존재 하지 않습니다.");
    EXPECT_EQ(kBoxes.Boxes()[1].caption, L"CsMessage");
    EXPECT_NE(g_pFake<TABLE_PELKO>, nullptr) << "managers created before the failure stay";
    EXPECT_NE(g_pFake<TABLE_QUEST>, nullptr);
    ASSERT_NE(g_pFake<TABLE_BUFF>, nullptr) << "the failing manager exists, empty";
    EXPECT_TRUE(g_pFake<TABLE_BUFF>->m_mapRecords.empty());
    EXPECT_EQ(g_pFake<TABLE_GOTCHA>, nullptr) << "no later manager is created";
    EXPECT_EQ(g_pFake<TABLE_TALK>, nullptr);
    EXPECT_EQ(g_pFake<TABLE_INFINITE_WAR>, nullptr);
}

TEST_F(TableSystemTest, AMalformedFileFailsInitAndLeavesItsManagerEmpty)
{
    WriteFakeFiles(kKoreaBin, { TABLE_PELKO, TABLE_QUEST, TABLE_GOTCHA });
    test::TableFileSet kFiles;
    test::TableFileWriter kShort;
    kShort.Count(2).Record(sFAKE_RECORD{ 1u, 7, 0, {} }); // one record of two
    kFiles.Add(std::string(kKoreaBin) + "\\" + fake_table::FileName(TABLE_BUFF), kShort.Str());
    kFiles.WriteLoose(m_kDir.Path());

    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(InitTableRows(kAllRows, FT_FILE, 100));
    EXPECT_EQ(kBoxes.Count(), 1u) << "only the mode box: a malformed file is a failed load, not a missing one";
    ASSERT_NE(g_pFake<TABLE_BUFF>, nullptr);
    EXPECT_TRUE(g_pFake<TABLE_BUFF>->m_mapRecords.empty());
    EXPECT_EQ(g_pFake<TABLE_GOTCHA>, nullptr);
}

TEST_F(TableSystemTest, AManagerAlreadyCreatedIsNeitherReplacedNorLoadedAgain)
{
    WriteFakeFiles(kKoreaBin, { TABLE_PELKO, TABLE_QUEST, TABLE_BUFF, TABLE_GOTCHA, TABLE_TALK, TABLE_REWARD,
                                TABLE_INFINITE_WAR });
    // Set by hand before Init. The fixture's TearDown releases it through this pointer like the
    // other fakes.
    g_pFake<TABLE_QUEST> = new FakeTable<TABLE_QUEST>();
    FakeTable<TABLE_QUEST>* pBefore = g_pFake<TABLE_QUEST>;
    Log().clear();
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(InitTableRows(kAllRows, FT_FILE, 100));
    EXPECT_EQ(g_pFake<TABLE_QUEST>, pBefore);
    // The quest file holds a record, so an empty map proves that the file was not loaded into the
    // existing manager.
    EXPECT_TRUE(pBefore->m_mapRecords.empty());
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "load CsQuestMng"), 0);
}

TEST_F(TableSystemTest, TablesWithoutAFlagAreCreatedWhateverTheFlagSays)
{
    WriteFakeFiles(kKoreaBin, { TABLE_PELKO, TABLE_QUEST, TABLE_BUFF, TABLE_GOTCHA, TABLE_TALK, TABLE_REWARD,
                                TABLE_INFINITE_WAR });
    // Both flags are set to 0, but only TABLE_QUEST has one that counts. TABLE_TALK is created
    // regardless.
    CsTableMng::SetUseFlag(TABLE_TALK, 0);
    CsTableMng::SetUseFlag(TABLE_QUEST, 0);
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(InitTableRows(kAllRows, FT_FILE, 100));
    EXPECT_NE(g_pFake<TABLE_TALK>, nullptr);
    EXPECT_EQ(g_pFake<TABLE_QUEST>, nullptr) << "a flag of 0 skips its manager";
    EXPECT_EQ(g_pFake<TABLE_ADD_EXP>, nullptr) << "start-up flags are 0 until the start-up sets them";
}

TEST_F(TableSystemTest, ACountryWithoutABinFolderLoadsNothing)
{
    test::MessageBoxRecorder kBoxes;
    // Pack mode brings up no mode box, and the unknown country stops Init before any manager is
    // created, so boxes and log both stay empty.
    EXPECT_FALSE(InitTableRows(kAllRows, FT_FILEPACK, 99));
    EXPECT_EQ(kBoxes.Count(), 0u);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(g_nCountryCode, 99) << "Init stores the code it was given";
    EXPECT_EQ(g_nFileTableType, FT_FILEPACK);
}

TEST_F(TableSystemTest, TheProgramsRowsCreateTheUITextTable)
{
    test::TableFileWriter kFile;
    // One entry: the 64-bit hash of the key, then the text. The key is hashed in upper case and
    // looked up below in lower case, so the lookup does not depend on case.
    kFile.Count(1).U64(PackPathHash("HELLO")).WideText(L"안녕");
    test::TableFileSet().Add("Data\\Bin\\English\\UIText.bin", kFile.Str()).WriteLoose(m_kDir.Path());

    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_UI_TEXT }), FT_FILE, 102));
    ASSERT_NE(g_pUITextMng, nullptr);
    EXPECT_EQ(g_pUITextMng->GetText("hello"), L"안녕");
    CsTableMng::Delete();
    EXPECT_EQ(g_pUITextMng, nullptr);
}
