/*
 * Turns an answer into its effect. The OK and Cancel paths each look up the box's code in their
 * own table, and both fall back to FinishAction, which handles a few codes itself and otherwise
 * does nothing.
 */
#include "client/network/port/WindowTypes.h"
#include "client/windows/common/cMessageBox.h"

#include "client/network/cCliGame.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/MessageBoxActions.h"

namespace {

constexpr int kServerClosedBox = 10013;
constexpr int kAccountRefusedBox = 10014;
constexpr int kDeathBox = 12001;
constexpr int kUnionStoreBox = 30371;

} // namespace

void cMessageBox::RunOkAction()
{
    // A found row replaces the default step, so FinishAction then runs only if the row calls it.
    if (const auto* pRow = MessageBoxActions::FindRow(MessageBoxActions::OkRows(), m_nCode))
        pRow->Run(*this);
    else
        FinishAction();
}

void cMessageBox::RunCancelAction()
{
    if (const auto* pRow = MessageBoxActions::FindRow(MessageBoxActions::CancelRows(), m_nCode))
        pRow->Run(*this);
    else
        FinishAction();
}

void cMessageBox::FinishAction()
{
    // The answer is not passed in, so a code without rows in either table does the same on OK and
    // Cancel.
    switch (m_nCode) {
    case kServerClosedBox:
    case kAccountRefusedBox:
        MessageBoxActions::Quit();
        break;
    case kDeathBox:
        // The confirmation leaves even while the partner's death holds every other request.
        if (cCliGame* pGame = MessageBoxActions::Game()) {
            pGame->SetCloseFlag(true);
            pGame->SendDieConfirm();
        }
        break;
    case kUnionStoreBox:
        if (g_pGameIF != nullptr)
            g_pGameIF->OpenWindow(WT_UNION_STORE, 0, 0, true);
        break;
    default:
        break;
    }
}
