/*
 * These tests build light files in memory, load them through CsMapCharLightMng and check which map
 * each light lands in and how many of its values survive. Light fills a record with predictable
 * numbers, WriteLight puts it behind a type word, and the fixture's table loads the resulting
 * bytes. The last test skips the file and calls AddLight directly, where the record's own type
 * decides how much is copied.
 */
#include "client/table/CsMapCharLightMng.h"

#include "TableTestFolder.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kBin = "Data\\Bin\\Korea_Tr";

using sLIGHT = CsMapCharLightMng::sLIGHT;

// Values encode their position, so a shifted read shows up at once: common value i is fBase + i
// and type value i is fBase + 100 + i. With fBase 2, afCommon[9] is 11 and afType[6] is 108. Type
// values beyond the count for nType stay zero from the initialiser.
sLIGHT Light(int32_t nMapId, int32_t nType, float fBase)
{
    sLIGHT kLight{};
    kLight.nMapId = nMapId;
    kLight.nSwitch1 = 1;
    kLight.nSwitch3 = 1;
    kLight.nType = nType;
    for (int i = 0; i < sLIGHT::kCommonCount; ++i)
        kLight.afCommon[i] = fBase + static_cast<float>(i);
    const int nTypeCount = nType == 0 ? sLIGHT::kDirectionalCount : sLIGHT::kPointCount;
    for (int i = 0; i < nTypeCount; ++i)
        kLight.afType[i] = fBase + 100.0f + static_cast<float>(i);
    return kLight;
}

// A light as the file stores it: its type word, then 108 bytes for type 0 or 84 for type 1.
void WriteLight(test::TableFileWriter& kFile, int32_t nWord, const sLIGHT& kLight)
{
    kFile.I32(nWord);
    kFile.Bytes().Bytes(&kLight, nWord == 0 ? CsMapCharLightMng::kDirectionalLightSize
                                             : CsMapCharLightMng::kPointLightSize);
}

class CharLightTest : public table_test::ManagerTest<CsMapCharLightMng> {
protected:
    CharLightTest() : ManagerTest(kBin, "MapCharLight.bin") {}
};

} // namespace

TEST_F(CharLightTest, APointLightIsReadAt84BytesAndTheReaderStaysInStep)
{
    test::TableFileWriter kFile;
    // Two groups: the first holds three lights for maps 7 and 8, the second one more light for map
    // 7.
    kFile.Count(2);
    kFile.Count(3);
    WriteLight(kFile, 0, Light(7, 0, 1.0f));
    WriteLight(kFile, 1, Light(7, 1, 2.0f));
    WriteLight(kFile, 0, Light(8, 0, 3.0f));
    kFile.Count(1);
    WriteLight(kFile, 1, Light(7, 1, 4.0f));
    ASSERT_TRUE(LoadLoose(kFile.Str()));

    const auto& vecMap7 = m_kTable.GetLightList(7).vecLight;
    ASSERT_EQ(vecMap7.size(), 3u) << "groups only structure the file: lights go to their own map";
    EXPECT_EQ(vecMap7[0].nType, 0);
    EXPECT_FLOAT_EQ(vecMap7[0].afType[12], 113.0f) << "a directional light keeps all 13 type values";
    EXPECT_EQ(vecMap7[1].nType, 1);
    EXPECT_FLOAT_EQ(vecMap7[1].afCommon[9], 11.0f);
    EXPECT_FLOAT_EQ(vecMap7[1].afType[6], 108.0f);
    EXPECT_FLOAT_EQ(vecMap7[1].afType[7], 0.0f) << "past its 84 bytes a point light holds nothing";
    EXPECT_FLOAT_EQ(vecMap7[2].afCommon[0], 4.0f);
    EXPECT_EQ(vecMap7[2].nSwitch1, 1);
    EXPECT_EQ(vecMap7[2].nSwitch3, 1);

    const auto& vecMap8 = m_kTable.GetLightList(8).vecLight;
    ASSERT_EQ(vecMap8.size(), 1u) << "the light after the point light was read in step";
    EXPECT_FLOAT_EQ(vecMap8[0].afCommon[0], 3.0f);
    EXPECT_FLOAT_EQ(vecMap8[0].afType[0], 103.0f);

    EXPECT_TRUE(m_kTable.GetLightList(9).vecLight.empty());
    EXPECT_EQ(m_kTable.GetLightMap().size(), 2u) << "asking for a map without lights adds nothing";
}

TEST_F(CharLightTest, ARecordWhoseTypeFieldDisagreesWithItsWordCopiesNothingUnread)
{
    sLIGHT kLight = Light(3, 1, 1.0f);
    // Going by this field would take 108 bytes from a record of which the file holds only 84, so
    // the last six type values must come out zero.
    kLight.nType = 0; // the record claims a directional light, the word a point light
    test::TableFileWriter kFile;
    kFile.Count(1).Count(1);
    WriteLight(kFile, 1, kLight);
    ASSERT_TRUE(LoadLoose(kFile.Str()));
    const auto& vecLight = m_kTable.GetLightList(3).vecLight;
    ASSERT_EQ(vecLight.size(), 1u);
    for (int i = sLIGHT::kPointCount; i < sLIGHT::kDirectionalCount; ++i)
        EXPECT_FLOAT_EQ(vecLight[0].afType[i], 0.0f) << i;
}

TEST_F(CharLightTest, AnUnknownTypeWordOrAShortFileFailsAndLeavesNoLight)
{
    // Both files start with a complete light, so an empty map afterwards shows that lights read
    // before the failure are dropped too.
    test::TableFileWriter kUnknown;
    kUnknown.Count(1).Count(2);
    WriteLight(kUnknown, 0, Light(1, 0, 0.0f));
    WriteLight(kUnknown, 2, Light(1, 0, 0.0f));

    test::TableFileWriter kShort;
    kShort.Count(1).Count(2);
    WriteLight(kShort, 1, Light(1, 1, 0.0f));
    // The second light ends after its type word, with no record behind it.
    kShort.I32(0);

    test::MessageBoxRecorder kBoxes;
    for (const std::string& kBytes : { kUnknown.Str(), kShort.Str() }) {
        EXPECT_FALSE(LoadLoose(kBytes));
        EXPECT_TRUE(m_kTable.GetLightMap().empty());
    }
    // Both failures are silent: Load returns false without a message box.
    EXPECT_EQ(kBoxes.Count(), 0u);
}

TEST(CsMapCharLightMng, AddLightCopiesByTheRecordsOwnType)
{
    CsMapCharLightMng::sMAP_LIGHT kMap;
    kMap.AddLight(Light(1, 0, 1.0f));
    kMap.AddLight(Light(1, 1, 2.0f));
    sLIGHT kPointWithTail = Light(1, 1, 3.0f);
    // Index 12 lies past the seven values of a point light, so the copy must drop it.
    kPointWithTail.afType[12] = 99.0f;
    kMap.AddLight(kPointWithTail);
    ASSERT_EQ(kMap.vecLight.size(), 3u);
    EXPECT_FLOAT_EQ(kMap.vecLight[0].afType[12], 113.0f);
    EXPECT_FLOAT_EQ(kMap.vecLight[1].afType[6], 108.0f);
    EXPECT_FLOAT_EQ(kMap.vecLight[2].afType[12], 0.0f) << "a point light is 84 bytes long";
}
