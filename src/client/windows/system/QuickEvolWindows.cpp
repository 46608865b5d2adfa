/*
 * Passes the world's calls on to the quick evolution bar, so callers need neither its class nor a
 * null test. Each function looks the bar up again through GetBar and keeps no pointer between
 * calls.
 */
#include "client/windows/system/QuickEvolWindows.h"

#include "client/windows/system/cQuickEvol.h"

#include "client/ui/cGameInterface.h"
#include "client/world/characters/CPelkoUser.h"

namespace QuickEvolWindows {

cQuickEvol* GetBar()
{
    // The cast gives null both for an absent window and for one of another class.
    return g_pGameIF != nullptr ? dynamic_cast<cQuickEvol*>(g_pGameIF->GetWindow(cQuickEvol::kWindowType)) : nullptr;
}

void SetPartner(CsC_AvObject* pPartner)
{
    if (cQuickEvol* pBar = GetBar())
        pBar->SetPartner(AsPelkoUser(pPartner));
}

void ActPending()
{
    if (cQuickEvol* pBar = GetBar())
        pBar->ActPending();
}

void Highlight(int32_t nButton)
{
    if (cQuickEvol* pBar = GetBar())
        pBar->Highlight(nButton);
}

void StartCooldown()
{
    if (cQuickEvol* pBar = GetBar())
        pBar->StartEvolutionCooldown();
}

CsC_AvObject* GetRequestTarget()
{
    const cQuickEvol* pBar = GetBar();
    return pBar != nullptr ? pBar->GetRequestTarget() : nullptr;
}

void GetRequestValues(int32_t& nFirst, int32_t& nSecond)
{
    // Zeroed first, so without a bar the caller reads 0 and 0, not its old values.
    nFirst = nSecond = 0;
    if (const cQuickEvol* pBar = GetBar())
        pBar->GetRequestValues(nFirst, nSecond);
}

} // namespace QuickEvolWindows
