#include "client/app/services/ResistHostApp.h"

#include "client/shell/IResistHost.h"
#include "client/ui/cGameInput.h"

namespace {

class ResistHostApp : public IResistHost
{
public:
    void KeyBindingsLoaded(sMACRO_KEY* pBindings) override
    {
        if (g_pGameInput != nullptr)
            g_pGameInput->SetBindings(pBindings);
    }
    void ResetKeyState() override
    {
        if (g_pGameInput != nullptr)
            g_pGameInput->ResetModifier();
    }
};

ResistHostApp s_kHooks;

} // namespace

IResistHost& GetResistHostApp()
{
    return s_kHooks;
}
