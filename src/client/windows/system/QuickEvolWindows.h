#pragma once
// What the world asks of the quick evolution bar (window 9), answered while the bar exists: the
// partner it shows, the evolution the tamer's dismount waited for, the highlight and cooldown it shows,
// and what its last request named (the fusion evolution request reads them). Without the bar each
// gives the "absent" answer.

#include <cstdint>

class CsC_AvObject;
class cQuickEvol;

namespace QuickEvolWindows {

// The bar, when the window manager holds it.
cQuickEvol* GetBar();
// Re-sets the bar for the partner (an object that is not the player's partner: none).
void SetPartner(CsC_AvObject* pPartner);
void ActPending();
void Highlight(int32_t nButton);
void StartCooldown();
CsC_AvObject* GetRequestTarget();
void GetRequestValues(int32_t& nFirst, int32_t& nSecond);

} // namespace QuickEvolWindows
