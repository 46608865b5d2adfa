// The account, server and character records: when they are read and written, and where.
#include "ResistTestFolder.h"

#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"

#include "support/ByteWriter.h"
#include "support/client/FakeResistHost.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

using namespace resist_test;

namespace {

class ResistCharacter : public ResistFolderTest
{
};

TEST_F(ResistCharacter, SaveCharacterWritesTheCharacterFilesOnceAndClearsTheLoadedMark)
{
    test::FakeResistHost kHooks;
    cResist kSettings;
    LoadCharacter(kSettings);
    EXPECT_TRUE(kSettings.m_bCharacterLoaded);
    EXPECT_STREQ(kCharacter, kSettings.m_szCharacterName);
    EXPECT_EQ(&kSettings.m_MacroKey, kHooks.pLoadedBindings) << "the key-binding manager gets the bindings";

    kSettings.m_AccountC.nCameraFixed = 1;
    kSettings.m_MacroKey.aBinding[41].nKey = VK_UP;
    kSettings.m_CenterBar.bShown = 1;
    kSettings.SaveCharacter();
    EXPECT_FALSE(kSettings.m_bCharacterLoaded);

    // The 8-byte header and 20 one-byte quest flags come first, which puts nCameraFixed at 8 + 20
    // = 28.
    EXPECT_EQ(1u, static_cast<uint8_t>(Bytes(CharacterFolder() / "AccountC.arf").at(28)));
    // Bindings are 12 bytes each after the 8-byte header, so binding 41 starts at 8 + 41 * 12 =
    // 500. Only the low byte of the key is compared, which is enough because VK_UP fits in one
    // byte.
    EXPECT_EQ(uint32_t{VK_UP}, static_cast<uint8_t>(Bytes(CharacterFolder() / "AccountMacroK.arf").at(8 + 41 * 12)));
    // Twelve 8-byte slots follow the header, so bShown sits at 8 + 12 * 8 = 104.
    EXPECT_EQ(1, Bytes(CharacterFolder() / "CenterBar.cs").at(104));
    EXPECT_FALSE(Exists(CharacterFolder() / "GameEvent.arf")) << "written only when an event is done";

    // With the folder gone, a second save that still wrote anything would have to create it again
    // and be seen.
    std::filesystem::remove_all(m_kFolder / CharacterFolder());
    kSettings.SaveCharacter();
    EXPECT_FALSE(Exists(CharacterFolder())) << "a second save writes nothing";

    cResist kReader;
    LoadCharacter(kReader);
    EXPECT_EQ(0u, kReader.m_AccountC.nCameraFixed) << "the files are gone: the defaults";
}

TEST_F(ResistCharacter, ChoosingAServerSavesTheAccountAndChoosingACharacterSavesTheServer)
{
    cResist kSettings;
    kSettings.LoadAccount(kAccount);
    EXPECT_EQ(0, kSettings.m_AccountG.nServerID);
    EXPECT_FALSE(Exists("UserData/tester/AccountG.arf")) << "loading writes nothing";
    kSettings.m_AccountG.nServerID = 5;
    std::wcscpy(kSettings.m_AccountG.szServerName, kServer);
    // Choosing the server must write the account record first, as nothing else in this test saves
    // the id and name set above.
    kSettings.LoadServer(kServer);
    // The id is the first field after the 8-byte header, stored low byte first. The explicit
    // length of 4 keeps the zero bytes, at which a plain literal would end.
    EXPECT_EQ(std::string("\x05\0\0\0", 4), Bytes("UserData/tester/AccountG.arf").substr(8, 4));
    EXPECT_EQ(-1, kSettings.m_AccountS.nLastSlot);

    kSettings.m_AccountS.nLastSlot = 3;
    kSettings.LoadCharacter(kCharacter);
    EXPECT_EQ(std::string("\x03\0\0\0", 4), Bytes("UserData/tester/Server1/AccountS.arf").substr(8, 4));

    cResist kReader;
    kReader.LoadAccount(kAccount);
    EXPECT_EQ(5, kReader.m_AccountG.nServerID);
    EXPECT_STREQ(kServer, kReader.m_AccountG.szServerName);
    kReader.LoadServer(kServer);
    EXPECT_EQ(3, kReader.m_AccountS.nLastSlot);
}

TEST_F(ResistCharacter, AStoredServerNameEndsInsideItsField)
{
    test::ByteWriter kFile;
    // The 72 data bytes are the 4-byte id plus 34 two-byte characters. All 34 are filled with a
    // letter, so the stored name has no terminator of its own.
    kFile.U32(256).U32(72).I32(9);
    for (int i = 0; i < 34; ++i)
        kFile.U16('s');
    m_kFolder.WriteFile("UserData/tester/AccountG.arf", kFile.Str());
    cResist kSettings;
    kSettings.LoadAccount(kAccount);
    EXPECT_EQ(9, kSettings.m_AccountG.nServerID);
    // Loading has to give up the last character for the terminator: 34 stored, 33 kept. Without it
    // this comparison would read on past the field.
    EXPECT_EQ(std::wstring(33, L's'), kSettings.m_AccountG.szServerName);
}

TEST_F(ResistCharacter, KeyBindingsOfAnotherVersionGiveTheDefaults)
{
    test::ByteWriter kFile;
    // A well-formed file in everything but its version: 54 bindings of 12 bytes make the 648 bytes
    // the header announces.
    kFile.U32(260).U32(648);
    for (int i = 0; i < 54; ++i)
        kFile.U32('Q').U32(0).U32(0);
    m_kFolder.WriteFile(CharacterFolder() / "AccountMacroK.arf", kFile.Str());
    cResist kSettings;
    LoadCharacter(kSettings);
    sMACRO_KEY kDefaults;
    kDefaults.header = {261, 648};
    kDefaults.SetDefaults();
    // Compares the whole record with its header, so not one 'Q' from the refused file may have got
    // through.
    EXPECT_EQ(0, std::memcmp(&kDefaults, &kSettings.m_MacroKey, sizeof(kDefaults)));

    // Only the version changes and the bindings stay the same, which shows that the version alone
    // decided the refusal above. Binding 53 is the last one, so the record was read to its end.
    kFile.PatchU32(0, 261);
    m_kFolder.WriteFile(CharacterFolder() / "AccountMacroK.arf", kFile.Str());
    LoadCharacter(kSettings);
    EXPECT_EQ(uint32_t{'Q'}, kSettings.m_MacroKey.aBinding[53].nKey) << "version 261 is read";
}

TEST_F(ResistCharacter, GameEventIdsMapToTheirBits)
{
    cResist kSettings;
    LoadCharacter(kSettings);
    // Event ids start at 1: the word is (id - 1) / 32 and the bit (id - 1) % 32. For 1000 that is
    // 999 = 31 * 32 + 7, so word 31, bit 7.
    struct Case
    {
        int nEventID;
        int nWord;
        uint32_t nBit;
    } const kCases[] = {{1, 0, 1u << 0}, {32, 0, 1u << 31}, {33, 1, 1u << 0}, {1000, 31, 1u << 7}};
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.nEventID);
        // No GameEvent.arf exists yet, so loading returns the record to its defaults and drops the
        // bit of the previous case, which would otherwise fail the whole-record comparison.
        kSettings.LoadGameEvents();
        EXPECT_FALSE(kSettings.IsGameEventDone(kCase.nEventID));
        kSettings.MarkGameEventDone(kCase.nEventID);
        EXPECT_TRUE(kSettings.IsGameEventDone(kCase.nEventID));
        sGAME_EVENT kExpected;
        kExpected.SetDefaults();
        kExpected.aDone[kCase.nWord] = kCase.nBit;
        EXPECT_EQ(0, std::memcmp(&kExpected, &kSettings.m_GameEvent, sizeof(kExpected)));
    }
    kSettings.LoadGameEvents();
    // Ids run from 1 to 1000. The 32 words hold 1024 bits, so 1001 would have room in the array
    // and is still refused.
    for (const int nOutside : {0, 1001, -1}) {
        kSettings.MarkGameEventDone(nOutside);
        EXPECT_FALSE(kSettings.IsGameEventDone(nOutside));
    }
    sGAME_EVENT kEmpty;
    kEmpty.SetDefaults();
    EXPECT_EQ(0, std::memcmp(&kEmpty, &kSettings.m_GameEvent, sizeof(kEmpty))) << "nothing set";

    kSettings.MarkGameEventDone(700);
    // Event marks have a save of their own, and the new settings object below can learn of event
    // 700 only from that file.
    kSettings.SaveGameEvents();
    cResist kReader;
    LoadCharacter(kReader);
    EXPECT_TRUE(kReader.IsGameEventDone(700));
}

class ExtraBarListener
{
public:
    void OnChanged(void* pPayload)
    {
        // Both the address and the value at the time of the call are kept. The two events pass the
        // same address, so reading through it afterwards would give the last value, 0, twice.
        m_vecPayload.push_back(static_cast<uint8_t*>(pPayload));
        m_vecValue.push_back(*static_cast<uint8_t*>(pPayload));
    }
    std::vector<uint8_t*> m_vecPayload;
    std::vector<int> m_vecValue;
};

TEST_F(ResistCharacter, TheExtraQuickSlotBarFiresItsEventWithTheStoredFlag)
{
    GameEventMng kBus;
    ExtraBarListener kListener;
    kBus.AddEvent(GE_EXTRA_QUICKSLOT_CHANGED, &kListener, &ExtraBarListener::OnChanged);
    cResist kSettings;
    kSettings.SetExtraQuickSlot(true);
    kSettings.SetExtraQuickSlot(false);
    EXPECT_EQ((std::vector<uint8_t*>{&kSettings.m_CenterBar.bExtraQuickSlot, &kSettings.m_CenterBar.bExtraQuickSlot}),
              kListener.m_vecPayload);
    EXPECT_EQ((std::vector<int>{1, 0}), kListener.m_vecValue);
    // The listener is declared after the bus and so destroyed before it; its registration is taken
    // off while both still exist.
    kBus.RemoveOwnerEvents(&kListener);
}

TEST_F(ResistCharacter, DeletingACharacterRemovesItsFolderOnly)
{
    cResist kSettings;
    // A second character with files on disk is the control: deleting the first must leave these in
    // place.
    LoadCharacter(kSettings, L"Other");
    kSettings.SaveCharacter();
    ASSERT_TRUE(Exists(CharacterFolder(L"Other") / "AccountC.arf"));

    LoadCharacter(kSettings);
    kSettings.SetQuickSlots(kCharacter, DefaultQuickSlots());
    kSettings.MarkGameEventDone(5);
    kSettings.SaveGameEvents();
    kSettings.SaveCharacter();
    // A file in a subfolder that none of the saves above created: the delete has to clear the
    // folder recursively, not just remove the record files.
    m_kFolder.WriteFile(CharacterFolder() / "sub" / "left.txt", "left over");
    ASSERT_TRUE(Exists(QuickSlotFile(kCharacter)));

    kSettings.DeleteCharacterSettings(kCharacter);
    EXPECT_FALSE(kSettings.m_bCharacterLoaded);
    EXPECT_FALSE(Exists(CharacterFolder())) << "the folder with every file in it";
    EXPECT_TRUE(Exists(CharacterFolder(L"Other") / "AccountC.arf"));

    // Playing another character afterwards does not bring the deleted one's quick slots back.
    LoadCharacter(kSettings, L"Other");
    kSettings.SaveCharacter();
    EXPECT_FALSE(Exists(CharacterFolder()));
}

} // namespace
