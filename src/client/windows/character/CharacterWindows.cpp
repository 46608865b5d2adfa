/*
 * Registers the character windows and gives other code plain functions to reach the tamer and
 * partner status windows without holding a pointer to them. Each of these functions looks its
 * window up anew on every call and does nothing when the lookup returns null, so callers need not
 * check whether the window is there. The tamer functions use the general lookup, the partner ones
 * the lookup for shown windows.
 */
#include "client/windows/character/CharacterWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/CPelkoArchiveViewer.h"
#include "client/windows/character/EnchantWindows.h"
#include "client/windows/character/EvolutionStoreWindows.h"
#include "client/windows/character/HatchingWindows.h"
#include "client/windows/character/OvrelWindows.h"
#include "client/windows/character/SealWindows.h"
#include "client/windows/character/cAchieve.h"
#include "client/windows/character/cEncyclopedia.h"
#include "client/windows/character/cEncyclopedia_Statistics.h"
#include "client/windows/character/cPelkoStatus.h"
#include "client/windows/character/cTamerStatus.h"

namespace {

cTamerStatus* FindTamerStatus()
{
    return cGameInterface::GetWindowSafe<cTamerStatus>();
}

} // namespace

void RegisterCharacterWindows()
{
    RegisterWindow<cTamerStatus>();
    RegisterWindow<cEncyclopedia>();
    RegisterWindow<cPelkoStatus>();
    RegisterWindow<CPelkoArchiveViewer>();
    RegisterWindow<cEncyclopedia_Statistics>();
    RegisterWindow<cAchieve>();
    // The calls from here on register whole groups of windows, each group listing its own classes
    // elsewhere.
    RegisterSealWindows();
    RegisterEnchantWindows();
    RegisterEvolutionStoreWindows();
    RegisterHatchingWindows();
    RegisterOvrelWindows();
}

void CloseTamerDeleteDialog()
{
    if (cTamerStatus* pWindow = FindTamerStatus())
        pWindow->CloseDeleteDialog();
}

void RefreshTamerNameAndGuild()
{
    if (cTamerStatus* pWindow = FindTamerStatus())
        pWindow->RefreshNameAndGuild();
}

void RefreshPartnerStatusWindow()
{
    if (auto* pWindow = cGameInterface::GetShownWindowSafe<cPelkoStatus>())
        pWindow->OnPartnerChanged();
}

// The new creature's id is handed on to the window, unlike in the other partner functions, which
// pass nothing.
void SetPartnerStatusCreature(uint32_t nCreatureId)
{
    if (auto* pWindow = cGameInterface::GetShownWindowSafe<cPelkoStatus>())
        pWindow->OnPartnerEvolved(nCreatureId);
}

// The argument is ignored, so the partner must hold its new level before this is called; otherwise
// the window would show the old one.
void SetPartnerStatusLevel(int32_t /*nLevel*/)
{
    // The level is read from the partner, which holds the new one already.
    if (auto* pWindow = cGameInterface::GetShownWindowSafe<cPelkoStatus>())
        pWindow->RefreshPartnerLevel();
}

void RefreshPartnerStatusHeight()
{
    if (auto* pWindow = cGameInterface::GetShownWindowSafe<cPelkoStatus>())
        pWindow->RefreshPartnerHeight();
}

void ShowPartnerStatusEvolutionPage()
{
    if (auto* pWindow = cGameInterface::GetShownWindowSafe<cPelkoStatus>())
        pWindow->ShowEvolutionPanel();
}
