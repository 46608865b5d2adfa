// The partner's speech as the running game wires it: every library asks for a partner line through the
// windows port, which the application answers with the quest windows' ShowPelkoTalk; the line shows in a
// talk balloon over the player's partner.
#include "client/network/port/IGameWindows.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/table/CsTableBase.h"
#include "client/table/CsTalkMng.h"
#include "client/ui/IWorldView.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cTalkBalloon.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/client/FakeWorldView.h"
#include "support/engine/TestRenderer.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <memory>
#include <utility>

namespace {

// The only id written to the talk table, which makes the next number an unknown one.
constexpr int32_t kTalkID = 11012;

// A partner made without any loaded character data: it gives itself a stat block and a fixed
// index.
class Partner final : public CPelkoUser
{
public:
    Partner()
    {
        m_pBaseStat = new sUSER_STAT(this);
        m_nIDX = 3;
    }
};

// Builds a small world with one partner and one talk line. Play mode, talk table and character
// manager are globals, so the earlier values are saved here and put back by the destructor for
// whatever test follows.
class PelkoTalkWiring : public testing::Test
{
protected:
    PelkoTalkWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        // The engine starts with its allocator before any renderer, string or sprite object is
        // made, and the destructor shuts it down after they are gone.
        EngineStartup(m_pHolder.get());
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        cString::CreateElementPools();
        cStringParser::Create();
        CreateTalkBalloon();
        app_test::InstallGameWindowsPort();
        m_pResist = std::make_unique<cResist>();
        m_pResist->m_Global.bPartnerTalkBalloon = 1;
        m_nSavedPlayMode = std::exchange(g_nPlayMode, 1);

        test::TableFileWriter kFile;
        // Zeroing the record first keeps the copied text terminated and leaves the other fields
        // empty.
        CsTalkMng::sTALK kTalk{};
        std::wcsncpy(kTalk.szCommon, L"We did it!", 99);
        // The first section holds one entry, the id followed by its record; the four zero counts
        // after it are empty sections.
        kFile.Count(1).I32(kTalkID).Record(kTalk).Count(0).Count(0).Count(0).Count(0);
        test::TableFileSet().Add("Talk.bin", kFile.Str()).WriteLoose(m_kTables.Path());
        m_pTalks = std::make_unique<CsTalkMng>();
        // The result is kept for the test body to assert, because a fatal gtest assertion cannot
        // be used in a constructor.
        m_bLoaded = m_pTalks->Load(m_kTables.Narrow().c_str(), FT_FILE);
        m_pSavedTalks = std::exchange(g_pTalkMng, m_pTalks.get());

        m_pPartner = std::make_unique<Partner>();
        m_pCharacters = std::make_unique<CCharMng>();
        m_pCharacters->InitTables();
        m_pSavedManager = std::exchange(g_pCharMng, m_pCharacters.get());
        // The manager gets a raw pointer while the fixture keeps ownership, so the destructor
        // clears this slot before either object is destroyed.
        m_pCharacters->SetMyPelko(0, m_pPartner.get());
        // The fake view needs an entry under the partner's own id, marked both loaded and
        // rendered, to stand for a partner that is visible in the world.
        UI::sWORLD_OBJECT& kObject = m_kView.Object(UI::OBJECT_CHARACTER, static_cast<uint32_t>(m_pPartner->GetID()));
        kObject.nClassID = 11;
        kObject.bLoaded = kObject.bRender = true;
    }
    ~PelkoTalkWiring() override
    {
        // Teardown runs against the order of setup: the partner is unhooked, the old manager is
        // put back, and only then are the two objects deleted.
        m_pCharacters->SetMyPelko(0, nullptr);
        g_pCharMng = m_pSavedManager;
        m_pCharacters.reset();
        m_pPartner.reset();
        g_pTalkMng = m_pSavedTalks;
        m_pTalks.reset();
        g_nPlayMode = m_nSavedPlayMode;
        m_pResist.reset();
        app_test::RemoveGameWindowsPort();
        DestroyTalkBalloon();
        cStringParser::Destroy();
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
        // Drops the fixture's reference by hand, since the member itself would release the
        // renderer only after EngineShutdown.
        m_spRenderer = nullptr;
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    NiPointer<test::TestRenderer> m_spRenderer;
    test::FakeWorldView m_kView;
    test::TempDir m_kTables;
    std::unique_ptr<CsTalkMng> m_pTalks;
    CsTalkMng* m_pSavedTalks = nullptr;
    bool m_bLoaded = false;
    std::unique_ptr<cResist> m_pResist;
    int32_t m_nSavedPlayMode = 0;
    std::unique_ptr<CCharMng> m_pCharacters;
    CCharMng* m_pSavedManager = nullptr;
    std::unique_ptr<Partner> m_pPartner;
};

TEST_F(PelkoTalkWiring, ALineAskedThroughTheWindowsPortShowsOverThePartner)
{
    ASSERT_TRUE(m_bLoaded);
    EXPECT_TRUE(net::GetGameWindows().ShowPelkoTalk(kTalkID, nullptr));
    // Fatal on purpose: front() on an empty list is undefined.
    ASSERT_EQ(g_pTalkBalloon->GetBalloons().size(), 1u);
    const sBALLOON* pBalloon = g_pTalkBalloon->GetBalloons().front();
    EXPECT_EQ(pBalloon->nType, 2);
    // The balloon has to name the same id under which the partner was entered in the fake view.
    EXPECT_EQ(pBalloon->nTargetID, static_cast<uint32_t>(m_pPartner->GetID()));
    EXPECT_EQ(pBalloon->strTitle, L"We did it!");
    EXPECT_FALSE(net::GetGameWindows().ShowPelkoTalk(kTalkID + 1, nullptr)) << "an unknown talk id";
}

} // namespace
