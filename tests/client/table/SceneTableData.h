/*
 * Makes scenes, their lines and their targets, and writes them as a scene file or as sheet rows
 * for comparison. Line and SceneInfo are the base records, SceneFile joins them into a complete
 * file, and SheetLine with SceneDataRow serves the workbook side. QuestFile adds a quest table
 * that links to scenes, which the fixture can store beside the scene file. ExpectSameScene judges
 * whether two loaded scenes agree.
 */
#pragma once
// Scenes written both as "Scene.bin" and as the "QV_Scene" workbook, for the scene table's tests and the
// start-up's.

#include "client/table/CsSceneDataMng.h"

#include "client/table/CsQuestMng.h"
#include "client/table/FixedText.h"
#include "client/table/TableRow.h"
#include "ProgramRows.h"
#include "TableTestFolder.h"
#include "WorkbookRoundTrip.h"
#include "client/table/WorkbookPath.h"
#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace scene_data {

using table_test::SetText;
using table_test::BuildFile;

constexpr const char* kKoreaBin = "Data\\Bin\\Korea_Tr";

inline CsSceneDataMng::sSCENE_INFO SceneInfo(int32_t nID, const std::wstring& kName)
{
    CsSceneDataMng::sSCENE_INFO k{};
    k.nSceneID = nID;
    SetText(k.szName, kName);
    k.nGroup = 3;
    // Takes the last two digits of a positive id, so scene 130 would get number 30.
    k.nNumber = nID % 100;
    k.nSwitch = 1;
    SetText(k.szText, "cam01");
    return k;
}

// Leaves nValue2 to nValue6 unset; SheetLine fills them when each column has to be told apart.
inline CsSceneDataMng::sSCENE_LINE Line(int32_t nValue, const std::wstring& kText)
{
    CsSceneDataMng::sSCENE_LINE k{};
    k.nValue1 = nValue;
    k.nValue7 = -nValue;
    SetText(k.szText, kText);
    SetText(k.szText1, "motion");
    SetText(k.szText2, std::string(64, 'z'));
    return k;
}

inline CsSceneDataMng::sTARGET Target(int32_t nID, int32_t nModel, float fValue)
{
    CsSceneDataMng::sTARGET k{};
    k.nTargetID = nID;
    k.nModelID = nModel;
    k.fValue1 = 0.5f;
    k.fValue2 = fValue;
    SetText(k.szName, L"타깃");
    return k;
}

// Writes one scene without any overall count; the caller writes the number of scenes first.
inline void WriteScene(test::TableFileWriter& kFile, const CsSceneDataMng::sSCENE_INFO& kInfo,
                const std::vector<CsSceneDataMng::sSCENE_LINE>& vecLines)
{
    kFile.Record(kInfo).PlainSection(vecLines);
}

// Scene 10 with three lines, scene 20 with none, scene 30 twice (the second replaces the first).
inline std::string SceneFile()
{
    test::TableFileWriter kFile;
    // Counts the scenes written, not the distinct ids: 30 is stored twice, so four scenes yield
    // three ids.
    kFile.Count(4);
    WriteScene(kFile, SceneInfo(10, L"첫 장면"), { Line(1, L"안녕"), Line(2, L"second line"), Line(3, L"") });
    WriteScene(kFile, SceneInfo(20, L"empty"), {});
    WriteScene(kFile, SceneInfo(30, L"old"), { Line(7, L"old line") });
    WriteScene(kFile, SceneInfo(30, L"new"), { Line(8, L"new one"), Line(9, L"new two") });
    // Targets follow the last scene. The first and third share model 31001 under different target
    // ids.
    kFile.PlainSection(std::vector{ Target(1, 31001, 1.5f), Target(2, 31002, 2.0f), Target(3, 31001, 9.0f) });
    return kFile.Str();
}

// A quest file holding quests whose four trailing values are their scene links.
inline std::string QuestFile(const std::vector<std::pair<uint32_t, std::array<int32_t, 4>>>& vecQuests)
{
    test::TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(vecQuests.size()));
    for (const auto& [nID, aLinks] : vecQuests) {
        CsQuestMng::sFILE_HEAD kHead{};
        kHead.nQuestID = nID;
        kHead.nKeep = 1;
        kFile.Record(kHead);
        // All eight quest texts left empty: 4188 characters is the sum of their fixed widths,
        // which are stored in full even without text.
        const std::vector<char> kTexts(4188 * sizeof(wchar_t), '\0');
        kFile.Bytes().Bytes(kTexts.data(), kTexts.size());
        // Four empty lists stand before the trailing values, as in a full quest, so the links are
        // found in the right place.
        kFile.Count(0).Count(0).Count(0).Count(0);
        kFile.Count(4);
        for (int32_t nLink : aLinks)
            kFile.I32(nLink);
    }
    return kFile.Str();
}

class SceneDataTableTest : public table_test::ManagerTest<CsSceneDataMng> {
protected:
    SceneDataTableTest() : ManagerTest(kKoreaBin, "Scene.bin") {}

    // Writes a table file of the bin folder by its name (the quest table's file, too).
    void WriteBinFile(const char* szName, const std::string& kBytes)
    {
        WriteLoose(test::TableFileSet().Add(std::string(kKoreaBin) + "\\" + szName, kBytes));
    }
};


inline CsSceneDataMng::sSCENE_LINE SheetLine(int32_t nValue, const std::wstring& kText)
{
    CsSceneDataMng::sSCENE_LINE k = Line(nValue, kText);
    SetText(k.szText2, "cut");
    // Gives each field a number of its own from its distance to nValue1. This relies on the fields
    // lying one after another: for nValue 3 they become 301 to 305.
    for (int32_t* p : { &k.nValue2, &k.nValue3, &k.nValue4, &k.nValue5, &k.nValue6 })
        *p = nValue * 100 + static_cast<int32_t>(p - &k.nValue1);
    return k;
}

// A "scene_data" row: the scene id, then the line's columns.
inline std::vector<test::Cell> SceneDataRow(int32_t nSceneID, const CsSceneDataMng::sSCENE_LINE& k)
{
    // The columns do not follow the field numbers: nValue5 is in column 6, ahead of nValue3 in
    // column 8, and nValue6 in column 10 ahead of nValue4 in 12.
    std::vector<test::Cell> kRow(19);
    kRow[0] = nSceneID;
    kRow[2] = k.nValue1;
    kRow[4] = k.nValue2;
    kRow[8] = k.nValue3;
    kRow[12] = k.nValue4;
    kRow[6] = k.nValue5;
    kRow[10] = k.nValue6;
    kRow[14] = k.nValue7;
    kRow[16] = std::wstring(k.szText1, k.szText1 + std::strlen(k.szText1));
    kRow[17] = std::wstring(k.szText2, k.szText2 + std::strlen(k.szText2));
    kRow[18] = std::wstring(k.szText);
    return kRow;
}

inline void ExpectSameScene(const CsSceneDataMng::sSCENE& a, const CsSceneDataMng::sSCENE& b)
{
    EXPECT_EQ(a.kInfo.nSceneID, b.kInfo.nSceneID);
    EXPECT_EQ(FixedTextView(a.kInfo.szName), FixedTextView(b.kInfo.szName));
    EXPECT_EQ(a.kInfo.nGroup, b.kInfo.nGroup);
    EXPECT_EQ(a.kInfo.nNumber, b.kInfo.nNumber);
    EXPECT_EQ(a.kInfo.nSwitch, b.kInfo.nSwitch);
    EXPECT_STREQ(a.kInfo.szText, b.kInfo.szText);
    // Stops here when the line counts differ, since the loop indexes both lists. Lines are then
    // compared byte for byte, including what follows the end of their texts.
    ASSERT_EQ(a.vecLine.size(), b.vecLine.size());
    for (size_t i = 0; i < a.vecLine.size(); ++i)
        EXPECT_EQ(std::memcmp(&a.vecLine[i], &b.vecLine[i], sizeof(CsSceneDataMng::sSCENE_LINE)), 0) << "line " << i;
}

} // namespace scene_data
