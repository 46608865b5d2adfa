/*
 * Forwards the guild question; an unbound view counts as no guild.
 */
#include "client/shell/contents/AdaptCommunityContesnt.h"

bool AdaptCommunityContesnt::IsGuildMember() const
{
    return GetContents() != nullptr && GetContents()->IsGuildMember();
}
