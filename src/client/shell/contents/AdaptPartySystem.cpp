#include "client/shell/contents/AdaptPartySystem.h"

bool AdaptPartySystem::IsMemberTamer(uint32_t nTamerUID) const
{
    return GetContents() != nullptr && GetContents()->IsMemberTamer(nTamerUID);
}

bool AdaptPartySystem::IsMemberPartner(uint32_t nPartnerUID) const
{
    return GetContents() != nullptr && GetContents()->IsMemberPartner(nPartnerUID);
}
