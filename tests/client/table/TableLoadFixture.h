#pragma once
// A fresh current directory for loading one table: files written loose under it (load mode FT_FILE) or
// packed into the table archive (FT_FILEPACK), and the archives closed again after each test.

#include "client/table/CsTableBase.h"

#include "pack/PackArchives.h"

#include "support/TableFileWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace table_test {

constexpr const char* kKoreaBin = "Data\\Bin\\Korea_Tr";

// "Data\Bin\Case<n>": a folder of its own for each case of a table.
inline std::string CaseFolder(int nIndex)
{
    char szFolder[32];
    std::snprintf(szFolder, sizeof szFolder, "Data\\Bin\\Case%d", nIndex);
    return szFolder;
}

class TableLoadFixture : public testing::Test {
protected:
    void TearDown() override { PackShutdown(); }

    // Writes "<folder>\<name>" below the current directory.
    void WriteLoose(const std::string& kFolder, const char* szName, const std::string& kBytes)
    {
        test::TableFileSet().Add(kFolder + "\\" + szName, kBytes).WriteLoose(m_kDir.Path());
    }

    // Opens Data\Pack01 (empty) and Data\Pack02 holding the files, as archives 0 and 1 (the table archive).
    void OpenArchive(const test::TableFileSet& kFiles)
    {
        ASSERT_TRUE(test::TableFileSet().WriteArchive(m_kDir / "Data\\Pack01"));
        ASSERT_TRUE(kFiles.WriteArchive(m_kDir / "Data\\Pack02"));
        ASSERT_TRUE(PackInit(true, { "Data\\Pack01", "Data\\Pack02" }, false));
    }

    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{ m_kDir.Path() };
};

} // namespace table_test
