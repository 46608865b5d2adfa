#pragma once
// The fixture of the bag window's tests: the test fonts, a 1024 x 768 screen, the rich-text pools, the
// cursor, the game events, the real game input (fed key messages), the window manager with the commerce
// group registered and stub windows for the NPC and item windows the bags look at, the tooltip set, the
// player data (84 slots open), an NPC manager for the interaction kind, a character seam that tells the
// partner's battle state, the world hooks the bags answer (as the application wires them) and the item
// table below, all installed while the test runs; the printed messages and the bag's game events are
// recorded.

#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/table/CsItemMng.h"
#include "client/table/cItemData.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInput.h"
#include "client/windows/commerce/cInventory.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpcMng.h"

#include "support/TempDir.h"
#include "support/client/FakeCharacters.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/client/FakeWorldHost.h"
#include "support/ui/FontTestSupport.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace test {

// Items of the bag tests (id = type x 100 + sub type where it can be).
enum : uint32_t {
    kPotion = 5101,        // type 51, stacks of 20, icon 3000
    kSword = 2101,         // type 21, sub type 1
    kSecondSword = 2102,   // type 21, sub type 1
    kLance = 2103,         // type 21, sub type 2
    kRing = 2901,          // type 29
    kChipA = 7001,         // type 70, sub type 1
    kChipB = 7002,         // type 70, sub type 2
    kOtherChip = 7101,     // type 71
    kTicket = 8801,        // type 88: drawn without its count
    kStartBound = 6001,    // type 60, first use confirmed with kind 1
    kStartFree = 6002,     // type 60, kind 0
    kStartOther = 6003,    // type 60, kind 5
    kBattleItem = 5102,    // type 51, not usable in battle
};

// A window the bags or the trade look at, as a plain window of its type (the creator of type N: MakeStub<N>).
class StubWindow : public cBaseWindow
{
public:
    explicit StubWindow(int nType) : m_nType(nType) {}
    ~StubWindow() override { DeleteScript(); }
    int GetWindowType() const override { return m_nType; }
    void Destroy() override { DeleteScript(); }
    void Create(int) override
    {
        if (BeginCreate())
            InitScript(nullptr, 0, 0, 10, 10, false);
    }
    void Update(float*) override {}
    void Render() override {}
    void ResetDevice() override {}

private:
    int m_nType;
};

template <int N> cBaseWindow* MakeStub()
{
    return new StubWindow(N);
}

class InventoryTables
{
public:
    InventoryTables();
    ~InventoryTables();
    InventoryTables(const InventoryTables&) = delete;
    InventoryTables& operator=(const InventoryTables&) = delete;

private:
    TempDir m_kDir;
    CsItemMng m_kItems;
    CsItemMng* m_pSaved = nullptr;
};

class InventoryTest : public FontTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a bag through the window manager (sub id and open value = bag); asserts it exists.
    cInventory* OpenBag(int nBag);
    // Opens one of the stub windows (54, 55, 56, 57, 58, 60, 64, 73, 74, 75, 77, 134, 136, 146).
    void OpenStub(int nType);
    // An inventory slot holding count items.
    cItemData& Put(int32_t nIndex, uint32_t nItemID, uint32_t nCount = 1);
    cItemData& Slot(int32_t nIndex) { return *m_pData->GetInven().GetSlot(nIndex); }
    static cItemData Item(uint32_t nItemID, uint32_t nCount = 1);
    // The screen centre of a bag's slot.
    static CsPoint SlotCentre(const cInventory& kBag, int nSlot);
    // The cursor at a screen point in a button state, then the bag's mouse pass; its answer.
    int Mouse(cInventory& kBag, CsPoint kScreen, int nState);
    int MouseOnSlot(cInventory& kBag, int nSlot, int nState) { return Mouse(kBag, SlotCentre(kBag, nSlot), nState); }
    // Key messages to the game input.
    void KeyDown(uint32_t uKey, bool bExtended = false);
    void KeyUp(uint32_t uKey, bool bExtended = false);
    // The NPC manager's interaction kind (the NPC or item window in use).
    void SetInteraction(int32_t nKind) { m_kNpcs.SetWindowType(nKind); }
    // How often a code was printed.
    size_t Printed(int nCode) const;

    FakeMessageBoxes m_kMessages;
    // The player's characters as the character seam's fake tells them (only the partner and its battle
    // state are set), and the bags' answers to the world library as the application gives them; both
    // installed by SetUp.
    std::optional<FakeCharacters> m_kSeam;
    std::optional<FakeWorldHost> m_kWorldHost;
    std::unique_ptr<InventoryTables> m_pTables;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<GameEventMng> m_pEvents;
    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<cGameInput> m_pInput;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<cTooltipMng> m_pTooltips;
    std::unique_ptr<CDataMng> m_pData;
    CNpcMng m_kNpcs;
    // The bags' game events: id to the inventory indexes they carried.
    std::map<int, std::vector<int32_t>> m_kEvents;

private:
    void SendKey(uint32_t uMessage, uint32_t uKey, bool bExtended);
    void OnIndexEvent94(void* pPayload) { m_kEvents[94].push_back(*static_cast<int32_t*>(pPayload)); }
    void OnIndexEvent105(void* pPayload) { m_kEvents[105].push_back(*static_cast<int32_t*>(pPayload)); }

    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    std::map<int, UI::WindowCreator> m_kSavedCreators;
    CDataMng* m_pSavedData = nullptr;
    CNpcMng* m_pSavedNpcs = nullptr;
};

} // namespace test
