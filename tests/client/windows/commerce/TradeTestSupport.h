#pragma once
// The set-up of the trade tests: a live game connection (the loopback server records what is sent and
// serves the answers), the window manager on a 1024 x 768 screen with the commerce windows and stand-ins
// for an NPC window (54) and the evolution exchange window (146), a cursor, the tooltips, the contents
// registry holding the trade model and a tutorial stand-in (content 36), the player data with the bag
// items of the bag tests, an NPC manager for the interaction kind, the character manager with the
// player's tamer "me" (level 20), another tamer "Ann" (level 20, 100 units away), a monster and the
// player's partner creature, and a character seam that answers battle, riding and stopping as the test
// sets them. Printed codes are kept with their first text argument.

#include "InventoryTestSupport.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/shell/contents/AdaptTutorialQuest.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/WindowFactory.h"
#include "client/windows/commerce/CTradeContents.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpcMng.h"

#include "support/client/FakeCharacters.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class cTrade;

namespace test {

class TradeConnection final : public ReadyGameConnectionTest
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

// A character of the world as the trade sees it: class, 16-bit id, name, level, place, and the effects
// it was asked to play.
class TradeCharacter : public CsC_AvObject
{
public:
    TradeCharacter(int32_t nClassID, uint16_t nUID, const wchar_t* szName, int32_t nLevel);
    ~TradeCharacter() override;
    int32_t GetClassID() const override { return m_nClassID; }
    int32_t GetID() override { return m_nUID; }
    const wchar_t* GetName() override { return m_strName.c_str(); }
    bool AddEffect(const char* szFile, float fScale, uint32_t, bool) override;
    void SetLevel(int32_t nLevel) override { m_pBaseStat->m_nLevel = nLevel; }

    std::vector<std::string> kEffects; // "file scale"

private:
    int32_t m_nClassID;
    int32_t m_nUID;
    std::wstring m_strName;
    CsC_EffectProp m_kEffects; // only there: the manager plays effects on characters that have one
};

// The tutorial model as the trade asks it (content 36).
class TradeTutorial final : public IUIContentBase, public ITutorialQuery
{
public:
    int GetContentsID() const override { return nID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    bool IsTutorialRunning() const override { return bRunning; }

    bool bRunning = false;
    int nID = CONTENTS_TUTORIAL;
};

// Records the model's notifications: the id and the slot of those that carry one.
class TradeObserver : public IUIContentObserver<CTradeContents>
{
public:
    explicit TradeObserver(CTradeContents& kModel);
    ~TradeObserver() override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    std::vector<std::pair<int, int32_t>> kSeen; // (id, slot or -1)
    std::vector<std::wstring> kChat;
    std::vector<std::array<float, 3>> kChatColors;

private:
    CTradeContents& m_kModel;
};

class TradeTest : public FontTest
{
protected:
    static constexpr uint16_t kOwnUID = 0x2001;     // tamer table, index 1
    static constexpr uint16_t kAnnUID = 0x2002;     // tamer table, index 2
    static constexpr uint16_t kBobUID = 0x2003;     // tamer table, index 3: a third tamer
    static constexpr uint16_t kMonsterUID = 0x4005; // monster table, index 5
    static constexpr uint16_t kPartnerUID = 0x1007; // partner table, index 7
    static constexpr uint16_t kUnknownUID = 0x2009;

    void SetUp() override;
    void TearDown() override;

    static void Fire(int nEvent, void* pPayload = nullptr);
    // The start result (106) with a code and an id.
    static void StartResult(int32_t nCode, uint16_t nUID);
    // A trade with Ann runs and its window is open; the records are emptied afterwards.
    void StartTrade();
    // Event 108 for a side: the item record (id, count) in a slot with the 16-bit last field.
    static void Placed(uint16_t nUID, uint32_t nItemID, uint32_t nCount, uint8_t nSlot, uint16_t nPos);
    static void Locked(uint16_t nUID, uint8_t nLock);
    static cTrade* Window();
    cItemData& Put(int32_t nIndex, uint32_t nItemID, uint32_t nCount);
    // How often a code was printed, and the text argument of the last print of it.
    size_t Printed(int nCode) const;
    std::wstring TextOf(int nCode) const;
    void ClearRecords();

    TradeConnection m_kNet;
    CTradeContents* m_pModel = nullptr; // the registry's
    TradeTutorial* m_pTutorial = nullptr; // the registry's
    std::unique_ptr<TradeObserver> m_pObserver;
    std::unique_ptr<FakeMessageBoxes> m_pPrinted;
    std::vector<std::pair<int, std::wstring>> m_kPrints;
    std::unique_ptr<InventoryTables> m_pTables;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<cTooltipMng> m_pTooltips;
    std::unique_ptr<CDataMng> m_pData;
    CNpcMng m_kNpcs;
    CCharMng m_kCharacters;
    // The character seam's fake over the character manager's: look-ups go to the manager's own seam;
    // the player's characters, battle, riding and stopping are the test's.
    std::unique_ptr<FakeCharacters> m_pSeam;
    TradeCharacter m_kOwn{14, kOwnUID, L"me", 20};
    TradeCharacter m_kAnn{14, kAnnUID, L"Ann", 20};
    TradeCharacter m_kBob{14, kBobUID, L"Bob", 20};
    TradeCharacter m_kMonster{15, kMonsterUID, L"Slime", 20};
    TradeCharacter m_kPartner{12, kPartnerUID, L"Pal", 20};

private:
    std::unique_ptr<ContentsSystem> m_pRegistry;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    std::map<int, UI::WindowCreator> m_kSavedCreators;
    CDataMng* m_pSavedData = nullptr;
    CNpcMng* m_pSavedNpcs = nullptr;
    CCharMng* m_pSavedCharacters = nullptr;
};

} // namespace test
