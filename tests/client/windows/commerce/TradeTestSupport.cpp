/*
 * Builds a small client world around the trade model, drives the model by events and records what
 * comes out. SetUp swaps the test's managers into the global pointers, creates the model through a
 * contents factory and attaches an observer; TearDown puts the globals back and releases objects
 * before the things they depend on. The event helpers fill a payload on the stack and fire it
 * through the game event manager. Results gather in the printed messages, the observer, the
 * character fake and the loopback server, and ClearRecords separates one step of a test from the
 * next.
 */
#include "TradeTestSupport.h"

#include "client/network/TradePayloads.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/commerce/CommerceWindows.h"
#include "client/windows/commerce/cTrade.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/system/cMoneySeparate.h"
#include "support/client/FakeContentsFactory.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace test {
namespace {

// The object is allocated here and released by the registry that asked for it. SetUp creates just
// these two contents; other ids yield null.
IUIContentBase* MakeContents(int nContentsID)
{
    if (nContentsID == CONTENTS_TRADE)
        return new CTradeContents;
    if (nContentsID == CONTENTS_TUTORIAL)
        return new TradeTutorial;
    return nullptr;
}

} // namespace

// --- the helpers ---

TradeCharacter::TradeCharacter(int32_t nClassID, uint16_t nUID, const wchar_t* szName, int32_t nLevel)
    : m_nClassID(nClassID), m_nUID(nUID), m_strName(szName)
{
    m_pBaseStat = new sBASE_STAT(this);
    m_pBaseStat->m_nLevel = nLevel;
    // The slot points at a member of this object, not at a heap object.
    m_pProp[CsC_Property::EFFECT] = &m_kEffects;
}

TradeCharacter::~TradeCharacter()
{
    // Emptied before the base class destructor runs, so that it cannot reach the member, which is
    // destroyed by then.
    m_pProp[CsC_Property::EFFECT] = nullptr;
}

bool TradeCharacter::AddEffect(const char* szFile, float fScale, uint32_t, bool)
{
    // std::to_string writes six decimals, so a scale of 1.0 is recorded as the file name, a space
    // and 1.000000.
    kEffects.push_back(std::string(szFile) + " " + std::to_string(fScale));
    return true;
}

TradeObserver::TradeObserver(CTradeContents& kModel) : m_kModel(kModel)
{
    // Relies on the notification ids being consecutive; an id added outside this range would go
    // unrecorded.
    for (int nID = CTradeContents::NOTIFY_LOCK; nID <= CTradeContents::NOTIFY_CHAT; ++nID)
        m_kModel.AddObserver(nID, this);
}

// Needs a living model, which is why TearDown drops the observer before the registry.
TradeObserver::~TradeObserver() { m_kModel.RemoveObserver(this); }

void TradeObserver::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    if (nNotifyID == CTradeContents::NOTIFY_CHAT) {
        std::wstring strText;
        kStream.ReadWString(strText);
        std::array<float, 3> afColor{};
        for (float& f : afColor) {
            int32_t nBits = 0;
            kStream.ReadInt(nBits);
            // The colour parts travel as the bit patterns of floats in integers: 1065353216
            // becomes 1.0, where an ordinary conversion would give a huge number.
            f = std::bit_cast<float>(nBits);
        }
        kChat.push_back(strText);
        kChatColors.push_back(afColor);
    }
    int32_t nSlot = -1;
    // Only these ids have a slot read from their stream; the others are recorded with -1.
    if (nNotifyID == 3 || nNotifyID == 4 || nNotifyID == 6 || nNotifyID == 7)
        kStream.ReadInt(nSlot);
    kSeen.emplace_back(nNotifyID, nSlot);
}

// --- the fixture ---

void TradeTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    m_kHost.pSecondFont = &m_kFont;
    cString::CreateElementPools();
    cStringParser::Create();
    m_kNet.Start();
    m_pPrinted = std::make_unique<FakeMessageBoxes>();
    m_pPrinted->kOnPrint = [this](int nCode, void* P1) {
        // The first argument is taken for a wide string whenever it is not null, so a message
        // tested here must pass text or nothing in that place.
        m_kPrints.emplace_back(nCode, P1 != nullptr ? static_cast<const wchar_t*>(P1) : L"");
    };
    m_pTables = std::make_unique<InventoryTables>();
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    for (const int nType : {CTradeContents::kWindowType, 54, 146})
        m_kSavedCreators[nType] = UI::GetWindowCreator(nType);
    UI::RegisterWindowCreator(54, &MakeStub<54>);
    UI::RegisterWindowCreator(146, &MakeStub<146>);
    RegisterCommerceWindows();
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
    ASSERT_NE(cGameInterface::Create(), nullptr);

    m_pData = std::make_unique<CDataMng>();
    m_pData->GetInven().SetOpenSlotCount(cData_Inven::kSlotCount);
    m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
    m_pSavedNpcs = std::exchange(g_pNpcObjMng, &m_kNpcs);

    m_kCharacters.InitTables();
    m_pSavedCharacters = std::exchange(g_pCharMng, &m_kCharacters);
    // The indexes repeat the low digits of the ids: 0x2002 is Ann at 2, 0x4005 the monster at 5,
    // 0x1007 the partner at 7. Nothing is entered at 9, which makes 0x2009 the unknown id.
    m_kCharacters.AddTamer(1, &m_kOwn);
    m_kCharacters.AddTamer(2, &m_kAnn);
    m_kCharacters.AddTamer(3, &m_kBob);
    m_kCharacters.AddMonster(5, &m_kMonster);
    m_kCharacters.AddPelko(7, &m_kPartner);
    m_kCharacters.SetMyTamer(&m_kOwn);
    m_kOwn.SetPos(1000.0f, 1000.0f, 0.0f);
    m_kAnn.SetPos(1100.0f, 1000.0f, 0.0f);
    m_kBob.SetPos(900.0f, 1000.0f, 0.0f);
    m_kMonster.SetPos(1000.0f, 1100.0f, 0.0f);
    // The character manager answers the look-ups; the fake, installed in front of it, the player's own.
    ICharacters* pManager = &GetCharacters();
    // The manager's seam was fetched before this fake exists. Fetched later, it could be the fake
    // itself, and a look-up would call itself without end.
    m_pSeam = std::make_unique<FakeCharacters>();
    m_pSeam->kFindCharacter = [pManager](uint32_t uClass, uint32_t uIDX) {
        return pManager->FindCharacter(uClass, uIDX);
    };
    m_pSeam->pTamer = &m_kOwn;
    m_pSeam->pPartner = &m_kPartner;
    g_pResist->m_Global.nTradeRequests = 1;

    // The factory is needed only while the registry creates its contents and is dropped after
    // that. Both contents exist before ConnectAll, so they can find each other there.
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    m_pRegistry->CreateContents(CONTENTS_TUTORIAL);
    m_pRegistry->CreateContents(CONTENTS_TRADE);
    m_pRegistry->ConnectAll();
    pFakeContents.reset();
    m_pModel = dynamic_cast<CTradeContents*>(m_pRegistry->GetContents(CONTENTS_TRADE));
    m_pTutorial = dynamic_cast<TradeTutorial*>(m_pRegistry->GetContents(CONTENTS_TUTORIAL));
    ASSERT_NE(m_pModel, nullptr);
    ASSERT_NE(m_pTutorial, nullptr);
    m_pObserver = std::make_unique<TradeObserver>(*m_pModel);
}

void TradeTest::TearDown()
{
    m_pObserver.reset();
    m_pCursor->ReleaseIcon();
    cMoneySeparate::DeleteInstance();
    g_MessageBoxList.CloseAll(false);
    cGameInterface::DestroyGameIF(); // the window leaves the model first
    m_pRegistry.reset();
    m_pSeam.reset();
    // The characters are declared after the manager and so are destroyed before it; it must not
    // keep a pointer to the player's tamer.
    m_kCharacters.SetMyTamer(nullptr);
    g_pCharMng = m_pSavedCharacters;
    g_pNpcObjMng = m_pSavedNpcs;
    // The global pointer leaves the test's data before that data is destroyed.
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pTooltips.reset();
    for (const auto& [nType, pfnCreator] : m_kSavedCreators)
        UI::RegisterWindowCreator(nType, pfnCreator);
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    m_pTables.reset();
    m_pPrinted.reset();
    m_kNet.Stop();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

void TradeTest::Fire(int nEvent, void* pPayload) { g_pGameEventMng->FireEvent(nEvent, pPayload); }

void TradeTest::StartResult(int32_t nCode, uint16_t nUID)
{
    net::sTRADE_RESULT kResult{nCode, nUID};
    Fire(CTradeContents::EVENT_START_RESULT, &kResult);
}

// A failed assertion leaves only this helper, not the calling test. The records are emptied last,
// so the start of the trade does not show up in the test's own checks.
void TradeTest::StartTrade()
{
    StartResult(0, kAnnUID);
    ASSERT_EQ(m_pModel->GetPartnerUID(), kAnnUID);
    ASSERT_NE(Window(), nullptr);
    ClearRecords();
}

void TradeTest::Placed(uint16_t nUID, uint32_t nItemID, uint32_t nCount, uint8_t nSlot, uint16_t nPos)
{
    net::sTRADE_ITEM kItem;
    kItem.nTamerID = nUID;
    kItem.kItem.m_nType = cItemData::PackType(nItemID, nCount);
    kItem.nSlot = nSlot;
    // Despite its name the field carries nPos; the number of items is packed into m_nType together
    // with the item id.
    kItem.nCount = nPos;
    Fire(CTradeContents::EVENT_ITEM_PLACED, &kItem);
}

void TradeTest::Locked(uint16_t nUID, uint8_t nLock)
{
    net::sTRADE_LOCK kLock;
    kLock.nTamerID = nUID;
    kLock.nLocked = nLock;
    Fire(CTradeContents::EVENT_LOCK, &kLock);
}

cTrade* TradeTest::Window()
{
    // Null when the window is not open or is of another type.
    return dynamic_cast<cTrade*>(g_pGameIF->GetWindow(CTradeContents::kWindowType));
}

cItemData& TradeTest::Put(int32_t nIndex, uint32_t nItemID, uint32_t nCount)
{
    cItemData& kSlot = *m_pData->GetInven().GetSlot(nIndex);
    // The slot is reset first so that nothing of an earlier item survives. The returned reference
    // points into the live bag, and the index must be a valid slot because it is not checked.
    kSlot = cItemData{};
    kSlot.m_nType = cItemData::PackType(nItemID, nCount);
    return kSlot;
}

size_t TradeTest::Printed(int nCode) const
{
    return static_cast<size_t>(
        std::count_if(m_kPrints.begin(), m_kPrints.end(), [nCode](const auto& kPrint) { return kPrint.first == nCode; }));
}

std::wstring TradeTest::TextOf(int nCode) const
{
    // Searched from the back, so the latest print of the code wins. An empty result means either
    // no print or a print without text; Printed tells the two apart.
    for (auto it = m_kPrints.rbegin(); it != m_kPrints.rend(); ++it) {
        if (it->first == nCode)
            return it->second;
    }
    return L"";
}

void TradeTest::ClearRecords()
{
    // The observer's chat texts and colours, the effects on the characters and the packets at the
    // server are not touched and add up over a test.
    m_kPrints.clear();
    m_pPrinted->kPrinted.clear();
    m_pPrinted->kClosed.clear();
    m_pPrinted->kClosedRunCancel.clear();
    m_pPrinted->kBoxValues.clear();
    m_pObserver->kSeen.clear();
    m_pSeam->kCalls.clear();
}

} // namespace test
