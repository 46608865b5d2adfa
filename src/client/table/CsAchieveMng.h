#pragma once
// The achievement table: the achievements (each can also be worn as a title over a tamer's head) and the
// two-level category tree the achievement window lists (main categories, each with its sub-categories).
//
// File "Achieve.bin" in the bin folder:
//   1. the category tree, depth first from the root: a node is its 64-byte data area (the name, UTF-16),
//      an int32 child count, then each child node in order; the root's own data area is read too. Only
//      two levels hang below the root, so a sub-category with children makes the file malformed;
//   2. a plain section of sINFO (796 bytes) keyed by the uint32 id at offset 0; the later record of an
//      id wins.
//
// One value of an achievement is not in its own file: its quest value is the b value of the first
// condition of the quest of the same id, taken from the quest table (created earlier by the table
// system) as each achievement loads; 0 when there is no such quest or condition.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CsQuestMng;

class CsAchieveMng : public CsTableBase {
public:
    // A node of the category tree; it owns its children. Categories are addressed by position.
    struct sCATEGORY {
        // The child at a zero-based position, appending empty children first until there is one there;
        // null for a negative position.
        sCATEGORY* GetChild(int32_t nIndex);
        // Appends one empty child and returns it.
        sCATEGORY* AddChild();

        wchar_t szName[32] = {};  // the 64-byte data area: at most 31 characters
        std::vector<std::unique_ptr<sCATEGORY>> vecChild;
    };

    struct sINFO {
        uint32_t nID;            // the key
        uint32_t nTitleIcon;     // see GetTitleIconCell
        int16_t nCol10;
        uint8_t nCol11Flag;      // 1 when workbook column 11 is not 0
        uint8_t nPad11;
        wchar_t szName[64];
        wchar_t szDesc[256];
        wchar_t szText3[64];
        int32_t nCol12;
        int32_t nCol14;
        int32_t nQuestValue;     // taken from the quest table while loading
        int32_t nCol22;
    };

    // The cell of a title icon in the 16 × 16 grid of its icon sheet: indexes 1 to 255 are cells of
    // sheet 201, indexes from 300 on are cells of sheet 202 (index − 300). False when the index has no
    // icon: 0, one of 256 to 299 (which would name a cell before the sheet), or a cell past either sheet.
    static bool GetTitleIconCell(uint32_t nTitleIcon, int32_t& nSheet, int32_t& nRow, int32_t& nColumn);

    // The achievement of an id, or null.
    const sINFO* FindAchieve(uint32_t nID) const;
    bool HasAchieve(uint32_t nID) const;
    const CsRecordMap<sINFO>& GetAchieveMap() const { return m_mapAchieve; }
    // The root of the category tree; its children are the main categories in order.
    const sCATEGORY& GetRootCategory() const { return m_kRoot; }

    // Frees every achievement, then every node below the root.
    void Delete() override;

protected:
    const char* _GetFileName() const override { return "Achieve.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    // Workbook "QV_Achieve", two header rows per sheet: "Data" (main categories from column 0 to the
    // first id 0, sub-categories of main category j from column 3 + 3j), then "QV_Achieve". A sheet that
    // does not open shows "Table : <path>, Sheet : <sheet> - 파일이 존재 하지 않습니다." and is skipped.
    bool _LoadExcel() override;

private:
    // Reads a node's data area, count and children; nDepth counts the levels below the root.
    static bool _ReadCategory(CsTableReader& kReader, sCATEGORY& kNode, int nDepth);
    // The quest value of an achievement id from the quest table.
    static int32_t _GetQuestValue(const CsQuestMng* pQuestMng, uint32_t nID);
    void _LoadCategoryExcel(const char* szPath);
    void _LoadAchieveExcel(const char* szPath);

    CsRecordMap<sINFO> m_mapAchieve;
    sCATEGORY m_kRoot;
};

static_assert(sizeof(CsAchieveMng::sINFO) == 796);
static_assert(offsetof(CsAchieveMng::sINFO, nTitleIcon) == 4);
static_assert(offsetof(CsAchieveMng::sINFO, nCol10) == 8);
static_assert(offsetof(CsAchieveMng::sINFO, nCol11Flag) == 10);
static_assert(offsetof(CsAchieveMng::sINFO, szName) == 12);
static_assert(offsetof(CsAchieveMng::sINFO, szDesc) == 140);
static_assert(offsetof(CsAchieveMng::sINFO, szText3) == 652);
static_assert(offsetof(CsAchieveMng::sINFO, nCol12) == 780);
static_assert(offsetof(CsAchieveMng::sINFO, nCol14) == 784);
static_assert(offsetof(CsAchieveMng::sINFO, nQuestValue) == 788);
static_assert(offsetof(CsAchieveMng::sINFO, nCol22) == 792);
static_assert(sizeof(CsAchieveMng::sCATEGORY::szName) == 64);

extern CsAchieveMng* g_pAchieveMng;
