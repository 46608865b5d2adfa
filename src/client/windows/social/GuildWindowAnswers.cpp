/*
 * Keeps the selected guild member's index for other windows and has the shown guild window select
 * its current tab again.
 */
#include "client/windows/social/GuildWindowAnswers.h"

#include "client/ui/cGameInterface.h"
#include "client/windows/social/cCommunity.h"

namespace {

int s_nSelectedMember = -1;

} // namespace

void SelectCommunityTab()
{
    if (auto* pWindow = cGameInterface::GetShownWindowSafe<cCommunity>())
        pWindow->SelectTab(pWindow->GetTab());
}

bool GetSelectedGuildMember(int& nIndex)
{
    if (s_nSelectedMember < 0)
        return false;
    // nIndex is written only when a member is selected.
    nIndex = s_nSelectedMember;
    return true;
}

void SetSelectedGuildMember(int nIndex)
{
    // Every negative index is stored as -1.
    s_nSelectedMember = nIndex < 0 ? -1 : nIndex;
}
