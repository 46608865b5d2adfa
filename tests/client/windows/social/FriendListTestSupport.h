#pragma once
// The set-up of the friend list tests: a live game connection (the loopback server records what is sent
// and serves the answers), the window manager on a 1024 x 768 screen with the social group's windows and a
// stand-in personal store window (type 56), a cursor the test moves, the pop-up menu, the contents
// registry holding the friend model, the player data (its pending requests) and the player's own tamer by
// name, and the codes printed.

#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/social/cFriendListContents.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/object/CsC_AvObject.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cFriendList;

namespace test {

// The live game connection, driven by the fixture below.
class FriendConnection final : public ReadyGameConnectionTest
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using GameConnectionTest::Deliver;
    using GameConnectionTest::ExpectNext;
    using GameConnectionTest::ExpectNothingBeforeMarker;

private:
    void TestBody() override {}
};

// The personal store window as the friend requests see it: a plain window of type 56.
class FriendTestShopWindow : public cBaseWindow
{
public:
    int GetWindowType() const override { return WT_PERSON_STORE; }
    void Destroy() override { DeleteScript(); }
    void Create(int) override;
    void Update(float*) override {}
    void Render() override {}
    void ResetDevice() override {}
};

// Answers the personal store model's mode query (event 297) with a mode while it lives.
class FriendTestShopMode
{
public:
    explicit FriendTestShopMode(int32_t nMode);
    ~FriendTestShopMode();
    FriendTestShopMode(const FriendTestShopMode&) = delete;
    FriendTestShopMode& operator=(const FriendTestShopMode&) = delete;

private:
    void OnQuery(void* pPayload);
    int32_t m_nMode;
};

// Records the friend model's notifications with their position (-1 for the whole-list ones).
class FriendObserver : public IUIContentObserver<cFriendListContents>
{
public:
    explicit FriendObserver(cFriendListContents& kModel);
    ~FriendObserver() override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    std::vector<std::pair<int, int32_t>> kSeen;

private:
    cFriendListContents& m_kModel;
};

// A named object in the character manager's tamer table.
class FriendTestTamer : public CsC_AvObject
{
public:
    explicit FriendTestTamer(const wchar_t* szName) : m_strName(szName) {}
    const wchar_t* GetName() override { return m_strName.c_str(); }

private:
    std::wstring m_strName;
};

class FriendListTest : public FontTest
{
protected:
    static constexpr const wchar_t* kOwnName = L"Myself";

    void SetUp() override;
    void TearDown() override;

    static void Fire(int nEvent, void* pPayload = nullptr);
    // The server's lists as the protocol hands them over (events 124 and 125).
    static void GiveFriends(const std::vector<std::pair<uint8_t, std::wstring>>& kFriends);
    static void GiveBlocked(const std::vector<std::wstring>& kNames);
    // An add as the menus and the chat ask it (event 134).
    static void Add(bool bFriend, const std::wstring& strName);
    // The bytes of a name as it goes on the wire.
    static std::vector<uint8_t> Wire(const std::wstring& strName);
    static std::vector<uint8_t> Wire(const std::wstring& strName, const std::wstring& strMemo);
    // The friend window through event 140 with the mode.
    void ToggleWindow(int32_t nMode);
    static cFriendList* Window();
    static bool Shown(int nType) { return g_pGameIF->IsShowWindow(nType); }
    // The cursor at the point with the button state, and the window manager's mouse pass.
    void Mouse(CsPoint kPoint, int nState);
    int Pending(int nKind) const;
    std::vector<int>& Printed() { return m_pPrinted->kPrinted; }
    std::vector<std::wstring> FriendNames() const;
    std::vector<std::wstring> BlockedNames() const;

    FriendConnection m_kNet;
    cFriendListContents* m_pModel = nullptr; // the registry's
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<cPopUpWindow> m_pPopUp;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<CDataMng> m_pData;
    std::unique_ptr<FakeMessageBoxes> m_pPrinted; // the codes printed, over the connection's recorder

private:
    std::unique_ptr<ContentsSystem> m_pRegistry;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    std::map<int, UI::WindowCreator> m_kSavedCreators;
    CDataMng* m_pSavedData = nullptr;
    cPopUpWindow* m_pSavedPopUp = nullptr;
    CCharMng m_kCharacters;
    FriendTestTamer m_kOwnTamer{kOwnName};
    CCharMng* m_pSavedCharacters = nullptr;
};

} // namespace test
