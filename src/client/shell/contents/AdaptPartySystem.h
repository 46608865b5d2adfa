#pragma once
// The read view of the party content (content id 31) for the windows: whether a tamer or a partner
// creature, by object id, belongs to a member of the player's party. The content implements
// IPartyQuery; while unbound (no party content) both answers are false.

#include "client/shell/contents/TContentsAdapter.h"
#include "client/shell/contents/eContentsID.h"

#include <cstdint>

class IPartyQuery
{
public:
    virtual bool IsMemberTamer(uint32_t nTamerUID) const = 0;
    virtual bool IsMemberPartner(uint32_t nPartnerUID) const = 0;

protected:
    ~IPartyQuery() = default;
};

class AdaptPartySystem : public TContentsAdapter<IPartyQuery, CONTENTS_PARTY>
{
public:
    bool IsMemberTamer(uint32_t nTamerUID) const;     // false while unbound
    bool IsMemberPartner(uint32_t nPartnerUID) const; // false while unbound
};
