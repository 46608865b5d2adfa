#pragma once
// The fixture of the icon renderer's tests: the font set-up (the numerals and labels need the first
// font), a renderer that keeps a copy of every drawn screen polygon (one sprite serves many draws, so
// the copy is taken when it is drawn), an item table and a base table written with the table writer and
// installed as the table globals, the sheet pictures the tests read written at the table's sizes, and
// the icon renderer created. Everything is put back afterwards.

#include "support/ui/FontTestSupport.h"

#include "client/table/CsBaseMng.h"
#include "client/table/CsItemMng.h"
#include "client/ui/cIcon.h"

#include <string>
#include <vector>

namespace test {

// One drawn polygon: the shape, its vertices in screen pixels and its texture coordinates.
struct sDRAWN
{
    const void* pShape = nullptr;
    std::vector<NiPoint2> kPixels;
    std::vector<NiPoint2> kUV;  // empty for a polygon without texture coordinates

    int Left() const { return static_cast<int>(kPixels[0].x + 0.5f); }
    int Top() const { return static_cast<int>(kPixels[0].y + 0.5f); }
    int Width() const { return static_cast<int>(kPixels[2].x - kPixels[0].x + 0.5f); }
    int Height() const { return static_cast<int>(kPixels[2].y - kPixels[0].y + 0.5f); }
};

class PolygonRecorder : public TestRenderer {
public:
    std::vector<sDRAWN> m_kPolygons;

protected:
    void Do_RenderShape(NiTriShape* pShape) override;
};

// The item table and the base table of the icon tests, written with the table writer into a folder of
// their own, loaded and installed as g_pItemMng and g_pBaseMng; the globals are put back by Restore.
class IconTables {
public:
    // Items: icon numbers, grades and time groups.
    static constexpr uint32_t ITEM_FLAGGABLE = 100;  // icon 3007, grade 2
    static constexpr uint32_t ITEM_NO_GRADE = 101;   // icon 1005, grade 0
    static constexpr uint32_t ITEM_TIMED = 102;      // icon 1006, grade 1, time group 7 of 10 s
    // Evolution-type names: "A", "B", "C" under the keys 2, 5 and 9 (written out of order).

    void Install();  // asserts the loads
    void Restore();

private:
    TempDir m_kFolder;
    CsItemMng m_kItemMng;
    CsBaseMng m_kBaseMng;
    CsItemMng* m_pSavedItemMng = nullptr;
    CsBaseMng* m_pSavedBaseMng = nullptr;
};

// A slot record holding an item and a count, with the flag byte.
cItemData IconSlot(uint32_t nItemId, uint32_t nCount, uint8_t nFlag = 0);

class IconTest : public FontTest {
protected:
    static constexpr uint32_t ITEM_FLAGGABLE = IconTables::ITEM_FLAGGABLE;
    static constexpr uint32_t ITEM_NO_GRADE = IconTables::ITEM_NO_GRADE;
    static constexpr uint32_t ITEM_TIMED = IconTables::ITEM_TIMED;

    void SetUp() override;
    void TearDown() override;

    // The drawn polygons since the last Clear.
    const std::vector<sDRAWN>& Drawn() const { return m_spRecorder->m_kPolygons; }
    void Clear() { m_spRecorder->m_kPolygons.clear(); }
    // The quad of a sheet, state sprite or text as the renderer sees it.
    static const void* SheetShape(int nSheet);
    static const void* StateShape(int nIndex);
    static const void* NumeralShape(int nNumeral);
    static cItemData Slot(uint32_t nItemId, uint32_t nCount, uint8_t nFlag = 0)
    {
        return IconSlot(nItemId, nCount, nFlag);
    }

    NiPointer<PolygonRecorder> m_spRecorder;

private:
    void WriteSheets();

    IconTables m_kTables;
    double m_dSavedGameTime = 0.0;
    float m_fSavedDeltaTime = 0.0f;
};

} // namespace test
