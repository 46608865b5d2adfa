#include "GuildTestSupport.h"

#include "client/network/CommunityPayloads.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsTableMng.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/world/characters/cCharLabel.h"
#include "support/TableFileWriter.h"
#include "support/client/FakeContentsFactory.h"

#include <iterator>

namespace test {
namespace {

IUIContentBase* MakeGuildContents(int nContentsID)
{
    return nContentsID == CONTENTS_COMMUNITY ? new cCommunityContent : nullptr;
}

// A window creator takes no arguments, so the window type is a template parameter and each type
// gets a function of its own.
template <int nType> cBaseWindow* MakeGuildStandIn()
{
    return new PartyStandInWindow(nType);
}

// Paired by index with the creators below: entry 0 is the guild window in both. The assertion
// catches a missing entry but not a changed order.
constexpr int kGuildStandIns[] = {WT_GUILD, WT_SHOUT, WT_TALK, WT_STORE};
constexpr UI::WindowCreator kGuildStandInCreators[] = {&MakeGuildStandIn<WT_GUILD>, &MakeGuildStandIn<WT_SHOUT>,
                                                       &MakeGuildStandIn<WT_TALK>, &MakeGuildStandIn<WT_STORE>};
static_assert(std::size(kGuildStandIns) == std::size(kGuildStandInCreators));

// "QVBase.bin" with the guild levels 1 and 2 (base member limit in column 10, extra slots in 11).
std::string GuildBaseFile()
{
    // Sections carry no names, so their order here is the file's layout; the empty ones still need
    // their zero counts to keep the later sections in place.
    TableFileWriter kFile;
    kFile.Count(0).Count(0).Count(0).Count(0); // level bases, map information, jump boosters
    kFile.Record(0.0f);                        // party value
    CsBaseMng::sGUILD kLevel1{};
    kLevel1.nLevel = 1;
    kLevel1.nCol10 = 20;
    kLevel1.nCol11 = 5;
    // Starts as a copy of level 1, so a field set there and not overwritten below applies to both
    // levels.
    CsBaseMng::sGUILD kLevel2 = kLevel1;
    kLevel2.nLevel = 2;
    kLevel2.nCol10 = 30;
    kLevel2.nCol11 = 10;
    kLevel2.nCol2 = 1000; // the promotion to level 2: fame, the master's level, the members
    kLevel2.nCol12 = 10;
    kLevel2.nCol13 = 4;
    kFile.PlainSection(std::vector<CsBaseMng::sGUILD>{kLevel1, kLevel2});
    kFile.Record(CsBaseMng::sLIMIT{});
    const float afStore[3] = {};
    kFile.Record(afStore);
    kFile.Count(0).Count(0); // hired shops, fatigue penalties
    kFile.Count(0);          // evolution apply
    return kFile.Str();
}

} // namespace

GuildTamer::GuildTamer(const wchar_t* szName)
{
    sCREATE_INFO kCreate;
    kCreate.dwPropFlags = 0x1121;
    kCreate.dwLoadOption = 0x1111;
    InitTamer(1, 80001, 0.0f, 0.0f, 0.0f, 0.0f, szName, &kCreate, 0);
}

GuildTamer::~GuildTamer()
{
    // The tamer is taken apart here, while it is still a whole object, so owners just have to
    // destroy it.
    PreDelete();
    ResetObject();
}

GuildObserver::GuildObserver(cCommunityContent& kModel) : m_kModel(kModel)
{
    // Covers each id between the two ends, which relies on the notification values being
    // consecutive.
    for (int nID = cCommunityContent::NOTIFY_NOTICE; nID <= cCommunityContent::NOTIFY_REMOVING; ++nID)
        m_kModel.AddObserver(nID, this);
}

GuildObserver::~GuildObserver()
{
    m_kModel.RemoveObserver(this);
}

void GuildObserver::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    // The notice carries a text instead of a number. The text goes to kTexts, and kSeen still gets
    // an entry with -1, so the order of notifications is kept.
    if (nNotifyID == cCommunityContent::NOTIFY_NOTICE) {
        std::wstring strText;
        kStream.ReadWString(strText);
        kTexts.push_back(strText);
    }
    int32_t nValue = -1;
    // Just these three ids are read as carrying a number; reading it for another id would take
    // bytes that are not there. A new notification with a value has to be added here.
    if (nNotifyID == cCommunityContent::NOTIFY_TAB || nNotifyID == cCommunityContent::NOTIFY_MEMBER ||
        nNotifyID == cCommunityContent::NOTIFY_REMOVING)
        kStream.ReadInt(nValue);
    kSeen.emplace_back(nNotifyID, nValue);
}

void GuildTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    cString::CreateElementPools();
    cStringParser::Create();
    m_kNet.Start();
    m_pPrinted = std::make_unique<FakeMessageBoxes>();
    // Both lists get one entry per print, so the same index describes the same message. The first
    // argument is taken as text for every code and must be a wide string or null; the second is
    // read as text for the rank change alone, and is stored as empty otherwise.
    m_pPrinted->kOnPrintAll = [this](int nCode, const std::array<void*, 5>& kArgs) {
        const auto* szText = static_cast<const wchar_t*>(kArgs[0]);
        kPrintedTexts.emplace_back(nCode, szText != nullptr ? std::wstring(szText) : std::wstring());
        const auto* szSecond = nCode == cCommunityContent::kMsgRankChanged ? static_cast<const wchar_t*>(kArgs[1]) : nullptr;
        kSecondTexts.push_back(szSecond != nullptr ? std::wstring(szSecond) : std::wstring());
    };
    for (size_t i = 0; i < std::size(kGuildStandIns); ++i)
        m_kSavedCreators[kGuildStandIns[i]] = UI::RegisterWindowCreator(kGuildStandIns[i], kGuildStandInCreators[i]);
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);
    m_pData = std::make_unique<CDataMng>();
    m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
    m_pSavedCharacters = g_pCharMng;
    m_kCharacters.InitTables();
    g_pCharMng = &m_kCharacters;
    m_pOwnTamer = std::make_unique<GuildTamer>(kOwnName);
    m_kCharacters.AddTamer(kOwnTamerIndex, m_pOwnTamer.get());
    m_kCharacters.SetMyTamer(m_pOwnTamer.get());
    m_nSavedPlayMode = std::exchange(g_nPlayMode, 1);

    // The country code is 100 while the table is written and loaded, and then goes back to its
    // former value.
    const int nSavedCountry = std::exchange(g_nCountryCode, 100);
    TableFileSet().Add("QVBase.bin", GuildBaseFile()).WriteLoose(m_kDir.Path());
    ASSERT_TRUE(m_kBase.Load(m_kDir.Path().string().c_str(), FT_FILE));
    g_nCountryCode = nSavedCountry;
    m_pSavedBase = std::exchange(g_pBaseMng, &m_kBase);

    // The factory is needed while the contents are created and can go once they are connected.
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeGuildContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    m_pRegistry->CreateContents(CONTENTS_COMMUNITY);
    m_pRegistry->ConnectAll();
    pFakeContents.reset();
    m_pModel = dynamic_cast<cCommunityContent*>(m_pRegistry->GetContents(CONTENTS_COMMUNITY));
    ASSERT_NE(m_pModel, nullptr);
    m_pObserver = std::make_unique<GuildObserver>(*m_pModel);
}

void GuildTest::TearDown()
{
    // The observer's destructor calls the model, so it must run before the registry deletes the
    // model.
    m_pObserver.reset();
    cGameInterface::DestroyGameIF();
    m_pRegistry.reset();
    g_pBaseMng = m_pSavedBase;
    m_kBase.Delete();
    g_nPlayMode = m_nSavedPlayMode;
    // The table holds a plain pointer to a tamer the fixture owns. It is taken out before the
    // tamer is destroyed, so that Clear does not meet a dead object.
    m_kCharacters.Tamers().Remove(kOwnTamerIndex);
    m_kCharacters.SetMyTamer(nullptr);
    m_pOwnTamer.reset();
    m_kCharacters.Clear();
    g_pCharMng = m_pSavedCharacters;
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pFlows.reset();
    for (const auto& kEntry : m_kSavedCreators)
        UI::RegisterWindowCreator(kEntry.first, kEntry.second);
    m_pPrinted.reset();
    m_kNet.Stop();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

void GuildTest::Fire(int nEvent, void* pPayload)
{
    g_pGameEventMng->FireEvent(nEvent, pPayload);
}

net::sGUILD_MEMBER GuildTest::Member(const std::wstring& strName, uint8_t nRank, uint16_t nMap, uint8_t nLevel,
                                     uint32_t nContribution)
{
    net::sGUILD_MEMBER kMember;
    // The key is the rank, not a unique id, so two members may share it.
    kMember.nKey = nRank;
    kMember.nTamerType = 80002;
    kMember.strName = strName;
    kMember.nValueA = nContribution;
    kMember.nValueB = nLevel;
    kMember.nMapID = nMap;
    // A member on a map is on channel 3, and map 0 stands for being offline with channel 0: Anna
    // on map 5 gets 3, Bert on map 0 gets 0.
    kMember.nChannel = nMap != 0 ? 3 : 0;
    return kMember;
}

void GuildTest::LogIn(const std::vector<net::sGUILD_MEMBER>& kMembers, const std::wstring& strNotice)
{
    net::sGUILD_INFO kInfo;
    kInfo.strGuildName = L"Wolves";
    kInfo.nValue1 = 77;
    kInfo.nValue = 1;
    kInfo.nValue2 = 1200;
    kInfo.nValue3 = 2;
    kInfo.strText = strNotice;
    for (int i = 0; i < net::sGUILD_INFO::kGradeCount; ++i) {
        // Titles count from 1 while the array counts from 0, so index 0 holds "R1" and "duty 1".
        kInfo.aGrade[i].strName = L"R" + std::to_wstring(i + 1);
        kInfo.aGrade[i].strText = L"duty " + std::to_wstring(i + 1);
    }
    kInfo.listMember = kMembers;
    Fire(cCommunityContent::EVENT_LOGIN_DATA, &kInfo);
}

void GuildTest::LogInAs(uint8_t nOwnRank)
{
    LogIn({Member(kOwnName, nOwnRank, 12), Member(L"Anna", 3, 5), Member(L"Bert", 1, 0), Member(L"Cleo", 2, 0)});
    // Drops what the log-in itself caused, so a test sees just the results of its own steps.
    m_pObserver->kSeen.clear();
    m_pObserver->kTexts.clear();
    TakePrinted();
}

std::vector<int> GuildTest::TakePrinted()
{
    // Clearing after the move is deliberate: a moved-from vector has no promised content. The text
    // lists are emptied with it to stay in step with the codes.
    std::vector<int> kCodes = std::move(Printed());
    Printed().clear();
    kPrintedTexts.clear();
    kSecondTexts.clear();
    return kCodes;
}

std::vector<int> GuildTest::NoteIds() const
{
    std::vector<int> kIds;
    for (const auto& kNote : m_pObserver->kSeen)
        kIds.push_back(kNote.first);
    return kIds;
}

std::vector<std::wstring> GuildTest::MemberNames() const
{
    std::vector<std::wstring> kNames;
    // Stops at the first null, which the model gives past its last member.
    for (int i = 0; m_pModel->GetMember(i) != nullptr; ++i)
        kNames.push_back(m_pModel->GetMember(i)->strName);
    return kNames;
}

std::wstring GuildTest::OwnGuildLabel() const
{
    const wchar_t* szGuild = m_pOwnTamer->GetLabel()->GetGuildName();
    // A label without a guild gives null, which cannot be made into a string, so it is reported as
    // empty.
    return szGuild != nullptr ? szGuild : L"";
}

std::vector<uint8_t> GuildTest::Name(const std::wstring& strName)
{
    return PayloadBuilder().Str(strName).Data();
}

std::vector<std::wstring> GuildTest::NoticeLines() const
{
    std::vector<std::wstring> kLines;
    for (const sCHAT_MSG& kLine : m_kNet.lines)
        if (kLine.nCode == cCommunityContent::kNoticeLineCode)
            kLines.push_back(kLine.strText);
    return kLines;
}

} // namespace test
