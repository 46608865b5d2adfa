#pragma once
// What the element tab's tests add to the partner status window's fixture: the item table with the chip
// items and the two chip maps (attribute index to chip, natural-element index to chip), written by the
// project's table writer and loaded as g_pItemMng for the object's lifetime, and the partner's progress
// values set as the server's record sets them.

#include "PelkoStatusTestSupport.h"

#include "client/table/CsItemMng.h"

#include "support/TempDir.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace test {

// The chip items: the attribute chips of indexes 0-2 and the natural-element chips of indexes 0-9.
enum : int32_t { kAttributeChipFirst = 7001, kElementChipFirst = 7101 };
// Chipsets for the device's chip slots, always in the table.
enum : uint32_t {
    kChipsetAny = 7201,        // kChipSkillAny
    kChipsetFamily = 7202,     // kChipSkillFamily
    kChipsetHighLevel = 7203,  // kChipSkillAny, for a tamer of level 99
};

class ChipItemTable
{
public:
    // The maps' values in index order (0: no item under that index).
    ChipItemTable(const std::vector<int32_t>& kAttributeChips, const std::vector<int32_t>& kElementChips);
    ChipItemTable();  // every chip of both maps
    ~ChipItemTable();
    ChipItemTable(const ChipItemTable&) = delete;
    ChipItemTable& operator=(const ChipItemTable&) = delete;

    // The name the table gives a chip item.
    static std::wstring NameOf(int32_t nItem);

private:
    TempDir m_kDir;
    CsItemMng m_kItems;
    CsItemMng* m_pSaved;
};

class PelkoChipTest : public PelkoStatusTest {
protected:
    void SetUp() override;

    // The partner's attribute values of types 2, 3 and 4.
    void SetAttributes(uint16_t nType2, uint16_t nType3, uint16_t nType4);
    // The partner's natural-element values (slot, value); the others 0.
    void SetElements(std::initializer_list<std::pair<int, uint16_t>> kValues);
    // The partner takes a form: the window follows as the partner object tells it.
    void Become(uint32_t nCreature);
    // Opens the window on the element tab, after one frame.
    cPelkoStatus* OpenElementTab();
    void Frame();
    // A left click at a window point (hover, press, release).
    void Click(CsPoint kWindowPoint);

    std::unique_ptr<ChipItemTable> m_pChips;
};

} // namespace test
