#pragma once
// The party content (id 31) as a test sets it: in a party or not, leading it or not, invitations sent or
// not, and the tamers and partners (by object id) that count as members. Everything else answers "no".

#include "client/shell/contents/AdaptPartySystem.h"
#include "client/shell/contents/IUIContentBase.h"

#include <cstdint>
#include <set>

namespace test {

class FakePartyContents final : public IUIContentBase, public IPartyQuery
{
public:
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
    bool IsMemberTamer(uint32_t nTamerUID) const override { return kTamers.count(nTamerUID) != 0; }
    bool IsMemberPartner(uint32_t nPartnerUID) const override { return kPartners.count(nPartnerUID) != 0; }
    bool HasSentInvitations() const override { return bInviting; }
    bool IsLeader() const override { return bInParty && bLeader; }
    const party::sPARTY_MEMBER* GetMember(int32_t) const override { return nullptr; }
    const party::sPARTY_INFO& GetPartyInfo() const override { return kInfo; }

    bool bInParty = false;
    bool bLeader = false; // the player's slot is the leader's (only counts in a party)
    bool bInviting = false;
    std::set<uint32_t> kTamers;
    std::set<uint32_t> kPartners;
    party::sPARTY_INFO kInfo{};
};

} // namespace test
