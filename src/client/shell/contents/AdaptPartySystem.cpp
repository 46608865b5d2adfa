/*
 * Forwards party questions to the bound content and tests the binding on every call, so callers
 * may ask at any time. Nothing is cached here.
 */
#include "client/shell/contents/AdaptPartySystem.h"

bool AdaptPartySystem::IsInParty() const
{
    return GetContents() != nullptr && GetContents()->IsInParty();
}

bool AdaptPartySystem::IsPartyLeader(int32_t nMemberKey) const
{
    return GetContents() != nullptr && GetContents()->IsPartyLeader(nMemberKey);
}

const sPARTY_MEMBER_INFO* AdaptPartySystem::GetMemberInfo(int32_t nMemberKey) const
{
    // Null covers both an unbound view and a key the party does not hold, so callers must test the
    // pointer before reading it.
    return GetContents() != nullptr ? GetContents()->GetMemberInfo(nMemberKey) : nullptr;
}

bool AdaptPartySystem::IsMemberTamer(uint32_t nTamerUID) const
{
    return GetContents() != nullptr && GetContents()->IsMemberTamer(nTamerUID);
}

bool AdaptPartySystem::IsMemberPartner(uint32_t nPartnerUID) const
{
    return GetContents() != nullptr && GetContents()->IsMemberPartner(nPartnerUID);
}

bool AdaptPartySystem::HasSentInvitations() const
{
    return GetContents() != nullptr && GetContents()->HasSentInvitations();
}

bool AdaptPartySystem::IsLeader() const
{
    return GetContents() != nullptr && GetContents()->IsLeader();
}

const party::sPARTY_MEMBER* AdaptPartySystem::GetMember(int32_t nSlot) const
{
    return GetContents() != nullptr ? GetContents()->GetMember(nSlot) : nullptr;
}

const party::sPARTY_INFO& AdaptPartySystem::GetPartyInfo() const
{
    // The result is a reference, so the fallback needs static storage; a local record would dangle
    // after the return.
    static const party::sPARTY_INFO s_kNoParty;
    return GetContents() != nullptr ? GetContents()->GetPartyInfo() : s_kNoParty;
}
