/*
 * Runs the friend model against a loopback connection with real windows, and gives tests short
 * calls to play both the server and the player. The Give and Add helpers fire game events at the
 * model, whose effects are read back through the observer, the pending request counts, the printed
 * codes and the name lists. SetUp replaces several globals (pop-up, player data, character
 * manager, window creators) and keeps the old values. TearDown restores them, with the windows
 * destroyed first and the connection stopped after the model is gone.
 */
#include "FriendListTestSupport.h"

#include "client/network/CommunityPayloads.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/social/SocialWindows.h"
#include "client/windows/social/cFriendList.h"
#include "client/world/playerdata/CDataMng.h"
#include "support/client/FakeContentsFactory.h"

namespace test {
namespace {

// Other ids give null, so the friend model is the one contents object this factory can make.
IUIContentBase* MakeContents(int nContentsID)
{
    return nContentsID == CONTENTS_FRIEND_LIST ? new cFriendListContents : nullptr;
}

} // namespace

// --- the helpers ---

void FriendTestShopWindow::Create(int)
{
    if (BeginCreate())
        InitScript(nullptr, 0, 0, 100, 100, false);
}

FriendTestShopMode::FriendTestShopMode(int32_t nMode) : m_nMode(nMode)
{
    g_pGameEventMng->AddEvent(cFriendListContents::kEventPersonStoreMode, this, &FriendTestShopMode::OnQuery);
}

FriendTestShopMode::~FriendTestShopMode()
{
    // The event manager holds this object's address, so its handlers must go before the object
    // does; a later query would otherwise call into freed memory.
    g_pGameEventMng->RemoveOwnerEvents(this);
}

void FriendTestShopMode::OnQuery(void* pPayload)
{
    *static_cast<int32_t*>(pPayload) = m_nMode;
}

FriendObserver::FriendObserver(cFriendListContents& kModel) : m_kModel(kModel)
{
    // Walks the ids from first to last, so the notification values must stay consecutive and a new
    // one belongs between these two ends to be recorded.
    for (int nID = cFriendListContents::NOTIFY_FRIENDS; nID <= cFriendListContents::NOTIFY_FRIEND_STATUS; ++nID)
        m_kModel.AddObserver(nID, this);
}

FriendObserver::~FriendObserver()
{
    m_kModel.RemoveObserver(this);
}

void FriendObserver::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    // A whole-list notification writes no position, so its stream is shorter than four bytes and
    // the -1 is kept; for example, a friend at position 2 is recorded as (id, 2).
    int32_t nPosition = -1;
    if (kStream.GetWritePos() >= sizeof(nPosition))
        kStream.ReadInt(nPosition);
    kSeen.emplace_back(nNotifyID, nPosition);
}

// --- the fixture ---

void FriendListTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    cString::CreateElementPools();
    cStringParser::Create();
    m_kNet.Start();
    m_pPrinted = std::make_unique<FakeMessageBoxes>();
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    // The creators are read before the registrations below replace them; saving later would store
    // the test's own creators as the ones to restore.
    for (const int nType : {WT_FRIEND_LIST, WT_PERSON_STORE})
        m_kSavedCreators[nType] = UI::GetWindowCreator(nType);
    RegisterSocialWindows();
    UI::RegisterWindowCreator(WT_PERSON_STORE,
                              []() -> cBaseWindow* { return new FriendTestShopWindow; });
    m_pSavedPopUp = g_pPopUpWindow;
    m_pPopUp = std::make_unique<cPopUpWindow>();
    m_pPopUp->Create();
    g_pPopUpWindow = m_pPopUp.get();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);
    m_pSavedData = g_pDataMng;
    m_pData = std::make_unique<CDataMng>();
    g_pDataMng = m_pData.get();
    m_pSavedCharacters = g_pCharMng;
    m_kCharacters.InitTables();
    g_pCharMng = &m_kCharacters;
    m_kCharacters.SetMyTamer(&m_kOwnTamer);

    // The fake factory has to be alive while the registry creates its contents, and is dropped
    // once the model exists and is connected.
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    m_pRegistry->CreateContents(CONTENTS_FRIEND_LIST);
    m_pRegistry->ConnectAll();
    pFakeContents.reset();
    m_pModel = dynamic_cast<cFriendListContents*>(m_pRegistry->GetContents(CONTENTS_FRIEND_LIST));
    ASSERT_NE(m_pModel, nullptr);
}

void FriendListTest::TearDown()
{
    cGameInterface::DestroyGameIF(); // the windows leave the model first
    m_pRegistry.reset();
    // The manager holds a plain pointer to a member of this fixture, so it is cleared before the
    // manager is taken out of use.
    m_kCharacters.SetMyTamer(nullptr);
    g_pCharMng = m_pSavedCharacters;
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pFlows.reset();
    g_pPopUpWindow = m_pSavedPopUp;
    m_pPopUp.reset();
    // Types that had no creator before are put back as they were read, so the next test finds the
    // same table.
    for (const auto& kEntry : m_kSavedCreators)
        UI::RegisterWindowCreator(kEntry.first, kEntry.second);
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    m_pPrinted.reset();
    m_kNet.Stop();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

void FriendListTest::Fire(int nEvent, void* pPayload)
{
    g_pGameEventMng->FireEvent(nEvent, pPayload);
}

void FriendListTest::GiveFriends(const std::vector<std::pair<uint8_t, std::wstring>>& kFriends)
{
    std::vector<net::sFRIEND_ENTRY> kList;
    for (const auto& [nStatus, strName] : kFriends)
        kList.push_back({nStatus, strName, L"memo of " + strName});
    // The payload is the address of a local list, valid just until Fire returns; a handler must
    // copy what it wants to keep.
    Fire(cFriendListContents::EVENT_FRIEND_LIST, &kList);
}

void FriendListTest::GiveBlocked(const std::vector<std::wstring>& kNames)
{
    std::vector<net::sBLOCKED_ENTRY> kList;
    for (const std::wstring& strName : kNames)
        kList.push_back({strName, L"memo of " + strName});
    Fire(cFriendListContents::EVENT_BLOCK_LIST, &kList);
}

void FriendListTest::Add(bool bFriend, const std::wstring& strName)
{
    // The flag travels as a number: 1 asks for a friend, 0 for a block.
    cData_ServerSync::sFRIEND_ADD kAdd{bFriend ? 1 : 0, strName};
    Fire(cFriendListContents::EVENT_ADD, &kAdd);
}

std::vector<uint8_t> FriendListTest::Wire(const std::wstring& strName)
{
    return PayloadBuilder().Str(strName).Data();
}

std::vector<uint8_t> FriendListTest::Wire(const std::wstring& strName, const std::wstring& strMemo)
{
    return PayloadBuilder().Str(strName).Str(strMemo).Data();
}

void FriendListTest::ToggleWindow(int32_t nMode)
{
    Fire(cFriendListContents::EVENT_WINDOW, &nMode);
}

cFriendList* FriendListTest::Window()
{
    // Needs a live window manager; the result is null when the window does not exist or is of
    // another class.
    return dynamic_cast<cFriendList*>(g_pGameIF->GetWindow(cFriendListContents::kWindowType));
}

void FriendListTest::Mouse(CsPoint kPoint, int nState)
{
    m_pCursor->SetPos(kPoint);
    m_pCursor->SetButtonState(nState);
}

int FriendListTest::Pending(int nKind) const
{
    return m_pData->GetServerSync().GetPendingCount(nKind);
}

std::vector<std::wstring> FriendListTest::FriendNames() const
{
    std::vector<std::wstring> kNames;
    for (const sFRIEND_INFO& kFriend : m_pModel->GetFriendList())
        kNames.push_back(kFriend.strName);
    return kNames;
}

std::vector<std::wstring> FriendListTest::BlockedNames() const
{
    std::vector<std::wstring> kNames;
    for (const sBLOCK_INFO& kBlocked : m_pModel->GetBlockList())
        kNames.push_back(kBlocked.strName);
    return kNames;
}

} // namespace test
