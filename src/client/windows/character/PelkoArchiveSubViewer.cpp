/*
 * Starts a partner drag in two steps: a press arms the content's flag, then the pick-up puts the
 * partner's icon on the cursor and replaces the selection.
 */
#include "client/windows/character/PelkoArchiveSubViewer.h"

#include "client/ui/CCursor.h"
#include "client/world/IWorldHost.h"

bool ArmArchiveDrag(CPelkoArchiveContents& kContents)
{
    if (kContents.IsDragArmed())
        return false;
    kContents.SetDragArmed(true);
    // Resetting the button state keeps later readers from handling the same press.
    if (g_pCursor != nullptr)
        g_pCursor->SetButtonState(CCursor::NONE);
    return true;
}

void HoldArchivePelko(CPelkoArchiveContents& kContents, uint32_t nModelID, int nIconId, int nSelectKind,
                      int nSelectValue)
{
    IWorldHost& kHooks = GetWorldHost();
    cCharImage* pPortrait = kHooks.GetPortrait(nModelID);
    if (pPortrait == nullptr || g_pCursor == nullptr)
        return;
    g_pCursor->SetIcon(CCursor::ICON_PARTNER, nIconId, 1, nullptr);
    kContents.ClearSelection();
    kContents.SetSelection(nSelectKind, nSelectValue);
    kHooks.ReleasePortrait(pPortrait);
}
