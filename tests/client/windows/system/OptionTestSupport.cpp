/*
 * Builds and takes down the surroundings an option window test runs in, and gives the test its
 * probes. SetUp makes the settings, input and tooltips, swaps in the recording audio system and
 * two window creators, and then makes the window manager again so that it picks them up. TearDown
 * removes the windows first and the objects behind them afterwards. Key sends a key through the
 * input and on to the manager, while Played and Music read back which sounds were asked for.
 */
#include "OptionTestSupport.h"

#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cGameInterface.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>

namespace test {

std::function<void(cOptionBase&)> StubOptionPage::s_fnFill;

void StubOptionPage::Create(int nValue)
{
    if (!InitBase(L"Stub", nValue))
        return;
    if (s_fnFill)
        s_fnFill(*this);
    // Comes after the filler, so the items it added are already on the page.
    SetScrollToItems();
}

void OptionTest::SetUp()
{
    NamingTest::SetUp();
    // A fatal failure inside the base SetUp only leaves that function, so it has to be checked
    // here before anything is built on it.
    if (HasFatalFailure())
        return;
    InitInterfaceResources();  // the sound table, so the windows' sounds reach the host's record
    ASSERT_TRUE(SetInterfacePath(m_kFolder.Narrow().c_str()));
    m_pResist = std::make_unique<cResist>();
    m_pResist->m_MacroKey.SetDefaults();
    sGLOBAL_OPTION& kGlobal = m_pResist->m_Global;
    kGlobal.bMusic = kGlobal.bAmbient = kGlobal.bEffect = 1;
    kGlobal.fMusicVolume = 0.6f;
    kGlobal.fAmbientVolume = 0.8f;
    kGlobal.fEffectVolume = 0.9f;
    kGlobal.bVoice = 1;
    kGlobal.fBrightness = 1.0f;
    m_pResist->SetHotKeyBlock(true);
    m_pInput = std::make_unique<cGameInput>();
    m_pInput->SetBindings(&m_pResist->m_MacroKey);
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
    m_pSavedAudio = g_AudioSystem;
    m_spAudio = new FakeAudioSystem();
    // The fake must be the global before the sound manager is created over it.
    g_AudioSystem = m_spAudio;
    CSoundMgr::Create();
    // Both creators are read before they are replaced, because TearDown registers these saved ones
    // again.
    m_pSavedPage = UI::GetWindowCreator(StubOptionPage::kWindowType);
    m_pSavedCounter = UI::GetWindowCreator(KeyCountingWindow::kWindowType);
    UI::RegisterWindowCreator(StubOptionPage::kWindowType, [] { return static_cast<cBaseWindow*>(new StubOptionPage); });
    UI::RegisterWindowCreator(KeyCountingWindow::kWindowType,
                              [] { return static_cast<cBaseWindow*>(new KeyCountingWindow); });
    // The manager makes its fixed windows when it is made.
    cGameInterface::DestroyGameIF();
    cGameInterface::Create();
    m_pCounter = cGameInterface::GetWindowSafe<KeyCountingWindow>();
    ASSERT_NE(m_pCounter, nullptr);
    // Making the manager may already have refreshed the labels, so the count starts from zero for
    // the test itself.
    m_pCounter->nRefreshes = 0;
}

void OptionTest::TearDown()
{
    g_MessageBoxList.CloseAll(false);
    cGameInterface::DestroyGameIF();
    UI::RegisterWindowCreator(StubOptionPage::kWindowType, m_pSavedPage);
    UI::RegisterWindowCreator(KeyCountingWindow::kWindowType, m_pSavedCounter);
    // The filler is static and outlives the fixture; left set, it would run in a later test with
    // captures that no longer exist.
    StubOptionPage::s_fnFill = nullptr;
    CSoundMgr::Destroy();
    // The global is a raw pointer, so it goes back to the saved system before the reference to the
    // fake is dropped.
    g_AudioSystem = m_pSavedAudio;
    m_spAudio = nullptr;
    m_pTooltips.reset();
    m_pInput.reset();
    m_pResist.reset();
    NamingTest::TearDown();
}

bool OptionTest::Key(uint32_t uMessage, uint32_t uKey, uint32_t uScan)
{
    cGameInput::sKEY_MESSAGE kMessage;
    kMessage.uMessage = uMessage;
    kMessage.wParam = uKey;
    // Follows the layout of a Windows key message: repeat count 1 in the low word, scan code in
    // bits 16-23. Scan code 0x1E gives 0x001E0001.
    kMessage.lParam = static_cast<intptr_t>((uScan & 0xFFu) << 16 | 1u);
    m_pInput->OnMessage(kMessage);
    return g_pGameIF->OnHotKey(static_cast<int>(uKey));
}

bool OptionTest::Played(int nSound) const
{
    const char* szFile = GetInterfaceSoundFile(nSound);
    // A sound number without a file in the table counts as not played.
    return szFile != nullptr && std::find(m_kHost.kPlayed.begin(), m_kHost.kPlayed.end(), szFile) != m_kHost.kPlayed.end();
}

std::string OptionTest::Music()
{
    const CSound* pMusic = g_pSoundMgr != nullptr ? g_pSoundMgr->GetMusic() : nullptr;
    if (pMusic == nullptr || pMusic->GetSource() == nullptr || pMusic->GetSource()->GetFilename() == nullptr)
        return {};
    return std::filesystem::path(pMusic->GetSource()->GetFilename()).filename().string();
}

} // namespace test
