#pragma once
// The set-up of the party model's tests: a live game connection (the loopback server records what is
// sent), the window manager on a 1024 x 768 screen with stand-ins for the party's windows (16, 18, 19),
// the loot rule pop-up (107), the trade window (77), the gacha machine (132) and the real tamer frame (3,
// for the leader mark), the contents registry holding the party model, the player's tamer "Myself" and
// the members' tamers and partners placed in the character manager by the tests, and records of what the
// model printed, notified, broadcast and posted to the chat.

#include "client/object/CsC_AvObject.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/social/CPartyContents.h"
#include "client/world/characters/CCharMng.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/client/FakeUiHost.h"
#include "support/client/FakeWorldHost.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test {

class PartyConnection final : public ReadyGameConnectionTest
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using GameConnectionTest::Deliver;
    using GameConnectionTest::ExpectNext;
    using GameConnectionTest::ExpectNothingBeforeMarker;
    using GameConnectionTest::Send;
    using GameConnectionTest::WaitDispatched;
    using GameConnectionTest::ports;
    using ReadyGameConnectionTest::lines;

private:
    void TestBody() override {}
};

// A plain window of a type, standing in for the windows other items build.
class PartyStandInWindow : public cBaseWindow
{
public:
    explicit PartyStandInWindow(int nType) : m_nType(nType) {}
    int GetWindowType() const override { return m_nType; }
    void Destroy() override { DeleteScript(); }
    void Create(int nValue) override;
    void Update(float*) override {}
    void Render() override {}
    void ResetDevice() override {}
    int m_nOpenValue = -1;

private:
    int m_nType;
};

// A tamer or partner creature in the character manager's tables.
class PartyTestCharacter : public CsC_AvObject
{
public:
    // nClass: the game class id (14 another player's tamer, 11 the player's partner, 12 another's).
    PartyTestCharacter(int32_t nClass, const wchar_t* szName) : m_nClass(nClass), m_strName(szName) {}
    const wchar_t* GetName() override { return m_strName.c_str(); }
    int32_t GetClassID() const override { return m_nClass; }
    int32_t GetID() override;

private:
    int32_t m_nClass;
    std::wstring m_strName;
};

// The battle system (content 30) and the tutorial (content 36) as the party reads them, answering what
// the test sets.
class PartyTestBattle final : public IUIContentBase, public IBattleSystemQuery
{
public:
    int GetContentsID() const override { return CONTENTS_BATTLE_SYSTEM; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    bool IsBattlePlaying() const override { return false; }
    sBATTLE_SETUP GetBattleSetup() const override { return {}; }
    bool IsRegistered() const override { return bRegistered; }
    bool bRegistered = false;
};

class PartyTestTutorial final : public IUIContentBase, public ITutorialQuery
{
public:
    int GetContentsID() const override { return CONTENTS_TUTORIAL; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    bool IsTutorialRunning() const override { return bRunning; }
    bool bRunning = false;
};

// One notification: its id and its payload's bytes.
struct PartyNote
{
    int nID;
    std::vector<uint8_t> kBytes;
};

class PartyObserver : public IUIContentObserver<CPartyContents>
{
public:
    explicit PartyObserver(CPartyContents& kModel);
    ~PartyObserver() override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;
    std::vector<int> Ids() const;

    std::vector<PartyNote> kSeen;

private:
    CPartyContents& m_kModel;
};

// A content on the registry's router recording the party's broadcasts 1-7: the id, and the name or
// slot it carried (-1 / empty without data).
class PartyRouterRecorder : public IUIContentBase
{
public:
    PartyRouterRecorder();
    ~PartyRouterRecorder() override;
    int GetContentsID() const override { return 99; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int& nRouterID) override;
    void OnRouterStreamEvent(const int& nRouterID, ContentsStream& kStream) override;
    void OnGameShow() override {}
    void OnGameHide() override {}

    struct sSEEN
    {
        int nID;
        std::vector<uint8_t> kBytes; // empty without data
    };
    std::vector<sSEEN> kSeen;
};

class PartyTest : public FontTest
{
protected:
    static constexpr const wchar_t* kOwnName = L"Myself";
    static constexpr uint32_t kOwnTamerIndex = 1;

    void SetUp() override;
    void TearDown() override;

    static void Fire(int nEvent, void* pPayload = nullptr);
    // The protocol's member record: a tamer at table index 10 + slot (object id 0x2000 | index), its
    // partner at index 20 + slot (0x1000 | index).
    static sPARTY_MEMBER Member(uint8_t nSlot, const std::wstring& strName);
    static uint16_t TamerID(int nSlot) { return static_cast<uint16_t>(0x2000 | (10 + nSlot)); }
    static uint16_t PartnerID(int nSlot) { return static_cast<uint16_t>(0x1000 | (20 + nSlot)); }
    // Event 171 with party id, own slot, leader slot and the members.
    void Join(uint32_t nPartyID, uint8_t nMySlot, uint8_t nLeader, const std::vector<sPARTY_MEMBER>& kMembers);
    // Puts a member's tamer into the character manager (visible) and keeps it for the test.
    PartyTestCharacter& PlaceTamer(int nSlot, const wchar_t* szName);
    void RemoveTamer(int nSlot);
    static bool Shown(int nType) { return cGameInterface::IsShowWindowSafe(nType); }
    std::vector<int>& Printed() { return m_pPrinted->kPrinted; }
    // The codes printed with their first argument's text (empty without one), in order.
    std::vector<std::pair<int, std::wstring>> kPrintedTexts;
    std::vector<std::wstring> NoticeLines() const;
    std::vector<uint8_t> Wire(const std::wstring& strName) const;
    // The broadcasts seen: id, and the name they carried (empty without data or with a slot).
    std::vector<std::pair<int, std::wstring>> Routed() const;
    // The text that starts a payload's bytes.
    static std::wstring TextOf(const std::vector<uint8_t>& kBytes, size_t nSkip = 0);
    // The members' tamer names in list order.
    std::vector<std::wstring> MemberNames() const;

    PartyConnection m_kNet;
    CPartyContents* m_pModel = nullptr; // the registry's
    PartyTestBattle* m_pBattle = nullptr;
    PartyTestTutorial* m_pTutorial = nullptr;
    std::unique_ptr<PartyObserver> m_pObserver;
    std::unique_ptr<PartyRouterRecorder> m_pRouted;
    std::unique_ptr<FakeMessageBoxes> m_pPrinted;
    std::unique_ptr<FakeWorldHost> m_pWorld;
    FakeUiHost m_kHost; // the sounds played
    std::vector<std::vector<uint8_t>> kNotices; // event 36's streams
    CCharMng m_kCharacters;
    PartyTestCharacter m_kOwnTamer{13, kOwnName};

private:
    void OnNotice(void* pPayload);

    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    std::map<int, UI::WindowCreator> m_kSavedCreators;
    std::map<int, std::unique_ptr<PartyTestCharacter>> m_kPlaced; // by slot
    CCharMng* m_pSavedCharacters = nullptr;
    int32_t m_nSavedPlayMode = 0;
    int32_t m_nSavedSceneMode = 0;
};

} // namespace test
