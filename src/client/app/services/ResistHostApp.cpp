/*
 * Forwards the settings' requests to the game input or the player's tamer, looked up afresh on
 * each call.
 */
#include "client/app/services/ResistHostApp.h"

#include "client/shell/IResistHost.h"
#include "client/ui/cGameInput.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamerUser.h"

namespace {

class ResistHostApp : public IResistHost
{
public:
    void KeyBindingsLoaded(sMACRO_KEY* pBindings) override
    {
        // Bindings that arrive while there is no game input are dropped here, not kept for later.
        if (g_pGameInput != nullptr)
            g_pGameInput->SetBindings(pBindings);
    }
    void ResetKeyState() override
    {
        if (g_pGameInput != nullptr)
            g_pGameInput->ResetModifier();
    }
    // The interface defaults clear the own tamer's display flags: a hidden costume is worn again.
    void ShowOwnTamerCostume() override
    {
        // Without a character manager, or when the cast yields null, the request does nothing.
        if (auto* pTamer = g_pCharMng != nullptr ? AsTamerUser(g_pCharMng->GetMyTamer()) : nullptr)
            pTamer->SetCondition(0);
    }
};

ResistHostApp s_kHooks;

} // namespace

IResistHost& GetResistHostApp()
{
    return s_kHooks;
}
