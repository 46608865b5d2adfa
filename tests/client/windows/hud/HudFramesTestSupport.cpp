/*
 * Gives the HUD frame tests a running interface and the tables the frames read. SetUp installs
 * stub creators and the real frame creators before it creates the game interface, then adds the
 * pop-up menu, tooltips and empty managers; TearDown begins with the interface and restores the
 * saved globals. Events pass through an inspector that lets a test fill in payloads, which is how
 * a frame's queries get answered. Open, Mouse and Click drive a window, and TooltipLines reads
 * what it showed. FrameTables separately writes and installs the level and nature tables for as
 * long as it lives.
 */
#include "HudFramesTestSupport.h"

#include "PopUpTestSupport.h"

#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cText.h"
#include "client/windows/hud/HudFrameWindows.h"
#include "client/windows/common/cTooltip.h"

#include "support/TableFileWriter.h"

namespace test {
namespace {

// The stub is constructed without arguments, so its type travels through the static s_nNextType,
// which has to be set immediately before the object is made.
template <int N> cBaseWindow* MakeStub()
{
    PopUpStubWindow::s_nNextType = N;
    return new PopUpStubWindow;
}

// The windows the main bar opens: bags, the PC-room bag, the options and the encyclopedia.
const std::pair<int, UI::WindowCreator> kCreators[] = {
    {50, &MakeStub<50>}, {51, &MakeStub<51>}, {67, &MakeStub<67>}, {141, &MakeStub<141>}};

const std::vector<int> kLogged = {142, 151, 161, 162, 164, 167, 169, 226};

} // namespace

void HudFramesTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    cString::CreateElementPools();
    cStringParser::Create();
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    m_pResist = std::make_unique<cResist>();
    m_pEvents = std::make_unique<GameEventMng>();
    m_pLog = std::make_unique<GameEventLog>(kLogged);
    // The test's answer runs before the payload is recorded, so for events 151 and 226 m_kInts
    // holds the value after an answerer has changed it. Answers are looked up when the event
    // fires, so a test may add them after SetUp.
    m_pLog->inspectors.push_back([this](int nEvent, void* pPayload) {
        const auto it = m_kAnswers.find(nEvent);
        if (it != m_kAnswers.end())
            it->second(pPayload);
        if ((nEvent == 151 || nEvent == 226) && pPayload != nullptr)
            m_kInts[nEvent].push_back(*static_cast<int*>(pPayload));
    });
    for (const auto& kEntry : kCreators)
        m_kSavedCreators[kEntry.first] = UI::RegisterWindowCreator(kEntry.first, kEntry.second);
    // Saved by reading, since the registration call that follows returns no old creators.
    for (int nType : {1, 3, 4, 5, 6, 17})
        m_kSavedCreators[nType] = UI::GetWindowCreator(nType);
    RegisterHudFrameWindows();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);
    // Owned through the global itself. No former value is kept: TearDown deletes the object and
    // leaves the pointer null.
    g_pPopUpWindow = new cPopUpWindow;
    g_pPopUpWindow->Create();
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
    m_pSavedChars = g_pCharMng;
    m_pChars = std::make_unique<CCharMng>();
    m_pChars->InitTables();
    g_pCharMng = m_pChars.get();
    m_pSavedData = g_pDataMng;
    m_pData = std::make_unique<CDataMng>();
    g_pDataMng = m_pData.get();
}

void HudFramesTest::TearDown()
{
    cGameInterface::DestroyGameIF();
    // Each manager's global gets its old value back before the manager is destroyed.
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    g_pCharMng = m_pSavedChars;
    m_pChars.reset();
    m_pTooltips.reset();
    delete g_pPopUpWindow;
    g_pPopUpWindow = nullptr;
    m_pFlows.reset();
    for (const auto& kEntry : m_kSavedCreators)
        UI::RegisterWindowCreator(kEntry.first, kEntry.second);
    m_pLog.reset();
    m_pEvents.reset();
    m_pResist.reset();
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

cBaseWindow* HudFramesTest::Open(int nType, int nSubID, int nValue)
{
    cBaseWindow* pWindow = g_pGameIF->OpenWindow(nType, nSubID, nValue, false);
    // The check does not stop the test, so a null pointer can still be returned and the caller
    // must not dereference it blindly.
    EXPECT_NE(pWindow, nullptr) << "type " << nType;
    return pWindow;
}

int HudFramesTest::Mouse(cBaseWindow& kWindow, CsPoint kPoint, int nState)
{
    m_pCursor->SetPos(kPoint);
    m_pCursor->SetButtonState(nState);
    return kWindow.Update_ForMouse();
}

// Every step runs its own mouse pass, so the window sees the states in sequence and not just the
// last one. The answers of the three passes are dropped.
void HudFramesTest::Click(cBaseWindow& kWindow, CsPoint kPoint)
{
    Mouse(kWindow, kPoint, CCursor::NONE);
    Mouse(kWindow, kPoint, CCursor::PRIMARY_DOWN);
    Mouse(kWindow, kPoint, CCursor::PRIMARY_UP);
}

// Joins the text elements in order with nothing between them and skips the other kinds: "Lv", an
// image and "5" give "Lv5".
std::wstring HudFramesTest::TextOf(const cString& kLine)
{
    std::wstring strText;
    for (const cString::sELEMENT* pElement : kLine.GetElements()) {
        if (pElement->GetType() != cString::TEXT)
            continue;
        strText += static_cast<const cString::sTEXT*>(pElement)->m_kText.GetInfo().GetText();
    }
    return strText;
}

std::vector<std::wstring> HudFramesTest::TooltipLines() const
{
    std::vector<std::wstring> kLines;
    // A line without text elements still adds an empty string, so indexes match the tooltip's own
    // lines.
    for (const cString* pLine : Tooltip().GetMainLines().GetList())
        kLines.push_back(TextOf(*pLine));
    return kLines;
}

// Fills only the sections the frames need and writes the others as empty or zero. They can't be
// left out, since the loader reads the sections one after another.
FrameTables::FrameTables(const std::vector<CsBaseMng::sLEVEL_BASE>& kTamerLevels,
                         const std::vector<CsBaseMng::sLEVEL_BASE>& kPartnerLevels,
                         const std::vector<CsNatureMng::sNATURE>& kNatures)
    : m_pSavedBase(g_pBaseMng), m_pSavedNature(g_pNatureMng)
{
    TableFileWriter kBase;
    kBase.PlainSection(kTamerLevels).PlainSection(kPartnerLevels);
    kBase.Count(0).Count(0);  // map information, jump boosters
    kBase.Record(0.0f);       // party value
    kBase.Count(0);           // guild levels
    kBase.Record(CsBaseMng::sLIMIT{});
    // The three zeros are written together as one record, with no count in front.
    const float afPersonStore[3] = {};
    kBase.Record(afPersonStore);
    kBase.Count(0).Count(0).Count(0);  // hired shops, fatigue penalties, evolution apply
    TableFileWriter kNature;
    kNature.PlainSection(kNatures);
    TableFileSet kFiles;
    kFiles.Add("QVBase.bin", kBase.Str());
    kFiles.Add("Nature.bin", kNature.Str());
    kFiles.WriteLoose(m_kDir.Path());
    const std::string strFolder = m_kDir.Narrow();
    // A failed load is reported but does not stop the constructor, and both globals are replaced
    // regardless.
    EXPECT_TRUE(m_kBase.Load(strFolder.c_str(), FT_FILE));
    EXPECT_TRUE(m_kNature.Load(strFolder.c_str(), FT_FILE));
    g_pBaseMng = &m_kBase;
    g_pNatureMng = &m_kNature;
}

FrameTables::~FrameTables()
{
    // The destructor's body runs before the members are destroyed, so the globals have left the
    // two tables by then.
    g_pBaseMng = m_pSavedBase;
    g_pNatureMng = m_pSavedNature;
}

CsBaseMng::sLEVEL_BASE FrameTables::Level(int nLevel, int64_t nExp)
{
    CsBaseMng::sLEVEL_BASE kLevel{};
    // The key is the level plus 1000: level 7 gets key 1007 while nLevel stays 7. Two entries for
    // one level in the same list would share a key.
    kLevel.nKey = static_cast<uint32_t>(1000 + nLevel);
    kLevel.nLevel = static_cast<uint16_t>(nLevel);
    kLevel.nExp = nExp;
    return kLevel;
}

} // namespace test
