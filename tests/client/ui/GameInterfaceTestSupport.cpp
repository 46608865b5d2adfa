/*
 * Builds a window manager whose windows are stubs and whose neighbours are recording fakes. SetUp
 * swaps the creators in the factory first, because Create makes its fixed windows through them,
 * and makes the cursor, settings, event bus and flow manager before the manager. Closes and calls
 * of the message boxes are written into m_kWorld's list, so a test can check their order against
 * the other calls. TearDown destroys the manager first and restores the creators last.
 */
#include "GameInterfaceTestSupport.h"

#include <utility>

namespace test {
namespace {

// A creator takes no argument, so the type id is a template parameter, handed over through the
// static just before the stub is constructed.
template <int N> cBaseWindow* MakeStub()
{
    StubWindow::s_nNextType = N;
    return new StubWindow;
}

using Entry = std::pair<int, UI::WindowCreator>;
const Entry kCreators[] = {
    {1, &MakeStub<1>},     {3, &MakeStub<3>},     {4, &MakeStub<4>},     {5, &MakeStub<5>},
    {6, &MakeStub<6>},     {8, &MakeStub<8>},     {9, &MakeStub<9>},     {10, &MakeStub<10>},
    {12, &MakeStub<12>},   {13, &MakeStub<13>},   {14, &MakeStub<14>},   {17, &MakeStub<17>},   {50, &MakeStub<50>},
    {52, &MakeStub<52>},   {54, &MakeStub<54>},   {55, &MakeStub<55>},   {63, &MakeStub<63>},
    {66, &MakeStub<66>},   {67, &MakeStub<67>},   {68, &MakeStub<68>},   {77, &MakeStub<77>},
    {82, &MakeStub<82>},   {83, &MakeStub<83>},
    {85, &MakeStub<85>},   {146, &MakeStub<146>},   {88, &MakeStub<88>},   {95, &MakeStub<95>},
    {99, &MakeStub<99>},   {104, &MakeStub<104>}, {126, &MakeStub<126>}, {132, &MakeStub<132>},
    {151, &MakeStub<151>}, {152, &MakeStub<152>}, {175, &MakeStub<175>}, {176, &MakeStub<176>},
};

} // namespace

void GameInterfaceTest::SetUp()
{
    UITest::SetUp();
    StubWindow::s_kTrail.clear();
    // Registering returns the creator it replaces, which is kept for TearDown to put back.
    for (const Entry& e : kCreators)
        m_kSavedCreators[e.first] = UI::RegisterWindowCreator(e.first, e.second);
    m_kMessages.kOnClose = [this](int nCode, bool bRunCancel) {
        m_kWorld.kCalls.push_back("close box " + std::to_string(nCode) + (bRunCancel ? " cancel" : ""));
    };
    m_kMessages.kOnCall = [this](const std::string& kLine) { m_kWorld.kCalls.push_back(kLine); };
    m_pCursor = std::make_unique<CCursor>();
    m_pResist = std::make_unique<cResist>();
    m_pResist->m_Global.fBrightness = 1.0f;
    m_pResist->m_Global.nCustomBrightness = 0;
    m_pEvents = std::make_unique<GameEventMng>();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);
    ASSERT_EQ(g_pGameIF->GetFixedWindows().GetSize(), 20);
    // Cleared a second time, so that a test's trail starts after the entries made by creating the
    // manager.
    StubWindow::s_kTrail.clear();
    m_kWorld.kCalls.clear();
}

void GameInterfaceTest::TearDown()
{
    cGameInterface::DestroyGameIF();
    EXPECT_EQ(StubWindow::s_nAlive, 0) << "the manager deletes every window it made";
    m_pFlows.reset();
    m_pEvents.reset();
    m_pResist.reset();
    m_pCursor.reset();
    for (const auto& e : m_kSavedCreators)
        UI::RegisterWindowCreator(e.first, e.second);
    UITest::TearDown();
}

StubWindow* GameInterfaceTest::Stub(int nType, int nSub) const
{
    // The cast is unchecked, so ask only for types listed in kCreators.
    return static_cast<StubWindow*>(g_pGameIF->GetWindow(nType, nSub));
}

int GameInterfaceTest::Count(const std::string& kEntry) const
{
    int n = 0;
    for (const std::string& s : StubWindow::s_kTrail)
        n += s == kEntry ? 1 : 0;
    return n;
}

void GameInterfaceTest::EventSeen(void* pPayload)
{
    m_kEventsSeen.push_back(pPayload != nullptr ? *static_cast<int*>(pPayload) : -1);
}

} // namespace test
