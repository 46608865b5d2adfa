// The Cancel table: what each box code does when the player refuses it or the box is closed with its
// flag.
#include "client/windows/common/MessageBoxActions.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/system/option/cOptionMacro.h"
#include "client/world/playerdata/CDataMng.h"

#include <cstdint>

namespace MessageBoxActions {
namespace {

constexpr int kMsgRefused = 30551;
constexpr int kSettledRequest = 45;  // the server-sync kind the 30687 box waits on

// The connection being made is dropped on every edition. One with its own login page then quits as
// well, while the others keep running.
void DropAccountConnection(cMessageBox&)
{
    net::DropConnectionBeingMade();
    if (UsesOwnLoginPage())
        Quit();
}

void QuitOnOwnLoginPage(cMessageBox&)
{
    if (UsesOwnLoginPage())
        Quit();
}

// Refusing 11011 lets go of the cursor's icon and nothing more, whereas the OK step can discard
// the held item.
void ReleaseHeldIcon(cMessageBox&)
{
    if (g_pCursor != nullptr)
        g_pCursor->ReleaseIcon();
}

template <int EVENT> void FireBare(cMessageBox&)
{
    FireGameEvent(EVENT, nullptr);
}

// The same event as the OK step of 30018 with the other flag: {0, V1} here, {1, V1} there.
void RefuseInvitation(cMessageBox& kBox)
{
    sFLAG_VALUE kRecord{0, kBox.m_nValue1};
    FireGameEvent(103, &kRecord);
}

void RefuseGuild(cMessageBox& kBox)
{
    if (cCliGame* pGame = Game())
        pGame->SendGuild_2105(static_cast<uint32_t>(kBox.m_nValue4), kBox.m_szCallerText);
}

// The item move waiting for this box is given up: no move pending, both positions free again.
void GiveUpItemMove(cMessageBox& kBox)
{
    if (g_pDataMng != nullptr)
        g_pDataMng->ClearPendingMove();
    Unlock(kBox.m_nValue1);
    Unlock(kBox.m_nValue2);
}

void RefuseArchive(cMessageBox& kBox)
{
    int32_t nValue = 0;
    FireGameEvent(364, &nValue);
    kBox.FinishAction();
}

// KIND is 2 for box 30549 and 3 for 30550, and the 0 is the refusal. The message is printed
// without a connection too.
template <uint8_t KIND> void RefuseTutorial(cMessageBox&)
{
    if (cCliGame* pGame = Game())
        pGame->SendMsgBoxAnswer_1114(KIND, 0);
    Print(kMsgRefused);
}

// Box 30676 keeps its item position in V2 and the target in V1, as its OK step shows, so V2 is the
// one to free.
void UnlockSecondPosition(cMessageBox& kBox)
{
    Unlock(kBox.m_nValue2);
    kBox.FinishAction();
}

// The refusal sends no packet, so the pending request is settled here with the value 0 instead of
// being left waiting.
void SettleSkillRequest(cMessageBox& kBox)
{
    if (g_pDataMng != nullptr)
        g_pDataMng->GetServerSync().RecvServer(kSettledRequest, 0);
    kBox.FinishAction();
}

// FindRow hands back a single row, so a code belongs in one row of this table. A lambda used here
// must capture nothing, since Run is a plain function pointer.
constexpr sROW kCancelRows[] = {
    {{10020}, &DropAccountConnection},
    {{10051, 19997}, &QuitOnOwnLoginPage},
    {{11011}, &ReleaseHeldIcon},
    {{20029}, &RemoveOrMarkItem},
    {{20038}, &FireBare<3>},
    {{30018, 30019}, &RefuseInvitation},
    {{30065}, &FireBare<177>},
    {{30126}, &RefuseGuild},
    {{30175, 30176, 30177, 32000}, &GiveUpItemMove},
    {{30312, 30314}, &FireBare<402>},
    {{30485}, [](cMessageBox&) { int32_t nValue = 0; FireGameEvent(206, &nValue); }},
    {{30492}, &AnswerRecommendRequest},
    {{30549}, &RefuseTutorial<2>},
    {{30550}, &RefuseTutorial<3>},
    {{30626}, &RefuseArchive},
    {{30676}, &UnlockSecondPosition},
    {{30687}, &SettleSkillRequest},
    {{20000}, [](cMessageBox&) { if (auto* p = cGameInterface::GetShownWindowSafe<cOptionMacro>()) p->CancelPendingKey(); }},
};

} // namespace

std::span<const sROW> CancelRows()
{
    return kCancelRows;
}

} // namespace MessageBoxActions
