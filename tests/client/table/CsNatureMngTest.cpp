/*
 * Writes small nature tables, loads them as a loose file or through the table system from an
 * archive, and looks values up by row and column nature. Lookups outside the stored rows or
 * columns answer 0, while a missing file fails the load with a message box.
 */
#include "client/table/CsNatureMng.h"

#include "ProgramRows.h"
#include "TableTestFolder.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kBin = "Data\\Bin\\Korea_Tr";

using sNATURE = CsNatureMng::sNATURE;

// A record whose value against column nature c is base + c.
sNATURE Nature(int16_t nId, int16_t nBase)
{
    sNATURE kNature{};
    kNature.nNature = nId;
    // Slot i belongs to column nature 16 + i, so the eleven slots cover 16 to 26. Nature(17, -40)
    // therefore holds -40 + 16 = -24 in its first slot.
    for (int i = 0; i < 11; ++i)
        kNature.aValue[i] = static_cast<int16_t>(nBase + 16 + i);
    return kNature;
}

std::string NatureFile(const std::vector<sNATURE>& kRecords)
{
    test::TableFileWriter kFile;
    kFile.PlainSection(kRecords);
    return kFile.Str();
}

using NatureTest = table_test::ManagerTest<CsNatureMng>;

} // namespace

TEST_F(NatureTest, GetValueReadsTheColumnOfTheRowNature)
{
    WriteLoose(test::TableFileSet().Add("Data\\Bin\\Korea_Tr\\Nature.bin",
                                        NatureFile({ Nature(16, 100), Nature(17, -40), Nature(16, 0) })));
    ASSERT_TRUE(m_kTable.Load(kBin, FT_FILE));

    struct Case {
        int nRow;
        int nColumn;
        int nValue;
    };
    const Case kCases[] = {
        { 16, 16, 16 },   // the later record of nature 16 replaced the first
        { 16, 26, 26 },
        { 17, 16, -24 },
        { 17, 26, -14 },
        { 18, 16, 0 },    // no record
        { 16, 15, 0 },    // outside the column natures
        { 16, 27, 0 },
        { 17, -1, 0 },
    };
    for (const Case& c : kCases)
        EXPECT_EQ(m_kTable.GetValue(c.nRow, c.nColumn), c.nValue) << c.nRow << " against " << c.nColumn;
}

TEST_F(NatureTest, TheTableSystemCreatesItUnderItsGlobalFromTheArchive)
{
    // The first archive is empty and the second has just the English path, so the load succeeds
    // only if code 102 leads to that folder. The expected value is 1 + 16 = 17.
    OpenArchives(test::TableFileSet(),
                 test::TableFileSet().Add("Data\\Bin\\English\\Nature.bin", NatureFile({ Nature(20, 1) })));
    ASSERT_TRUE(InitTableRows(table_test::ProgramRows({ TABLE_NATURE }), FT_FILEPACK, 102));
    ASSERT_NE(g_pNatureMng, nullptr);
    EXPECT_EQ(g_pNatureMng->GetValue(20, 16), 17);
}

TEST_F(NatureTest, AMissingFileFailsWithItsPath)
{
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kTable.Load(kBin, FT_FILE));
    // Stops the test unless exactly one box was shown, because the next line indexes the first
    // one.
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Data\\Bin\\Korea_Tr\\Nature.bin 파일이 존재 하지 않습니다.");
}
