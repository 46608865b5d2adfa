/*
 * Builds and takes down the surroundings that the channel and damage meter tests run in. SetUp
 * replaces process-wide state (cursor host, window creators), keeps the old values, opens the
 * window manager and then has a registry create and connect three contents through a fake factory.
 * TearDown closes boxes and windows before it frees the models and flows, and only then puts the
 * saved creators and cursor host back. In between, tests act on the models through Fire and on a
 * window through Mouse.
 */
#include "ChannelTestSupport.h"
#include "PopUpTestSupport.h"

#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/hud/ChannelContents.h"
#include "client/windows/hud/ChannelWindows.h"
#include "client/windows/hud/DamageMeterContents.h"
#include "client/windows/common/cMessageBox.h"
#include "support/client/FakeContentsFactory.h"

namespace test {
namespace {

// The pop-up tests' stub window, made for a type.
template <int TYPE> cBaseWindow* MakeStub()
{
    // The type travels through a static because a registered creator takes no arguments; that is
    // also why each stubbed type needs its own instantiation.
    PopUpStubWindow::s_nNextType = TYPE;
    return new PopUpStubWindow;
}

// The contents the application's factory makes for these ids, and the test's party.
IUIContentBase* MakeContents(int nContentsID)
{
    switch (nContentsID) {
    case CONTENTS_CHANNEL: return new ChannelContents;
    case CONTENTS_DAMAGE_METER: return new DamageMeterContents;
    case CONTENTS_PARTY: return new FakePartyContents;
    default: return nullptr;
    }
}

// Window types whose creators are saved in SetUp and registered again in TearDown; 56 and 77 are
// the two replaced by stubs.
constexpr int kStubTypes[] = {56, 77, 96, 128, 147};

} // namespace

void ChannelWindowsTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    m_kHost.pSecondFont = &m_kFont; // the titles drawn in the engine's second font
    cString::CreateElementPools();
    cStringParser::Create();
    m_kNet.Start();
    // A printed code opens its box, so the model can fill the box it asked for.
    m_kNet.printed->kOnPrint = [](int nCode, void*) { g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2); };
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    // Must run before the registrations below, or TearDown would put the stubs back instead of the
    // earlier creators.
    for (const int nType : kStubTypes)
        m_kSavedCreators[nType] = UI::GetWindowCreator(nType);
    UI::RegisterWindowCreator(56, &MakeStub<56>);
    UI::RegisterWindowCreator(77, &MakeStub<77>);
    RegisterChannelWindows();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);

    // The factory stays alive until the contents are created and connected, and is dropped once
    // the registry holds them.
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    for (const int nID : {CONTENTS_CHANNEL, CONTENTS_DAMAGE_METER, CONTENTS_PARTY})
        m_pRegistry->CreateContents(nID);
    m_pRegistry->ConnectAll();
    pFakeContents.reset();
    // Borrowed pointers: the registry owns the contents, so these are valid until TearDown resets
    // it.
    m_pChannel = dynamic_cast<ChannelContents*>(m_pRegistry->GetContents(CONTENTS_CHANNEL));
    m_pMeter = dynamic_cast<DamageMeterContents*>(m_pRegistry->GetContents(CONTENTS_DAMAGE_METER));
    m_pParty = dynamic_cast<FakePartyContents*>(m_pRegistry->GetContents(CONTENTS_PARTY));
    ASSERT_NE(m_pChannel, nullptr);
    ASSERT_NE(m_pMeter, nullptr);
    ASSERT_NE(m_pParty, nullptr);
}

void ChannelWindowsTest::TearDown()
{
    g_MessageBoxList.CloseAll(false);
    cGameInterface::DestroyGameIF(); // the windows leave their models first
    m_pRegistry.reset();
    m_pFlows.reset();
    for (const auto& kEntry : m_kSavedCreators)
        UI::RegisterWindowCreator(kEntry.first, kEntry.second);
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    m_kNet.Stop();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

void ChannelWindowsTest::Fire(int nEvent, void* pPayload) { g_pGameEventMng->FireEvent(nEvent, pPayload); }

void ChannelWindowsTest::Mouse(cBaseWindow& kWindow, CsPoint kPoint, int nState)
{
    // Update_ForMouse takes no position or state, so both have to be on the cursor before the
    // call.
    m_pCursor->SetPos(kPoint);
    m_pCursor->SetButtonState(nState);
    kWindow.Update_ForMouse();
}

} // namespace test
