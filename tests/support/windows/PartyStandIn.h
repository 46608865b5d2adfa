#pragma once
// A party content (content 31) for tests whose models bind AdaptPartySystem: the test says whether the
// player is in a party and whether the player leads it; it knows no members.

#include "client/shell/contents/AdaptPartySystem.h"
#include "client/shell/contents/IUIContentBase.h"

namespace test {

class PartyStandIn final : public IUIContentBase, public IPartyQuery
{
public:
    bool bInParty = false;
    bool bLeader = false; // the player's slot is the leader's (only counts in a party)

    int GetContentsID() const override { return CONTENTS_PARTY; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}

    bool IsInParty() const override { return bInParty; }
    bool IsPartyLeader(int32_t) const override { return bLeader; }
    const sPARTY_MEMBER_INFO* GetMemberInfo(int32_t) const override { return nullptr; }
    bool IsMemberTamer(uint32_t) const override { return false; }
    bool IsMemberPartner(uint32_t) const override { return false; }
    bool HasSentInvitations() const override { return false; }
    bool IsLeader() const override { return bInParty && bLeader; }
    const party::sPARTY_MEMBER* GetMember(int32_t) const override { return nullptr; }
    const party::sPARTY_INFO& GetPartyInfo() const override { return m_kInfo; }

private:
    party::sPARTY_INFO m_kInfo{};
};

} // namespace test
