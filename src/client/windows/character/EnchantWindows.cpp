/*
 * Passes calls from outside the windows on to the cEnchantTactics or cAccessory window that is
 * shown at that moment. Each call looks its window up afresh and stores no pointer, so nothing
 * here can outlive a closed window. Without the window a call does nothing, or answers 0 or false.
 * The two item calls answer true once the window has been handed the position, whatever it then
 * does with it.
 */
#include "client/windows/character/EnchantWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/cAccessory.h"
#include "client/windows/character/cEnchantTactics.h"

void RegisterEnchantWindows()
{
    RegisterWindow<cEnchantTactics>();
    RegisterWindow<cAccessory>();
}

int32_t GetEnchantStat()
{
    const auto* pWindow = cGameInterface::GetShownWindowSafe<cEnchantTactics>();
    // A negative stat becomes 0, so callers get a usable index; the answer 0 alone does not tell a
    // missing window from the first stat.
    return pWindow != nullptr && pWindow->GetSelectedStat() >= 0 ? pWindow->GetSelectedStat() : 0;
}

bool SendEnchantCardRequest()
{
    auto* pWindow = cGameInterface::GetShownWindowSafe<cEnchantTactics>();
    // The null test short-circuits, so no request is attempted without a window.
    return pWindow != nullptr && pWindow->SendEnchantRequest();
}

bool HasEnchantClone()
{
    const auto* pWindow = cGameInterface::GetShownWindowSafe<cEnchantTactics>();
    return pWindow != nullptr && pWindow->HasClone();
}

void ApplyEnchantAnswer()
{
    if (auto* pWindow = cGameInterface::GetShownWindowSafe<cEnchantTactics>())
        pWindow->ApplyEnchantResult();
}

void ShowEnchantGain()
{
    if (auto* pWindow = cGameInterface::GetShownWindowSafe<cEnchantTactics>())
        pWindow->ShowGain();
}

void ApplyEnchantResetAnswer()
{
    if (auto* pWindow = cGameInterface::GetShownWindowSafe<cEnchantTactics>())
        pWindow->ApplyResetResult();
}

bool HandEnchantItem(int32_t nPos)
{
    auto* pWindow = cGameInterface::GetShownWindowSafe<cEnchantTactics>();
    if (pWindow == nullptr)
        return false;
    pWindow->RegisterItem(nPos);
    return true;
}

bool IsAccessoryBusy()
{
    const auto* pWindow = cGameInterface::GetShownWindowSafe<cAccessory>();
    return pWindow != nullptr && pWindow->IsBusy();
}

bool HandAccessoryItem(int32_t nPos)
{
    auto* pWindow = cGameInterface::GetShownWindowSafe<cAccessory>();
    if (pWindow == nullptr)
        return false;
    pWindow->Register(nPos, 1);
    return true;
}

void SetAccessoryResult(uint16_t nPosition, uint8_t nFirst, uint8_t nSecond, const std::array<uint16_t, 8>& kKinds,
                        const std::array<uint16_t, 8>& kValues)
{
    if (auto* pWindow = cGameInterface::GetShownWindowSafe<cAccessory>())
        pWindow->SetResult(nPosition, nFirst, nSecond, kKinds, kValues);
}

bool GetAccessoryOptions(std::array<uint16_t, 8>& kKinds, std::array<uint16_t, 8>& kValues)
{
    const auto* pWindow = cGameInterface::GetShownWindowSafe<cAccessory>();
    // On false both output arrays keep what the caller put in them.
    if (pWindow == nullptr)
        return false;
    const cItemData kRecord = pWindow->GetOptionData();
    // The output arrays set the length, 8 lines; the record's kind and value arrays must hold at
    // least that many.
    for (size_t i = 0; i < kKinds.size(); ++i) {
        kKinds[i] = kRecord.m_nOptionKind[i];
        kValues[i] = kRecord.m_nOptionValue[i];
    }
    return true;
}

void ShowAccessoryOption(int nLine)
{
    if (auto* pWindow = cGameInterface::GetShownWindowSafe<cAccessory>())
        pWindow->ShowOption(nLine);
}
