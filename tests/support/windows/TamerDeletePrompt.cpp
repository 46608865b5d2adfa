/*
 * Swaps in a creator for the tamer status window, opens that window with its prompt, and on
 * destruction deletes the window before restoring the creator.
 */
#include "support/windows/TamerDeletePrompt.h"

#include "client/ui/cGameInterface.h"
#include "client/windows/character/cTamerStatus.h"

namespace test {
namespace {

cBaseWindow* MakeTamerStatus()
{
    return new cTamerStatus;
}

} // namespace

TamerDeletePrompt::TamerDeletePrompt()
    : m_pfnSaved(UI::RegisterWindowCreator(cTamerStatus::kWindowType, &MakeTamerStatus))
{
    if (g_pGameIF != nullptr)
        m_pWindow = dynamic_cast<cTamerStatus*>(g_pGameIF->OpenWindow(cTamerStatus::kWindowType));
    if (m_pWindow != nullptr)
        m_pWindow->OpenDeleteDialog(1);
}

TamerDeletePrompt::~TamerDeletePrompt()
{
    // The code under test may have closed the window already, so it is deleted only while the
    // manager still holds this same one.
    if (m_pWindow != nullptr && g_pGameIF != nullptr && g_pGameIF->GetWindow(cTamerStatus::kWindowType) == m_pWindow)
        g_pGameIF->DeleteWindow(m_pWindow);
    UI::RegisterWindowCreator(cTamerStatus::kWindowType, m_pfnSaved);
}

bool TamerDeletePrompt::IsOpen() const
{
    return m_pWindow != nullptr && m_pWindow->IsModal();
}

} // namespace test
