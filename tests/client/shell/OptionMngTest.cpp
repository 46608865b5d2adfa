// The per-character chat layout file "OPTION.info".
#include "ResistTestFolder.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/IUIContentBase.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/option/CFileUIContents.h"
#include "client/shell/option/COptionMng.h"
#include "support/client/FakeOptionHost.h"
#include "support/client/FakeContentsFactory.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <vector>

using namespace resist_test;

namespace {

// Gives each test a loaded character in its own folder and an option manager, with helpers to
// reach the options. The screen height is a global that other code shares, so it is changed for
// the test and put back afterwards.
class OptionMngTest : public ResistFolderTest
{
protected:
    void SetUp() override
    {
        // Fixed because ExpectDefaults compares exact Y positions, which are the ones expected at
        // this height.
        g_nScreenHeight = 768;
        LoadCharacter(m_kSettings);
    }
    void TearDown() override { g_nScreenHeight = m_nSavedHeight; }

    std::filesystem::path OptionFile() const { return CharacterFolder() / "OPTION.info"; }
    void WriteOptionFile(const std::string& kText) { m_kFolder.WriteFile(OptionFile(), kText); }

    // Passing true keeps the stored values, so the reference can be used both to read and to
    // change the live record. Fetch it again after a save, which deletes the options. When there
    // is no record the test is marked failed, and a static stand-by record keeps the reference
    // valid so that the test can run on.
    COptionUIChat::sDATA& Data(int nOptionID)
    {
        COptionUIChat::sDATA* pData = m_kOptions.GetOptionData(nOptionID, true);
        EXPECT_NE(nullptr, pData);
        static COptionUIChat::sDATA s_kNone;
        return pData != nullptr ? *pData : s_kNone;
    }
    // Needs a Load first, because the option is dereferenced directly and does not exist before a
    // load or after a save.
    CFileUIContents& Filter()
    {
        return static_cast<CFileUIContents&>(*m_kOptions.GetOption(COptionMng::OPTION_CHAT_FILTER, true));
    }
    void ExpectDefaults()
    {
        // The default windows are stacked 85 apart: 531, 446 and 361. Only option 0 starts with
        // extension level 2.
        const struct
        {
            int nOptionID, nExLevel, nX, nY;
        } kDefaults[] = {{0, 2, 2, 531}, {1, 0, 2, 446}, {2, 0, 2, 361}};
        for (const auto& kDefault : kDefaults) {
            SCOPED_TRACE(kDefault.nOptionID);
            EXPECT_EQ(kDefault.nExLevel, Data(kDefault.nOptionID).nExLevel);
            EXPECT_EQ(kDefault.nX, Data(kDefault.nOptionID).nX);
            EXPECT_EQ(kDefault.nY, Data(kDefault.nOptionID).nY);
        }
        EXPECT_FALSE(Data(0).bShowEtc);
        for (int i = 0; i < CFileUIContents::CHANNEL_COUNT; ++i)
            EXPECT_TRUE(Filter().GetChannelFilter(i)) << "channel " << i;
    }

    cResist m_kSettings;
    COptionMng m_kOptions;
    // Initialised while the fixture is constructed, which is before SetUp overwrites the global,
    // so it holds the earlier height for TearDown.
    int m_nSavedHeight = g_nScreenHeight;
};

TEST_F(OptionMngTest, SavedOptionsLoadAgain)
{
    m_kOptions.Load(L"OPTION.info");
    // The fields are name, extension level, X, Y and the flag, so this is level 3 at position 10,
    // 20.
    Data(0) = {"MAIN", 3, 10, 20, true};
    Data(1).nX = -5;
    Data(2).nExLevel = 4;
    Filter().SetChannelFilter(CFileUIContents::CHANNEL_GUILD, false);
    m_kOptions.Save(L"OPTION.info");
    // Save releases the options after writing them. The values checked after the next Load must
    // therefore come from the file and not from memory.
    for (int nOptionID = 0; nOptionID <= 4; ++nOptionID)
        EXPECT_EQ(nullptr, m_kOptions.GetOption(nOptionID, true)) << "deleted by the save, id " << nOptionID;

    TiXmlDocument kDocument;
    ASSERT_TRUE(kDocument.LoadFile((m_kFolder / OptionFile()).string()));
    const TiXmlDeclaration* pDeclaration = kDocument.FirstChild()->ToDeclaration();
    ASSERT_NE(nullptr, pDeclaration);
    EXPECT_STREQ("1.0", pDeclaration->Version());
    EXPECT_STREQ("UTF-8", pDeclaration->Encoding());
    const TiXmlElement* pChat = kDocument.FirstChildElement("OPTION_UI")->FirstChildElement("CHAT");
    ASSERT_NE(nullptr, pChat);
    std::vector<std::string> vecAttributes;
    for (const TiXmlAttribute* p = pChat->FirstAttribute(); p != nullptr; p = p->Next())
        vecAttributes.push_back(std::string(p->Name()) + "=" + p->Value());
    // Comparing the whole list fixes the order of the attributes as well as their values. GUILD is
    // 0 because its filter was switched off above.
    EXPECT_EQ((std::vector<std::string>{"NORMAL=1", "PARTY=1", "GUILD=0", "WHISPER=1", "SHOUT=1", "MEGAPHONE=1"}),
              vecAttributes);
    vecAttributes.clear();
    for (const TiXmlAttribute* p = pChat->FirstChildElement("MAIN")->FirstAttribute(); p != nullptr; p = p->Next())
        vecAttributes.push_back(std::string(p->Name()) + "=" + p->Value());
    EXPECT_EQ((std::vector<std::string>{"X=10", "Y=20", "ExLevel=3", "ShowEtc=1"}), vecAttributes);
    // ShowEtc is written for MAIN but not for SYSTEM; TinyXML returns null for an attribute that
    // is absent.
    EXPECT_EQ(nullptr, pChat->FirstChildElement("SYSTEM")->Attribute("ShowEtc"));

    m_kOptions.Load(L"OPTION.info");
    EXPECT_EQ(3, Data(0).nExLevel);
    EXPECT_EQ(10, Data(0).nX);
    EXPECT_EQ(20, Data(0).nY);
    EXPECT_TRUE(Data(0).bShowEtc);
    EXPECT_EQ(-5, Data(1).nX);
    EXPECT_EQ(4, Data(2).nExLevel);
    EXPECT_FALSE(Filter().GetChannelFilter(CFileUIContents::CHANNEL_GUILD));
    EXPECT_TRUE(Filter().GetChannelFilter(CFileUIContents::CHANNEL_PARTY));
}

// Three outcomes are told apart. A missing number becomes 0 and a missing channel flag becomes 1,
// while text that cannot be read leaves the default in place: ExLevel "abc" stays 2 and GUILD
// "maybe" stays on. The words "yes" and "no" are read as flags.
TEST_F(OptionMngTest, AMissingAttributeStoresZeroOrTheFlagsDefault)
{
    WriteOptionFile("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                    "<OPTION_UI><CHAT PARTY=\"no\" GUILD=\"maybe\">"
                    "<MAIN Y=\"100\" ExLevel=\"abc\" ShowEtc=\"yes\" />"
                    "<SYSTEM X=\"7\" Y=\"8\" ExLevel=\"1\" />"
                    "</CHAT></OPTION_UI>");
    m_kOptions.Load(L"OPTION.info");
    EXPECT_EQ(0, Data(0).nX) << "missing: 0, not the default 2";
    EXPECT_EQ(100, Data(0).nY);
    EXPECT_EQ(2, Data(0).nExLevel) << "not an integer: the value stays";
    EXPECT_TRUE(Data(0).bShowEtc);
    EXPECT_EQ(7, Data(1).nX);
    EXPECT_EQ(1, Data(1).nExLevel);
    EXPECT_EQ(361, Data(2).nY) << "no BATTLE_LOG element: the defaults";
    EXPECT_TRUE(Filter().GetChannelFilter(CFileUIContents::CHANNEL_NORMAL)) << "missing: 1";
    EXPECT_FALSE(Filter().GetChannelFilter(CFileUIContents::CHANNEL_PARTY));
    EXPECT_TRUE(Filter().GetChannelFilter(CFileUIContents::CHANNEL_GUILD)) << "not a boolean: the value stays";
}

TEST_F(OptionMngTest, NoChatElementAMalformedOrNoFileGiveTheDefaults)
{
    const struct
    {
        const char* szName;
        const char* szText; // null: no file
    } kCases[] = {
        {"no CHAT", "<?xml version=\"1.0\" ?><OPTION_UI><OTHER X=\"1\" /></OPTION_UI>"},
        {"malformed", "<OPTION_UI><CHAT><MAIN X=\"5\"></CHAT>"},
        {"no file", nullptr},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.szName);
        // Clears away the file of the previous case, so that "no file" really runs without one.
        // Removing a file that does not exist is no error here.
        std::filesystem::remove(m_kFolder / OptionFile());
        if (kCase.szText != nullptr)
            WriteOptionFile(kCase.szText);
        // This first load creates the record that the next line changes; the second load then has
        // to replace the 99 with the default 2.
        m_kOptions.Load(L"OPTION.info");
        Data(0).nX = 99; // an earlier state must not survive the next load
        m_kOptions.Load(L"OPTION.info");
        ExpectDefaults();
    }
}

// The text is well formed and its MAIN element holds valid values, so finding the defaults instead
// of X 5 shows that the file was refused as a whole because of its depth.
TEST_F(OptionMngTest, AFileNestedThousandsDeepGivesTheDefaults)
{
    // Without the depth check the parser recurses once per level and runs out of stack.
    std::string kText = "<?xml version=\"1.0\" ?><OPTION_UI><CHAT><MAIN X=\"5\" Y=\"6\" ExLevel=\"1\" />";
    for (int i = 0; i < 100000; ++i)
        kText += "<DEEP>";
    for (int i = 0; i < 100000; ++i)
        kText += "</DEEP>";
    kText += "</CHAT></OPTION_UI>";
    WriteOptionFile(kText);
    m_kOptions.Load(L"OPTION.info");
    ExpectDefaults();

    // Here C is the sixth level, counting from OPTION_UI, and the values of MAIN must still be
    // read. A depth limit has to leave room for this.
    WriteOptionFile("<?xml version=\"1.0\" ?><OPTION_UI><CHAT><MAIN X=\"5\" Y=\"6\" ExLevel=\"1\"><A><B><C/></B></A>"
                    "</MAIN></CHAT></OPTION_UI>");
    m_kOptions.Load(L"OPTION.info");
    EXPECT_EQ(5, Data(0).nX) << "a few levels more than the layout's are read";
}

TEST_F(OptionMngTest, WithoutACharacterLoadAndSaveDoNothing)
{
    cResist kEmpty; // no names: the manager sees no character
    m_kOptions.Load(L"OPTION.info");
    // Load stops before it creates any option, so even the main chat record is absent.
    EXPECT_EQ(nullptr, m_kOptions.GetOption(COptionMng::OPTION_CHAT_MAIN, true));
    m_kOptions.Save(L"OPTION.info");
    // Save must not create the character's folder either.
    EXPECT_FALSE(Exists(CharacterFolder()));
}

TEST_F(OptionMngTest, GetOptionResetsUnlessKeptAndSetOptionCopiesTheRecord)
{
    m_kOptions.Load(L"OPTION.info");
    const COptionUIChat::sDATA kRecord{"chat", 5, 40, 50, true};
    m_kOptions.SetOption(COptionMng::OPTION_CHAT_SYSTEM, &kRecord);
    // A null record is ignored, and so is the unknown id 7 on the next line. The checks that
    // follow still find the values of kRecord.
    m_kOptions.SetOption(COptionMng::OPTION_CHAT_SYSTEM, nullptr);
    m_kOptions.SetOption(7, &kRecord);
    EXPECT_EQ("chat", Data(1).strName);
    EXPECT_EQ(40, Data(1).nX);
    EXPECT_TRUE(Data(1).bShowEtc);
    // Passing false puts the record back to its defaults before returning it, so Y goes from 50 to
    // 446 and the level from 5 to 0.
    const COptionUIChat::sDATA* pReset = m_kOptions.GetOptionData(COptionMng::OPTION_CHAT_SYSTEM, false);
    ASSERT_NE(nullptr, pReset);
    EXPECT_EQ(446, pReset->nY);
    EXPECT_EQ(0, pReset->nExLevel);
    EXPECT_EQ(nullptr, m_kOptions.GetOptionData(7, true));
}

// A chat content whose filter lets only whispers through.
class FakeChatContents : public IUIContentBase
{
public:
    // The id is what makes this object count as the chat content; the state of the channels comes
    // from the FakeOptionHost in the test.
    int GetContentsID() const override { return CONTENTS_CHAT; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
};

TEST_F(OptionMngTest, SavingWritesTheChatFilterOfThatMoment)
{
    // Null for every other id, so the chat is the one content this factory supplies. The factory
    // is held by a pointer so that it can be removed before the final load.
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(
        [](int nID) -> IUIContentBase* { return nID == CONTENTS_CHAT ? new FakeChatContents : nullptr; });
    test::FakeOptionHost kHooks;
    kHooks.bHasReader = true;
    // No option file exists yet, so the first Load switches every channel on. A file with only
    // whisper on must therefore have taken its flags from this list during the save.
    kHooks.kOnChannels = {CFileUIContents::CHANNEL_WHISPER};
    {
        // The inner scope destroys the contents before the factory is reset.
        ContentsSystem kContents;
        kContents.CreateAll();
        m_kOptions.Load(L"OPTION.info");
        m_kOptions.Save(L"OPTION.info");
    }
    pFakeContents.reset();

    // Reads the flags back from the file after the contents and their factory are gone.
    m_kOptions.Load(L"OPTION.info");
    for (int i = 0; i < CFileUIContents::CHANNEL_COUNT; ++i)
        EXPECT_EQ(i == CFileUIContents::CHANNEL_WHISPER, Filter().GetChannelFilter(i)) << "channel " << i;
}

// A character is loaded, so the file is written, unlike in the test without one. No option was
// created, though, so OPTION_UI has no CHAT element or any other child.
TEST_F(OptionMngTest, ASaveWithoutALoadWritesTheRootOnly)
{
    m_kOptions.Save(L"OPTION.info");
    TiXmlDocument kDocument;
    ASSERT_TRUE(kDocument.LoadFile((m_kFolder / OptionFile()).string()));
    const TiXmlElement* pRoot = kDocument.FirstChildElement("OPTION_UI");
    ASSERT_NE(nullptr, pRoot);
    EXPECT_EQ(nullptr, pRoot->FirstChild());
}

} // namespace
