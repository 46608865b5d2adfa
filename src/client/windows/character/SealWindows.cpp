/*
 * Registers the three seal windows with the factory and handles what passes between them. An OK in
 * the quantity picker asks for the selected seal by event, closes the unsealing popup and hands
 * seal and count to the resealing popup. A finished request comes back through CompleteShown,
 * which looks for the shown popup of its kind.
 */
#include "client/windows/character/SealWindows.h"

#include "client/shell/event/GameEventMng.h"
#include "client/windows/RegisterWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/cCardIdentify.h"
#include "client/windows/character/cCardReSeal.h"
#include "client/windows/character/cZavoViruzi.h"
#include "client/windows/system/cSeparate.h"

namespace {

// The picker's OK for the seal master window: the selected seal's resealing popup with the chosen count;
// the picker then closes as by default.
class cResealPicker final : public cSeparate::cOwner
{
public:
    bool Confirm(cSeparate& kPicker) override
    {
        if (!cGameInterface::IsShowWindowSafe(cZavoViruzi::kWindowType) || g_pGameIF == nullptr)
            return false;
        // The event writes the ID through the pointer; without an answer it stays 0 and is passed
        // on as 0.
        int32_t nSealID = 0;
        FireGameEvent(GE_SEAL_GET_SELECTED, &nSealID);
        g_pGameIF->CloseWindow(cCardIdentify::kWindowType, 0, false);
        if (auto* pPopup = dynamic_cast<cCardReSeal*>(g_pGameIF->OpenWindow(cCardReSeal::kWindowType, 0, nSealID, true)))
            pPopup->Setup(nSealID, kPicker.GetCount());
        return false;
    }
};

// Holds no state, so one object serves every picker; static because SeparateOwner hands out its
// address.
cResealPicker s_kResealPicker;

} // namespace

cSeparate::cOwner* cZavoViruzi::SeparateOwner()
{
    return &s_kResealPicker;
}

void RegisterSealWindows()
{
    RegisterWindow<cZavoViruzi>();
    RegisterWindow<cCardIdentify>();
    RegisterWindow<cCardReSeal>();
}

// The shown popup of the request's kind completes and closes.
template <class T> void CompleteShown(int32_t nFirst, int32_t nCount, int32_t nNeeded)
{
    if (T* pPopup = cGameInterface::GetShownWindowSafe<T>()) {
        // Complete runs before CloseWindow, while the popup is still shown.
        pPopup->Complete(nFirst, nCount, nNeeded);
        g_pGameIF->CloseWindow(T::kWindowType);
    }
}

void CompleteUnsealRequest(int32_t nCardIndex, int32_t nCount, int32_t nNeeded)
{
    CompleteShown<cCardIdentify>(nCardIndex, nCount, nNeeded);
}

void CompleteResealRequest(int32_t nSealID, int32_t nCount, int32_t nNeeded)
{
    CompleteShown<cCardReSeal>(nSealID, nCount, nNeeded);
}
