#include "client/windows/social/GuildWindowAnswers.h"

namespace {

int s_nSelectedMember = -1;

} // namespace

void SelectCommunityTab()
{
    // The guild window answers it when it exists: until then there is no tab to show.
}

bool GetSelectedGuildMember(int& nIndex)
{
    if (s_nSelectedMember < 0)
        return false;
    nIndex = s_nSelectedMember;
    return true;
}

void SetSelectedGuildMember(int nIndex)
{
    s_nSelectedMember = nIndex < 0 ? -1 : nIndex;
}
