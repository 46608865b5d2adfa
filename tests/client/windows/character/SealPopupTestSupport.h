#pragma once
// What the seal popups' tests share (unsealing 139, resealing 140): the seal master window's fixture (window
// manager with the character group, the seal model, the player data, cursor, tooltips) with two seals, Wolf
// and Bear, whose card items stack to 50; the item table written by the project's table writer with the
// cards (type 190), unseal items (191, subtypes 1 and 2), reseal items (192, subtype 1) and a clone (55);
// the printed codes with the names they name, the chat lines, the font and the second font.

#include "SealWindowSupport.h"

#include "client/table/CsItemMng.h"
#include "client/windows/character/cCardIdentify.h"
#include "client/windows/character/cCardReSeal.h"

#include "support/TempDir.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {

// Seal ids are the card items' ids.
constexpr int32_t kWolfSeal = 9001;
constexpr int32_t kBearSeal = 9002;
constexpr uint16_t kWolfCardID = 0x1234;
constexpr uint16_t kBearCardID = 22;
constexpr uint32_t kUnsealItem = 19101;      // type 191, subtype 1
constexpr uint32_t kUnsealItemBig = 19103;   // type 191, subtype 1 (a later id)
constexpr uint32_t kUnsealOther = 19102;     // type 191, subtype 2
constexpr uint32_t kResealItem = 19201;      // type 192, subtype 1
constexpr uint32_t kCloneItem = 5501;        // type 55, subtype 1
constexpr uint32_t kCardStack = 50;          // the cards' stack limit

class SealPopupTest : public FontTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An inventory slot holding count items (the open slots as set, 84 by default).
    cItemData& PutItem(int32_t nIndex, uint32_t nItemID, uint32_t nCount);
    cItemData& Slot(int32_t nIndex) { return *g_pDataMng->GetInven().GetSlot(nIndex); }
    // Window 139 opened on an inventory index, window 140 opened and set up (as the picker does).
    cCardIdentify* OpenUnseal(int32_t nIndex);
    cCardReSeal* OpenReseal(int32_t nSealID, int32_t nCount);
    cCardIdentify* Unseal() const;
    cCardReSeal* Reseal() const;
    // A click (rest, press, release) on a button of the window; the cursor rests afterwards.
    void Click(cBaseWindow* pWindow, const cWindow* pButton);
    // The cursor at a window point in a state, then the window's mouse pass; its answer.
    int WindowMouse(cBaseWindow* pWindow, CsPoint kWindowPoint, int nState);
    // The printed codes and the name each printing named (empty for none).
    const std::vector<std::pair<int, std::wstring>>& Printed() const { return m_kPrinted; }
    // The chat lines' texts.
    std::vector<std::wstring> ChatLines() const;
    int32_t SealCount(int32_t nSealID) const;

    GameEventRecorder m_kEvents;
    FakeMessageBoxes m_kMessages;
    SealWindowFixture m_kFixture;

private:
    TempDir m_kItemFolder;
    CsItemMng m_kItems;
    CsItemMng* m_pSavedItems = nullptr;
    std::vector<std::pair<int, std::wstring>> m_kPrinted;
};

} // namespace test
