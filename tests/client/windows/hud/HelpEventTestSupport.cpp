/*
 * Prepares and clears the surroundings for tests of the help window and the event sprites. SetUp
 * builds the pools, cursor, event bus, window creators, player data, tooltips and flows, and
 * creates the game interface last; TearDown starts by destroying that interface. What a test
 * replaces globally is saved first and restored at the end. Tables are loaded only on request:
 * LoadHelp and LoadEvents write a binary file under one temporary folder, make it the current
 * directory and load from there. Mouse and Step then feed input and time to a window.
 */
#include "HelpEventTestSupport.h"

#include "client/table/CsTableBase.h"
#include "client/table/CsTableMng.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/hud/HelpEventWindows.h"
#include "support/TableFileWriter.h"

#include <cwchar>

namespace test {
namespace {

// A window of a type that only opens and closes.
class HelpStubWindow : public cBaseWindow
{
public:
    explicit HelpStubWindow(int nType) : m_nType(nType) {}
    // The destructor deletes the script as Destroy does, so a stub deleted without a Destroy call
    // still gives it up.
    ~HelpStubWindow() override { DeleteScript(); }
    int GetWindowType() const override { return m_nType; }
    void Destroy() override { DeleteScript(); }
    void Create(int) override
    {
        if (BeginCreate())
            InitScript(nullptr, 0, 0, 10, 10, false, 0, 0, false);
    }
    void Update(float*) override {}
    void Render() override {}
    void ResetDevice() override {}

private:
    int m_nType;
};

// A creator takes no arguments, so the window type is a template argument and each instance is a
// separate function with its type built in.
template <int N> cBaseWindow* MakeStub()
{
    return new HelpStubWindow(N);
}

constexpr int kTimedItemGone = 61;

// Writes the records in one fixed nesting: header, height, counted blocks, counted images. Every
// count precedes its items, and the fields must keep this order because the file holds no names to
// find them by. A record without blocks or images still writes both counts as 0.
std::string HelpFile(const std::vector<HelpRecord>& kRecords)
{
    TableFileWriter kFile;
    kFile.I32(0).Count(static_cast<int32_t>(kRecords.size()));
    for (const HelpRecord& kRecord : kRecords) {
        CsHelp::sHEADER kHeader{};
        kHeader.nNumber = kRecord.nID;
        // At most 63 characters of the title are copied into the zeroed header; the rest is
        // dropped.
        std::wcsncpy(kHeader.szTitle, kRecord.kTitle.c_str(), 63);
        kFile.Record(kHeader);
        kFile.I32(kRecord.nHeight).Count(static_cast<int32_t>(kRecord.kBlocks.size()));
        for (const HelpBlock& kBlock : kRecord.kBlocks) {
            kFile.Count(static_cast<int32_t>(kBlock.kPieces.size()));
            for (const HelpPiece& kPiece : kBlock.kPieces) {
                kFile.Bytes().I16(kPiece.nLinkKind);
                kFile.I32(kPiece.nTarget).I32(kPiece.nScroll);
                for (int32_t n : kPiece.aRect)
                    kFile.I32(n);
                kFile.U8(250).U8(250).U8(250);
                kFile.Bytes().I16(10);  // point size 9 once drawn
                kFile.Bytes().I16(0);
                kFile.WideText(kPiece.kText);
            }
            // A block's position follows its pieces, although HelpBlock declares it ahead of them.
            kFile.I32(kBlock.nX).I32(kBlock.nY).I32(0);
        }
        kFile.Count(static_cast<int32_t>(kRecord.kImages.size()));
        for (const HelpImage& kImage : kRecord.kImages)
            kFile.I32(kImage.nKind).I32(kImage.nX).I32(kImage.nY).I32(kImage.nWidth).I32(kImage.nHeight).Text(
                kImage.kPath);
    }
    return kFile.Str();
}

} // namespace

void HelpEventTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    m_nSavedCountry = g_nCountryCode;
    // The country code is a global that outlives the test, so it is set to 0 here and the saved
    // value returns in TearDown.
    g_nCountryCode = 0;
    cString::CreateElementPools();
    cStringParser::Create();
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    m_pEvents = std::make_unique<GameEventMng>();
    m_pLog = std::make_unique<GameEventLog>(std::vector<int>{kTimedItemGone});
    // The payload is only a pointer, so the float is copied while the event is being handled. An
    // event fired without a payload adds nothing to m_kEvent61.
    m_pLog->inspectors.push_back([this](int nEvent, void* pPayload) {
        if (nEvent == kTimedItemGone && pPayload != nullptr)
            m_kEvent61.push_back(*static_cast<float*>(pPayload));
    });
    // Registering hands back the creator it replaces, so saving and replacing happen in one step.
    for (const auto& kEntry : std::initializer_list<std::pair<int, UI::WindowCreator>>{
             {54, &MakeStub<54>}, {135, &MakeStub<135>}, {159, &MakeStub<159>}})
        m_kSavedCreators[kEntry.first] = UI::RegisterWindowCreator(kEntry.first, kEntry.second);
    // These creators are read before RegisterHelpEventWindows runs; read afterwards, they could be
    // the new ones and TearDown would restore the wrong functions.
    for (int nType : {84, 93, 94})
        m_kSavedCreators[nType] = UI::GetWindowCreator(nType);
    RegisterHelpEventWindows();
    m_pSavedHelp = g_pHelp;
    m_pSavedEvents = g_pEventTableMng;
    m_pSavedData = g_pDataMng;
    m_pData = std::make_unique<CDataMng>();
    g_pDataMng = m_pData.get();
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);
}

void HelpEventTest::TearDown()
{
    // The interface goes first, while the flows, tooltips and player data its windows may use
    // still exist.
    cGameInterface::DestroyGameIF();
    m_pFlows.reset();
    m_pTooltips.reset();
    // The global is switched back before the object is destroyed, so it is not left pointing at
    // freed memory.
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_kHelp.Delete();
    m_kEventTable.Delete();
    g_pHelp = m_pSavedHelp;
    g_pEventTableMng = m_pSavedEvents;
    // Covers both groups saved in SetUp: the three stubbed types and the three types that were
    // only read.
    for (const auto& kEntry : m_kSavedCreators)
        UI::RegisterWindowCreator(kEntry.first, kEntry.second);
    m_pLog.reset();
    m_pEvents.reset();
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    cStringParser::Destroy();
    cString::DestroyElementPools();
    g_nCountryCode = m_nSavedCountry;
    FontTest::TearDown();
}

void HelpEventTest::LoadHelp(const std::vector<HelpRecord>& kRecords)
{
    // Load is given no path here, so the file has to lie at this relative place below the
    // directory made current on the next line. The directory change lasts until the function
    // returns.
    TableFileSet().Add("Data\\Interface\\Help\\Help.bin", HelpFile(kRecords)).WriteLoose(m_kTables.Path());
    ScopedCurrentDirectory kCwd(m_kTables.Path());
    ASSERT_TRUE(m_kHelp.Load(FT_FILE));
    // A failed load leaves the function at the assertion, so g_pHelp keeps its former value then.
    g_pHelp = &m_kHelp;
}

void HelpEventTest::LoadEvents(const CsEventTableMng::sDATE_TIME& kStart, const CsEventTableMng::sDATE_TIME& kEnd,
                               const std::vector<CsEventTableMng::sEXAM_TIME>& kExamTimes)
{
    TableFileWriter kFile;
    kFile.Record(kStart).Record(kEnd).Count(0);          // no events
    kFile.Count(0).PlainSection(kExamTimes).Count(0);     // no questions, the schedules, no monthly rewards
    TableFileSet().Add("Data\\Bin\\Event.bin", kFile.Str()).WriteLoose(m_kTables.Path());
    ScopedCurrentDirectory kCwd(m_kTables.Path());
    // The argument is the folder alone, relative to the current directory set above; the file name
    // is not passed.
    ASSERT_TRUE(m_kEventTable.Load("Data\\Bin", FT_FILE));
    g_pEventTableMng = &m_kEventTable;
}

void HelpEventTest::Mouse(int x, int y, int nState)
{
    m_pCursor->SetPos({x, y});
    m_pCursor->SetButtonState(nState);
}

void HelpEventTest::Step(cBaseWindow& kWindow, float fSeconds)
{
    // The window receives the address of this function's own copy, so a change it makes to the
    // time does not reach the caller.
    kWindow.Update(&fSeconds);
}

} // namespace test
