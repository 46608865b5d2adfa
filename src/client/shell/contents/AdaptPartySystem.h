#pragma once
// The read view of the party content (content id 31) for code below the windows: whether the player is in
// a party, who leads it, what is known of a member, and whether a tamer or a partner creature, by object
// id, belongs to a member; the maps walk the whole party record. The tooltip's party member rows and the
// damage meter read it. The content implements IPartyQuery; while unbound (no party content) every
// answer is "no".

#include "client/shell/contents/TContentsAdapter.h"
#include "client/shell/contents/PartyRecords.h"
#include "client/shell/contents/eContentsID.h"

#include <cstdint>
#include <string>

// What the party knows of one member.
struct sPARTY_MEMBER_INFO
{
    int32_t nMapId = 0;
    int32_t nChannel = 0;
    int16_t nTamerLevel = 0;
    std::wstring strTamerName;
    int16_t nPartnerLevel = 0;
    std::wstring strPartnerName;
};

class IPartyQuery
{
public:
    virtual bool IsInParty() const = 0;
    // The leader's slot is the key, also outside a party.
    virtual bool IsPartyLeader(int32_t nMemberKey) const = 0;
    // Null for a key the party does not hold.
    virtual const sPARTY_MEMBER_INFO* GetMemberInfo(int32_t nMemberKey) const = 0;
    virtual bool IsMemberTamer(uint32_t nTamerUID) const = 0;
    virtual bool IsMemberPartner(uint32_t nPartnerUID) const = 0;
    // Invitations the player sent that still block inviting the same name again.
    virtual bool HasSentInvitations() const = 0;
    // In a party, and the player's own slot is the leader's.
    virtual bool IsLeader() const = 0;
    // The member in the slot; null outside a party or for a slot without member.
    virtual const party::sPARTY_MEMBER* GetMember(int32_t nSlot) const = 0;
    virtual const party::sPARTY_INFO& GetPartyInfo() const = 0;

protected:
    ~IPartyQuery() = default;
};

class AdaptPartySystem : public TContentsAdapter<IPartyQuery, CONTENTS_PARTY>
{
public:
    bool IsInParty() const;                                            // false while unbound
    bool IsPartyLeader(int32_t nMemberKey) const;                      // false while unbound
    const sPARTY_MEMBER_INFO* GetMemberInfo(int32_t nMemberKey) const; // null while unbound
    bool IsMemberTamer(uint32_t nTamerUID) const;                      // false while unbound
    bool IsMemberPartner(uint32_t nPartnerUID) const;                  // false while unbound
    bool HasSentInvitations() const;                                   // false while unbound
    bool IsLeader() const;                                             // false while unbound
    const party::sPARTY_MEMBER* GetMember(int32_t nSlot) const;        // null while unbound
    // The empty record (no party) while unbound.
    const party::sPARTY_INFO& GetPartyInfo() const;
};
