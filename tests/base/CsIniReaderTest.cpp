/*
 * Runs the INI reader against a real file in a temporary current folder, because the path it gets
 * is relative. A lookup without a value answers null for strings and -1 for integers, even when
 * the whole file is absent.
 */
#include "base/CsIniReader.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(CsIniReader, ReadsTheChangeIpFileOfTheWorkingFolder)
{
    test::TempDir folder;
    folder.WriteFile("__ChangeIP.ini", "[network]\r\nip=10.1.2.3\r\nempty=\r\n[other]\r\nport=99\r\n");
    test::ScopedCurrentDirectory inFolder(folder.Path());

    CsIniReader reader("./__ChangeIP.ini");
    EXPECT_TRUE(reader.Exists());
    const char* ip = reader.GetString("network", "ip");
    ASSERT_NE(nullptr, ip);
    EXPECT_STREQ("10.1.2.3", ip);
    EXPECT_EQ(nullptr, reader.GetString("network", "empty"));
    EXPECT_EQ(nullptr, reader.GetString("network", "missing"));
    // The file does have a port key, but under [other], so the section has to count.
    EXPECT_EQ(-1, reader.GetInt("network", "port")) << "missing key";
    EXPECT_EQ(99, reader.GetInt("other", "port"));
}

TEST(CsIniReader, AnswersEmptyForAMissingFile)
{
    test::TempDir folder;
    test::ScopedCurrentDirectory inFolder(folder.Path());
    CsIniReader reader("./__ChangeIP.ini");
    EXPECT_FALSE(reader.Exists());
    EXPECT_EQ(nullptr, reader.GetString("network", "ip"));
    EXPECT_EQ(-1, reader.GetInt("network", "port"));
}

} // namespace
