// The opened maps and regions: the map bit over the region bits, and numbers outside the record.
#include "client/world/playerdata/cMapRegion.h"

#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Hands out a record with every map and region closed; the bytes are cleared explicitly so that
// the tests do not depend on what the constructor leaves in them.
cMapRegion Zeroed()
{
    cMapRegion kMaps;
    std::memset(kMaps.GetBytes(), 0, nLimit::Map);
    return kMaps;
}

// Takes a copy of all the bytes, so that a test can compare the whole record before and after a
// call.
std::vector<uint8_t> BytesOf(const cMapRegion& kMaps)
{
    return std::vector<uint8_t>(kMaps.GetBytes(), kMaps.GetBytes() + nLimit::Map);
}

} // namespace

// One byte holds a map: bit 7 for the map and the lower bits for its regions. The setters return
// whether they changed something, so a repeat answers false.
TEST(cMapRegion, ARegionOpenedBeforeItsMapReadsClosedAndOpeningTheMapDropsIt)
{
    cMapRegion kMaps = Zeroed();
    EXPECT_TRUE(kMaps.SetOpenRegion(5, 2));
    EXPECT_FALSE(kMaps.IsOpened(5, 2)) << "the map is not opened";
    EXPECT_FALSE(kMaps.IsOpened(5));
    // Region 2 is bit 2: 1 << 2 = 0x04. It is stored although the map bit is still missing.
    EXPECT_EQ(kMaps.GetBytes()[5], 0x04);

    EXPECT_TRUE(kMaps.SetOpenMap(5));
    // The byte is replaced, not combined; keeping the region would have given 0x84. A map
    // therefore has to be opened before its regions.
    EXPECT_EQ(kMaps.GetBytes()[5], 0x80) << "the region bit is gone";
    EXPECT_FALSE(kMaps.IsOpened(5, 2));
    EXPECT_FALSE(kMaps.SetOpenMap(5)) << "already opened";

    EXPECT_TRUE(kMaps.SetOpenRegion(5, 2));
    EXPECT_TRUE(kMaps.IsOpened(5, 2));
    EXPECT_FALSE(kMaps.SetOpenRegion(5, 2)) << "already opened";
    EXPECT_FALSE(kMaps.IsOpened(5, 3));
}

// Regions run from 0 to 6. Bit 7 belongs to the map, so without the limit region 7 would read the
// map's own bit as an open region.
TEST(cMapRegion, RegionSevenIsNeverOpenEvenWithEveryBitSet)
{
    cMapRegion kMaps = Zeroed();
    kMaps.GetBytes()[5] = 0xFF;
    EXPECT_TRUE(kMaps.IsOpened(5, 6));
    EXPECT_FALSE(kMaps.IsOpened(5, 7));
    EXPECT_FALSE(kMaps.IsOpened(5, -1));
}

// Each row makes one call with a bad number and expects a false result, an unchanged record and
// exactly one message box with the given text.
TEST(cMapRegion, NumbersOutsideTheRecordAreReportedOnceAndTouchNothing)
{
    struct sCase
    {
        const char* szWhat;
        // The lambdas capture nothing, so they convert to this plain pointer.
        bool (*pfnCall)(cMapRegion&);
        const wchar_t* szLocation;
        const wchar_t* szCondition;
        const wchar_t* szContent;
    };
    const sCase kCases[] = {
        {"IsOpened (192)", [](cMapRegion& k) { return k.IsOpened(192); }, L".\\cMapRegion.cpp(24) : cMapRegion::IsOpened",
         L"nMapNo<nLimit::Map", L"nMapNo:192 limit:192"},
        {"IsOpened (192, 0)", [](cMapRegion& k) { return k.IsOpened(192, 0); },
         L".\\cMapRegion.cpp(40) : cMapRegion::IsOpened", L"nMapNo<nLimit::Map", L"nMapNo:192 limit:192"},
        {"SetOpenMap (192)", [](cMapRegion& k) { return k.SetOpenMap(192); },
         L".\\cMapRegion.cpp(65) : cMapRegion::SetOpenMap", L"nMapNo<nLimit::Map", L"nMapNo:192 limit:192"},
        {"SetOpenRegion (192, 0)", [](cMapRegion& k) { return k.SetOpenRegion(192, 0); },
         L".\\cMapRegion.cpp(79) : cMapRegion::SetOpenRegion", L"nMapNo<nLimit::Map", L"nMapNo:192 limit:192"},
        {"SetOpenMap (-1)", [](cMapRegion& k) { return k.SetOpenMap(-1); },
         L".\\cMapRegion.cpp(65) : cMapRegion::SetOpenMap", L"nMapNo<nLimit::Map", L"nMapNo:-1 limit:192"},
        {"SetOpenRegion (5, 7)", [](cMapRegion& k) { return k.SetOpenRegion(5, 7); },
         L".\\cMapRegion.cpp(80) : cMapRegion::SetOpenRegion", L"nRegionNo<nLimit::Region", L"nRegionNo:7 limit:7"},
    };
    for (const sCase& kCase : kCases) {
        // Stands in for the message box and answers IDIGNORE, so the call carries on and returns
        // instead of waiting for a user.
        test::MessageBoxRecorder kBoxes(IDIGNORE);
        cMapRegion kMaps = Zeroed();
        // Opens map 5, so that in the last row the region number is the only thing wrong.
        kMaps.GetBytes()[5] = 0x80;
        const std::vector<uint8_t> kBefore = BytesOf(kMaps);

        EXPECT_FALSE(kCase.pfnCall(kMaps)) << kCase.szWhat;
        EXPECT_EQ(BytesOf(kMaps), kBefore) << kCase.szWhat;
        // Must hold before the first box is read below.
        ASSERT_EQ(kBoxes.Count(), 1u) << kCase.szWhat;
        const std::wstring kText = kBoxes.Boxes()[0].text;
        // The labels mean location, condition and content. The whole text is compared, spaces and
        // line breaks included.
        EXPECT_EQ(kText, std::wstring(L"위치 : ") + kCase.szLocation + L"   \n\n조건 : " + kCase.szCondition +
                             L"\n\n내용 : " + kCase.szContent + L"   \n")
            << kCase.szWhat;
    }
}
