#pragma once
// The set-up of the channel bar, damage meter and raid ranking tests: a live game connection (the
// loopback server records what is sent, the printed codes open real boxes), the window manager on a
// 1024 x 768 screen with the HUD's window creators and stub windows for the trade (77) and personal
// store (56) windows, a cursor the test moves, and the contents registry holding the channel model,
// the damage meter's model and, at id 31, a party the test fills.

#include "client/shell/contents/AdaptPartySystem.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/IUIContentBase.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/WindowFactory.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class ChannelContents;
class DamageMeterContents;

namespace test {

// The party content (id 31) as the test sets it: members by tamer and partner object id.
class FakePartyContents final : public IUIContentBase, public IPartyQuery
{
public:
    int GetContentsID() const override { return 31; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    bool IsInParty() const override { return !kTamers.empty(); }
    bool IsPartyLeader(int32_t) const override { return false; }
    const sPARTY_MEMBER_INFO* GetMemberInfo(int32_t) const override { return nullptr; }
    bool IsMemberTamer(uint32_t nTamerUID) const override { return kTamers.count(nTamerUID) != 0; }
    bool IsMemberPartner(uint32_t nPartnerUID) const override { return kPartners.count(nPartnerUID) != 0; }
    bool HasSentInvitations() const override { return false; }
    bool IsLeader() const override { return false; }
    const party::sPARTY_MEMBER* GetMember(int32_t) const override { return nullptr; }
    const party::sPARTY_INFO& GetPartyInfo() const override { return kPartyInfo; }
    party::sPARTY_INFO kPartyInfo;

    std::set<uint32_t> kTamers;
    std::set<uint32_t> kPartners;
};

// The live game connection, driven by the fixture below.
class ChannelConnection final : public ReadyGameConnectionTest
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using GameConnectionTest::ExpectNext;
    using GameConnectionTest::ExpectNothingBeforeMarker;
    using GameConnectionTest::printed;
    using GameConnectionTest::resist;
    using ReadyGameConnectionTest::lines;

private:
    void TestBody() override {}
};

class ChannelWindowsTest : public FontTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Fires a game event with the payload.
    static void Fire(int nEvent, void* pPayload = nullptr);
    // The cursor at the point with the state, then the window's mouse pass.
    void Mouse(cBaseWindow& kWindow, CsPoint kPoint, int nState);
    std::vector<int>& Printed() { return m_kNet.printed->kPrinted; }

    ChannelConnection m_kNet;
    ChannelContents* m_pChannel = nullptr;        // the registry's
    DamageMeterContents* m_pMeter = nullptr;      // the registry's
    FakePartyContents* m_pParty = nullptr;        // the registry's
    std::unique_ptr<CCursor> m_pCursor;

private:
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    std::map<int, UI::WindowCreator> m_kSavedCreators;
};

} // namespace test
