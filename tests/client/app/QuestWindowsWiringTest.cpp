// The quest windows as the running game wires them: their creators registered at start-up, and the quest
// data's question for the quest the description shows answered by that window.
#include "client/table/CsQuestMng.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/quest/cQuestDiscript.h"
#include "client/windows/quest/cQuestHelper.h"
#include "client/windows/quest/cQuestList.h"
#include "client/world/IWorldHost.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/TempDir.h"
#include "support/client/QuestTableFile.h"
#include "support/engine/TestRenderer.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// The position in this array is also the index into m_apfnSaved, so saving and restoring must walk
// it in the same order.
constexpr int kQuestTypes[] = { cQuestList::kWindowType, cQuestDiscript::kWindowType, cQuestHelper::kWindowType };

// Builds what the quest windows need to be opened for real: engine, renderer, shared sprite and
// string resources, a window manager, and a quest table with the single quest 31.
class QuestWindowsWiring : public testing::Test
{
protected:
    // The old creators are read before InstallGameWindows registers the application's own,
    // otherwise the destructor would put back the wrong ones.
    QuestWindowsWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        cString::CreateElementPools();
        cStringParser::Create();
        for (size_t i = 0; i < std::size(kQuestTypes); ++i)
            m_apfnSaved[i] = UI::GetWindowCreator(kQuestTypes[i]);
        app_test::InstallGameWindows();
        app_test::InstallWorldHost();
        // The fixture's own manager takes the global's place, and the former pointer is kept for
        // the destructor.
        m_pSavedManager = std::exchange(g_pGameIF, &m_kManager);
        test::sQUEST_FILE_ROW kRow;
        // The id the description is given below; the table holds no other quest.
        kRow.nID = 31;
        kRow.aTexts[1] = L"Quest";
        test::TableFileSet().Add("Quest.bin", test::QuestTableFile({ kRow })).WriteLoose(m_kDir.Path());
        // The result is only stored, because the fatal ASSERT macros return from the function and
        // cannot be used in a constructor; the test that needs the table checks it.
        m_bLoaded = m_kQuests.Load(m_kDir.Narrow().c_str(), FT_FILE);
        m_pSavedQuests = std::exchange(g_pQuestMng, &m_kQuests);
    }
    // The windows go first, while the sprites, strings and renderer they use still exist. The rest
    // follows in roughly the reverse order of the constructor.
    ~QuestWindowsWiring() override
    {
        m_kManager.Destroy();
        g_pGameIF = m_pSavedManager;
        g_pQuestMng = m_pSavedQuests;
        m_kQuests.Delete();
        app_test::RemoveWorldHost();
        app_test::RemoveGameWindows();
        // Runs after RemoveGameWindows, so the saved creators are the ones left registered for
        // later tests.
        for (size_t i = 0; i < std::size(kQuestTypes); ++i)
            UI::RegisterWindowCreator(kQuestTypes[i], m_apfnSaved[i]);
        cStringParser::Destroy();
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
        // Drops the fixture's reference by hand, because the member itself would be destroyed only
        // after EngineShutdown.
        m_spRenderer = nullptr;
        EngineShutdown();
    }

    // Declared first, so it is destroyed after all the other members.
    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    NiPointer<test::TestRenderer> m_spRenderer;
    UI::WindowCreator m_apfnSaved[std::size(kQuestTypes)] = {};
    cGameInterface m_kManager;
    cGameInterface* m_pSavedManager = nullptr;
    test::TempDir m_kDir;
    CsQuestMng m_kQuests;
    CsQuestMng* m_pSavedQuests = nullptr;
    bool m_bLoaded = false;
};

TEST_F(QuestWindowsWiring, TheStartUpRegistersTheQuestWindows)
{
    for (int nType : kQuestTypes)
        EXPECT_NE(UI::GetWindowCreator(nType), nullptr) << "window type " << nType;
}

// The question goes through the world host, not to the window, so the answer 31 shows that the
// host finds the open description by itself. Without that window the answer is 0.
TEST_F(QuestWindowsWiring, TheQuestDataHearTheQuestTheDescriptionShows)
{
    ASSERT_TRUE(m_bLoaded);
    EXPECT_EQ(GetWorldHost().GetSelectedQuestID(), 0u) << "no description yet";
    auto* pDescription = dynamic_cast<cQuestDiscript*>(m_kManager.OpenWindow(cQuestDiscript::kWindowType));
    ASSERT_NE(pDescription, nullptr);
    pDescription->SetQuest(31, false);
    EXPECT_EQ(GetWorldHost().GetSelectedQuestID(), 31u);
}

} // namespace
