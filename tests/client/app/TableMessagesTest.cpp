// The table system's boxes as the client shows them: through the dictionary, in English.
#include "client/table/TableMessage.h"

#include "support/MessageBoxRecorder.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

namespace {

// Keeps the application's translated messages installed for the length of one test, so the boxes
// go through the dictionary.
class AppTableMessages : public testing::Test
{
protected:
    AppTableMessages() { app_test::InstallTableMessages(); }
    ~AppTableMessages() override { app_test::RemoveTableMessages(); }
};

// One message function with its expected box: what names the row in failure output, show makes the
// call, and english is the complete text after the arguments are filled in.
struct Case
{
    const char* what;
    std::function<void()> show;
    const wchar_t* english;
};

TEST_F(AppTableMessages, EveryTableBoxShowsItsEnglishText)
{
    // The functions take narrow or wide names, but the box text is wide in all rows. The last row
    // passes a Korean format and its argument directly, and QUEST must still land in the English
    // text.
    const Case kCases[] = {
        {"missing table file", [] { ShowMissingTableFile("Data\\Bin\\English\\Ride.bin"); },
         L"Data\\Bin\\English\\Ride.bin does not exist."},
        {"missing line-up file", [] { ShowMissingLineUpFile("Data\\Bin\\English\\ServerLineUp.bin"); },
         L"Data\\Bin\\English\\ServerLineUp.bin does not exist."},
        {"missing item workbook", [] { ShowMissingItemWorkbook("GameData\\Item.xls"); },
         L"GameData\\Item.xls does not exist."},
        {"missing sheet", [] { ShowMissingWorkbookSheet("GameData\\Map.xls", L"list"); },
         L"Table : GameData\\Map.xls, Sheet : list - does not exist."},
        {"broken sheet", [] { ShowBrokenWorkbookSheet("GameData\\Map.xls", L"list"); },
         L"GameData\\Map.xls\nThe sheet list could not be opened. The workbook needs fixing."},
        {"sheet missing from a file", [] { ShowMissingSheetOfFile("GameData\\Npc.xls", "Npc"); },
         L"GameData\\Npc.xls has no sheet Npc."},
        {"wrong sheet version", [] { ShowWrongSheetVersion(L"Npc.xls"); },
         L"Npc.xls: the version is wrong.\nPlease contact the developers."},
        {"wrong version of one sheet", [] { ShowWrongVersionOfSheet(L"Map.xls Monster Sheet"); },
         L"Map.xls Monster Sheet: the version is wrong.\nPlease contact the developers."},
        {"not the archive mode", [] { ShowFileTableTypeNotPack(); }, L"FileTable Type not FT_FILEPACK"},
        {"a workbook check", [] { TableMessageW(MB_OK, L"이미 사용중인 TAG (%s)", L"QUEST"); },
         L"TAG already in use (QUEST)"},
    };
    for (const Case& c : kCases) {
        // A new recorder for each row, so the count covers just that row's box. The ASSERT on the
        // count guards the Boxes()[0] accesses after it.
        test::MessageBoxRecorder kShown;
        c.show();
        ASSERT_EQ(1u, kShown.Count()) << c.what << ": one box, and no box asking for a translation";
        EXPECT_EQ(c.english, kShown.Boxes()[0].text) << c.what;
        EXPECT_EQ(L"CsMessage", kShown.Boxes()[0].caption) << c.what;
    }
}

TEST_F(AppTableMessages, RemovedTheBoxesShowTheTablesOwnTexts)
{
    // Undoes the fixture's installation, so the box falls back to the Korean text of the table
    // code, with the file name still filled in.
    app_test::RemoveTableMessages();
    test::MessageBoxRecorder kShown;
    ShowMissingTableFile("Data\\Bin\\English\\Ride.bin");
    ASSERT_EQ(1u, kShown.Count());
    EXPECT_EQ(L"Data\\Bin\\English\\Ride.bin 파일이 존재 하지 않습니다.", kShown.Boxes()[0].text);
    // Installed again so that the fixture's destructor has something to remove.
    app_test::InstallTableMessages();
}

} // namespace
