/*
 * Answers the rich text's requests through one object without state: the windows code builds the
 * money display, and both names are read from the character manager at each call, so a changed
 * tamer or partner shows at the next one.
 */
#include "client/app/services/RichTextHostApp.h"

#include "client/object/CsC_AvObject.h"
#include "client/ui/IRichTextHost.h"
#include "client/windows/system/MoneyDisplay.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/characters/CCharMng.h"

namespace {

class RichTextHostApp : public UI::IRichTextHost
{
public:
    cWindow* CreateMoneyDisplay(UI::sMONEY_DISPLAY& kDisplay) override { return MakeMoneyDisplay(kDisplay); }
    // "#<my_tname>" and "#<my_dname>": the names of the player's tamer and first partner, while they stand.
    const wchar_t* GetTamerName() override
    {
        return NameOf(g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr);
    }
    const wchar_t* GetPartnerName() override
    {
        return NameOf(g_pCharMng != nullptr ? g_pCharMng->GetMyPelko(0) : nullptr);
    }

private:
    // A missing manager or character arrives here as null and leaves as a null name, so callers
    // must test the result.
    static const wchar_t* NameOf(CsC_AvObject* pCharacter)
    {
        return pCharacter != nullptr ? pCharacter->GetName() : nullptr;
    }
};

RichTextHostApp s_kHooks;

} // namespace

UI::IRichTextHost& GetRichTextHostApp()
{
    return s_kHooks;
}
