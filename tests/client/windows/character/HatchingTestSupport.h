#pragma once
// The fixture of the incubator window's and the hatching model's tests: the tamer status window's fixture
// (fonts, screen, cursor, window manager, tooltips, player data, the player's tamer) plus the tables they
// read, written by the project's table writer (eggs, data items, backup disks and the egg records of the
// tactics table), a contents registry holding the hatching model and a tutorial model whose answer the
// test sets, the sound manager and the 84 inventory slots open.

#include "TamerStatusTestSupport.h"

#include "client/shell/contents/ContentsSystem.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsTacticsMng.h"
#include "client/windows/character/MakeTacticsContents.h"
#include "client/windows/character/cMakeTactics.h"

#include "support/TempDir.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace test {

// Items of the item table (id = type x 100 + subtype).
enum : uint32_t {
    kEgg = 9301,            // data 8001 x 2 below level 4 (asks from 3), data 8002 x 1 below level 5
    kEggOneGrade = 9302,    // data 8001 x 1 below level 5, never asks
    kEggUnhatchable = 9303, // no egg record
    kDataLow = 8001,
    kDataMid = 8002,
    kDisk = 17101,          // backup disk, subtype 1
    kWeakDisk = 17102,      // backup disk, subtype 2: no protection from level 4
    kOtherItem = 9001,
    kPortableIncubator = 7701,
};

class HatchingTables
{
public:
    HatchingTables();
    ~HatchingTables();
    HatchingTables(const HatchingTables&) = delete;
    HatchingTables& operator=(const HatchingTables&) = delete;

private:
    TempDir m_kDir;
    CsItemMng m_kItems;
    CsTacticsMng m_kTactics;
    CsItemMng* m_pSavedItems;
    CsTacticsMng* m_pSavedTactics;
};

class HatchingTest : public TamerStatusTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens window 64 through the window manager; asserts it exists.
    cMakeTactics* OpenIncubator();
    // An inventory slot holding count items.
    cItemData& PutItem(int32_t nIndex, uint32_t nItemID, uint32_t nCount = 1);
    cItemData& Slot(int32_t nIndex) { return *m_pData->GetInven().GetSlot(nIndex); }
    // The incubator restored by the server (event 209): an egg of a level and a disk.
    void Restore(uint32_t nEgg, uint32_t nLevel, uint32_t nDisk = 0);
    // The cursor at a window point in a button state, then the incubator's mouse pass.
    int IncubatorMouse(CsPoint kWindowPoint, int nState);
    // A click (press and release) on a button of the incubator window.
    void Click(const cWindow* pButton);
    // From now on the integer arguments of each printed code, read while they live.
    void RecordIntArguments(int nCount);
    // The tutorial model's answer.
    static void SetTutorialRunning(bool bRunning);

    std::unique_ptr<HatchingTables> m_pHatchingTables;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    MakeTacticsContents* m_pContents = nullptr;
    cMakeTactics* m_pIncubator = nullptr;
    std::vector<int32_t> m_kIntArguments;  // of the last printed code (RecordIntArguments)
};

} // namespace test
