#pragma once
// The quick evolution bar (window type 9, "QuickEvol"): above the quick slots, one button per next
// evolution of the player's partner (nine at most, eight in battle play) and a ride button while the
// partner's current form can be ridden. A click, a release over a pressed button or the bound key
// checks the evolution on the client, prints why it is refused, and otherwise queues the request for
// the game server (server-sync kind 29; 36 and 37 for riding). The window manager makes the bar with its
// fixed windows; the partner code re-sets it whenever the partner or its evolution states change.
//
// Place: the bar sits at its design position, 44 pixels higher while the extra quick-slot bar is shown;
// the buttons' hit rectangles are kept relative to the design position (their tops 44 smaller with the
// extra bar), so they move with what is drawn.
//
// Files: cQuickEvol.cpp (life, slots, placement, drawing), cQuickEvol_input.cpp (mouse and keys),
// cQuickEvol_use.cpp (the checks and the requests). Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/object/CsC_Object.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/ui/cBaseWindow.h"

#include <array>
#include <cstdint>
#include <memory>

class CPelkoUser;
class CsC_AvObject;
class cButton;
class cImage;
class cSprite;

class cQuickEvol : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_QUICK_EVOL;
    static constexpr const char* kWindowName = "QuickEvol";
    static constexpr int kSlotCount = 9;
    static constexpr int kBattleSlotCount = 8;
    static constexpr int kX = 397;
    static constexpr int kBaseY = 710;
    static constexpr int kRowStep = 44;       // one open-value step and the extra quick-slot bar's lift
    static constexpr int kCell = 29;          // a frame cell, 29 x 29, and the step between cells
    static constexpr int kIconSize = 21;
    static constexpr int kIconCellWidth = 32; // the evolution picture's cells
    static constexpr int kWidth = 261;
    static constexpr int kRideWidth = 290;
    static constexpr int kRideX = 261;
    static constexpr double kEvolutionCooldown = 8.15;
    static constexpr double kRideCooldown = 5.0;
    static constexpr float kRideRange = 400.0f;
    static constexpr int kTooltipWidth = 310;

    // Press states of a slot.
    enum ePRESS : int { PRESS_NONE = 0, PRESS_HOVER = 2, PRESS_DOWN = 3 };
    // Refusals.
    enum eMESSAGE : int {
        MSG_BUSY = 13005,
        MSG_COOLDOWN = 13002,
        MSG_TAMER_LEVEL = 13001,
        MSG_RIDE_COOLDOWN = 13006,
        MSG_REGION = 30110,
        MSG_NO_X = 32001,
        MSG_X_GAUGE = 32002,
        MSG_RIDE_REFUSED = 30017,
        MSG_RIDE_FAR = 30042,
        MSG_RIDE_REGION = 30016,
    };

    struct sSLOT
    {
        std::unique_ptr<cImage> pIcon;
        const CsEvolutionMng::sEVO_LINK* pLink = nullptr;      // the current form's next-evolution record
        const CsEvolutionMng::sEVO_SLOT* pTreeSlot = nullptr;  // the target's slot in the tree
        CsRect kRect;   // relative to the design position
        int nPress = PRESS_NONE;
        bool bEnabled = false;
    };

    cQuickEvol();
    ~cQuickEvol() override;

    // --- the partner ---
    // Rebuilds the slots for the partner (null: none).
    void SetPartner(CPelkoUser* pPartner);
    CPelkoUser* GetPartner() const;

    // --- uses (cQuickEvol_use.cpp) ---
    // Runs the checks of the slot's evolution and queues it; quiet keeps the region message back and
    // skips the item and stat requirements of ordinary evolutions. An index outside 0-8 does nothing.
    void UseSlot(int nIndex, bool bQuiet);
    // Queues request 29 for the slot: the partner's id, the slot index and the target's key.
    void RequestEvolution(int nIndex);
    // Checks and queues a ride (mount) or a dismount request.
    void ToggleRide(bool bMount);
    // The evolution the tamer's dismount waited for (the slot UseSlot was asked for while riding).
    void ActPending();
    // What the fusion evolution request reads: the partner the last request named and its values (the
    // slot index and the target's key).
    CsC_AvObject* GetRequestTarget() const { return m_kRequestTarget.Get(); }
    void GetRequestValues(int32_t& nFirst, int32_t& nSecond) const
    {
        nFirst = m_anRequest[0];
        nSecond = m_anRequest[1];
    }

    // --- shown state ---
    void Highlight(int nButton);      // the slot's hover mask, drawn once
    void StartEvolutionCooldown();    // now on the game clock
    const sSLOT& GetSlot(int i) const { return m_aSlot[static_cast<size_t>(i)]; }
    int GetSlotCountInUse() const { return m_nSlotsInUse; }
    bool IsRideShown() const { return m_bRideShown; }
    cButton* GetRideButton() const { return m_pRide.get(); }
    const CsItemMng::sCOOLDOWN& GetEvolutionCooldown() const { return m_kEvolution; }
    const CsItemMng::sCOOLDOWN& GetRideCooldown() const { return m_kRide; }
    // The tree slot's item requirement (its consumed item: the inventory holds enough) and stat
    // requirement (the partner's intimacy reaches it).
    static bool MeetsRequirements(const CPelkoUser& kPartner, const CsEvolutionMng::sEVO_SLOT& kTree);
    // The lift of the extra quick-slot bar: 44 while it is shown, else 0.
    static int ExtraBarLift();
    // The slot rectangle of index k with the given lift.
    static CsRect SlotRect(int k, int nLift);

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    bool OnLButtonUp(CsPoint kPos) override { return ReleaseButtons(kPos); }
    bool OnRButtonUp(CsPoint kPos) override { return ReleaseButtons(kPos); }
    bool OnHotKey(int nKeyEvent) override;
    void Render() override;
    void ResetDevice() override;

private:
    // --- cQuickEvol.cpp ---
    void ClearSlot(sSLOT& kSlot);
    void BuildSlot(int k, const CPelkoUser& kPartner, const CsEvolutionMng::sEVO_SLOT& kEntry);
    // The bar at its place and the rectangles again.
    void Place();
    void RenderSlot(int k, const CsPoint& kOrigin);

    // --- cQuickEvol_input.cpp ---
    // The cursor relative to the design position.
    CsPoint CursorPoint() const;
    bool ReleaseButtons(CsPoint kPos);

    // --- cQuickEvol_use.cpp ---
    bool CheckRegion(const CPelkoUser& kPartner, bool bQuiet) const;
    bool CheckXEvolution(const CPelkoUser& kPartner, uint32_t nTargetModel) const;
    bool CheckOrdinaryEvolution(const CPelkoUser& kPartner, const CsEvolutionMng::sEVO_SLOT& kTree,
                                uint32_t nTargetModel, bool bQuiet) const;

    std::array<sSLOT, kSlotCount> m_aSlot;
    int m_nSlotsInUse = 0;
    CsC_ObjectRef<CsC_AvObject> m_kPartner;
    std::unique_ptr<cButton> m_pRide;
    bool m_bRideShown = false;
    std::unique_ptr<cSprite> m_pFrame;
    std::unique_ptr<cSprite> m_pFrameX;
    CsPoint m_ptDesign;
    int m_nLift = 0;
    CsItemMng::sCOOLDOWN m_kEvolution;
    CsItemMng::sCOOLDOWN m_kRide;
    int m_nPending = -1;  // the slot waiting for the dismount
    CsC_ObjectRef<CsC_AvObject> m_kRequestTarget;
    int32_t m_anRequest[2] = {};
};
