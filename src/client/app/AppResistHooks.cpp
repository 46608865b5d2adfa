/*
 * Passes loaded macro key bindings and key state resets on to the game input.
 */
#include "client/app/AppResistHooks.h"

#include "client/shell/ResistHooks.h"
#include "client/ui/cGameInput.h"

namespace {

class CAppResistHooks : public ResistHooks
{
public:
    void KeyBindingsLoaded(sMACRO_KEY* pBindings) override
    {
        // Bindings that arrive while there is no game input are dropped, not stored for later.
        if (g_pGameInput != nullptr)
            g_pGameInput->SetBindings(pBindings);
    }
    void ResetKeyState() override
    {
        if (g_pGameInput != nullptr)
            g_pGameInput->ResetModifier();
    }
};

CAppResistHooks s_kHooks;

} // namespace

ResistHooks& GetAppResistHooks()
{
    return s_kHooks;
}
