// The names of a map's side files, made from the map path.
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapSideFiles.h"

#include "client/table/CsMapListMng.h"

#include "support/TableFileWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(MapSideFilesTest, NamesAreMadeFromTheMapPath)
{
    EXPECT_EQ(MakeMapSideFileName("Data\\Map\\F.nif", "emr"), "Data\\Map\\F.emr");
    EXPECT_EQ(MakeMapSideFileName("Data\\Map\\F.nif", "xml"), "Data\\Map\\F.xml");
    // The stream and picture endings carry their own underscore and extension, so they are joined
    // to the stem as they stand, while the side-file ending above is given without its dot.
    EXPECT_EQ(MakeMapStreamFileName("Data\\Map\\F.nif", "_BM.cst"), "Data\\Map\\F_BM.cst");
    // Picture names lose the folders too, and the next line shows that a forward slash ends a
    // folder just as a backslash does.
    EXPECT_EQ(MakeMapPictureFileName("Data\\Map\\F.nif", "_Mini.tga"), "F_Mini.tga");
    EXPECT_EQ(MakeMapPictureFileName("Data/Map/F.nif", "_Zone.tga"), "F_Zone.tga");
}

TEST(MapSideFilesTest, ANameThatWouldNotFitIsEmptyNotCut)
{
    const std::string strLong = std::string(252, 'a') + ".nif"; // 256 characters
    // Dropping ".nif" leaves 252 characters, and the 7 of "_BM.cst" make 259, the longest name
    // that fits 260 with its terminator. The 10 of "_SMorg.cst" would make 262, so that result is
    // empty.
    EXPECT_EQ(MakeMapStreamFileName(strLong.c_str(), "_BM.cst").size(), 259u) << "259 + terminator fit";
    EXPECT_EQ(MakeMapStreamFileName(strLong.c_str(), "_SMorg.cst"), "");
    EXPECT_EQ(MakeMapSideFileName("ab", "emr"), "") << "too short to lose its ending";
    EXPECT_EQ(MakeMapSideFileName(nullptr, "emr"), "");
}

TEST(MapSideFilesTest, TheRootNamesTheMiniPictureOfItsMapAndTheZonePictureFromTheMapList)
{
    CsGBTerrainRoot kRoot;
    kRoot.SetMapPath("Data\\Map\\F.nif");
    char szName[260];
    EXPECT_STREQ(kRoot.GetMiniMapName(szName, sizeof(szName)), "F_Mini.tga");
    char szSmall[8];
    // "F_Mini.tga" needs 11 bytes with its terminator, and the buffer has 8.
    EXPECT_STREQ(kRoot.GetMiniMapName(szSmall, sizeof(szSmall)), "") << "a buffer too small gets nothing";

    test::TempDir kDir;
    test::ScopedCurrentDirectory kCwd(kDir.Path());
    CsMapListMng::sMAP kMap{};
    kMap.nMapId = 7;
    std::strcpy(kMap.szMapPath, "Data\\Map\\Town\\Town01.nif");
    test::TableFileSet()
        .Add("Data\\Bin\\MapList.bin", test::TableFileWriter().PlainSection(std::vector<CsMapListMng::sMAP>{kMap}).Str())
        .WriteLoose(kDir.Path());
    CsMapListMng kList;
    // The relative folder resolves against the temporary directory. This check returns from the
    // test on failure, so it stands before the global list pointer is changed.
    ASSERT_TRUE(kList.Load("Data\\Bin", FT_FILE));
    CsMapListMng* pPrevious = g_pMapListMng;
    g_pMapListMng = &kList;
    EXPECT_STREQ(kRoot.GetZoneMapName(7, szName, sizeof(szName)), "Town01_Zone.tga");
    EXPECT_STREQ(kRoot.GetZoneMapName(8, szName, sizeof(szName)), "") << "no record for the id";
    // The list is a local, so the global must stop pointing at it before the test ends.
    g_pMapListMng = pPrevious;
}

} // namespace
