#pragma once
// The fixture of the element check (73) and element attach (74) windows' tests: fonts, screen, cursor,
// window manager, tooltips and player data; an item table written by the project's table writer with
// element items, equipment and the tool items; a player's tamer that records what it is asked to play;
// and the printed messages.

#include "client/object/CsC_AvObject.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/table/CsItemMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/windows/commerce/cElementItem_Attach.h"
#include "client/windows/commerce/cElementItem_Check.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"

#include "support/TempDir.h"
#include "support/client/FakeCharacters.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/ui/FontTestSupport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test {

// Items of the table: id = type x 100 + a number.
enum : uint32_t {
    kElement120 = 12001,  // value 100
    kElement121 = 12101,  // value 301
    kElement122 = 12201,  // value 301
    kElement122b = 12202, // value 100
    kElement123 = 12301,  // value 100
    kElement127 = 12701,  // value 100, binds
    kNotElement = 12801, // type 128
    kHelmet = 2101,       // type 21, 1 socket
    kArmour = 2201,       // type 22, 2 sockets, binds
    kGloves = 2301,       // type 23, 3 sockets
    kTrousers = 2401,     // type 24, 2 sockets
    kHat = 2701,          // type 27, 1 socket
    kBadge = 3101,        // type 31, 1 socket
    kManySockets = 2202,  // type 22, its record says 5 sockets
    kCheckTool = 7706,    // type 77, subtype 6
    kAttachTool = 7707,   // type 77, subtype 7
};

// The player's tamer: what the windows ask it to play.
class ElementTamer : public CsC_AvObject
{
public:
    void SetAnimation(int32_t nAniID, float) override { kAnimations.push_back(nAniID); }
    void* PlaySound(const char* szFile) override
    {
        kSounds.emplace_back(szFile);
        return nullptr;
    }
    bool AddEffect(const char* szFile, float fScale, uint32_t dwFlags, bool) override
    {
        kEffects.push_back(std::string(szFile) + " " + std::to_string(fScale) + " " + std::to_string(dwFlags));
        return true;
    }
    std::vector<int32_t> kAnimations;
    std::vector<std::string> kSounds;
    std::vector<std::string> kEffects;
};

class ElementItemTest : public FontTest {
protected:
    void SetUp() override;
    void TearDown() override;

    cElementItem_Check* OpenCheck(int nValue = 0);
    cElementItem_Attach* OpenAttach(int nValue = 0);
    // An inventory slot holds the item (count, rate byte).
    void PutItem(int nIndex, uint32_t nId, uint32_t nCount = 1, uint8_t nRate = 0);
    cItemData& Slot(int nIndex) { return *m_pData->GetInven().GetSlot(nIndex); }
    void SetMoney(uint64_t nMoney) { m_pData->GetInven().SetMoney(nMoney, false); }
    int64_t Money() const { return m_pData->GetInven().GetMoney().GetTotal(); }
    // The newest printed message code; 0 when none.
    int LastMessage() const { return m_kMessages.kPrinted.empty() ? 0 : m_kMessages.kPrinted.back(); }
    // Every slot in the inventory is taken (by the item of the given id).
    void FillInventory(uint32_t nId);

    FakeMessageBoxes m_kMessages;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<GameEventMng> m_pEvents;
    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<cTooltipMng> m_pTooltips;
    std::unique_ptr<CDataMng> m_pData;
    ElementTamer m_kTamer;
    std::unique_ptr<FakeCharacters> m_pSeam; // the player's tamer and its place
    cElementItem_Check* m_pCheck = nullptr;
    cElementItem_Attach* m_pAttach = nullptr;

private:
    TempDir m_kDir;
    CsItemMng m_kItems;
    CsItemMng* m_pSavedItems = nullptr;
    int m_nSavedCountry = 0;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    CDataMng* m_pSavedData = nullptr;
};

} // namespace test
