#include "client/app/AppPopUpLinks.h"

#include "client/windows/character/EnchantWindows.h"
#include "client/windows/hud/cPopUpWindow.h"
#include "client/windows/system/cCreateName.h"

namespace {

// The menus' links to the character group's accessory window and the system group's naming dialog (the
// list menus' memo dialogs); the other links answer "absent" until their windows land.
class cAppPopUpLinks final : public cPopUpLinks
{
public:
    bool GetAccessoryOptions(std::array<uint16_t, cPopUpWindow::ACCESSORY_OPTION_COUNT>& kTypes,
                             std::array<uint16_t, cPopUpWindow::ACCESSORY_OPTION_COUNT>& kValues) override
    {
        return ::GetAccessoryOptions(kTypes, kValues);
    }
    void ShowAccessoryOption(int nLine) override { ::ShowAccessoryOption(nLine); }
    // The values are the dialog's point ((-1, -1): centred).
    void OpenNamingDialog(int nOwnerType, int nOwnerSubId, int nValue1, int nValue2) override
    {
        cCreateName::NewInstance(nOwnerType, nOwnerSubId, nValue1, nValue2);
    }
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
