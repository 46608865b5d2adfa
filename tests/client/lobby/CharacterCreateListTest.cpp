/*
 * Builds the creation content's tamer and partner lists from the fixture's tables and checks their
 * entries, then chooses from them and checks the models, notifications and costumes that follow. A
 * list has to be built before anything is found or chosen in it, because lookups and choices go by
 * the listed entries. The tables are reached through global pointers, so a test that clears one
 * puts it back before it ends. Chosen models live in the character manager's temporary characters,
 * whose count shows whether a replaced model was really deleted.
 */
#include "CharacterCreateTestSupport.h"

#include "client/lobby/ItemNameText.h"
#include "client/object/CsC_AlphaProp.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/shell/event/ContentsStream.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CTamer.h"

#include <gtest/gtest.h>

#include <vector>

namespace lobbytest {
namespace {

using Contents = CharacterCreateContents;

// Keeps the list's order, so one comparison with a vector checks membership, order and duplicates
// together.
std::vector<int> TamerIDs(const Contents::TamerList& kList)
{
    std::vector<int> kIDs;
    for (const Contents::sTamerEntry& k : kList)
        kIDs.push_back(k.nID);
    return kIDs;
}

std::vector<int> SkillIDs(const Contents::SkillList& kList)
{
    std::vector<int> kIDs;
    for (const Contents::sSkillEntry& k : kList)
        kIDs.push_back(k.nSkillID);
    return kIDs;
}

// Records each notification as one row: the id first, then the values read from the stream. Whole
// rows can then be compared, which also catches a notification that came twice or not at all.
class RecordingWindow : public IUIContentObserver<CharacterCreateContents>
{
public:
    void Notify(const int& nNotifyID, ContentsStream& kStream) override
    {
        std::vector<int> kValues{nNotifyID};
        // The number of values depends on the id: a partner notification carries the partner and
        // its form, the tamer's just the tamer. Choosing kFormAgu of kPartnerKoro is recorded as
        // {1, kPartnerKoro, kFormAgu}.
        const int nInts = nNotifyID == CharacterCreateContents::NOTIFY_PARTNER ? 2 : 1;
        for (int i = 0; i < nInts; ++i) {
            int32_t nValue = 0;
            kStream.ReadInt(nValue);
            kValues.push_back(nValue);
        }
        kNotes.push_back(kValues);
    }
    std::vector<std::vector<int>> kNotes;
};

class CharacterCreateListTest : public CharacterCreateTest
{
};

TEST_F(CharacterCreateListTest, TamerListKeepsOfferedRowsInTableOrder)
{
    Creation()->BuildTamerList();
    EXPECT_EQ((std::vector<int>{kTamerRin, kTamerKai, kTamerNoRecord}), TamerIDs(Creation()->GetTamerList()))
        << "a row whose offered column is 0 is left out";
    // Being offered and being creatable are separate: a row not offered is missing from the list,
    // while one that cannot be created stays in it with nCreatable 0.
    const Contents::sTamerEntry* pKai = Creation()->FindTamer(kTamerKai);
    ASSERT_NE(pKai, nullptr);
    EXPECT_EQ(0, pKai->nCreatable) << "listed, but it cannot be created";
    EXPECT_EQ(5, pKai->nIconIndex);
    EXPECT_EQ(nullptr, Creation()->FindTamer(kTamerHidden));
}

TEST_F(CharacterCreateListTest, TamerEntryTakesRowTextsSkillsAndCostumes)
{
    Creation()->BuildTamerList();
    const Contents::sTamerEntry* pRin = Creation()->FindTamer(kTamerRin);
    ASSERT_NE(pRin, nullptr);
    EXPECT_EQ(L"Rin", pRin->strName);
    EXPECT_EQ(L"Spring", pRin->strSeason);
    EXPECT_EQ("Voice\\Rin.wav", pRin->strVoice);
    EXPECT_EQ((std::vector<int>{kCostumeRed, kCostumeBlue}), pRin->kCostumes);
    EXPECT_EQ((std::vector<int>{1500, 2500}), SkillIDs(pRin->kSkills)) << "the zero code ends the list";
    ASSERT_EQ(2u, pRin->kSkills.size());
    EXPECT_EQ(L"Slash", pRin->kSkills[0].strName);
    EXPECT_EQ(1500, pRin->kSkills[0].nIconID);

    const Contents::sTamerEntry* pKai = Creation()->FindTamer(kTamerKai);
    ASSERT_NE(pKai, nullptr);
    // Unlike the zero code, which ends the list, an unknown code is passed over, so the skills
    // kept may be fewer than the codes in the row.
    EXPECT_EQ((std::vector<int>{1500}), SkillIDs(pKai->kSkills)) << "a code without a tamer skill is skipped";
}

TEST_F(CharacterCreateListTest, BaseValuesComeFromTheLevelOneRowOfTheStatGroup)
{
    Creation()->BuildTamerList();
    const Contents::sTamerEntry* pRin = Creation()->FindTamer(kTamerRin);
    ASSERT_NE(pRin, nullptr);
    // The map goes from a stat's number to its value. It sorts by key, so the order written here
    // does not matter, but an extra or missing stat fails the comparison.
    EXPECT_EQ((std::map<int, int>{{4, 100}, {5, 200}, {2, 40}, {3, 50}}), pRin->kBaseValues);
    EXPECT_TRUE(Creation()->FindTamer(kTamerKai)->kBaseValues.empty()) << "no row for group 3";
}

// A tamer in the creation table without a record of its own is still listed; only what the record
// would supply stays empty. Code that shows an entry must therefore accept an empty name.
TEST_F(CharacterCreateListTest, TamerWithoutRecordKeepsEmptyTexts)
{
    Creation()->BuildTamerList();
    const Contents::sTamerEntry* pNone = Creation()->FindTamer(kTamerNoRecord);
    ASSERT_NE(pNone, nullptr);
    EXPECT_TRUE(pNone->strName.empty());
    EXPECT_TRUE(pNone->strDescription.empty());
    EXPECT_TRUE(pNone->kSkills.empty());
    EXPECT_TRUE(pNone->kBaseValues.empty());
}

// Three cases: a partner with a tactics text uses it, one without gets the dictionary's default,
// and one without a record gets nothing, not even the default.
TEST_F(CharacterCreateListTest, PartnerDescriptionIsTacticsTextOrDictionaryDefault)
{
    Creation()->BuildPartnerList();
    ASSERT_EQ(3u, Creation()->GetPartnerList().size()) << "the row not offered is left out";
    EXPECT_EQ(TranslateKorToEng(L"정보 없음"), Creation()->FindPartner(kPartnerKoro)->strDescription);
    // Pins the translated words too: the line above would also pass if the dictionary handed its
    // key back unchanged.
    EXPECT_EQ(L"No information", Creation()->FindPartner(kPartnerKoro)->strDescription);
    EXPECT_EQ(L"Shy and kind", Creation()->FindPartner(kPartnerPal)->strDescription);
    EXPECT_TRUE(Creation()->FindPartner(kPartnerNoRecord)->strDescription.empty());
    EXPECT_EQ("Data\\Pelko\\Koro\\KoroXL.tga", Creation()->FindPartner(kPartnerKoro)->strPortrait);
    EXPECT_EQ(0, Creation()->FindPartner(kPartnerPal)->nCreatable);
}

// The two kinds of gap differ: a slot that is not offered is passed over, but a slot whose
// creature is missing ends the scan, so forms in later slots would not be listed.
TEST_F(CharacterCreateListTest, EvolutionScanSkipsMissingAndClosedSlotsAndStopsAtMissingCreature)
{
    Creation()->BuildPartnerList();
    const Contents::sPartnerEntry* pKoro = Creation()->FindPartner(kPartnerKoro);
    ASSERT_NE(pKoro, nullptr);
    ASSERT_EQ(2u, pKoro->kEvolutions.size()) << "slots 2 and 3; slot 4 is not offered; slot 5 ends the scan";
    const Contents::sEvolutionEntry& kAgu = pKoro->kEvolutions[0];
    EXPECT_EQ(kFormAgu, kAgu.nCreatureID);
    EXPECT_EQ(L"Agu", kAgu.strName);
    EXPECT_EQ("Data\\Pelko\\Agu\\Agu_evo.tga", kAgu.strEvolutionIcon);
    EXPECT_EQ(5, kAgu.nEvolutionType);
    EXPECT_EQ(L"Champion", kAgu.strEvolutionTypeName);
    EXPECT_EQ(L"Data", kAgu.strAttributeName);
    EXPECT_EQ((std::vector<int>{1500, 2500, 3999, 4001}), SkillIDs(kAgu.kSkills)) << "four skills at most";
    const Contents::sEvolutionEntry& kGabu = pKoro->kEvolutions[1];
    // The type is raised to 1 before its name is looked up, so the name is that of type 1 and not
    // empty.
    EXPECT_EQ(1, kGabu.nEvolutionType) << "type 0 reads 1";
    EXPECT_EQ(L"Rookie", kGabu.strEvolutionTypeName);
    // An attribute without a name keeps its number; only the text is empty.
    EXPECT_EQ(6, kGabu.nAttribute);
    EXPECT_TRUE(kGabu.strAttributeName.empty());
    EXPECT_EQ((std::vector<int>{1500}), SkillIDs(kGabu.kSkills)) << "a zero ends the skills";
}

TEST_F(CharacterCreateListTest, AttributeNamesGoThroughTheDictionary)
{
    // Just 0 is changed, to 1, and so shares its name. A number past the named ones, such as 6, is
    // neither clamped nor replaced: it stays 6 with an empty name.
    const struct
    {
        int nAttribute;
        int nExpected;
        const wchar_t* szName;
    } kCases[] = {{0, 1, L"No Attribute"}, {1, 1, L"No Attribute"}, {2, 2, L"Data"}, {3, 3, L"Vaccine"},
                  {4, 4, L"Virus"},        {5, 5, L"Unknown"},      {6, 6, L""}};
    for (const auto& kCase : kCases) {
        Contents::sEvolutionEntry kForm;
        kForm.SetAttribute(kCase.nAttribute);
        // The attribute is printed with a failure because the cases share one loop and the line
        // alone would not tell which one failed.
        EXPECT_EQ(kCase.nExpected, kForm.nAttribute) << kCase.nAttribute;
        EXPECT_EQ(kCase.szName, kForm.strAttributeName) << kCase.nAttribute;
    }
}

TEST_F(CharacterCreateListTest, MissingTablesLeaveTheListsEmpty)
{
    // The checks are EXPECTs, which let the test go on after a failure, so the lines that put the
    // global pointers back are reached.
    g_pCharCreateMng = nullptr;
    Creation()->BuildTamerList();
    Creation()->BuildPartnerList();
    EXPECT_TRUE(Creation()->GetTamerList().empty());
    EXPECT_TRUE(Creation()->GetPartnerList().empty());
    g_pCharCreateMng = &m_kCreation;
    // The creation table is back by now, so this part tests the tactics table alone: the partner
    // list needs both.
    g_pTacticsMng = nullptr;
    Creation()->BuildPartnerList();
    EXPECT_TRUE(Creation()->GetPartnerList().empty());
    g_pTacticsMng = &m_kTactics;
}

// An unknown id and a missing item table look the same to the caller: both give an empty text,
// never an error.
TEST_F(CharacterCreateListTest, ItemNameOfKnownAndUnknownIds)
{
    EXPECT_EQ(L"Red Coat", GetItemNameText(kCostumeRed));
    EXPECT_EQ(L"", GetItemNameText(12345));
    g_pItemMng = nullptr;
    EXPECT_EQ(L"", GetItemNameText(kCostumeRed));
    g_pItemMng = &m_kItems;
}

// ---------------------------------------------------------------- models

TEST_F(CharacterCreateListTest, ChoosingATamerPlacesItsModelAndNotifies)
{
    // The model's x depends on the screen width, so the test fixes it at 1280: 1024 / 1280 is 0.8,
    // and 0.8 x -110 is -88. The old width is put back right after the choice, before an ASSERT
    // can leave the test.
    const int nSavedWidth = g_nScreenWidth;
    g_nScreenWidth = 1280;
    RecordingWindow kWindow;
    Creation()->AddObserver(CharacterCreateContents::NOTIFY_TAMER, &kWindow);
    Creation()->BuildTamerList();
    Creation()->SelectTamer(kTamerRin);
    g_nScreenWidth = nSavedWidth;

    CTamer* pTamer = Creation()->GetTamerModel();
    ASSERT_NE(pTamer, nullptr);
    EXPECT_FLOAT_EQ(-88.0f, pTamer->GetPos().x) << "1024 / 1280 x -110";
    EXPECT_FLOAT_EQ(-110.0f, pTamer->GetPos().z);
    ASSERT_NE(pTamer->GetAlphaProp(), nullptr);
    EXPECT_FLOAT_EQ(0.1f, pTamer->GetAlphaProp()->GetFadeTime());
    EXPECT_EQ(kTamerRin, Creation()->GetSelectedTamer());
    // Compared before the next choice, which would add a row of its own.
    EXPECT_EQ((std::vector<std::vector<int>>{{0, kTamerRin}}), kWindow.kNotes);

    Creation()->SelectTamer(kTamerKai);
    ASSERT_NE(Creation()->GetTamerModel(), nullptr);
    EXPECT_EQ(static_cast<uint32_t>(kTamerKai), Creation()->GetTamerModel()->GetModelID());
    EXPECT_EQ(1, m_pCharMng->TempChars().GetCount()) << "the model before is deleted";
    Creation()->SelectTamer(kTamerHidden);
    EXPECT_EQ(kTamerKai, Creation()->GetSelectedTamer()) << "a tamer not listed changes nothing";
    // The window is a local of this test, so it is taken off the content's observers before it is
    // destroyed.
    Creation()->RemoveObserver(&kWindow);
}

// A model higher than 250 is scaled to that height: 300 gives 250 / 300, about 0.83. A lower one
// is not enlarged: 200 keeps scale 1, where the same division would give 1.25.
TEST_F(CharacterCreateListTest, ChoosingAFormScalesTallModelsDown)
{
    RecordingWindow kWindow;
    Creation()->AddObserver(CharacterCreateContents::NOTIFY_PARTNER, &kWindow);
    Creation()->BuildPartnerList();
    Creation()->SelectPartner(kPartnerKoro, kFormAgu);
    CPelko* pAgu = Creation()->GetPartnerModel();
    ASSERT_NE(pAgu, nullptr);
    EXPECT_FLOAT_EQ(250.0f / 300.0f, pAgu->GetScale()) << "300 high";
    ASSERT_NE(pAgu->GetAlphaProp(), nullptr);
    EXPECT_FLOAT_EQ(0.3f, pAgu->GetAlphaProp()->GetFadeTime());

    Creation()->SelectPartner(kPartnerKoro, kFormGabu);
    ASSERT_NE(Creation()->GetPartnerModel(), nullptr);
    EXPECT_FLOAT_EQ(1.0f, Creation()->GetPartnerModel()->GetScale()) << "200 high stays";
    EXPECT_EQ(1, m_pCharMng->TempChars().GetCount()) << "the model before is deleted";
    // The partner is the same both times and only the form changes, yet each choice notifies.
    EXPECT_EQ((std::vector<std::vector<int>>{{1, kPartnerKoro, kFormAgu}, {1, kPartnerKoro, kFormGabu}}), kWindow.kNotes);
    Creation()->RemoveObserver(&kWindow);
}

// The costume is put on the chosen tamer's model, so Choose() has to come first. Id 0 takes the
// costume off again and leaves the part's item at 0.
TEST_F(CharacterCreateListTest, CostumeGoesOnTheTamerAsPartFive)
{
    Choose();
    Creation()->ChangeCostume(kCostumeRed);
    EXPECT_EQ(static_cast<uint32_t>(kCostumeRed), Creation()->GetTamerModel()->GetPartInfo(5).nItemID);
    Creation()->ChangeCostume(0);
    EXPECT_EQ(0u, Creation()->GetTamerModel()->GetPartInfo(5).nItemID);
}

TEST_F(CharacterCreateListTest, ResetClearsEverything)
{
    Choose();
    Creation()->Reset();
    EXPECT_EQ(0, Creation()->GetSelectedTamer());
    EXPECT_EQ(0, Creation()->GetSelectedPartner());
    EXPECT_EQ(nullptr, Creation()->GetTamerModel());
    EXPECT_EQ(nullptr, Creation()->GetPartnerModel());
    EXPECT_TRUE(Creation()->GetTamerList().empty());
    EXPECT_TRUE(Creation()->GetPartnerList().empty());
    // Null pointers alone would not show that the models were deleted; the empty temporary
    // characters do.
    EXPECT_EQ(0, m_pCharMng->TempChars().GetCount());
}

} // namespace
} // namespace lobbytest
