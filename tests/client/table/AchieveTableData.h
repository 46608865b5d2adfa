#pragma once
// Achievement categories and achievements written both as "Achieve.bin" and as the "QV_Achieve" workbook,
// for the achievement table's tests and the start-up's.

#include "client/table/CsAchieveMng.h"

#include "TableTestFolder.h"
#include "support/TableFileWriter.h"
#include "support/workbook/WorkbookWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace achieve_data {

using table_test::SetText;

using sINFO = CsAchieveMng::sINFO;
using sCATEGORY = CsAchieveMng::sCATEGORY;

// A category node as the file writes it, children included.
struct Node {
    Node(std::wstring kNodeName, std::vector<Node> vecChildren = {})
        : kName(std::move(kNodeName)), vecChild(std::move(vecChildren))
    {
    }

    std::wstring kName;
    std::vector<Node> vecChild;

    void Write(test::TableFileWriter& kFile) const
    {
        kFile.Bytes().FixedWide(kName, 32);
        kFile.Count(static_cast<int32_t>(vecChild.size()));
        for (const Node& kChild : vecChild)
            kChild.Write(kFile);
    }
};

inline sINFO Achieve(uint32_t nID, const wchar_t* szName, int32_t nStoredQuestValue = 999)
{
    sINFO kAchieve{};
    kAchieve.nID = nID;
    SetText(kAchieve.szName, szName);
    kAchieve.nQuestValue = nStoredQuestValue;
    kAchieve.nCol22 = 22;
    return kAchieve;
}

inline std::string AchieveFile(const Node& kRoot, const std::vector<sINFO>& vecAchieve)
{
    test::TableFileWriter kFile;
    kRoot.Write(kFile);
    kFile.PlainSection(vecAchieve);
    return kFile.Str();
}

inline Node SampleTree()
{
    return { L"root", { { L"전투", { { L"사냥" }, { L"보스" }, { L"레이드" } } }, { L"수집", {} } } };
}

// The "QV_Achieve" workbook: the categories of SampleTree in the "Data" sheet, then an id 0 and a row
// never read; the achievements in the "QV_Achieve" sheet, with their texts in the Korean columns or in
// the others, then an id 0 that is skipped.
inline test::WorkbookWriter AchieveWorkbook(const std::vector<sINFO>& kAchieves, bool bKorean)
{
    // Main categories 5 and 7 (column 0), then 0: whatever follows is not read. Main category 0 has
    // three sub-categories in columns 3 and 4, main category 1 none (column 6 reads 0 on row 3).
    test::WorkbookWriter kBook;
    kBook.Sheet(L"Data").Row(0, { L"head" }).Row(1, { L"head" });
    kBook.Row(2, { 5, L"전투", test::Cell(), 1, L"사냥", test::Cell(), 0 });
    kBook.Row(3, { 7, L"수집", test::Cell(), 2, L"보스" });
    kBook.Row(4, { 0, L"", test::Cell(), 3, L"레이드" });
    kBook.Row(5, { 9, L"never read" });
    kBook.Sheet(L"QV_Achieve").Row(0, { L"head" }).Row(1, { L"head" });
    int nRow = 2;
    for (const sINFO& k : kAchieves) {
        std::vector<test::Cell> kRow(23);
        kRow[0] = k.nID;
        kRow[bKorean ? 2 : 1] = L"other language: not read";
        kRow[bKorean ? 1 : 2] = std::wstring(k.szName);
        kRow[bKorean ? 4 : 5] = std::wstring(k.szDesc);
        kRow[bKorean ? 6 : 7] = std::wstring(k.szText3);
        kRow[9] = k.nTitleIcon;
        kRow[10] = k.nCol10;
        kRow[11] = k.nCol11Flag ? 3 : 0;
        kRow[12] = k.nCol12;
        kRow[14] = k.nCol14;
        kRow[22] = k.nCol22;
        kBook.Row(nRow++, kRow);
    }
    kBook.Row(nRow, { 0, L"id 0: skipped" });
    return kBook;
}

// The main categories and their sub-categories bear the same names.
inline void ExpectSameCategories(const sCATEGORY& kFileRoot, const sCATEGORY& kBookRoot)
{
    ASSERT_EQ(kBookRoot.vecChild.size(), kFileRoot.vecChild.size());
    for (size_t i = 0; i < kFileRoot.vecChild.size(); ++i) {
        EXPECT_STREQ(kBookRoot.vecChild[i]->szName, kFileRoot.vecChild[i]->szName);
        ASSERT_EQ(kBookRoot.vecChild[i]->vecChild.size(), kFileRoot.vecChild[i]->vecChild.size()) << i;
        for (size_t k = 0; k < kFileRoot.vecChild[i]->vecChild.size(); ++k)
            EXPECT_STREQ(kBookRoot.vecChild[i]->vecChild[k]->szName, kFileRoot.vecChild[i]->vecChild[k]->szName);
    }
}

} // namespace achieve_data
