/*
 * Supplies the sets of callbacks through which the banner parts are made, updated, drawn and
 * destroyed, and registers the banner windows. Each part lives in one global pointer that is null
 * while the part does not exist, so the update and render callbacks test it first. The boss scene
 * has callbacks of its own because it draws by layer and needs a second creation step; the other
 * three share one template.
 */
#include "client/windows/hud/BannerWindows.h"

#include "client/windows/InterfaceParts.h"
#include "client/windows/hud/cAchieveBannerList.h"
#include "client/windows/hud/cBossScene.h"
#include "client/windows/hud/cGlobalMessage.h"
#include "client/windows/hud/cPublicity.h"
#include "client/windows/hud/cRegionBanner.h"

#include "client/ui/IInterfaceHost.h"
#include "client/windows/RegisterWindow.h"

#include <utility>

namespace {

// The handlers' life of a part held by one global: made anew on Create, deleted on Destroy.
template <class T> void Remake(T*& pGlobal)
{
    // Deleting null does nothing, so this serves both a first Create and a repeated one, which
    // replaces the old object.
    delete pGlobal;
    pGlobal = new T;
}

template <class T> void Forget(T*& pGlobal)
{
    delete pGlobal;
    pGlobal = nullptr;
}

} // namespace

sINTERFACE_PART_HANDLERS cBossScene::PartHandlers()
{
    sINTERFACE_PART_HANDLERS kHandlers;
    kHandlers.Create = [] {
        Remake(g_pBossScene);
        g_pBossScene->Create();
    };
    kHandlers.Destroy = [] { Forget(g_pBossScene); };
    kHandlers.Update = [](float fElapsed) {
        if (g_pBossScene == nullptr)
            return;
        g_pBossScene->Update(fElapsed);
        g_pBossScene->UpdateBossEntries();
    };
    kHandlers.Render = [](int nLayer) {
        if (g_pBossScene == nullptr)
            return false;
        // The front layer gets the scene itself and every other layer value the boss entries. The
        // answer is true in both cases, whatever was drawn.
        if (nLayer == UI::LAYER_FRONT)
            g_pBossScene->Render();
        else
            g_pBossScene->RenderBossEntries();
        return true;
    };
    kHandlers.ResetDevice = [] {
        if (g_pBossScene != nullptr)
            g_pBossScene->ResetDevice();
    };
    return kHandlers;
}

namespace {

// A part held by one global that is made, updated and drawn as a whole (its render answers whether it drew).
template <class T> sINTERFACE_PART_HANDLERS KeeperPartHandlers(T*& rpGlobal)
{
    sINTERFACE_PART_HANDLERS kHandlers;
    kHandlers.Create = [&rpGlobal] { Remake(rpGlobal); };
    kHandlers.Destroy = [&rpGlobal] { Forget(rpGlobal); };
    kHandlers.Update = [&rpGlobal](float fElapsed) {
        if (rpGlobal != nullptr)
            rpGlobal->Update(fElapsed);
    };
    kHandlers.Render = [&rpGlobal](int) { return rpGlobal != nullptr && rpGlobal->Render(); };
    return kHandlers;
}

} // namespace

sINTERFACE_PART_HANDLERS cGlobalMessage::PartHandlers()
{
    return KeeperPartHandlers(g_pGlobalMessage);
}

sINTERFACE_PART_HANDLERS cAchieveBannerList::PartHandlers()
{
    return KeeperPartHandlers(g_pAchieveBannerList);
}

sINTERFACE_PART_HANDLERS cRegionBanner::PartHandlers()
{
    return KeeperPartHandlers(g_pRegionBanner);
}

void RegisterBannerWindows()
{
    RegisterWindow<cPublicity>();
    RegisterWindow<cBossScene>();
    RegisterWindow<cGlobalMessage>();
    RegisterWindow<cAchieveBannerList>();
    RegisterWindow<cRegionBanner>();
}
