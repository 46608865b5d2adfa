#include "client/app/AppPopUpLinks.h"

#include "client/windows/character/EnchantWindows.h"
#include "client/windows/hud/cPopUpWindow.h"

namespace {

// The menus' links to the character group's accessory window; the other links answer "absent" until
// their windows land.
class cAppPopUpLinks final : public cPopUpLinks
{
public:
    bool GetAccessoryOptions(std::array<uint16_t, cPopUpWindow::ACCESSORY_OPTION_COUNT>& kTypes,
                             std::array<uint16_t, cPopUpWindow::ACCESSORY_OPTION_COUNT>& kValues) override
    {
        return ::GetAccessoryOptions(kTypes, kValues);
    }
    void ShowAccessoryOption(int nLine) override { ::ShowAccessoryOption(nLine); }
};

cAppPopUpLinks s_kLinks;
cPopUpLinks* s_pReplaced = nullptr;

} // namespace

void InstallPopUpLinks()
{
    s_pReplaced = SetPopUpLinks(&s_kLinks);
}

void RemovePopUpLinks()
{
    SetPopUpLinks(s_pReplaced);
    s_pReplaced = nullptr;
}
