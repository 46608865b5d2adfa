#pragma once
// The set-up of the mail, letter and megaphone tests: a live game connection (the loopback server records
// what is sent), the window manager on a 1024 x 768 screen with its alarm part (g_pAlime) and the real
// mail, letter and megaphone windows, the contents registry holding the mail model and the cash shop
// model, the tables written by the test (items, the cash shop catalogue, event item grants), the player
// data with a shout item in the bag, the player's tamer given to the characters seam, a cursor the test
// moves, and the sounds played.
//
// Tables: product kGiftProduct "Gift Set" holding seven items (kGiftItems); grant 2 x 10000 + 10 with
// items (kGrantItemA x 2, none, kGrantItemB x 5) and the description "Two gifts for you"; items of kind
// 167 (kShoutItem, in bag slot kShoutPos) and the gift and grant items.

#include "PartyTestSupport.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/table/CsCashShopMng.h"
#include "client/table/CsEventTableMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/cStringList.h"
#include "client/windows/InterfaceParts.h"
#include "client/windows/social/MailContents.h"
#include "client/world/playerdata/CDataMng.h"
#include "support/TempDir.h"
#include "support/client/FakeCharacters.h"
#include "support/client/FakeUiHost.h"
#include "support/net/game/GameTables.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cAlime;

namespace test {

// The player's tamer: records the animations it is asked for; it has effects.
class MailTestTamer : public CsC_AvObject
{
public:
    void SetAnimation(int32_t nAniID, float fSpeed) override;
    std::vector<int32_t> kAnimations;
};

class MailTest : public FontTest
{
public:
    static constexpr int kGiftProduct = 12345678;
    static constexpr uint32_t kShoutItem = 9167;
    static constexpr int kShoutPos = 3;
    static constexpr uint32_t kGrantItemA = 9201;
    static constexpr uint32_t kGrantItemB = 9202;
    static const std::vector<std::pair<uint32_t, int32_t>> kGiftItems;

protected:
    void SetUp() override;
    void TearDown() override;

    static void Fire(int nEvent, void* pPayload = nullptr);
    // Event 283 as the protocol fires it: sender, time, text, type.
    static void Receive(const std::wstring& strSender, uint32_t nTime, const std::wstring& strText, uint32_t nType);
    // The alarms queued, by kind, front first.
    static int AlarmCount();
    static bool Shown(int nType) { return cGameInterface::IsShowWindowSafe(nType); }
    template <class T> static T* Window() { return cGameInterface::GetWindowSafe<T>(); }
    // The cursor at a point with a button state.
    void Mouse(CsPoint kPoint, int nState);
    // A press and a release at a point, each followed by the window's mouse pass.
    void Click(cBaseWindow& kWindow, CsPoint kPoint);
    // Types into the focused edit box and lets the box take the text.
    static void Type(const std::wstring& strText);
    // The texts of the rows' text elements, a row per string.
    static std::vector<std::wstring> RowTexts(const cStringList& kRows);

    PartyConnection m_kNet;
    MailContents* m_pModel = nullptr;  // the registry's
    FakeUiHost m_kHost;                // the sounds played
    std::unique_ptr<FakeCharacters> m_pCharacters;
    MailTestTamer m_kTamer;
    std::unique_ptr<CDataMng> m_pData;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<UITextTable> m_pTexts;

private:
    void WriteTables();

    TempDir m_kTables;
    std::unique_ptr<GameTables> m_pGameTables;  // the items
    CsCashShopMng m_kCashShop;
    CsEventTableMng m_kEvents;
    CsCashShopMng* m_pSavedCashShop = nullptr;
    CsEventTableMng* m_pSavedEvents = nullptr;
    CDataMng* m_pSavedData = nullptr;
    cInterfacePartHooks m_kParts;
    UI::IInterfaceHost* m_pSavedParts = nullptr;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    std::map<int, UI::WindowCreator> m_kSavedCreators;
};

} // namespace test
