// The program's contents, as every library registers them, and the resource check's part of the shipped
// settings file.
#include "ProgramRegistries.h"


#include "client/lobby/CharacterCreateContents.h"
#include "client/lobby/CharacterSelectContents.h"
#include "client/lobby/CServerRelocateContents.h"
#include "client/lobby/LoadingContents.h"
#include "client/lobby/LoginContents.h"
#include "client/lobby/LogoContents.h"
#include "client/lobby/SecondPasswordContents.h"
#include "client/lobby/ServerSelectContents.h"

#include "client/shell/contents/AdaptCommunityContesnt.h"
#include "client/shell/contents/AdaptPelkoArchiveSystem.h"
#include "client/shell/contents/AdaptTradeContents.h"
#include "client/shell/contents/AdaptTutorialQuest.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/IUIContentBase.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/integrity/SettingsScrambler.h"
#include "client/shell/integrity/cResourectIntegrityChecker.h"
#include "client/windows/character/AchieveContents.h"
#include "client/windows/character/CPelkoArchiveContents.h"
#include "client/windows/commerce/CTradeContents.h"
#include "client/windows/commerce/ItemRewardContents.h"
#include "client/windows/common/PopUpEvents.h"
#include "client/windows/social/cCommunityContent.h"
#include "client/windows/quest/tutorial/CTutorialContents.h"
#include "client/world/scenes/CKestCenter.h"
#include "client/world/scenes/CKestCenterContents.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

namespace {

// The settings file beside this program: a copy of the shipped Orvanta.ini.
std::string ShippedSettingsFile()
{
    char path[MAX_PATH] = {};
    // A null module means the running program itself, so the path does not depend on the working
    // directory.
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string ini(path);
    // Cuts at the last dot and keeps the rest of the path: C:\bin\tests.exe becomes
    // C:\bin\tests.ini.
    ini.replace(ini.rfind('.'), std::string::npos, ".ini");
    return ini;
}

// Every library's contents registered, as the libraries' install files register them.
class ProgramContentsTest : public testing::Test
{
    // Made anew for each test and destroyed after its body, so the contents a test holds in local
    // variables are gone before the registrations are.
    app_test::ProgramContents m_kContents;
};

TEST_F(ProgramContentsTest, ContentZeroIsTheIntegrityChecker)
{
    std::unique_ptr<IUIContentBase> pContents(CreateContentsObject(CONTENTS_INTEGRITY_CHECKER));
    ASSERT_NE(nullptr, pContents);
    EXPECT_EQ(CONTENTS_INTEGRITY_CHECKER, pContents->GetContentsID());
    const auto* pChecker = dynamic_cast<const cResourectIntegrityChecker*>(pContents.get());
    ASSERT_NE(nullptr, pChecker);
    // A checker fresh from the factory is idle; making it does not start a check.
    EXPECT_EQ(cResourectIntegrityChecker::STATE_IDLE, pChecker->GetState());
    // The checker goes before the scrambling key is set to null. The key is program-wide, so it
    // would otherwise stay for the tests that follow.
    pContents.reset();
    SetScrambleKey(nullptr);
}

TEST_F(ProgramContentsTest, ContentNineteenIsTheEnchantCardScenesAndTheSceneBindsIt)
{
    std::unique_ptr<IUIContentBase> pContents(CreateContentsObject(CONTENTS_KEST_CENTER));
    ASSERT_NE(nullptr, dynamic_cast<CKestCenterContents*>(pContents.get()));
    EXPECT_EQ(CONTENTS_KEST_CENTER, pContents->GetContentsID());

    // The scene is given no registry as an argument; it looks for the current one and returns
    // false when there is none.
    EXPECT_FALSE(CKestCenter().BindContents()) << "no registry";
    {
        // Constructing the registry is enough for the scene to find it, as nothing passes it on.
        ContentsSystem kRegistry;
        kRegistry.CreateContents(CONTENTS_KEST_CENTER);
        CKestCenter kScene; // goes before the registry: it leaves the content's observers
        EXPECT_TRUE(kScene.BindContents());
        EXPECT_EQ(kScene.GetContents(), kRegistry.GetContents(CONTENTS_KEST_CENTER));
    }
}

TEST_F(ProgramContentsTest, ContentThirtyNineIsThePartnerArchiveThatTheAdapterReadsOnceInTheGame)
{
    // Declared outside the inner scope so that the event manager outlives the registry, whose
    // contents listen to it.
    GameEventMng kEvents;
    {
        ContentsSystem kRegistry;
        kRegistry.CreateContents(CONTENTS_PELKO_ARCHIVE);
        IUIContentBase* pContents = kRegistry.GetContents(CONTENTS_PELKO_ARCHIVE);
        ASSERT_NE(nullptr, dynamic_cast<CPelkoArchiveContents*>(pContents));
        AdaptPelkoArchiveSystem kAdapter;
        // True means the adapter recognised the content as one it can read.
        EXPECT_TRUE(kAdapter.SetContents(pContents));

        uint32_t nOpened = 0; // within the base table's maximum (no table: 0)
        kRegistry.OnGameEnter(); // the in-game flow starts: the content listens
        kEvents.FireEvent(CPelkoArchiveContents::EVENT_OPENED_SLOTS, &nOpened);
        EXPECT_EQ(kAdapter.GetOpenedSlotCount(), 0);
        // The event carries a bare pointer to two floats, so the array has to live until FireEvent
        // returns.
        float aPos[2] = {100.0f, 200.0f};
        kEvents.FireEvent(CPelkoArchiveContents::EVENT_OPEN_BY_ITEM, aPos);
        // Opening the archive loads its list, which makes this flag a visible sign that the event
        // was received.
        EXPECT_TRUE(static_cast<CPelkoArchiveContents*>(pContents)->IsListLoaded());
        // Hiding drops the list, so the flag is false again before the last step.
        kRegistry.OnGameHide();
        EXPECT_FALSE(static_cast<CPelkoArchiveContents*>(pContents)->IsListLoaded());
        kRegistry.OnGameLeave(); // no longer listening
        // The same event that loaded the list above now leaves it unloaded, which shows that the
        // content has stopped listening.
        kEvents.FireEvent(CPelkoArchiveContents::EVENT_OPEN_BY_ITEM, aPos);
        EXPECT_FALSE(static_cast<CPelkoArchiveContents*>(pContents)->IsListLoaded());
    }
}

TEST_F(ProgramContentsTest, ContentTwentyNineIsTheAchievementsWhoseAdapterTheRegistryBindsToTheArchive)
{
    GameEventMng kEvents;
    {
        ContentsSystem kRegistry;
        kRegistry.CreateContents(CONTENTS_PELKO_ARCHIVE);
        kRegistry.CreateContents(CONTENTS_ACHIEVE);
        auto* pAchieve = dynamic_cast<AchieveContents*>(kRegistry.GetContents(CONTENTS_ACHIEVE));
        ASSERT_NE(nullptr, pAchieve);
        // The achievements get their archive adapter here, so both contents have to be in the
        // registry before the call.
        kRegistry.ConnectAll();
        ASSERT_NE(nullptr, pAchieve->GetArchive());
        // The adapter holds the archive by its query interface, so the registry's pointer is cast
        // to that interface first; the two base parts of one object need not share an address.
        EXPECT_EQ(dynamic_cast<IPelkoArchiveQuery*>(kRegistry.GetContents(CONTENTS_PELKO_ARCHIVE)),
                  pAchieve->GetArchive()->GetContents());
        int32_t nTitle = 1501;
        kEvents.FireEvent(GE_ACHIEVE_SET_DISP_TITLE, &nTitle);
        // A second variable starting at 0 is used for the question, so 1501 can only have come
        // back from the model, not from the value that was sent.
        int32_t nAsked = 0;
        kEvents.FireEvent(GE_ACHIEVE_GET_DISP_TITLE, &nAsked);
        EXPECT_EQ(1501, nAsked);
    }
}

TEST_F(ProgramContentsTest, ContentThirtySixIsTheTutorialThatItsAdapterBinds)
{
    GameEventMng kEvents;
    std::unique_ptr<IUIContentBase> pContents(CreateContentsObject(CONTENTS_TUTORIAL));
    ASSERT_NE(nullptr, dynamic_cast<CTutorialContents*>(pContents.get()));
    EXPECT_EQ(CONTENTS_TUTORIAL, pContents->GetContentsID());
    // No registry is involved: the adapter is given the content directly. It is declared after the
    // content and so is destroyed before it.
    AdaptTutorialQuest kAdapter;
    EXPECT_TRUE(kAdapter.SetContents(pContents.get()));
    EXPECT_FALSE(kAdapter.IsTutorialRunning()) << "nothing runs before the game starts";
    // Starts as true, so the false below proves that the tutorial answered the query.
    bool bRunning = true;
    kEvents.FireEvent(CTutorialContents::EVENT_QUERY, &bRunning);
    EXPECT_FALSE(bRunning);
}

TEST_F(ProgramContentsTest, ContentTwentyTwoIsTheTradeThatItsAdapterBinds)
{
    GameEventMng kEvents;
    std::unique_ptr<IUIContentBase> pContents(CreateContentsObject(CONTENTS_TRADE));
    ASSERT_NE(nullptr, dynamic_cast<CTradeContents*>(pContents.get()));
    EXPECT_EQ(CONTENTS_TRADE, pContents->GetContentsID());
    AdaptTradeContents kAdapter;
    EXPECT_TRUE(kAdapter.SetContents(pContents.get()));
    // The adapter is bound by now, so this false is the trade model's own state and not the lack
    // of a model.
    EXPECT_FALSE(kAdapter.IsTrading()) << "no trade before the game starts";
}

TEST_F(ProgramContentsTest, ContentThirtyThreeIsTheGuildThatItsAdapterBindsAndThatAnswersTheGuildQuery)
{
    GameEventMng kEvents;
    std::unique_ptr<IUIContentBase> pContents(CreateContentsObject(CONTENTS_COMMUNITY));
    auto* pGuild = dynamic_cast<cCommunityContent*>(pContents.get());
    ASSERT_NE(nullptr, pGuild);
    EXPECT_EQ(CONTENTS_COMMUNITY, pContents->GetContentsID());
    AdaptCommunityContesnt kAdapter;
    EXPECT_TRUE(kAdapter.SetContents(pContents.get()));
    EXPECT_FALSE(kAdapter.IsGuildMember()) << "no guild before the log-in data";

    sGUILD_INFO kInfo;
    // The preset name and count are there to be overwritten; if nobody answered the query,
    // L"preset" and 7 would still stand.
    kInfo.strName = L"preset";
    kInfo.nMemberCount = 7;
    // Fired through the free function, which takes no manager, so the one made at the top of the
    // test has to be alive.
    FireGameEvent(popup_event::GUILD_INFO_QUERY, &kInfo);
    EXPECT_EQ(kInfo.strName, L"") << "the guild model answers with its empty guild";
    EXPECT_EQ(kInfo.nMemberCount, 0u);
}

TEST_F(ProgramContentsTest, ContentsOneAndTwoAreTheLogoAndTheLogin)
{
    std::unique_ptr<IUIContentBase> pLogo(CreateContentsObject(CONTENTS_LOGO));
    std::unique_ptr<IUIContentBase> pLogin(CreateContentsObject(CONTENTS_LOGIN));
    // A dynamic_cast of null gives null, so this one check covers both a missing content and one
    // of the wrong class.
    EXPECT_NE(nullptr, dynamic_cast<LogoContents*>(pLogo.get()));
    EXPECT_NE(nullptr, dynamic_cast<LoginContents*>(pLogin.get()));
    // The casts above are only expected, not asserted, so the pointer is checked again before it
    // is used.
    ASSERT_NE(nullptr, pLogin);
    EXPECT_EQ(CONTENTS_LOGIN, pLogin->GetContentsID());
}

TEST_F(ProgramContentsTest, ContentsThreeAndFourAreTheSecondPasswordAndTheServerSelection)
{
    std::unique_ptr<IUIContentBase> pSecond(CreateContentsObject(CONTENTS_SECOND_PASSWORD));
    std::unique_ptr<IUIContentBase> pServers(CreateContentsObject(CONTENTS_SERVER_SELECT));
    EXPECT_NE(nullptr, dynamic_cast<SecondPasswordContents*>(pSecond.get()));
    EXPECT_NE(nullptr, dynamic_cast<ServerSelectContents*>(pServers.get()));
}

TEST_F(ProgramContentsTest, ContentFiveIsCharacterSelection)
{
    std::unique_ptr<IUIContentBase> pSelect(CreateContentsObject(CONTENTS_CHARACTER_SELECT));
    ASSERT_NE(nullptr, dynamic_cast<CharacterSelectContents*>(pSelect.get()));
    EXPECT_EQ(CONTENTS_CHARACTER_SELECT, pSelect->GetContentsID());
}

TEST_F(ProgramContentsTest, ContentSixIsCharacterCreation)
{
    std::unique_ptr<IUIContentBase> pCreate(CreateContentsObject(CONTENTS_CHARACTER_CREATE));
    ASSERT_NE(nullptr, dynamic_cast<CharacterCreateContents*>(pCreate.get()));
    EXPECT_EQ(CONTENTS_CHARACTER_CREATE, pCreate->GetContentsID());
}

TEST_F(ProgramContentsTest, ContentSevenIsLoading)
{
    std::unique_ptr<IUIContentBase> pLoading(CreateContentsObject(CONTENTS_LOADING));
    ASSERT_NE(nullptr, dynamic_cast<LoadingContents*>(pLoading.get()));
    EXPECT_EQ(CONTENTS_LOADING, pLoading->GetContentsID());
}

TEST_F(ProgramContentsTest, ContentThirtyFiveIsServerRelocation)
{
    std::unique_ptr<IUIContentBase> pRelocate(CreateContentsObject(CONTENTS_SERVER_RELOCATE));
    ASSERT_NE(nullptr, dynamic_cast<CServerRelocateContents*>(pRelocate.get()));
    EXPECT_EQ(CONTENTS_SERVER_RELOCATE, pRelocate->GetContentsID());
}

TEST_F(ProgramContentsTest, IdsWithoutAClassHereGiveNothing)
{
    // Covers an id below the range, one inside it that has no class, and one past the end. The
    // braces turn the enumerator into an int, since a braced list in a for loop needs one common
    // type.
    for (int nID : {-1, int{CONTENTS_WITHOUT_CLASS}, CONTENTS_LAST + 1})
        EXPECT_EQ(nullptr, CreateContentsObject(nID)) << nID;
}

TEST_F(ProgramContentsTest, ContentFifteenIsTheGiftStorageWhichBindsTheTutorial)
{
    GameEventMng kEvents;
    {
        ContentsSystem kRegistry;
        // The gift storage looks for the tutorial while connecting, so the tutorial has to be in
        // the same registry.
        kRegistry.CreateContents(CONTENTS_TUTORIAL);
        kRegistry.CreateContents(CONTENTS_ITEM_REWARD);
        auto* pGifts = dynamic_cast<ItemRewardContents*>(kRegistry.GetContents(CONTENTS_ITEM_REWARD));
        ASSERT_NE(nullptr, pGifts);
        // Called directly instead of through ConnectAll, so that the result of this one content
        // can be checked.
        EXPECT_TRUE(pGifts->ConnectContents(&kRegistry));
        // False because no tutorial has been started, although one is connected.
        EXPECT_FALSE(pGifts->IsTutorialRunning());
    }
}

// Does without the fixture: it reads a file and makes no contents.
TEST(ShippedSettingsFile, HoldsAValidScramblingKey)
{
    sSCRAMBLE_KEY kKey;
    // The path is printed on failure, as a missing file beside the program is one way to fail. The
    // temporary string lives until the end of the full expression, so its c_str() stays valid
    // during the read.
    ASSERT_TRUE(ReadScrambleKey(ShippedSettingsFile().c_str(), kKey)) << ShippedSettingsFile();
    // Reading a key and its being valid are separate questions, so a key that was read still has
    // to pass this check.
    EXPECT_TRUE(IsValidScrambleKey(kKey));
}

} // namespace
