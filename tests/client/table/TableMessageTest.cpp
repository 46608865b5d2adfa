// The table system's boxes go through the installed message hooks, with the table's own texts.
#include "client/table/CsNatureMng.h"
#include "client/table/TableMessage.h"

#include "TableTestFolder.h"
#include "support/MessageBoxRecorder.h"
#include "support/client/FakeTableMessages.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using TableMessageTest = table_test::ManagerTest<CsNatureMng>;

TEST_F(TableMessageTest, AMissingTableFileAsksTheHooksWithItsTextAndPath)
{
    // The recorder would catch a box the table system opened itself, so its count of 0 below shows
    // that the failed load went through the hooks alone.
    test::MessageBoxRecorder kShown;
    test::FakeTableMessages kHooks;
    // Nothing was written into the fresh current directory, so the load fails on the missing file.
    // strFormat keeps its %s for the dictionary lookup, while strText has the folder and
    // Nature.bin filled in.
    EXPECT_FALSE(m_kTable.Load("Data\\Bin\\English", FT_FILE));
    ASSERT_EQ(1u, kHooks.kBoxes.size());
    EXPECT_EQ(static_cast<unsigned>(MB_OK), kHooks.kBoxes[0].uType);
    EXPECT_EQ(L"%s 파일이 존재 하지 않습니다.", kHooks.kBoxes[0].strFormat) << "the text the dictionary knows";
    EXPECT_EQ(L"Data\\Bin\\English\\Nature.bin 파일이 존재 하지 않습니다.", kHooks.kBoxes[0].strText);
    EXPECT_EQ(0u, kShown.Count()) << "the hooks show it, not the table system";
}

TEST_F(TableMessageTest, TheHooksAnswerIsTheBoxesAnswer)
{
    test::FakeTableMessages kHooks;
    // An MB_OKCANCEL box can also give IDOK, so IDCANCEL coming back shows the hook's own answer.
    kHooks.nAnswer = IDCANCEL;
    EXPECT_EQ(IDCANCEL, TableMessageW(MB_OKCANCEL, L"%s 이 존재 하지 않습니다.", L"Item.xls"));
    ASSERT_EQ(1u, kHooks.kBoxes.size());
    EXPECT_EQ(static_cast<unsigned>(MB_OKCANCEL), kHooks.kBoxes[0].uType);
    EXPECT_EQ(L"Item.xls 이 존재 하지 않습니다.", kHooks.kBoxes[0].strText);
}

TEST_F(TableMessageTest, WithoutHooksTheBoxShowsTheTextAsWritten)
{
    // No FakeTableMessages is made here, so the box reaches the recorder.
    test::MessageBoxRecorder kShown;
    ShowMissingLineUpFile("Data\\Bin\\English\\ServerLineUp.bin");
    ASSERT_EQ(1u, kShown.Count());
    EXPECT_EQ(L"Data\\Bin\\English\\ServerLineUp.bin 파일이 존재하지 않습니다.", kShown.Boxes()[0].text);
    EXPECT_EQ(L"CsMessage", kShown.Boxes()[0].caption);
}

} // namespace
