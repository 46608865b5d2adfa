#include "client/windows/character/EnchantWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/cAccessory.h"
#include "client/windows/character/cEnchantTactics.h"

namespace {

cBaseWindow* MakeEnchantTactics()
{
    return new cEnchantTactics;
}

cBaseWindow* MakeAccessory()
{
    return new cAccessory;
}

template <class T> T* Shown()
{
    auto* pWindow = g_pGameIF != nullptr ? dynamic_cast<T*>(g_pGameIF->GetWindow(T::kWindowType)) : nullptr;
    return pWindow != nullptr && pWindow->IsShowWindow() ? pWindow : nullptr;
}

} // namespace

void RegisterEnchantWindows()
{
    UI::RegisterWindowCreator(cEnchantTactics::kWindowType, &MakeEnchantTactics);
    UI::RegisterWindowCreator(cAccessory::kWindowType, &MakeAccessory);
}

int32_t GetEnchantStat()
{
    const cEnchantTactics* pWindow = Shown<cEnchantTactics>();
    return pWindow != nullptr && pWindow->GetSelectedStat() >= 0 ? pWindow->GetSelectedStat() : 0;
}

bool SendEnchantCardRequest()
{
    cEnchantTactics* pWindow = Shown<cEnchantTactics>();
    return pWindow != nullptr && pWindow->SendEnchantRequest();
}

bool HasEnchantClone()
{
    const cEnchantTactics* pWindow = Shown<cEnchantTactics>();
    return pWindow != nullptr && pWindow->HasClone();
}

void ApplyEnchantAnswer()
{
    if (cEnchantTactics* pWindow = Shown<cEnchantTactics>())
        pWindow->ApplyEnchantResult();
}

void ShowEnchantGain()
{
    if (cEnchantTactics* pWindow = Shown<cEnchantTactics>())
        pWindow->ShowGain();
}

void ApplyEnchantResetAnswer()
{
    if (cEnchantTactics* pWindow = Shown<cEnchantTactics>())
        pWindow->ApplyResetResult();
}

bool HandEnchantItem(int32_t nPos)
{
    cEnchantTactics* pWindow = Shown<cEnchantTactics>();
    if (pWindow == nullptr)
        return false;
    pWindow->RegisterItem(nPos);
    return true;
}

bool IsAccessoryBusy()
{
    const cAccessory* pWindow = Shown<cAccessory>();
    return pWindow != nullptr && pWindow->IsBusy();
}

bool HandAccessoryItem(int32_t nPos)
{
    cAccessory* pWindow = Shown<cAccessory>();
    if (pWindow == nullptr)
        return false;
    pWindow->Register(nPos, 1);
    return true;
}

void SetAccessoryResult(uint16_t nPosition, uint8_t nFirst, uint8_t nSecond, const std::array<uint16_t, 8>& kKinds,
                        const std::array<uint16_t, 8>& kValues)
{
    if (cAccessory* pWindow = Shown<cAccessory>())
        pWindow->SetResult(nPosition, nFirst, nSecond, kKinds, kValues);
}

bool GetAccessoryOptions(std::array<uint16_t, 8>& kKinds, std::array<uint16_t, 8>& kValues)
{
    const cAccessory* pWindow = Shown<cAccessory>();
    if (pWindow == nullptr)
        return false;
    const cItemData kRecord = pWindow->GetOptionData();
    for (size_t i = 0; i < kKinds.size(); ++i) {
        kKinds[i] = kRecord.m_nOptionKind[i];
        kValues[i] = kRecord.m_nOptionValue[i];
    }
    return true;
}

void ShowAccessoryOption(int nLine)
{
    if (cAccessory* pWindow = Shown<cAccessory>())
        pWindow->ShowOption(nLine);
}
