// Each settings record, written through cResist, against an image built byte by byte at the stored
// offsets: with its defaults and with one field changed; then read back by a fresh settings object.
#include "ResistTestFolder.h"

#include "shared/GlobalSettingsFile.h"

#include "support/ByteWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace resist_test;

namespace {

// The screen size the defaults take from the desktop.
void DefaultScreenSize(uint32_t& nWidth, uint32_t& nHeight)
{
    // Only the width decides. A desktop of 1280 x 720 is taken as it is, while 800 x 600 gives
    // 1024 x 768.
    int nDesktopWidth = 0, nDesktopHeight = 0;
    GetDesktopSize(nDesktopWidth, nDesktopHeight);
    nWidth = nDesktopWidth >= 1024 ? static_cast<uint32_t>(nDesktopWidth) : 1024;
    nHeight = nDesktopWidth >= 1024 ? static_cast<uint32_t>(nDesktopHeight) : 768;
}

// clang-format off
std::string GlobalImage(bool bChanged)
{
    uint32_t nWidth = 0, nHeight = 0;
    DefaultScreenSize(nWidth, nHeight);
    test::ByteWriter k;
    // The calls follow the file order without gaps, and padding is written out as zeros. A field
    // added or resized here moves every later one, and the total must stay 8 + 308 = 316 bytes.
    k.U32(269).U32(308).I32(0).I32(0);                   // 0 header, 8 window position
    k.U8(1).U8(1).Zeros(2).F32(0.7f);                    // 16 full screen, 17 music, 20 volume
    k.U8(1).Zeros(3).F32(1.0f).U8(1).Zeros(3).F32(1.0f); // 24 ambient, 32 effect
    // The user id starts at 42 and ends at 170, so two bytes of padding bring the next 32-bit
    // field to 172.
    k.U8(1).Zeros(1).Zeros(128).Zeros(2);                // 40 remember id, 42 user id (saved empty)
    k.U32(nWidth).U32(nHeight).U32(2).U32(1).U32(0x10000); // 172 .. 188
    k.U8(1).U8(1).U8(1).U8(0).U32(0).F32(1.0f).I32(-1);    // 192 cartoon, vsync, grass; 200 view; 204 preset
    for (int i = 208; i <= 215; ++i)
        k.U8(1);                                         // names, gauges, balloons
    k.U8(0).U8(0).U8(0).U8(0);                           // 216 simplified tamers, partners, reserved
    k.U32(100).U8(1).U8(1).Zeros(2).U8(1).Zeros(3);      // 220 country, 224 hand, 225 voice, 228 shaders
    k.U32(1).U32(1).U32(1).U32(0).U32(1);                // 232 trade, party, partner effects, 244, 248
    k.U32(bChanged ? 3 : 1);                             // 252 weather
    k.U32(0).F32(1.0f).U32(2).U32(1).U32(1).U32(0);      // 256 .. 276
    k.U32(0).U32(0).U32(0).U32(1).U32(1).U32(0);         // 280 .. 300
    k.U32(1).U32(1).U32(0);                              // 304 mouse, 308 keyboard, 312 skip stamp
    return k.Str();
}
// clang-format on

std::string AccountGImage(bool bChanged)
{
    // The data size 72 is the 4-byte id plus a name field of 34 two-byte characters, whatever the
    // length of the name in it.
    return test::ByteWriter().U32(256).U32(72).I32(bChanged ? 7 : 0).FixedWide(bChanged ? L"Seventh" : L"", 34).Str();
}

std::string AccountSImage(bool bChanged)
{
    return test::ByteWriter().U32(256).U32(4).I32(bChanged ? 2 : -1).Str();
}

std::string AccountCImage(bool bChanged)
{
    test::ByteWriter k;
    // The 32 data bytes are 20 flags of one byte and three 4-byte fields; the changed image clears
    // flag 3, at offset 11.
    k.U32(272).U32(32);
    for (int i = 0; i < 20; ++i)
        k.U8(bChanged && i == 3 ? 0 : 1);
    return k.U32(0).U32(4).F32(1.3f).Str();
}

std::string MacroKeyImage(bool bChanged)
{
    struct Binding
    {
        // The pressed flag is not part of this table, because the image writes it as 0 for each
        // binding.
        uint32_t nKey, nModifier;
    };
    // clang-format off
    const Binding kDefaults[54] = {
        {0x31, 0}, {0x32, 0}, {0x33, 0}, {0x34, 0}, {0x35, 0}, {0x36, 0}, {0x37, 0}, {0x38, 0}, // 1 .. 8
        {0x70, 0}, {0x71, 0}, {0x72, 0}, {0x73, 0}, {0x74, 0}, {0x75, 0}, {0x76, 0}, {0x77, 0}, // F1 .. F8
        {0x2D, 0}, {0x24, 0}, {0x21, 0}, {0x2E, 0}, {0x23, 0}, {0x22, 0}, // Ins Home PgUp Del End PgDn
        {'C', 0}, {'V', 0}, {'K', 0}, {'I', 0}, {'T', 0}, {'L', 0}, {'M', 0}, {'X', 0}, {0, 0}, {0, 0},
        {0x09, 0}, {'Z', 1}, {'F', 0}, {'N', 0}, {'G', 0}, {'R', 0}, {'Y', 0}, {'B', 0}, {'O', 0},
        {'W', 0}, {'S', 0}, {'D', 0}, {'A', 0},
        {0x31, 4}, {0x32, 4}, {0x33, 4}, {0x34, 4}, {0x35, 4}, {0x36, 4}, {0x37, 4}, {0x38, 4}, // Alt 1 .. 8
        {'E', 0},
    };
    // clang-format on
    test::ByteWriter k;
    // 54 bindings of 12 bytes give 648: key, modifier, one pressed byte and three bytes of
    // padding.
    k.U32(261).U32(648);
    for (int i = 0; i < 54; ++i) {
        // Index 22 is the first entry after the 8 + 8 + 6 keys of the three rows above it, so 'C'
        // without a modifier becomes 'P' with modifier 16.
        const Binding kBinding = bChanged && i == 22 ? Binding{'P', 16} : kDefaults[i];
        k.U32(kBinding.nKey).U32(kBinding.nModifier).U8(0).Zeros(3);
    }
    return k.Str();
}

std::string CenterBarImage(bool bChanged)
{
    test::ByteWriter k;
    // 108 is twelve 8-byte slots plus three 4-byte groups: the shown flag with padding, the alpha
    // value and the extra-bar flag with padding.
    k.U32(256).U32(108);
    for (int i = 0; i < 12; ++i) {
        // Slot 5 starts at 8 + 5 * 8 = 48; the others keep the empty pair of kind 0 and id
        // 0x1FFFF.
        if (bChanged && i == 5)
            k.U32(1).U32(1234);
        else
            k.U32(0).U32(0x1FFFF);
    }
    return k.U8(0).Zeros(3).F32(0.5f).U8(0).Zeros(3).Str();
}

std::string GameEventImage(bool bChanged)
{
    test::ByteWriter k;
    k.U32(256).U32(128);
    for (int i = 0; i < 32; ++i)
        k.U32(bChanged && i == 1 ? 1u : 0u); // event 33: word 1, bit 0
    return k.Str();
}

std::string QuickSlotImage(bool bChanged)
{
    test::ByteWriter k;
    // Each page takes 8 * 8 + 4 = 68 bytes and 20 of them make 1360. Page 2 therefore starts at 8
    // + 2 * 68 = 144 and has its in-use flag at 208.
    k.U32(260).U32(1360);
    for (int nPage = 0; nPage < 20; ++nPage) {
        for (int i = 0; i < 8; ++i) {
            if (bChanged && nPage == 2 && i == 0)
                k.U32(1).U32(5000);
            else
                k.U32(0).U32(0x1FFFF);
        }
        k.U8(bChanged && nPage == 2 ? 1 : 0).Zeros(3);
    }
    return k.Str();
}

std::string TalkImage(bool bChanged)
{
    test::ByteWriter k;
    // An entry is a 4-byte id, 128 two-byte characters and a 4-byte number, 264 bytes in all, and
    // 100 of them make 26400.
    k.U32(256).U32(26400);
    for (int i = 0; i < 100; ++i) {
        // The first talk entry set on an empty record must land in entry 0. Unused entries carry
        // 10 as their last number, not 0.
        if (bChanged && i == 0)
            k.I32(501).FixedWide(L"Hello", 128).I32(7);
        else
            k.I32(0).Zeros(256).I32(10);
    }
    return k.Str();
}

// Ties a record's expected bytes to the code that changes and finds it. pfnChange must make
// exactly the change that pfnImage draws when bChanged is true, or the changed run fails.
struct RecordCase
{
    const char* szName;
    // Takes one of three forms, told apart in FileOf: a path with a folder is used as it is, a
    // bare file name belongs in the character's folder, and "quick slots" is a marker for a file
    // name worked out from the owner.
    std::filesystem::path kFile;
    std::string (*pfnImage)(bool bChanged);
    void (*pfnChange)(cResist& kSettings);
    // Returns the start of the record with its header, because the comparison covers the image
    // from byte 0.
    const void* (*pfnRecord)(cResist& kSettings);
};

const RecordCase kRecords[] = {
    {"Global.grf", "UserData/Global.grf", &GlobalImage, [](cResist& k) { k.m_Global.nWeather = 3; },
     [](cResist& k) -> const void* { return &k.m_Global; }},
    {"AccountG", "UserData/tester/AccountG.arf", &AccountGImage,
     [](cResist& k) {
         k.m_AccountG.nServerID = 7;
         std::wcscpy(k.m_AccountG.szServerName, L"Seventh");
     },
     [](cResist& k) -> const void* { return &k.m_AccountG; }},
    {"AccountS", "UserData/tester/Server1/AccountS.arf", &AccountSImage, [](cResist& k) { k.m_AccountS.nLastSlot = 2; },
     [](cResist& k) -> const void* { return &k.m_AccountS; }},
    {"AccountC", "AccountC.arf", &AccountCImage, [](cResist& k) { k.m_AccountC.aQuestShown[3] = 0; },
     [](cResist& k) -> const void* { return &k.m_AccountC; }},
    {"AccountMacroK", "AccountMacroK.arf", &MacroKeyImage,
     [](cResist& k) {
         k.m_MacroKey.aBinding[22] = {'P', 16, 0, {}};
     },
     [](cResist& k) -> const void* { return &k.m_MacroKey; }},
    {"CenterBar", "CenterBar.cs", &CenterBarImage,
     [](cResist& k) {
         k.m_CenterBar.aSlot[5] = {1, 1234};
     },
     [](cResist& k) -> const void* { return &k.m_CenterBar; }},
    {"GameEvent", "GameEvent.arf", &GameEventImage, [](cResist& k) { k.MarkGameEventDone(33); },
     [](cResist& k) -> const void* { return &k.m_GameEvent; }},
    {"quick slots", "quick slots", &QuickSlotImage,
     [](cResist& k) {
         // Used without a null check: LoadAll has made a set if the file gave none.
         cResist::sCHAR_QUICKSLOT* pSet = k.GetQuickSlots(kCharacter);
         pSet->aPage[2].bInUse = 1;
         pSet->aPage[2].aSlot[0] = {1, 5000};
     },
     [](cResist& k) -> const void* { return k.GetQuickSlots(kCharacter); }},
    {"DT_Pelko", "UserData/tester/DT_Pelko.arf", &TalkImage, [](cResist& k) { k.SetTalkEntry(501, L"Hello", 7); },
     [](cResist& k) -> const void* { return &k.m_PelkoTalk; }},
};

class ResistRecords : public ResistFolderTest
{
protected:
    // Every record read as the client does it; the quick-slot set made when it has no file.
    static void LoadAll(cResist& kSettings)
    {
        kSettings.Init();
        LoadCharacter(kSettings);
        kSettings.LoadTalk(kModelKey);
        // An owner without a file has no set at all, so there would be nothing to change or save.
        // In the reading pass the file exists and the set comes from it.
        if (kSettings.GetQuickSlots(kCharacter) == nullptr)
            kSettings.SetQuickSlots(kCharacter, DefaultQuickSlots());
    }
    static void SaveAll(cResist& kSettings)
    {
        kSettings.SaveAccount();
        kSettings.SaveServer();
        // Has to be called by name, since saving the character's files does not write the event
        // marks.
        kSettings.SaveGameEvents();
        kSettings.SaveTalk(kModelKey, kSettings.m_PelkoTalk);
        kSettings.SaveGlobal(); // and the character's files
    }
    static std::filesystem::path FileOf(const RecordCase& kCase)
    {
        // Tested first, as the marker has no parent folder and would otherwise be taken for a file
        // name in the character's folder.
        if (kCase.kFile == "quick slots")
            return QuickSlotFile(kCharacter);
        return kCase.kFile.has_parent_path() ? kCase.kFile : CharacterFolder() / kCase.kFile;
    }
};

} // namespace

TEST_F(ResistRecords, EachRecordIsWrittenAtItsOffsetsAndReadBack)
{
    for (const RecordCase& kCase : kRecords) {
        // Nine records, each with its defaults and with one change, make 18 rounds; the change
        // shows that the field sits where the image puts it and not merely that the defaults
        // agree.
        for (const bool bChanged : {false, true}) {
            SCOPED_TRACE(std::string(kCase.szName) + (bChanged ? ", one field changed" : ", defaults"));
            // Clears what the previous round saved, so that each round starts from the defaults
            // and its file was written in this round.
            std::filesystem::remove_all(m_kFolder / "UserData");
            const std::string kImage = kCase.pfnImage(bChanged);
            {
                // The writing object ends with this scope, so the reader below can get the values
                // only from disk.
                cResist kSettings;
                LoadAll(kSettings);
                if (bChanged)
                    kCase.pfnChange(kSettings);
                SaveAll(kSettings);
            }
            const std::string kWritten = Bytes(FileOf(kCase));
            // Stops on a wrong size before the loop, which indexes both strings by the image's
            // length.
            ASSERT_EQ(kImage.size(), kWritten.size());
            for (size_t i = 0; i < kImage.size(); ++i)
                ASSERT_EQ(static_cast<int>(static_cast<uint8_t>(kImage[i])),
                          static_cast<int>(static_cast<uint8_t>(kWritten[i])))
                    << "byte at offset " << i;

            cResist kReader;
            LoadAll(kReader);
            const void* pRecord = kCase.pfnRecord(kReader);
            ASSERT_NE(nullptr, pRecord);
            // Compares the record in memory with the file image, padding included, so padding
            // bytes have to be zero after loading too.
            EXPECT_EQ(0, std::memcmp(kImage.data(), pRecord, kImage.size())) << "read back";
        }
    }
}

TEST_F(ResistRecords, AStoredSizeLimitsWhatIsReadAndThePressedFlagsStayClear)
{
    // A binding file of the right version but only 24 data bytes: bindings 0 and 1 come from it, with
    // pressed flags set; the rest keep the defaults.
    test::ByteWriter kFile;
    // The file goes on after the announced 24 bytes with the start of a third binding, 'U'. A
    // reader that went by the file's length instead of the stored size would take it in.
    kFile.U32(261).U32(24).U32('Q').U32(0).U8(1).Zeros(3).U32('J').U32(16).U8(1).Zeros(3).U32('U').U32(0);
    m_kFolder.WriteFile(CharacterFolder() / "AccountMacroK.arf", kFile.Str());
    cResist kSettings;
    LoadCharacter(kSettings);
    EXPECT_EQ(648u, kSettings.m_MacroKey.header.nSize) << "the header keeps the record's own size";
    EXPECT_EQ(uint32_t{'Q'}, kSettings.m_MacroKey.aBinding[0].nKey);
    EXPECT_EQ(16u, kSettings.m_MacroKey.aBinding[1].nModifier);
    // 0x33 is the default key of binding 2, so the 'U' that follows in the file was left alone.
    EXPECT_EQ(0x33u, kSettings.m_MacroKey.aBinding[2].nKey) << "beyond the stored size: the default";
    // Both flags are 1 in the file. Loading has to clear them, or a key would count as held down
    // from the start.
    EXPECT_EQ(0, kSettings.m_MacroKey.aBinding[0].bPressed);
    EXPECT_EQ(0, kSettings.m_MacroKey.aBinding[1].bPressed);
}
