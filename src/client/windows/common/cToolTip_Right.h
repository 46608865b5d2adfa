#pragma once
// The fixed panel in the bottom-right corner that describes the world object under the mouse: a dropped
// item, another player's tamer or partner, a monster or an NPC. The world's mouse-over asks for it every
// frame an object is under the cursor (while the player's setting shows it); it keeps the tooltip's
// delay, request and drawing rules, sits 20 pixels from the right edge and 47 above the bottom, and is
// never moved sideways. The target is kept as the object and its 16-bit id: an object recycled at the
// same address is another target. Main thread only.

#include "client/windows/common/cTooltip.h"

class CItem;
class CsC_AvObject;

class cToolTip_Right : public cTooltip
{
public:
    static constexpr int kRightMargin = 20;
    static constexpr int kBottomMargin = 47;
    static constexpr int kWrap = 500;
    static constexpr int kGuildWrap = 200;

    cToolTip_Right() = default;
    ~cToolTip_Right() override = default;

    void Delete() override;
    void Create() override;  // the tooltip's, with no target
    void Render() override;  // at its own anchor, exactly
    void ResetDevice() override;
    void Update(float fDeltaTime) override;

    // Sets or refreshes the content for the hovered object: the same target only renews the request; any
    // other rebuilds and restarts the delay. An object of a kind without information (the player's own
    // characters, shop employees, anything else) clears the target and shows nothing.
    void SetTargetInfo(CsC_AvObject* pObject);

    CsC_AvObject* GetTarget() const { return m_pTarget; }

private:
    // Whether the party query says the player is not in a party; false without a party adapter.
    bool IsOutsideParty() const;
    // "획득불가" or "획득가능" (with "스캔가능" for an egg of type 92) for a dropped item.
    void AddPickUpRow(const CItem& kItem, int nItemType);
    void AddLine(const wchar_t* pText, const float (&afColor)[3], int nWrap = kWrap);

    CsC_AvObject* m_pTarget = nullptr;  // not owned
    uint16_t m_nTargetId = 0;
};
