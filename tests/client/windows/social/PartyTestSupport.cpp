#include "PartyTestSupport.h"

#include "client/network/CommunityPayloads.h"
#include "client/network/GamePayloads.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/contents/UIContentsEventRounter.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/hud/cTamerWindow.h"
#include "support/client/FakeContentsFactory.h"

namespace test {
namespace {

IUIContentBase* MakeContents(int nContentsID)
{
    switch (nContentsID) {
    case CONTENTS_PARTY: return new CPartyContents;
    case CONTENTS_BATTLE_SYSTEM: return new PartyTestBattle;
    case CONTENTS_TUTORIAL: return new PartyTestTutorial;
    default: return nullptr;
    }
}

// A window creator is a plain function without arguments, so the type is baked in as a template
// parameter, giving one function per window type.
template <int nType> cBaseWindow* MakeStandIn()
{
    return new PartyStandInWindow(nType);
}

cBaseWindow* MakeTamerFrame()
{
    return new cTamerWindow;
}

// Paired by index with kStandInCreators: a new type needs its creator at the same position.
constexpr int kStandInTypes[] = {WT_PARTY, WT_PARTY_ITEM_LOOT, WT_MY_ITEM_LOOT, WT_DIVISION, WT_TRADE, WT_GOTCHA};
constexpr UI::WindowCreator kStandInCreators[] = {&MakeStandIn<WT_PARTY>,    &MakeStandIn<WT_PARTY_ITEM_LOOT>,
                                                  &MakeStandIn<WT_MY_ITEM_LOOT>, &MakeStandIn<WT_DIVISION>,
                                                  &MakeStandIn<WT_TRADE>,    &MakeStandIn<WT_GOTCHA>};
// Catches a missing entry, but not two entries in a different order.
static_assert(std::size(kStandInTypes) == std::size(kStandInCreators));

// Copies from the start up to the write position, whatever has been read already, so the record
// outlives the stream and does not move its read position.
std::vector<uint8_t> Bytes(const ContentsStream& kStream)
{
    return std::vector<uint8_t>(kStream.GetData(), kStream.GetData() + kStream.GetWritePos());
}

} // namespace

// The value is recorded even when BeginCreate refuses, so m_nOpenValue shows the last value asked
// for, while the 100 x 100 script is built only when it agrees.
void PartyStandInWindow::Create(int nValue)
{
    m_nOpenValue = nValue;
    if (BeginCreate())
        InitScript(nullptr, 0, 0, 100, 100, false);
}

// Packs the table number above bit 12 and the index into the low 12 bits. Class 14 at index 11
// gives 0x200B, equal to TamerID(1); class 12 at index 21 gives 0x1015, equal to PartnerID(1). The
// ids in Member's records match placed characters only while these agree.
int32_t PartyTestCharacter::GetID()
{
    const uint32_t nClass = m_nClass == 13 || m_nClass == 14 ? 2u : 1u; // the tamer or the partner table
    return static_cast<int32_t>((nClass << 12) | (m_nIDX & 0xFFFu));
}

// Walks the ids from first to last, so the notification constants must stay consecutive. The model
// is held by reference and is used again in the destructor, so it must outlive the observer.
PartyObserver::PartyObserver(CPartyContents& kModel) : m_kModel(kModel)
{
    for (int nID = CPartyContents::NOTIFY_LOOT_RULE; nID <= CPartyContents::NOTIFY_REBUILT; ++nID)
        m_kModel.AddObserver(nID, this);
}

PartyObserver::~PartyObserver()
{
    m_kModel.RemoveObserver(this);
}

void PartyObserver::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    kSeen.push_back({nNotifyID, Bytes(kStream)});
}

std::vector<int> PartyObserver::Ids() const
{
    std::vector<int> kIds;
    for (const PartyNote& kNote : kSeen)
        kIds.push_back(kNote.nID);
    return kIds;
}

// Uses the global router without a check, so it must exist by now; the destructor does check, as
// the router may be gone by then.
PartyRouterRecorder::PartyRouterRecorder()
{
    for (int nID = CPartyContents::ROUTER_PARTNER; nID <= CPartyContents::ROUTER_SIGHT; ++nID)
        g_pContentsRouter->AddObserver(nID, this);
}

PartyRouterRecorder::~PartyRouterRecorder()
{
    if (g_pContentsRouter != nullptr)
        g_pContentsRouter->RemoveObserver(this);
}

// Recorded with no bytes, which Routed later turns into an empty text.
void PartyRouterRecorder::OnRouterEvent(const int& nRouterID)
{
    kSeen.push_back({nRouterID, {}});
}

void PartyRouterRecorder::OnRouterStreamEvent(const int& nRouterID, ContentsStream& kStream)
{
    kSeen.push_back({nRouterID, Bytes(kStream)});
}

// --- the fixture ---

void PartyTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    cString::CreateElementPools();
    cStringParser::Create();
    m_kNet.Start();
    m_pPrinted = std::make_unique<FakeMessageBoxes>();
    // The first argument is taken as a wide string and copied at once, as it may not live beyond
    // the call; a null one is stored as an empty string, so the code is still listed.
    m_pPrinted->kOnPrintAll = [this](int nCode, const std::array<void*, 5>& kArgs) {
        const auto* szText = static_cast<const wchar_t*>(kArgs[0]);
        kPrintedTexts.emplace_back(nCode, szText != nullptr ? std::wstring(szText) : std::wstring());
    };
    m_pWorld = std::make_unique<FakeWorldHost>();
    // Registering returns the creator it replaces, which is kept by type for TearDown. This comes
    // before cGameInterface::Create, so no window is made with a former creator.
    for (size_t i = 0; i < std::size(kStandInTypes); ++i)
        m_kSavedCreators[kStandInTypes[i]] = UI::RegisterWindowCreator(kStandInTypes[i], kStandInCreators[i]);
    m_kSavedCreators[WT_TAMER_WINDOW] = UI::RegisterWindowCreator(WT_TAMER_WINDOW, &MakeTamerFrame);
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);
    // The frame must be open from the start, as the leader mark is drawn on it.
    ASSERT_NE(g_pGameIF->OpenWindow(WT_TAMER_WINDOW, 0, 0, false), nullptr);
    m_pSavedCharacters = g_pCharMng;
    m_kCharacters.InitTables();
    // From here on, lookups through the global find only the characters the tests place and the
    // player's own tamer.
    g_pCharMng = &m_kCharacters;
    m_kCharacters.AddTamer(kOwnTamerIndex, &m_kOwnTamer);
    m_kCharacters.SetMyTamer(&m_kOwnTamer);
    m_nSavedPlayMode = g_nPlayMode;
    m_nSavedSceneMode = g_nSceneMode;
    g_nPlayMode = 1;
    g_nSceneMode = 0;
    // Registered with this fixture as owner, which lets TearDown drop it through
    // RemoveOwnerEvents.
    g_pGameEventMng->AddEvent(CPartyContents::kNoticeEvent, this, &PartyTest::OnNotice);

    // The factory has to live while CreateContents runs; it is released once all three contents
    // exist and are connected.
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    for (const int nID : {CONTENTS_BATTLE_SYSTEM, CONTENTS_TUTORIAL, CONTENTS_PARTY})
        m_pRegistry->CreateContents(nID);
    m_pRegistry->ConnectAll();
    pFakeContents.reset();
    m_pModel = dynamic_cast<CPartyContents*>(m_pRegistry->GetContents(CONTENTS_PARTY));
    ASSERT_NE(m_pModel, nullptr);
    // The casts reach the test classes behind the interfaces, so a test can set bRegistered and
    // bRunning, which the model reads through its queries.
    m_pBattle = dynamic_cast<PartyTestBattle*>(m_pRegistry->GetContents(CONTENTS_BATTLE_SYSTEM));
    m_pTutorial = dynamic_cast<PartyTestTutorial*>(m_pRegistry->GetContents(CONTENTS_TUTORIAL));
    ASSERT_NE(m_pBattle, nullptr);
    ASSERT_NE(m_pTutorial, nullptr);
    m_pObserver = std::make_unique<PartyObserver>(*m_pModel);
    m_pRouted = std::make_unique<PartyRouterRecorder>();
}

void PartyTest::TearDown()
{
    // Both recorders detach in their destructors, so they go while the model and router are still
    // there. The windows follow, then the registry, which frees m_pModel, m_pBattle and
    // m_pTutorial.
    m_pRouted.reset();
    m_pObserver.reset();
    cGameInterface::DestroyGameIF();
    m_pRegistry.reset();
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
    g_nPlayMode = m_nSavedPlayMode;
    g_nSceneMode = m_nSavedSceneMode;
    // The character table holds raw pointers to objects owned by m_kPlaced, so each is taken out
    // before clear() frees it.
    for (const auto& [nSlot, pCharacter] : m_kPlaced)
        m_kCharacters.Tamers().Remove(pCharacter->m_nIDX);
    m_kPlaced.clear();
    m_kCharacters.Tamers().Remove(kOwnTamerIndex);
    m_kCharacters.SetMyTamer(nullptr);
    m_kCharacters.Clear();
    // The former manager returns only after the test's own has been emptied.
    g_pCharMng = m_pSavedCharacters;
    m_pFlows.reset();
    for (const auto& kEntry : m_kSavedCreators)
        UI::RegisterWindowCreator(kEntry.first, kEntry.second);
    m_pWorld.reset();
    m_pPrinted.reset();
    m_kNet.Stop();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

// The payload is read as a ContentsStream, so the event may be fired only with one.
void PartyTest::OnNotice(void* pPayload)
{
    kNotices.push_back(Bytes(*static_cast<ContentsStream*>(pPayload)));
}

// Rebuilds a stream from the bytes so that the string is decoded by the same code that reads it in
// the client. nSkip steps over bytes that come before the text.
std::wstring PartyTest::TextOf(const std::vector<uint8_t>& kBytes, size_t nSkip)
{
    ContentsStream kStream;
    for (uint8_t n : kBytes)
        kStream.WriteByte(n);
    kStream.SetReadPos(nSkip);
    std::wstring strText;
    kStream.ReadWString(strText);
    return strText;
}

std::vector<std::wstring> PartyTest::NoticeLines() const
{
    std::vector<std::wstring> kLines;
    for (const std::vector<uint8_t>& kBytes : kNotices)
        kLines.push_back(TextOf(kBytes));
    return kLines;
}

// Payloads of zero or one byte give an empty text: a single byte is a slot number, and reading it
// as a string would make no sense. To check the slot, look at the bytes in m_pRouted->kSeen.
std::vector<std::pair<int, std::wstring>> PartyTest::Routed() const
{
    std::vector<std::pair<int, std::wstring>> kRouted;
    for (const PartyRouterRecorder::sSEEN& kSeen : m_pRouted->kSeen)
        kRouted.emplace_back(kSeen.nID, kSeen.kBytes.size() > 1 ? TextOf(kSeen.kBytes) : std::wstring());
    return kRouted;
}

std::vector<std::wstring> PartyTest::MemberNames() const
{
    std::vector<std::wstring> kNames;
    for (const auto& pMember : m_pModel->GetPartyInfo().kMembers)
        kNames.push_back(pMember->kTamer.strName);
    return kNames;
}

void PartyTest::Fire(int nEvent, void* pPayload)
{
    g_pGameEventMng->FireEvent(nEvent, pPayload);
}

// Slot 2 named "Ann" gives map 102, tamer id 0x200C, partner id 0x1016, the values 12 and 22, and
// the partner name "AnnMon". Each field differs by slot or by role, so a mix-up shows in a test.
sPARTY_MEMBER PartyTest::Member(uint8_t nSlot, const std::wstring& strName)
{
    sPARTY_MEMBER kMember;
    kMember.nKey = nSlot;
    kMember.nValueD = 100 + nSlot; // map
    kMember.nValueE = 2;           // channel
    kMember.nValueF = TamerID(nSlot);
    kMember.nTamerType = 80001;
    kMember.nTamerValue = static_cast<uint16_t>(10 + nSlot);
    kMember.strTamerName = strName;
    kMember.nValueG = PartnerID(nSlot);
    kMember.nSecondType = 31001;
    kMember.nSecondValue = static_cast<uint16_t>(20 + nSlot);
    kMember.strSecondName = strName + L"Mon";
    return kMember;
}

// The record is built on the stack and passed by address, so it is valid only during this call.
void PartyTest::Join(uint32_t nPartyID, uint8_t nMySlot, uint8_t nLeader, const std::vector<sPARTY_MEMBER>& kMembers)
{
    net::sPARTY_WHOLE kWhole;
    kWhole.nValue1 = nPartyID;
    kWhole.nValue2 = nMySlot;
    kWhole.nValue3 = nLeader;
    kWhole.nValue6 = 1;
    kWhole.listMember = kMembers;
    Fire(CPartyContents::EVENT_PARTY_JOINED, &kWhole);
}

// The index is set before AddTamer, so the object id equals TamerID(nSlot); slot 2 gives index 12.
// The map takes ownership and the table gets a raw pointer. To place a slot again, call
// RemoveTamer first, as the assignment to the map frees the former character.
PartyTestCharacter& PartyTest::PlaceTamer(int nSlot, const wchar_t* szName)
{
    auto pCharacter = std::make_unique<PartyTestCharacter>(14, szName);
    pCharacter->m_nIDX = static_cast<uint32_t>(10 + nSlot);
    pCharacter->m_bVisible = 1;
    m_kCharacters.AddTamer(pCharacter->m_nIDX, pCharacter.get());
    PartyTestCharacter& kPlaced = *pCharacter;
    m_kPlaced[nSlot] = std::move(pCharacter);
    return kPlaced;
}

// Leaves the table before the erase, which frees the character and the m_nIDX needed for the
// removal. An empty slot is ignored.
void PartyTest::RemoveTamer(int nSlot)
{
    const auto it = m_kPlaced.find(nSlot);
    if (it == m_kPlaced.end())
        return;
    m_kCharacters.Tamers().Remove(it->second->m_nIDX);
    m_kPlaced.erase(it);
}

// Gives the name as PayloadBuilder encodes it, with nothing before or after it, for comparing with
// sent data.
std::vector<uint8_t> PartyTest::Wire(const std::wstring& strName) const
{
    return PayloadBuilder().Str(strName).Data();
}

} // namespace test
