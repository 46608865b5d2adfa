#pragma once
// A fixture for the tests of table managers: a fresh current directory to write table files into (loose
// or as archives), with the table system's globals, its managers and the archives put back afterwards.

#include "client/table/CsTableBase.h"
#include "client/table/CsTableMng.h"

#include "pack/PackArchives.h"

#include "support/TableFileWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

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

// A fixture for the tests of one table manager: `m_kTable`, emptied after each test before the table
// system is put back. Made with a bin folder and the table's file name, it also writes that file and
// loads it as a loose file; made without them, the tests write their own files.
//
//     class FooTest : public table_test::ManagerTest<CsFooMng> {
//     protected:
//         FooTest() : ManagerTest("Data\\Bin\\Korea_Tr", "Foo.bin") {}
//     };
template <class TMng> class ManagerTest : public TableFolderTest {
protected:
    ManagerTest() = default;
    ManagerTest(std::string kBinDir, std::string kFileName)
        : m_kBinDir(std::move(kBinDir)), m_kFileName(std::move(kFileName))
    {
    }

    void TearDown() override
    {
        m_kTable.Delete();
        TableFolderTest::TearDown();
    }

    // Writes "<folder>\<table file>" below the current directory.
    void WriteTableFile(const std::string& kFolder, const std::string& kBytes)
    {
        ASSERT_FALSE(m_kFileName.empty()) << "the fixture was made without a table file";
        WriteLoose(test::TableFileSet().Add(kFolder + "\\" + m_kFileName, kBytes));
    }

    // Writes the table file into the bin folder and loads it from there (FT_FILE).
    bool LoadLoose(const std::string& kBytes)
    {
        WriteTableFile(m_kBinDir, kBytes);
        return m_kTable.Load(m_kBinDir.c_str(), FT_FILE);
    }

    TMng m_kTable;

private:
    std::string m_kBinDir;
    std::string m_kFileName;
};

// One case of a table of table files (most often malformed ones): what it shows, and the file's bytes.
struct FileCase {
    const char* szName;
    std::string kBytes;
};

// The bytes that fill(test::TableFileWriter&) writes: one (often malformed) table file of a case table.
template <class Fill> std::string BuildFile(Fill&& fill)
{
    test::TableFileWriter kFile;
    fill(kFile);
    return kFile.Str();
}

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
