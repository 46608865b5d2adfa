/*
 * Checks a small table that holds a mode and two default texts, and whose load succeeds whatever
 * it finds on disk. It is also created on demand: the use flag decides whether table start-up
 * makes the object at all.
 */
#include "client/table/CsTableBase.h"
#include "client/table/CsTranslateMng.h"

#include "ProgramRows.h"
#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

using TranslateTest = table_test::TableFolderTest;

// A null folder is accepted. Loading moves the mode from 0 to 1, and Delete empties the Korean
// default again.
TEST(CsTranslateMng, LoadSetsTheModeAndTheDefaultTextsAndAlwaysSucceeds)
{
    CsTranslateMng kTable;
    EXPECT_EQ(kTable.GetMode(), 0);
    EXPECT_TRUE(kTable.Load(nullptr));
    EXPECT_EQ(kTable.GetMode(), 1);
    EXPECT_EQ(kTable.GetKoreanDefault(), L"번역없음(k)");
    EXPECT_EQ(kTable.GetEnglishDefault(), L"번역없음(e)");
    kTable.Delete();
    EXPECT_TRUE(kTable.GetKoreanDefault().empty());
}

TEST_F(TranslateTest, TheStartUpNeverCreatesItButASetFlagDoesInEveryMode)
{
    test::MessageBoxRecorder kBoxes;
    CsTableMng::SetStartUpUseFlags();
    // A table whose flag is off is skipped, and skipping counts as success.
    ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_TRANSLATE }), FT_FILEPACK, 103));
    EXPECT_EQ(g_pTranslateMng, nullptr);

    CsTableMng::SetUseFlag(TABLE_TRANSLATE, 1);
    for (int nMode : { FT_EXCEL, FT_FILE, FT_FILEPACK }) {
        ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_TRANSLATE }), nMode, 103)) << nMode;
        ASSERT_NE(g_pTranslateMng, nullptr) << nMode;
        EXPECT_EQ(g_pTranslateMng->GetMode(), 1) << nMode;
        // Removes the object so that the next mode has to create it anew.
        CsTableMng::Delete();
    }
}

// Tries the three states of the workbook in turn at one path: absent, unreadable and valid. The
// default text is the same after the last load.
TEST_F(TranslateTest, LoadsWithOrWithoutTheTranslationWorkbook)
{
    CsTranslateMng kTable;
    EXPECT_TRUE(kTable.Load("Data\\Bin\\Thailand")) << "no \"GameData\\Thailand\\Total.xls\"";
    EXPECT_EQ(kTable.GetMode(), 1);
    m_kDir.WriteFile("GameData\\Thailand\\Total.xls", "not a workbook");
    EXPECT_TRUE(kTable.Load("Data\\Bin\\Thailand")) << "an unreadable one";
    test::WorkbookWriter kBook;
    kBook.Sheet(L"Total").Row(0, { L"번역" });
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, "GameData\\Thailand\\Total.xls"));
    EXPECT_TRUE(kTable.Load("Data\\Bin\\Thailand"));
    EXPECT_EQ(kTable.GetKoreanDefault(), L"번역없음(k)");
}
