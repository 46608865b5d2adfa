// The world's start data build reaches the tutorial through the application's world host: the first
// build of a new character starts the tutorial model (content 36), which then runs, and a later build
// continues it (the guide shown again) instead of starting it over.
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsQuestMng.h"
#include "client/windows/quest/tutorial/CTutorialContents.h"
#include "client/windows/quest/tutorial/cIndicatorInfos.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/quest/cQuestProcess.h"

#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/client/FakeContentsFactory.h"
#include "support/client/QuestTableFile.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// The NPC passed to StartTutorial as the guide.
constexpr uint32_t kGuideNpc = 90018;
// The one quest in the table file that the test writes.
constexpr uint32_t kQuest = 143;

// Gives the real tutorial model for its own id and null for the others, so no other contents take
// part.
IUIContentBase* MakeTutorialOnly(int nContentsID)
{
    return nContentsID == CONTENTS_TUTORIAL ? new CTutorialContents : nullptr;
}

// What the model tells its observers of the quest to offer (3).
class OfferRecorder : public IUIContentObserver<CTutorialContents>
{
public:
    // Registers for notification 3 on construction and deregisters on destruction, so the model
    // must outlive the recorder.
    explicit OfferRecorder(CTutorialContents& kModel) : m_kModel(kModel) { m_kModel.AddObserver(3, this); }
    ~OfferRecorder() override { m_kModel.RemoveObserver(this); }
    // Just counts; the test is about how often the quest is offered, not about the data sent
    // along.
    void Notify(const int&, ContentsStream&) override { ++nOffers; }
    int nOffers = 0;

private:
    CTutorialContents& m_kModel;
};

} // namespace

TEST(TutorialGuideWiring, TheFirstBuildStartsTheTutorialAndALaterBuildContinuesIt)
{
    app_test::InstallWorldHost();
    GameEventMng kEvents;
    // Created before the data manager and destroyed after it, outside the inner block.
    CreateQuestProcessPool();
    {
        test::TempDir kDir;
        CsQuestMng kQuests;
        test::sQUEST_FILE_ROW kRow;
        kRow.nID = kQuest;
        kRow.nKind = 7;
        kRow.nGiverKind = 1;
        kRow.aTexts = {L"Group", L"Quest", L"Body", L"Simple", L"", L"", L"", L""};
        // The quest is written as a loose file and loaded with FT_FILE, so the real table reader
        // runs without an archive.
        test::TableFileSet().Add("Quest.bin", test::QuestTableFile({kRow})).WriteLoose(kDir.Path());
        ASSERT_TRUE(kQuests.Load(kDir.Narrow().c_str(), FT_FILE));
        // The tutorial finds quests, player data and characters through globals. Each is swapped
        // for a local and restored further down in the opposite order, before the locals are
        // destroyed.
        CsQuestMng* pSavedQuests = std::exchange(g_pQuestMng, &kQuests);
        CDataMng kData;
        CDataMng* pSavedData = std::exchange(g_pDataMng, &kData);
        CCharMng kCharacters;
        kCharacters.InitTables();
        CCharMng* pSavedCharacters = std::exchange(g_pCharMng, &kCharacters);
        CTamerUser kTamer;
        // The tamer carries the tutorial flag before the model is started.
        kTamer.SetStartWord(CTutorialContents::kTutorialFlag);
        kCharacters.SetMyTamer(&kTamer);
        {
            // This block ends before the globals are restored, so the model is destroyed while the
            // managers it uses are still in place.
            test::FakeContentsFactory kFactory(&MakeTutorialOnly);
            ContentsSystem kContents;
            kContents.CreateAll();
            // Asks the registry for its own model, so that the recorder observes the same object
            // the world host drives.
            auto* pModel = dynamic_cast<CTutorialContents*>(kContents.GetContents(CONTENTS_TUTORIAL));
            ASSERT_NE(pModel, nullptr);
            // Declared after the registry, so it stops observing before the model is destroyed.
            OfferRecorder kOffers(*pModel);

            IWorldHost& kHost = GetWorldHost();
            EXPECT_FALSE(kHost.IsTutorialRunning());
            // Continuing without a running tutorial must neither start it nor offer anything.
            kHost.ContinueTutorial();
            EXPECT_EQ(kOffers.nOffers, 0) << "nothing runs to continue";

            kHost.StartTutorial(kGuideNpc, L"Guide");
            EXPECT_TRUE(kHost.IsTutorialRunning());
            EXPECT_EQ(kOffers.nOffers, 1) << "the first guide offers the tutorial quest";
            // Kept to tell continuing from restarting: the same pointer after ContinueTutorial
            // means the indicator data was not replaced.
            const cIndicatorInfos* pStarted = pModel->GetIndicatorInfos();

            kHost.ContinueTutorial();
            EXPECT_TRUE(kHost.IsTutorialRunning());
            EXPECT_EQ(pModel->GetIndicatorInfos(), pStarted) << "continued, not started again";
            // One offer from the start and one from the continuation make 2, so the repeated guide
            // notifies the observers again.
            EXPECT_EQ(kOffers.nOffers, 2) << "the guide shown again";
        }
        // Cleared first, since kTamer is destroyed before the manager that points to it.
        kCharacters.SetMyTamer(nullptr);
        g_pCharMng = pSavedCharacters;
        g_pDataMng = pSavedData;
        g_pQuestMng = pSavedQuests;
        kQuests.Delete();
    }
    DestroyQuestProcessPool();
    app_test::RemoveWorldHost();
}
