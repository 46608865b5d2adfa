#pragma once
// The egg scan window (type 58, "OvrelScan"): a stack of scannable items (an entry of the item table's scan
// map and a scannable kind) placed in its slot is scanned one item after the other, each scan a 1.5 s bar
// and one request (3922) that costs the fee of one scan, until the stack is used up, money or bag room runs
// out or the player cancels. The last five results stand in five cells (the egg trade model keeps them).
// The help arrow bobs over the window while the quest's scan guide shows it. Shared behaviour:
// cOvrelWindow.h. Files: cOvrel_Scan.cpp (building, the checks, the scan and its answer), the search and
// the arrow in cOvrel_Scan_search.cpp.

#include "client/network/port/WindowTypes.h"
#include "client/windows/character/cOvrelWindow.h"

#include <array>
#include <cstdint>

class cInventoryItemTaker;
class cSprite;

class cOvrel_Scan final : public cOvrelWindow
{
public:
    static constexpr int kWindowType = WT_OVREL_SCAN;
    // RegisterWindow's role: the bag's item taker while this window is shown (OvrelWindows.cpp).
    static cInventoryItemTaker* ItemTaker();
    static constexpr int kHeight = 210;
    static constexpr int kPortableSubType = 4;
    // The kinds (item type / 100) that can be scanned.
    static constexpr std::array<int, 9> kScanKinds = {67, 68, 69, 92, 93, 150, 161, 193, 195};
    static constexpr int kRefusedKind = 93;  // has a scan entry but is refused at the start
    // The help arrow bobs between these heights at kArrowSpeed pixels a second.
    static constexpr float kArrowTop = 55.0f;
    static constexpr float kArrowBottom = 67.0f;
    static constexpr float kArrowX = 112.0f;
    static constexpr float kArrowSpeed = 20.0f;
    static constexpr int kArrowSize = 25;
    // Messages.
    static constexpr int kMsgNotScannable = 11002;
    static constexpr int kMsgNoMoney = 11003;
    static constexpr int kMsgBagFull = 11015;
    static constexpr int kMsgRefused = 20079;  // the item's name

    cOvrel_Scan();

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    void Destroy() override;  // the results go too

    // --- cOvrelWindow ---
    int32_t AutoSearch() override;

    // Whether the placed stack can be scanned now: false without a message for nothing placed or a missing
    // result record; 11002 without a scan entry; 11015 without room (one more slot when one item is
    // left); 11003 when the money is short of the fee.
    bool CanStartScan();
    void StartScan();
    // The server accepted a scan (before the results): the window works again, one item less.
    void OnScanResult();
    // After the results: the next scan runs when it can, else the window goes idle.
    void ContinueScan();
    void ShowHelpArrow(bool bOn);

    // --- what tests read ---
    bool IsArrowAnimating() const { return m_bArrowAnimating != 0; }
    float GetArrowY() const { return m_fArrowY; }
    int32_t GetArrowDirection() const { return m_nArrowDirection; }
    cSprite* GetArrow() const { return m_pArrow; }
    // Whether an item of the id can be scanned (a scan entry and a scannable kind).
    static bool IsScannable(uint32_t nItemID);

private:
    void CreateExtras() override;
    bool TakesItem(uint32_t nItemID) const override { return IsScannable(nItemID); }
    int NotTakenCode() const override { return kMsgNotScannable; } // no scan entry, or another kind
    void LockSlot(int32_t nIndex) override;
    void UnlockSlot() override;
    void ShowRegistered() override;
    void OnIdle(bool bWasRunning) override;
    void OnStartButton() override;
    bool CanRun() override;
    bool SendRequest() override;
    void UpdateExtras(float fElapsed) override;
    bool HoverExtras(CsPoint kPoint) override;
    void RenderExtras(CsPoint kRoot) override;

    uint8_t m_bArrowAnimating = 0;
    int32_t m_nArrowDirection = 1;
    float m_fArrowY = kArrowTop;
    cSprite* m_pArrow = nullptr;  // owned by the script
};
