// Account and server names come from outside (the login, the server list): one that is not a plain name
// never becomes part of a path, so nothing is read or written for it and the delete removes nothing.
#include "ResistTestFolder.h"

#include "client/shell/option/COptionMng.h"

#include "support/ByteWriter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace resist_test;

namespace {

struct NameCase
{
    const wchar_t* szAccount;
    const wchar_t* szServer;
    // Where the account and the server's folder would be if the names were used as they are, as far as
    // a bait can be put there ("" none).
    const char* szAccountBait;
    const char* szServerBait;
    bool bPlain;
};

const NameCase kCases[] = {
    {kAccount, L"..\\..", "", "", false},
    {kAccount, L"a\\b", "", "UserData/tester/a/b", false},
    {kAccount, L"x:", "", "", false},
    {kAccount, L"CON", "", "", false},
    {kAccount, L"name.", "", "UserData/tester/name", false},
    {L"......", kServer, "UserData", "UserData/Server1", false},
    {kAccount, kServer, "UserData/tester", "UserData/tester/Server1", true},
};

class ResistUnsafeNames : public ResistFolderTest
{
protected:
    void Clean()
    {
        for (const auto& kEntry : std::filesystem::directory_iterator(m_kFolder.Path()))
            std::filesystem::remove_all(kEntry.path());
    }
};

TEST_F(ResistUnsafeNames, ANameThatIsNotPlainIsNeverPartOfAPath)
{
    for (const NameCase& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << "account " << std::filesystem::path(kCase.szAccount).string() << ", server "
                                        << std::filesystem::path(kCase.szServer).string());
        Clean();
        // "..\.." from the account folder is the program folder itself.
        const std::string kServerBait = std::wstring(kCase.szServer) == L"..\\.." ? "." : kCase.szServerBait;
        const std::string kAccountG = test::ByteWriter().U32(256).U32(72).I32(9).Zeros(68).Str();
        const std::string kAccountS = test::ByteWriter().U32(256).U32(4).I32(9).Str();
        if (*kCase.szAccountBait != '\0')
            m_kFolder.WriteFile(std::filesystem::path(kCase.szAccountBait) / "AccountG.arf", kAccountG);
        const std::filesystem::path kKeep = std::filesystem::path(kServerBait) / Hash(kCharacter) / "keep.txt";
        if (!kServerBait.empty()) {
            m_kFolder.WriteFile(std::filesystem::path(kServerBait) / "AccountS.arf", kAccountS);
            m_kFolder.WriteFile(kKeep, "keep");
        }
        const std::vector<std::string> vecBefore = AllFiles();

        COptionMng kOptions;
        {
            cResist kSettings;
            kSettings.Init();
            kSettings.LoadAccount(kCase.szAccount);
            EXPECT_EQ(kCase.bPlain ? 9 : 0, kSettings.m_AccountG.nServerID);
            kSettings.CopyDefaultTalkFiles();
            kSettings.LoadServer(kCase.szServer);
            EXPECT_EQ(kCase.bPlain ? 9 : -1, kSettings.m_AccountS.nLastSlot);
            kSettings.LoadCharacter(kCharacter);
            kOptions.Load(L"OPTION.info");
            ASSERT_NE(nullptr, kOptions.GetOption(COptionMng::OPTION_CHAT_MAIN, true)) << "the defaults in memory";
            kSettings.LoadTalk(kModelKey);

            kSettings.m_AccountC.nCameraFixed = 1;
            kSettings.SetQuickSlots(kCharacter, DefaultQuickSlots());
            kSettings.MarkGameEventDone(3);
            kSettings.SaveGameEvents();
            kSettings.SaveTalk(kModelKey, kSettings.m_PelkoTalk);
            kSettings.SaveGlobal();
            kOptions.Save(L"OPTION.info");
            EXPECT_EQ(nullptr, kOptions.GetOption(COptionMng::OPTION_CHAT_MAIN, true));
            kSettings.SaveServer();
            kSettings.SaveAccount();
            kSettings.DeleteCharacterSettings(kCharacter);
        }

        const std::vector<std::string> vecAfter = AllFiles();
        if (kCase.bPlain) {
            EXPECT_FALSE(Exists(kKeep.parent_path())) << "a plain name: the character's folder is deleted";
            EXPECT_TRUE(Exists("UserData/tester/Server1/AccountS.arf"));
            continue;
        }
        // The files before stay as they were; new ones only where plain names lead.
        std::set<std::string> kAllowed(vecBefore.begin(), vecBefore.end());
        kAllowed.insert("UserData/Global.grf");
        if (std::wstring(kCase.szAccount) == kAccount) {
            kAllowed.insert("UserData/tester/AccountG.arf");
            kAllowed.insert("UserData/tester/DT_Pelko.arf");
        }
        for (const std::string& kFile : vecAfter)
            EXPECT_EQ(1u, kAllowed.count(kFile)) << kFile << " was written";
        for (const std::string& kFile : vecBefore)
            EXPECT_TRUE(Exists(kFile)) << kFile << " was deleted";
        if (!kServerBait.empty()) {
            EXPECT_EQ(kAccountS, Bytes(std::filesystem::path(kServerBait) / "AccountS.arf"));
        }
    }
}

} // namespace
