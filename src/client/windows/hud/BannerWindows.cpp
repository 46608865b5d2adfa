#include "client/windows/hud/BannerWindows.h"

#include "client/windows/InterfaceParts.h"
#include "client/windows/hud/cAchieveBannerList.h"
#include "client/windows/hud/cBossScene.h"
#include "client/windows/hud/cGlobalMessage.h"
#include "client/windows/hud/cPublicity.h"
#include "client/windows/hud/cRegionBanner.h"

#include "client/ui/GameInterfaceHooks.h"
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

void RegisterGlobalMessagePart()
{
    sINTERFACE_PART_HANDLERS kHandlers;
    kHandlers.Create = [] { Remake(g_pGlobalMessage); };
    kHandlers.Destroy = [] { Forget(g_pGlobalMessage); };
    kHandlers.Update = [](float fElapsed) {
        if (g_pGlobalMessage != nullptr)
            g_pGlobalMessage->Update(fElapsed);
    };
    kHandlers.Render = [](int) {
        if (g_pGlobalMessage == nullptr)
            return false;
        g_pGlobalMessage->Render();
        return true;
    };
    RegisterInterfacePart(UI::PART_GLOBAL_MESSAGE, std::move(kHandlers));
}

void RegisterBannerParts()
{
    sINTERFACE_PART_HANDLERS kQueue;
    kQueue.Create = [] { Remake(g_pAchieveBannerList); };
    kQueue.Destroy = [] { Forget(g_pAchieveBannerList); };
    kQueue.Update = [](float fElapsed) {
        if (g_pAchieveBannerList != nullptr)
            g_pAchieveBannerList->Update(fElapsed);
    };
    kQueue.Render = [](int) { return g_pAchieveBannerList != nullptr && g_pAchieveBannerList->Render(); };
    RegisterInterfacePart(UI::PART_BANNER_QUEUE, std::move(kQueue));

    sINTERFACE_PART_HANDLERS kPlayer;
    kPlayer.Create = [] { Remake(g_pRegionBanner); };
    kPlayer.Destroy = [] { Forget(g_pRegionBanner); };
    kPlayer.Update = [](float fElapsed) {
        if (g_pRegionBanner != nullptr)
            g_pRegionBanner->Update(fElapsed);
    };
    kPlayer.Render = [](int) { return g_pRegionBanner != nullptr && g_pRegionBanner->Render(); };
    RegisterInterfacePart(UI::PART_BANNER_PLAYER, std::move(kPlayer));
}

} // namespace

void RegisterBannerWindows()
{
    UI::RegisterWindowCreator(cPublicity::kType, &MakePublicity);
    RegisterBossScenePart();
    RegisterGlobalMessagePart();
    RegisterBannerParts();
}
