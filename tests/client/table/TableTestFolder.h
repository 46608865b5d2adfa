#pragma once
// A fixture for the tests of table managers: a fresh current directory to write table files into (loose
// or as archives), with the table system's globals, its managers and the archives put back afterwards.

#include "client/table/CsTableMng.h"

#include "pack/PackArchives.h"

#include "support/TableFileWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace table_test {

class TableFolderTest : public testing::Test {
protected:
    void SetUp() override { CsTableMng::ResetUseFlags(); }
    void TearDown() override
    {
        CsTableMng::Delete();
        CsTableMng::ResetUseFlags();
        PackShutdown();
        g_nCountryCode = m_nCountryCode;
        g_nFileTableType = m_nFileTableType;
    }

    void WriteLoose(const test::TableFileSet& kFiles) { kFiles.WriteLoose(m_kDir.Path()); }

    // Opens "Data\Pack01" and "Data\Pack02" holding the given files as archives 0 and 1.
    void OpenArchives(const test::TableFileSet& kPack0, const test::TableFileSet& kPack1)
    {
        ASSERT_TRUE(kPack0.WriteArchive(m_kDir / "Data\\Pack01"));
        ASSERT_TRUE(kPack1.WriteArchive(m_kDir / "Data\\Pack02"));
        ASSERT_TRUE(PackInit(true, { "Data\\Pack01", "Data\\Pack02" }, false));
    }

    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{ m_kDir.Path() };

private:
    int m_nCountryCode = g_nCountryCode;
    int m_nFileTableType = g_nFileTableType;
};

// Fills a fixed text field of a record, cut to the field's width (no terminator when it fills it all).
template <size_t N> void SetText(wchar_t (&szField)[N], std::wstring_view kText)
{
    std::fill(std::begin(szField), std::end(szField), L'\0');
    std::copy_n(kText.begin(), std::min(kText.size(), N), szField);
}
template <size_t N> void SetText(char (&szField)[N], std::string_view kText)
{
    std::fill(std::begin(szField), std::end(szField), '\0');
    std::copy_n(kText.begin(), std::min(kText.size(), N), szField);
}

} // namespace table_test
