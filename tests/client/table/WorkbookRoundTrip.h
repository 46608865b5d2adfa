#pragma once
// Helpers of the workbook-mode tests (FT_EXCEL): writing a table's workbook at the path its loader asks
// for, and comparing what the two load modes leave in a manager.

#include "client/table/RecordLookup.h"

#include "support/workbook/WorkbookWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace table_test {

// Writes the workbook below the current directory under the loader's path ("GameData\Korea\X.xls").
// The content is .xlsx under the .xls name: the reader goes by content.
inline ::testing::AssertionResult SaveWorkbook(const test::WorkbookWriter& kBook, const char* szPath)
{
    if (szPath == nullptr || *szPath == '\0')
        return ::testing::AssertionFailure() << "no workbook path";
    if (!kBook.Save(std::filesystem::current_path() / szPath))
        return ::testing::AssertionFailure() << "cannot write " << szPath;
    return ::testing::AssertionSuccess();
}

// The same keys, and under each the same record bytes.
template <typename T> void ExpectSameRecords(const CsRecordMap<T>& kFile, const CsRecordMap<T>& kWorkbook)
{
    std::vector<uint32_t> kFileKeys, kWorkbookKeys;
    for (const auto& [nKey, pRecord] : kFile)
        kFileKeys.push_back(nKey);
    for (const auto& [nKey, pRecord] : kWorkbook)
        kWorkbookKeys.push_back(nKey);
    ASSERT_EQ(kFileKeys, kWorkbookKeys);
    for (const auto& [nKey, pRecord] : kFile) {
        const T* pOther = FindRecord(kWorkbook, nKey);
        ASSERT_NE(pRecord, nullptr);
        ASSERT_NE(pOther, nullptr);
        EXPECT_EQ(std::memcmp(pRecord.get(), pOther, sizeof(T)), 0) << "record " << nKey;
    }
}

// The same records in the same order, byte for byte.
template <typename T> void ExpectSameRecordList(const std::vector<T>& kFile, const std::vector<T>& kWorkbook)
{
    ASSERT_EQ(kFile.size(), kWorkbook.size());
    for (size_t i = 0; i < kFile.size(); ++i)
        EXPECT_EQ(std::memcmp(&kFile[i], &kWorkbook[i], sizeof(T)), 0) << "record " << i;
}

} // namespace table_test
