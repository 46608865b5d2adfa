/*
 * Tests the server transfer table, which maps a server index to a flag, a name and a list of
 * limits by kind. WriteServer puts one server into file form and FullFile joins three of them for
 * the bin tests; the workbook test writes the same servers as sheets and compares both tables with
 * SameServers. A missing file or archive counts as success here and leaves the table empty. The
 * modes treat a repeated index differently: the bin load merges it into the first server, the
 * workbook load shows a box and stops reading servers.
 */
#include "client/table/CsServerTransferMng.h"

#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"

#include <algorithm>
#include <map>
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using table_test::BuildFile;

namespace {

constexpr const char* kKoreaBin = "Data\\Bin\\Korea_Tr";
constexpr const char* kFileName = "ServerTransfer.bin";

// Writes one server as index, flag byte, name, limit count and then the limits. The server count
// is not part of it: the caller must write that first, and it has to match the number of calls for
// the file to be good.
void WriteServer(test::TableFileWriter& kFile, int32_t nIndex, uint8_t nFlag, const std::wstring& kName,
                 const std::vector<std::pair<int32_t, int64_t>>& vLimits)
{
    kFile.I32(nIndex).U8(nFlag).WideText(kName).Count(static_cast<int32_t>(vLimits.size()));
    for (const auto& [nKind, nValue] : vLimits)
        kFile.I32(nKind).Bytes().I64(nValue); // 12 bytes, no padding
}

// Holds two indices in three servers, since 7 comes twice, with another flag, name and limit the
// second time. Its first entry also has two limits of kind 1, so a lookup must choose between
// 4294967296 and 5.
std::string FullFile()
{
    test::TableFileWriter kFile;
    kFile.Count(3);
    WriteServer(kFile, 7, 1, L"Alpha", { { 1, 4294967296LL }, { 1, 5 }, { 2, -1 } });
    WriteServer(kFile, 3, 1, L"베타", {});
    WriteServer(kFile, 7, 0, L"Alpha 2", { { 3, 9 } });
    return kFile.Str();
}

class ServerTransferTableTest : public table_test::ManagerTest<CsServerTransferMng> {
protected:
    ServerTransferTableTest() : ManagerTest(kKoreaBin, kFileName) {}
};

} // namespace

TEST_F(ServerTransferTableTest, LimitsKeepSixtyFourBitsAndARepeatedIndexTakesTheLaterFlagAndName)
{
    ASSERT_TRUE(LoadLoose(FullFile()));
    ASSERT_EQ(m_kTable.GetServerMap().size(), 2u);
    // The value is 2 to the power of 32, whose low 32 bits are all zero. A load that cut it to 32
    // bits would give 0 here.
    EXPECT_EQ(m_kTable.GetLimit(CsServerTransferMng::kLimitRequest, 7), 4294967296LL)
        << "the first limit of kind 1, kept whole";
    EXPECT_EQ(m_kTable.GetLimit(2, 7), -1);
    EXPECT_EQ(m_kTable.GetLimit(3, 7), 9) << "the repeated index appends its limits";
    // Three limits from the first entry of server 7 and one from the second.
    EXPECT_EQ(m_kTable.GetServerMap().at(7).vLimit.size(), 4u);
    EXPECT_EQ(m_kTable.GetFlag(7), 0) << "the later flag";
    EXPECT_EQ(m_kTable.GetServerMap().at(7).kName, L"Alpha 2");
    EXPECT_EQ(m_kTable.GetFlag(3), 1);
    EXPECT_EQ(m_kTable.GetServerMap().at(3).kName, L"베타");

    // A limit that does not exist reads as 0, whether the kind or the server is absent, so a
    // caller cannot tell it from a stored 0.
    EXPECT_EQ(m_kTable.GetLimit(1, 3), 0) << "a server without limits";
    EXPECT_EQ(m_kTable.GetLimit(4, 7), 0) << "an absent kind";
    EXPECT_EQ(m_kTable.GetLimit(1, 99), 0) << "an absent server";
    EXPECT_EQ(m_kTable.GetFlag(99), 0);
}

TEST_F(ServerTransferTableTest, AMissingFileOrClosedArchiveLeavesAnEmptyTableAndSucceeds)
{
    test::MessageBoxRecorder kBoxes;
    EXPECT_TRUE(m_kTable.Load(kKoreaBin, FT_FILE));
    EXPECT_TRUE(m_kTable.Load(kKoreaBin, FT_FILEPACK)) << "no archive open";
    // One archive serves both checks: it lacks the Korea_Tr entry, which must still succeed with
    // an empty table, and it has the English_A entry that is loaded at the end.
    OpenArchives(test::TableFileSet(), test::TableFileSet().Add("Data\\Bin\\English_A\\ServerTransfer.bin", FullFile()));
    EXPECT_TRUE(m_kTable.Load(kKoreaBin, FT_FILEPACK)) << "no such entry";
    EXPECT_TRUE(m_kTable.GetServerMap().empty());
    EXPECT_EQ(kBoxes.Count(), 0u);

    ASSERT_TRUE(m_kTable.Load("Data\\Bin\\English_A", FT_FILEPACK));
    EXPECT_EQ(m_kTable.GetFlag(3), 1);
}

TEST_F(ServerTransferTableTest, UnknownModesFailAndMalformedFilesFailCleanly)
{
    WriteTableFile(kKoreaBin, FullFile());
    for (int nMode : { 1, 4, -1 })
        EXPECT_FALSE(m_kTable.Load(kKoreaBin, nMode)) << nMode;
    EXPECT_TRUE(m_kTable.GetServerMap().empty());

    const std::string kGood = FullFile();
    using Case = table_test::FileCase;
    // Each case breaks one rule. The name case is well formed apart from its 2048 units, one more
    // than allowed. The limit count case promises two limits and holds the 12 bytes of one.
    // FullFile ends in the 8-byte value 9, so cutting three bytes leaves 5 bytes of it.
    const Case kCases[] = {
        { "empty file", "" },
        { "server count beyond the file", BuildFile([](auto& f) { f.Count(2); WriteServer(f, 1, 1, L"a", {}); }) },
        { "limit count beyond the file", BuildFile([](auto& f) { f.Count(1).I32(1).U8(1).WideText(L"a").Count(2).I32(1).Bytes().I64(1); }) },
        { "name longer than 2047 units", BuildFile([](auto& f) { f.Count(1); WriteServer(f, 1, 1, std::wstring(2048, L'n'), {}); }) },
        { "limit cut short", kGood.substr(0, kGood.size() - 3) },
        { "bytes after the last server", kGood + "\x01" },
    };
    for (const Case& c : kCases) {
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(LoadLoose(c.kBytes)) << c.szName;
        EXPECT_TRUE(m_kTable.GetServerMap().empty()) << c.szName;
        EXPECT_EQ(kBoxes.Count(), 0u) << c.szName;
    }
}

namespace {

// Compares field by field, as names and limit lists cannot be compared as raw bytes of the struct.
// std::equal gets both ends of both ranges, so a server or limit more on one side gives false. The
// order of the limits counts too.
bool SameServers(const std::map<int32_t, CsServerTransferMng::sSERVER>& a,
                 const std::map<int32_t, CsServerTransferMng::sSERVER>& b)
{
    auto sameLimit = [](const CsServerTransferMng::sLIMIT& x, const CsServerTransferMng::sLIMIT& y) {
        return x.nKind == y.nKind && x.nValue == y.nValue;
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const auto& x, const auto& y) {
        return x.first == y.first && x.second.nFlag == y.second.nFlag && x.second.kName == y.second.kName &&
               std::equal(x.second.vLimit.begin(), x.second.vLimit.end(), y.second.vLimit.begin(),
                          y.second.vLimit.end(), sameLimit);
    });
}

} // namespace

TEST_F(ServerTransferTableTest, TheWorkbookLoadsTheSameServersAndStopsAtARepeatedIndex)
{
    g_nCountryCode = 105;
    test::TableFileWriter kFile;
    kFile.Count(2);
    WriteServer(kFile, 7, 1, L"Alpha 臺", { { 1, 4294967296LL }, { 2, 5 } });
    WriteServer(kFile, 3, 0, L"베타", { { 1, 9 } });
    WriteTableFile("Data\\Bin\\Taiwan", kFile.Str());

    test::WorkbookWriter kBook;
    kBook.Sheet(L"Setup").Row(0, { L"index" }).Row(1, { L"" });
    // Row 4 repeats index 7, which ends the sheet, so server 8 in row 5 must not reach the table.
    // The bin file holds only 7 and 3 for that reason.
    kBook.Row(2, { 7, L"Alpha 臺", true }).Row(3, { 3, L"베타", false }).Row(4, { 7, L"again", true });
    kBook.Row(5, { 8, L"never read", true });
    kBook.Sheet(L"Limit").Row(0, { L"index" }).Row(1, { L"" });
    kBook.Row(2, { 7, test::Cell(), 1, test::Cell(), int64_t{ 4294967296 } }).Row(3, { 7, test::Cell(), 2, test::Cell(), 5 });
    // Row 5 has the index 0 and row 6 gives server 3 a second limit of kind 1. Server 3 must come
    // out with the single limit 9, so neither row may add one.
    kBook.Row(4, { 3, test::Cell(), 1, test::Cell(), 9 }).Row(5, { 0, test::Cell(), 1, test::Cell(), 1 });
    kBook.Row(6, { 3, test::Cell(), 1, test::Cell(), 1 });
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetServerTransferWorkbookPath()));

    CsServerTransferMng kFileTable, kWorkbook;
    ASSERT_TRUE(kFileTable.Load("Data\\Bin\\Taiwan", FT_FILE));
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(kWorkbook.Load("Data\\Bin\\Taiwan", FT_EXCEL));
    EXPECT_TRUE(SameServers(kWorkbook.GetServerMap(), kFileTable.GetServerMap()));
    EXPECT_EQ(kWorkbook.GetLimit(1, 7), 4294967296LL);
    ASSERT_EQ(kBoxes.Count(), 1u);
    // The box names the server already in the table, "Alpha 臺", and not the name "again" of the
    // repeated row.
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"중복된 서버 인덱스가 존재합니다. : 7, Alpha 臺");

    // A limit for a server "Setup" lacks shows its box and ends the sheet.
    kBook.Sheet(L"Limit").Set(3, 0, 42);
    ASSERT_TRUE(table_test::SaveWorkbook(kBook, GetServerTransferWorkbookPath()));
    CsServerTransferMng kMissing;
    ASSERT_TRUE(kMissing.Load("Data\\Bin\\Taiwan", FT_EXCEL));
    // One box is from the first load. The second load adds two: the repeated index 7 again, then
    // the limit without a server, at place 2 in the list.
    ASSERT_EQ(kBoxes.Count(), 3u);
    EXPECT_EQ(kBoxes.Boxes()[2].text, L"서버 이전 제한 값을 적용할 서버를 찾을 수 없습니다. 42 ");
    // Row 2 gave server 7 its first limit before the stop. The limit of server 3 stands in row 4,
    // behind it, and is not read.
    EXPECT_EQ(kMissing.GetServerMap().at(7).vLimit.size(), 1u);
    EXPECT_TRUE(kMissing.GetServerMap().at(3).vLimit.empty());
}
