// The partner's speech texts: the record's entries and the default texts of the installation.
#include "ResistTestFolder.h"

#include "client/table/CsEvolutionMng.h"
#include "client/table/CsPelkoMng.h"

#include "support/ByteWriter.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace resist_test;

namespace {

class ResistTalk : public ResistFolderTest
{
};

// Ids 12 and 13 take entries 0 and 1. Storing 12 again goes back into entry 0 instead of using a
// third one.
TEST_F(ResistTalk, AnEntryIsReplacedByIdOrTakesTheFirstFreeOne)
{
    cResist kSettings;
    kSettings.SetTalkDefaults();
    EXPECT_EQ(nullptr, kSettings.FindTalkEntry(12));
    ASSERT_TRUE(kSettings.SetTalkEntry(12, L"first", 5));
    ASSERT_TRUE(kSettings.SetTalkEntry(13, L"second", 10));
    ASSERT_TRUE(kSettings.SetTalkEntry(12, std::wstring(200, L'x').c_str(), 0));
    const sPELKO_TALK::sENTRY* pEntry = kSettings.FindTalkEntry(12);
    ASSERT_EQ(&kSettings.m_PelkoTalk.aEntry[0], pEntry) << "replaced in place";
    EXPECT_EQ(std::wstring(127, L'x'), pEntry->szText) << "cut to 127 units";
    // A chance of 0 does not free the entry; it is still found by its id.
    EXPECT_EQ(0, pEntry->nChance);
    EXPECT_EQ(&kSettings.m_PelkoTalk.aEntry[1], kSettings.FindTalkEntry(13));
}

TEST_F(ResistTalk, AFullRecordRefusesANewIdAndChangesNothing)
{
    cResist kSettings;
    kSettings.SetTalkDefaults();
    // The record holds 100 entries, so ids 1 to 100 fill it and 101 finds no free one.
    for (int32_t nID = 1; nID <= 100; ++nID)
        ASSERT_TRUE(kSettings.SetTalkEntry(nID, L"text", 3));
    // A copy of the whole record lets memcmp show that the refused call left each byte as it was,
    // not just the texts.
    const sPELKO_TALK kBefore = kSettings.m_PelkoTalk;
    EXPECT_FALSE(kSettings.SetTalkEntry(101, L"new", 9));
    EXPECT_EQ(0, std::memcmp(&kBefore, &kSettings.m_PelkoTalk, sizeof(kBefore)));
    EXPECT_TRUE(kSettings.SetTalkEntry(100, L"changed", 9)) << "a known id still changes";
}

TEST_F(ResistTalk, TheTalkWindowsCopyIsWrittenAndReadForItsModel)
{
    cResist kSettings;
    kSettings.LoadAccount(kAccount);
    sPELKO_TALK kCopy;
    kCopy.SetDefaults();
    kCopy.SetEntry(77, L"hi", 4);
    kSettings.SaveTalk(kModelKey, kCopy);
    EXPECT_EQ(nullptr, kSettings.FindTalkEntry(77)) << "the settings' own record is not touched";
    // Loading another model's talk does not bring up id 77, so what was saved above belongs to
    // kModelKey alone.
    kSettings.LoadTalk(L"OtherModel");
    EXPECT_EQ(nullptr, kSettings.FindTalkEntry(77));
    kSettings.LoadTalk(kModelKey);
    ASSERT_NE(nullptr, kSettings.FindTalkEntry(77));
    EXPECT_STREQ(L"hi", kSettings.FindTalkEntry(77)->szText);
}

// The evolution and creature tables of three partner lines, loaded loose, installed as the table
// system's managers for the test.
class ResistDefaultTalk : public ResistFolderTest
{
protected:
    // Writes the tables as loose files into the temporary folder, loads both managers from them
    // and only then points the globals at the managers. If a load fails, the test body is skipped,
    // but TearDown still runs and puts the old pointers back.
    void SetUp() override
    {
        const std::string kBin = "Data\\Bin\\English";
        test::TableFileWriter kEvo;
        const std::vector<std::vector<int32_t>> vecLines = {{31001, 41001, 41002}, {31003}, {31002, 41003}, {31004}};
        kEvo.Count(static_cast<int32_t>(vecLines.size()));
        for (const std::vector<int32_t>& vecLine : vecLines) {
            kEvo.I32(vecLine.front()).I32(0).Count(static_cast<int32_t>(vecLine.size()));
            for (size_t i = 0; i < vecLine.size(); ++i) {
                CsEvolutionMng::sEVO_SLOT kSlot{};
                kSlot.nCreatureID = vecLine[i];
                kSlot.nSlotNumber = static_cast<int32_t>(i + 1);
                kEvo.Record(kSlot);
            }
        }
        kEvo.Count(0);

        test::TableFileWriter kList;
        // The key of 41002 holds path parts. Put behind "DT_", it gives "DT_..\..\Escape.arf",
        // where the second ".." cancels the folder name "DT_..", so the path would end at
        // Escape.arf directly in the talk folder. 31004 has a key and an evolution line, yet is
        // not one of the three lines whose texts are copied.
        const std::vector<std::pair<uint32_t, const char*>> vecKeys = {
            {31001, "Agu"},  {41001, "AguAdult"},  {41002, "..\\..\\Escape"}, {31003, "Gabu"},
            {31002, "Pata"}, {41003, "PataAdult"}, {31004, "Unused"}};
        kList.Count(static_cast<int32_t>(vecKeys.size()));
        for (const auto& [nID, szKey] : vecKeys) {
            CsPelkoMng::sINFO kInfo{};
            kInfo.nId = nID;
            // kInfo starts zeroed and at most one byte less than the field is copied, so the key
            // stays terminated.
            std::strncpy(kInfo.szCol5, szKey, sizeof(kInfo.szCol5) - 1);
            kList.Record(kInfo);
        }
        test::TableFileWriter kEmpty, kTwoEmpty, kBook, kExchange;
        kEmpty.Count(0);
        kTwoEmpty.Count(0).Count(0);
        kBook.Count(0).Count(0).Count(0).Count(0);
        kExchange.Count(0);
        test::TableFileSet()
            .Add(kBin + "\\PelkoEvo.bin", kEvo.Str())
            .Add(kBin + "\\Pelko_List.bin", kList.Str())
            .Add(kBin + "\\Ride.bin", kEmpty.Str())
            .Add(kBin + "\\New_Element.bin", kTwoEmpty.Str())
            .Add(kBin + "\\Pelko_Book.bin", kBook.Str())
            .Add(kBin + "\\Data_Exchange.bin", kExchange.Str())
            .WriteLoose(m_kFolder.Path());
        ASSERT_TRUE(m_kEvolution.Load(kBin.c_str(), FT_FILE));
        ASSERT_TRUE(m_kPelko.Load(kBin.c_str(), FT_FILE));
        g_pEvolutionMng = &m_kEvolution;
        g_pPelkoMng = &m_kPelko;
    }
    void TearDown() override
    {
        // The globals get their old values back before the managers are emptied, so they never
        // point at a manager without its tables.
        g_pEvolutionMng = m_pSavedEvolution;
        g_pPelkoMng = m_pSavedPelko;
        m_kEvolution.Delete();
        m_kPelko.Delete();
    }

    // A talk file whose first entry holds the text.
    static std::string TalkFile(const wchar_t* szText)
    {
        // The size 26400 is 100 entries of 264 bytes: a 4-byte id, 128 two-byte units of text and
        // a 4-byte chance. The first entry has id 1 and chance 10, and the other 99 are zeros.
        return test::ByteWriter().U32(256).U32(26400).I32(1).FixedWide(szText, 128).I32(10).Zeros(99 * 264).Str();
    }

    CsEvolutionMng m_kEvolution;
    CsPelkoMng m_kPelko;
    // The initialisers run when the fixture is built, before SetUp replaces the globals, so they
    // hold the pointers that TearDown restores.
    CsEvolutionMng* m_pSavedEvolution = g_pEvolutionMng;
    CsPelkoMng* m_pSavedPelko = g_pPelkoMng;
};

TEST_F(ResistDefaultTalk, TheMissingFilesOfTheThreeLinesAreCopiedAndNoneIsOverwritten)
{
    // Each default file holds its own key as text, so a copy made from the wrong file would show
    // in the comparisons below.
    for (const char* szKey : {"Agu", "AguAdult", "Gabu", "Pata", "Unused"})
        m_kFolder.WriteFile(std::string("Data/NP/DefaultTalk/DT_") + szKey + ".arf",
                            TalkFile(std::wstring(szKey, szKey + std::strlen(szKey)).c_str()));
    // What the model key "..\..\Escape" would name if it were used as it is.
    m_kFolder.WriteFile("Data/NP/DefaultTalk/Escape.arf", TalkFile(L"escape"));
    m_kFolder.WriteFile("UserData/tester/DT_Gabu.arf", TalkFile(L"the user's own"));

    cResist kSettings;
    // The account comes first, because the copies go into that account's folder.
    kSettings.LoadAccount(kAccount);
    kSettings.CopyDefaultTalkFiles();

    EXPECT_EQ(TalkFile(L"Agu"), Bytes("UserData/tester/DT_Agu.arf"));
    EXPECT_EQ(TalkFile(L"AguAdult"), Bytes("UserData/tester/DT_AguAdult.arf"));
    EXPECT_EQ(TalkFile(L"Pata"), Bytes("UserData/tester/DT_Pata.arf"));
    EXPECT_EQ(TalkFile(L"the user's own"), Bytes("UserData/tester/DT_Gabu.arf")) << "never overwritten";
    // PataAdult has no default file, Unused is not in the three lines, the escaping key is no plain name.
    std::vector<std::string> vecUserFiles;
    for (const std::string& kFile : AllFiles()) {
        if (kFile.rfind("UserData/", 0) == 0)
            vecUserFiles.push_back(kFile);
    }
    // AllFiles sorts its result, so the expected list must be in sorted order too. Comparing whole
    // lists also catches a file that should not have been written.
    EXPECT_EQ((std::vector<std::string>{"UserData/tester/DT_Agu.arf", "UserData/tester/DT_AguAdult.arf",
                                        "UserData/tester/DT_Gabu.arf", "UserData/tester/DT_Pata.arf"}),
              vecUserFiles);

    kSettings.LoadTalk(L"AguAdult");
    ASSERT_NE(nullptr, kSettings.FindTalkEntry(1));
    EXPECT_STREQ(L"AguAdult", kSettings.FindTalkEntry(1)->szText);
}

} // namespace
