#include "client/windows/hud/BannerWindows.h"

#include "client/windows/InterfaceParts.h"
#include "client/windows/hud/cAchieveBannerList.h"
#include "client/windows/hud/cBossScene.h"
#include "client/windows/hud/cGlobalMessage.h"
#include "client/windows/hud/cPublicity.h"
#include "client/windows/hud/cRegionBanner.h"

#include "client/ui/IInterfaceHost.h"
#include "client/ui/WindowFactory.h"

#include <utility>

namespace {

cBaseWindow* MakePublicity()
{
    return new cPublicity;
}

// The handlers' life of a part held by one global: made anew on Create, deleted on Destroy.
template <class T> void Remake(T*& pGlobal)
{
    delete pGlobal;
    pGlobal = new T;
}

template <class T> void Forget(T*& pGlobal)
{
    delete pGlobal;
    pGlobal = nullptr;
}

void RegisterBossScenePart()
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
    RegisterInterfacePart(UI::PART_BOSS_SCENE, std::move(kHandlers));
}

// A part held by one global that is made, updated and drawn as a whole (its render answers whether it drew).
template <class T> void RegisterKeeperPart(int nPart, T*& rpGlobal)
{
    sINTERFACE_PART_HANDLERS kHandlers;
    kHandlers.Create = [&rpGlobal] { Remake(rpGlobal); };
    kHandlers.Destroy = [&rpGlobal] { Forget(rpGlobal); };
    kHandlers.Update = [&rpGlobal](float fElapsed) {
        if (rpGlobal != nullptr)
            rpGlobal->Update(fElapsed);
    };
    kHandlers.Render = [&rpGlobal](int) { return rpGlobal != nullptr && rpGlobal->Render(); };
    RegisterInterfacePart(nPart, std::move(kHandlers));
}

} // namespace

void RegisterBannerWindows()
{
    UI::RegisterWindowCreator(cPublicity::kWindowType, &MakePublicity);
    RegisterBossScenePart();
    RegisterKeeperPart(UI::PART_GLOBAL_MESSAGE, g_pGlobalMessage);
    RegisterKeeperPart(UI::PART_BANNER_QUEUE, g_pAchieveBannerList);
    RegisterKeeperPart(UI::PART_BANNER_PLAYER, g_pRegionBanner);
}
