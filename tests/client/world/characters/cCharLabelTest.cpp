// The overhead label over a character (real texts on the test font, icon sheets of the icon renderer,
// achievement and monster tables from the table writer) and the portrait sprites.
#include "CharMngTestSupport.h"
#include "CharacterFakes.h"

#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsAchieveMng.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/ui/CBillboard.h"
#include "client/ui/cIcon.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText3D.h"
#include "client/world/characters/cCharImage.h"
#include "client/world/characters/cCharLabel.h"

#include "engine/main/scene/NiCamera.h"

#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/client/FakeCameraView.h"
#include "support/ui/IconTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

using namespace world_test;

namespace {

// Puts real name, guild, achievement, mark and title texts on an overhead label and checks their
// wording, colour, icons, height and survival, then checks the size at which portraits draw.
// LabelTables writes two small table files, loads them and points the global table pointers at
// them, which is where the achievement and monster numbers used by the tests come from.
// PartyListener answers the label's party question through the global event manager, so that
// manager has to exist before a listener is made. The later label tests reach labels through a
// character manager and a fake lookup from character to label. The portrait tests use the icon
// fixture alone, without tables or events.
constexpr NiColor kOwnerColor{0.2f, 0.3f, 0.4f};
constexpr uint32_t kHeroAchieve = 7;      // "Hero", no icon
constexpr uint32_t kSecondSheetIcon = 8;  // icon 305
constexpr uint32_t kNoIcon = 9;           // icon 0
constexpr uint32_t kGapIcon = 10;         // icon 260
constexpr uint32_t kFirstSheetIcon = 11;  // icon 17
constexpr int32_t kMonsterType = 4001;    // marks 305, 0, 12

// A character whose label colour is kOwnerColor and whose name is shown.
class LabelOwner : public FakeCharacter
{
public:
    explicit LabelOwner(std::vector<std::string>& kLog) : FakeCharacter(kTamerRTTI, 2, 5, L"Owner", kLog) {}
    NiColor GetNameColor() override { return kOwnerColor; }
    bool IsShowName() override { return true; }
};

// The achievement and monster tables, installed as g_pAchieveMng and g_pMonsterMng while they live.
class LabelTables
{
public:
    // The old global pointers are saved in the initialiser list, before the body replaces them.
    // The tables are written to a temporary folder and loaded from there as loose files, and the
    // globals are switched last, so they never point at a table that is still empty.
    LabelTables() : m_pSavedAchieve(g_pAchieveMng), m_pSavedMonster(g_pMonsterMng)
    {
        test::TableFileWriter kAchieveFile;
        kAchieveFile.Bytes().FixedWide(L"", 32);
        kAchieveFile.Count(0);
        kAchieveFile.PlainSection(std::vector<CsAchieveMng::sINFO>{Achieve(kHeroAchieve, 0), Achieve(kSecondSheetIcon, 305),
                                                                   Achieve(kNoIcon, 0), Achieve(kGapIcon, 260),
                                                                   Achieve(kFirstSheetIcon, 17)});
        // Value initialisation leaves aMark[1] at 0. That gap between 305 and 12 is what the
        // monster mark test needs to see skipped.
        CsMonsterMng::sINFO kMonster{};
        kMonster.nID = kMonsterType;
        kMonster.aMark[0] = 305;
        kMonster.aMark[2] = 12;
        test::TableFileWriter kMonsterFile;
        kMonsterFile.PlainSection(std::vector<CsMonsterMng::sINFO>{kMonster}).Count(0).Count(0).Count(0);
        test::TableFileSet kFiles;
        kFiles.Add("Bin\\Achieve.bin", kAchieveFile.Str());
        kFiles.Add("Bin\\Monster.bin", kMonsterFile.Str());
        kFiles.WriteLoose(m_kDir.Path());
        const std::string strBin = m_kDir.Narrow() + "\\Bin";
        EXPECT_TRUE(m_kAchieve.Load(strBin.c_str(), FT_FILE));
        EXPECT_TRUE(m_kMonster.Load(strBin.c_str(), FT_FILE));
        g_pAchieveMng = &m_kAchieve;
        g_pMonsterMng = &m_kMonster;
    }
    ~LabelTables()
    {
        // The globals go back to their old values before the tables are emptied, so nothing can
        // reach a deleted table through them.
        g_pAchieveMng = m_pSavedAchieve;
        g_pMonsterMng = m_pSavedMonster;
        m_kAchieve.Delete();
        m_kMonster.Delete();
    }
    // A copy would restore the saved pointers a second time when it died, possibly while the
    // original was still installed.
    LabelTables(const LabelTables&) = delete;
    LabelTables& operator=(const LabelTables&) = delete;

private:
    static CsAchieveMng::sINFO Achieve(uint32_t nID, uint32_t nIcon)
    {
        CsAchieveMng::sINFO kInfo{};
        kInfo.nID = nID;
        kInfo.nTitleIcon = nIcon;
        // The number in the name lets a test tell which record was used: achievement 7 reads "Hero
        // 7". The 64 bounds the write to szName.
        std::swprintf(kInfo.szName, 64, L"Hero %u", nID);
        return kInfo;
    }

    test::TempDir m_kDir;
    CsAchieveMng m_kAchieve;
    CsMonsterMng m_kMonster;
    CsAchieveMng* m_pSavedAchieve;
    CsMonsterMng* m_pSavedMonster;
};

// Answers the party's name-colour question with a fixed answer while it lives.
class PartyListener
{
public:
    explicit PartyListener(bool bAnswer) : m_bAnswer(bAnswer)
    {
        // The listener registers itself as the owner, and the destructor removes its events by
        // that same pointer. Without the removal the manager would call into a dead object.
        g_pGameEventMng->AddEvent(GE_PARTY_NAME_COLOR, this, &PartyListener::OnQuery);
    }
    ~PartyListener() { g_pGameEventMng->RemoveOwnerEvents(this); }
    PartyListener(const PartyListener&) = delete;
    PartyListener& operator=(const PartyListener&) = delete;

    // Object ids in the order they were asked about. Tests compare the whole vector, so a repeated
    // question fails as surely as a missing one.
    std::vector<uint32_t> kAsked;

private:
    void OnQuery(void* pPayload)
    {
        // The payload carries data both ways: the object id is read from it and the answer is
        // written back into it for the label to use.
        auto& kQuery = *static_cast<cCharLabel::sPARTY_QUERY*>(pPayload);
        kAsked.push_back(kQuery.nObjectID);
        kQuery.bPartyMember = m_bAnswer;
    }
    bool m_bAnswer;
};

// Gives each test a label already set up as "Owner" over kOwnerColor, with tables, icon sheets and
// an event manager in place. The label is set up last and deleted first, so what it draws on
// exists for as long as it is in use.
class CharLabelTest : public test::IconTest
{
protected:
    void SetUp() override
    {
        test::IconTest::SetUp();
        // The achievement sheets, then the renderer again so that it loads them.
        WriteTga("Icon\\Achieve_Icon.tga", 512, 512);
        WriteTga("Icon\\Achieve_Icon_02.tga", 512, 512);
        DestroyIcon();
        CreateIcon();
        // The scale is shared by all labels rather than kept in one, so it is saved here and put
        // back in TearDown. Otherwise a test that changes it would affect the ones that follow.
        m_fSavedScale = cCharLabel::GetLabelScale();
        // The pointer is not kept here because the manager is reached, and later deleted, through
        // g_pGameEventMng.
        new GameEventMng;
        m_pTables = std::make_unique<LabelTables>();
        m_kLabel.Init(&m_kOwner, L"Owner");
    }
    void TearDown() override
    {
        // The label lets go of its texts while the tables, the event manager and the icon renderer
        // still exist. The base TearDown comes last for the same reason.
        m_kLabel.Delete();
        m_pTables.reset();
        delete g_pGameEventMng;
        cCharLabel::SetLabelScale(m_fSavedScale);
        test::IconTest::TearDown();
    }

    static std::wstring TextOf(const cText3D* pText) { return pText != nullptr ? pText->GetInfo().GetText() : L"<none>"; }
    static NiColor ColorOf(const cText3D* pText) { return pText->GetBillboard()->GetColor(); }
    static void ExpectColor(const cText3D* pText, const NiColor& kColor)
    {
        // A failed ASSERT leaves this helper alone. The calling test carries on, so it must not
        // take a passed ExpectColor for granted before using the text itself.
        ASSERT_NE(pText, nullptr);
        const NiColor kShown = ColorOf(pText);
        EXPECT_FLOAT_EQ(kShown.r, kColor.r);
        EXPECT_FLOAT_EQ(kShown.g, kColor.g);
        EXPECT_FLOAT_EQ(kShown.b, kColor.b);
    }

    // The log has to be declared before the owner, which takes a reference to it while being
    // constructed. The label comes after both and so is destroyed before its owner.
    std::vector<std::string> m_kLog;
    LabelOwner m_kOwner{m_kLog};
    std::unique_ptr<LabelTables> m_pTables;
    cCharLabel m_kLabel;
    float m_fSavedScale = 1.0f;
};

TEST_F(CharLabelTest, AnEmptyNameRemovesTheTextButKeepsTheWantedFlag)
{
    ASSERT_NE(m_kLabel.GetNameText(), nullptr);
    ExpectColor(m_kLabel.GetNameText(), kOwnerColor);

    m_kLabel.SetName(L"");
    EXPECT_TRUE(m_kLabel.HasFlag(cCharLabel::FLAG_NAME));
    EXPECT_EQ(m_kLabel.GetNameText(), nullptr);
    // Render rebuilds lost texts from their strings. Here the flag is still set but the string is
    // empty, so the name must stay absent.
    m_kLabel.Render();
    EXPECT_EQ(m_kLabel.GetNameText(), nullptr);
}

TEST_F(CharLabelTest, TextsLongerThanTheirFieldsAreCut)
{
    // 100 letters exceed each of the three fields. Name and title keep 63 and the guild name 47,
    // and the brackets are added around the cut name, giving a shown text of 49 characters.
    const std::wstring strLong(100, L'a');
    m_kLabel.SetName(strLong.c_str());
    m_kLabel.SetTitle(strLong.c_str());
    m_kLabel.SetGuildName(strLong.c_str());
    EXPECT_EQ(std::wcslen(m_kLabel.GetName()), 63u);
    EXPECT_EQ(std::wcslen(m_kLabel.GetTitle()), 63u);
    EXPECT_EQ(std::wcslen(m_kLabel.GetGuildName()), 47u);
    EXPECT_EQ(TextOf(m_kLabel.GetGuildText()), L"<" + std::wstring(47, L'a') + L">");
}

TEST_F(CharLabelTest, TheGuildNameShowsInAngleBracketsInYellowUntilCleared)
{
    // Null and the empty string are both refused with 0, and neither sets the guild flag.
    EXPECT_EQ(m_kLabel.SetGuildName(nullptr), 0);
    EXPECT_EQ(m_kLabel.SetGuildName(L""), 0);
    EXPECT_FALSE(m_kLabel.HasFlag(cCharLabel::FLAG_GUILD));

    EXPECT_EQ(m_kLabel.SetGuildName(L"Wolves"), 1);
    EXPECT_EQ(TextOf(m_kLabel.GetGuildText()), L"<Wolves>");
    ExpectColor(m_kLabel.GetGuildText(), cCharLabel::kGuildColor);

    // Clearing drops the text and leaves the flag set. The flag therefore says that the line is
    // wanted, not that there is something to show.
    m_kLabel.ClearGuildName();
    EXPECT_EQ(m_kLabel.GetGuildText(), nullptr);
    EXPECT_TRUE(m_kLabel.HasFlag(cCharLabel::FLAG_GUILD));
    m_kLabel.Render();
    EXPECT_EQ(m_kLabel.GetGuildText(), nullptr);  // no name: nothing to rebuild
}

TEST_F(CharLabelTest, AwayReplacesTheAchievementTitleInRedAndBackRestoresIt)
{
    m_kLabel.SetAchievement(kHeroAchieve);
    EXPECT_EQ(TextOf(m_kLabel.GetAchieveText()), L"Hero 7");

    m_kLabel.SetAway(true);
    EXPECT_TRUE(m_kLabel.HasFlag(cCharLabel::FLAG_AWAY | cCharLabel::FLAG_ACHIEVEMENT));
    EXPECT_EQ(TextOf(m_kLabel.GetAchieveText()), L"자리비움");
    ExpectColor(m_kLabel.GetAchieveText(), cCharLabel::kAwayColor);

    m_kLabel.SetAway(false);
    EXPECT_FALSE(m_kLabel.HasFlag(cCharLabel::FLAG_AWAY));
    EXPECT_EQ(TextOf(m_kLabel.GetAchieveText()), L"Hero 7");
    ExpectColor(m_kLabel.GetAchieveText(), kOwnerColor);
}

TEST_F(CharLabelTest, AnUnknownAchievementRemovesTheTitleLine)
{
    m_kLabel.SetAchievement(kHeroAchieve);
    // The id 999 is in no record. The line and its flag go, yet the label still remembers the
    // number it was given.
    m_kLabel.SetAchievement(999);
    EXPECT_EQ(m_kLabel.GetAchieveText(), nullptr);
    EXPECT_FALSE(m_kLabel.HasFlag(cCharLabel::FLAG_ACHIEVEMENT));
    EXPECT_EQ(m_kLabel.GetAchieveID(), 999);
}

TEST_F(CharLabelTest, OnlyMarkKindsOneAndTwoReplaceTheMark)
{
    m_kLabel.SetMark(2);
    ASSERT_NE(m_kLabel.GetMarkText(), nullptr);
    // The values lie below, above and on the negative side of the accepted range. Each is ignored,
    // so kind 2 and its text stay as they were.
    for (int32_t nKind : {0, 3, -1}) {
        m_kLabel.SetMark(nKind);
        EXPECT_EQ(m_kLabel.GetMarkKind(), 2) << nKind;
        EXPECT_NE(m_kLabel.GetMarkText(), nullptr) << nKind;
    }
}

TEST_F(CharLabelTest, AchievementIconsComeFromTheAttributeSheets)
{
    struct Case {
        uint32_t nAchieve;
        int nSheet;  // 0: no icon
    };
    // The same label goes through the cases in turn, so each call must replace the icon of the one
    // before. Icon 305 comes from sheet 202 and icon 17 from sheet 201, while 0 and 260 leave no
    // image even though the previous case had one.
    for (const Case& c : {Case{kSecondSheetIcon, 202}, Case{kFirstSheetIcon, 201}, Case{kNoIcon, 0}, Case{kGapIcon, 0}}) {
        m_kLabel.SetAchievement(static_cast<int32_t>(c.nAchieve));
        const auto& kImages = m_kLabel.GetNameText()->GetImages();
        if (c.nSheet == 0) {
            EXPECT_TRUE(kImages.empty()) << c.nAchieve;
            continue;
        }
        ASSERT_EQ(kImages.size(), 1u) << c.nAchieve;
        EXPECT_EQ(kImages[0]->spTexture, g_pIcon->GetSheetTexture(c.nSheet)) << c.nAchieve;
        EXPECT_FLOAT_EQ(kImages[0]->fOffsetX, -36.0f);
        EXPECT_FLOAT_EQ(kImages[0]->fOffsetY, 5.0f);
        EXPECT_FLOAT_EQ(kImages[0]->fHalfWidth, 13.0f);
    }
}

TEST_F(CharLabelTest, MonsterMarksSitAroundTheNameInRecordOrderSkippingZero)
{
    m_kLabel.SetMonsterIcons(kMonsterType);
    const auto& kImages = m_kLabel.GetNameText()->GetImages();
    // The record's marks are 305, 0 and 12. The zero adds no image and does not end the walk, so
    // 12 becomes the second image.
    ASSERT_EQ(kImages.size(), 2u);
    EXPECT_EQ(kImages[0]->spTexture, g_pIcon->GetSheetTexture(202));
    EXPECT_FLOAT_EQ(kImages[0]->fOffsetX, -36.0f);
    EXPECT_EQ(kImages[1]->spTexture, g_pIcon->GetSheetTexture(201));
    EXPECT_FLOAT_EQ(kImages[1]->fOffsetX, -30.0f);
    EXPECT_FLOAT_EQ(kImages[1]->fOffsetY, 50.0f);

    // Type 0 serves to take the marks away again, leaving the name text itself in place.
    m_kLabel.SetMonsterIcons(0);
    EXPECT_TRUE(m_kLabel.GetNameText()->GetImages().empty());
}

TEST_F(CharLabelTest, APartyMemberNameTurnsBlueWhenTheListenerSaysSo)
{
    // The achievement gives the label a second line in the owner's colour, which shows that the
    // party colour is confined to the name.
    m_kLabel.SetAchievement(kHeroAchieve);
    {
        PartyListener kParty(true);
        m_kLabel.Refresh();
        EXPECT_EQ(kParty.kAsked, std::vector<uint32_t>{static_cast<uint32_t>(m_kOwner.GetID())});
        ExpectColor(m_kLabel.GetNameText(), cCharLabel::kPartyColor);
        ExpectColor(m_kLabel.GetAchieveText(), kOwnerColor);
    }
    // The first listener went out of scope above, so this one alone answers. With both registered,
    // the result would depend on which wrote last.
    PartyListener kStranger(false);
    m_kLabel.Refresh();
    ExpectColor(m_kLabel.GetNameText(), kOwnerColor);
}

TEST_F(CharLabelTest, TheTextSizeKeepsANearConstantScreenSize)
{
    // The cube root of 150000 is about 53.13, and 0.36 of that is about 19.13, which also lies
    // within 0.05 of the 19.1 checked next.
    EXPECT_NEAR(cCharLabel::TextSize(100.0f, 1.0f), std::cbrt(150000.0f) * 0.36f, 1e-4f);
    EXPECT_NEAR(cCharLabel::TextSize(100.0f, 1.0f), 19.1f, 0.05f);
    EXPECT_FLOAT_EQ(cCharLabel::Step(50.0f, 4.0f), 100.0f);  // k × sqrt(s) above 1
    // A square root here would give about 35.4, so the value 25 proves that the linear branch was
    // taken.
    EXPECT_FLOAT_EQ(cCharLabel::Step(50.0f, 0.5f), 25.0f);   // k × s up to 1
}

TEST_F(CharLabelTest, TheSizeFactorKeepsItsValueWithoutACameraAndFollowsTheFieldOfView)
{
    test::FakeCameraView kCamera;
    cCharLabel::SetLabelScale(0.5f);
    // No camera has been given to the view yet, so the update must leave the 0.5 alone rather than
    // set the scale to zero.
    cCharLabel::UpdateLabelScale();
    EXPECT_FLOAT_EQ(cCharLabel::GetLabelScale(), 0.5f);

    NiCameraPtr spCamera = new NiCamera();
    kCamera.pCamera = spCamera;
    cCharLabel::UpdateLabelScale();
    EXPECT_NEAR(cCharLabel::GetLabelScale(), std::tan(kCamera.GetCameraFov() * 0.5f) * 0.0135f, 1e-7f);
    // spCamera is declared after kCamera and is destroyed first, so the view gives the camera up
    // beforehand.
    kCamera.pCamera = nullptr;
}

TEST_F(CharLabelTest, LinesStackGuildNameAchievementMarkTitleByRisingHeight)
{
    m_kLabel.SetGuildName(L"Wolves");
    m_kLabel.SetAchievement(kHeroAchieve);
    m_kLabel.SetMark(1);
    m_kLabel.SetTitle(L"Smith");

    const float fSize = 4.0f;
    const auto kPlaced = m_kLabel.Place(fSize, 100.0f);
    ASSERT_EQ(kPlaced.size(), 5u);
    const std::vector<cText3D*> kOrder = {m_kLabel.GetGuildText(), m_kLabel.GetNameText(), m_kLabel.GetAchieveText(),
                                          m_kLabel.GetMarkText(), m_kLabel.GetTitleText()};
    // The guild line stands at the height passed in, 100, and the gaps above it are 100, 80, 100
    // and 120. The size 4 lies above 1, where steps grow by its square root: a step of 50 becomes
    // 50 × 2 = 100.
    const std::vector<float> kHeights = {100.0f, 200.0f, 280.0f, 380.0f, 500.0f};
    for (size_t i = 0; i < kPlaced.size(); ++i) {
        EXPECT_EQ(kPlaced[i].pText, kOrder[i]) << i;
        EXPECT_FLOAT_EQ(kPlaced[i].fZ, kHeights[i]) << i;
    }
}

TEST_F(CharLabelTest, ALostTextIsRebuiltFromItsStringAtTheNextRender)
{
    m_kLabel.SetTitle(L"Smith");
    // Emptying the text object behind the label's back leaves the label's own strings intact, and
    // those are what Render rebuilds from.
    m_kLabel.GetNameText()->SetText3D(L"");
    m_kLabel.GetTitleText()->SetText3D(L"");
    ASSERT_FALSE(cCharLabel::IsReady(m_kLabel.GetNameText()));
    // Texts that are not ready are left out of the placing, so nothing is placed although both
    // lines are wanted.
    EXPECT_EQ(m_kLabel.Place(1.0f, 0.0f).size(), 0u);

    m_kLabel.Render();
    EXPECT_TRUE(cCharLabel::IsReady(m_kLabel.GetNameText()));
    EXPECT_EQ(TextOf(m_kLabel.GetNameText()), L"Owner");
    EXPECT_TRUE(cCharLabel::IsReady(m_kLabel.GetTitleText()));
    EXPECT_EQ(TextOf(m_kLabel.GetTitleText()), L"Smith");
}

TEST_F(CharLabelTest, ACharactersLabelIsTheOneTheCharactersGives)
{
    EXPECT_EQ(cCharLabel::Of(&m_kOwner), nullptr) << "no character classes answer yet";
    test::FakeCharacters kSeam;
    kSeam.kLabel[&m_kOwner] = &m_kLabel;
    EXPECT_EQ(cCharLabel::Of(&m_kOwner), &m_kLabel);
    EXPECT_EQ(cCharLabel::Of(nullptr), nullptr);
}

TEST_F(CharLabelTest, SetAlphaReachesEveryText)
{
    m_kLabel.SetGuildName(L"Wolves");
    m_kLabel.SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(m_kLabel.GetNameText()->GetBillboard()->GetAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(m_kLabel.GetGuildText()->GetBillboard()->GetAlpha(), 0.25f);
}

// --- the manager's walks over the labels ---

TEST_F(CharLabelTest, TheManagerRecoloursEveryTamerOrPartnerLabelItHolds)
{
    ScopedCharMng kChars;
    test::FakeCharacters kSeam;
    TestCharacter* pTamer = kChars.Make(14, 2, 3);
    TestCharacter* pPartner = kChars.Make(12, 1, 4);
    ASSERT_TRUE(kChars.kManager.AddTamer(3, pTamer));
    ASSERT_TRUE(kChars.kManager.AddPelko(4, pPartner));
    cCharLabel kTamerLabel, kPartnerLabel;
    kTamerLabel.Init(pTamer, L"Tamer");
    kPartnerLabel.Init(pPartner, L"Partner");
    kSeam.kLabel.kOf = {{pTamer, &kTamerLabel}, {pPartner, &kPartnerLabel}};
    PartyListener kParty(true);

    kChars.kManager.RefreshTamerLabels();
    EXPECT_EQ(kParty.kAsked, std::vector<uint32_t>{static_cast<uint32_t>(pTamer->GetID())});
    ExpectColor(kTamerLabel.GetNameText(), cCharLabel::kPartyColor);
    // This label got its colour at Init, before the listener existed. Still being black shows that
    // the walk over the tamers did not touch it.
    ExpectColor(kPartnerLabel.GetNameText(), NiColor::BLACK);

    kChars.kManager.RefreshPelkoLabels();
    ExpectColor(kPartnerLabel.GetNameText(), cCharLabel::kPartyColor);
}

TEST_F(CharLabelTest, ADissolvedGuildLeavesOnlyTheLabelsShowingExactlyItsName)
{
    ScopedCharMng kChars;
    test::FakeCharacters kSeam;
    TestCharacter* pMine = kChars.Make(13, 2, 1);
    TestCharacter* pOther = kChars.Make(14, 2, 2);
    TestCharacter* pElse = kChars.Make(14, 2, 3);
    ASSERT_TRUE(kChars.kManager.AddTamer(1, pMine));
    ASSERT_TRUE(kChars.kManager.AddTamer(2, pOther));
    ASSERT_TRUE(kChars.kManager.AddTamer(3, pElse));
    kChars.kManager.SetMyTamer(pMine);
    cCharLabel kMine, kOther, kElse;
    kMine.Init(pMine, L"Mine");
    kOther.Init(pOther, L"Other");
    kElse.Init(pElse, L"Else");
    kMine.SetGuildName(L"Wolves");
    kOther.SetGuildName(L"Wolves");
    // One letter longer than the dissolved guild's name, so a comparison by prefix would wrongly
    // clear it.
    kElse.SetGuildName(L"Wolvesx");
    kSeam.kLabel.kOf = {{pMine, &kMine}, {pOther, &kOther}, {pElse, &kElse}};

    kChars.kManager.ClearGuildNameOf(L"Wolves");
    EXPECT_EQ(kMine.GetGuildText(), nullptr);
    EXPECT_EQ(kOther.GetGuildText(), nullptr);
    EXPECT_EQ(TextOf(kElse.GetGuildText()), L"<Wolvesx>");
}

// --- portraits ---

class CharImageTest : public test::IconTest
{
protected:
    static std::unique_ptr<cSprite> Sprite()
    {
        auto pSprite = std::make_unique<cSprite>();
        // The sprite starts at 10 by 10, which matches none of the expected sizes, so a size seen
        // later must come from the render call.
        pSprite->InitColor(nullptr, 0, 0, 10, 10, 1.0f, 1.0f, 1.0f, 1.0f, false);
        return pSprite;
    }
};

TEST_F(CharImageTest, ASizeOfZeroDrawsTheDefaultSizeAndAnyOtherSizeAsGiven)
{
    struct Case {
        cCharImage::eSIZE eSize;
        CsPoint kAsked;
        int nWidth, nHeight;
    };
    cCharImage kImage(77);
    for (auto eSize : {cCharImage::SIZE_LARGE, cCharImage::SIZE_MEDIUM, cCharImage::SIZE_SMALL})
        kImage.SetSprite(eSize, Sprite());
    for (const Case& c : {Case{cCharImage::SIZE_MEDIUM, {0, 0}, 50, 43}, Case{cCharImage::SIZE_MEDIUM, {60, 60}, 60, 60},
                          Case{cCharImage::SIZE_LARGE, {0, 0}, 83, 72}, Case{cCharImage::SIZE_SMALL, {0, 0}, 35, 35}}) {
        // Forgets the previous case's drawing, so that the count of one below belongs to this
        // case.
        Clear();
        const CsPoint kPos{20, 30};
        if (c.eSize == cCharImage::SIZE_LARGE)
            kImage.RenderLarge(kPos, c.kAsked);
        else if (c.eSize == cCharImage::SIZE_MEDIUM)
            kImage.RenderMedium(kPos, c.kAsked);
        else
            kImage.RenderSmall(kPos, c.kAsked);
        ASSERT_EQ(Drawn().size(), 1u);
        EXPECT_EQ(Drawn()[0].Width(), c.nWidth);
        EXPECT_EQ(Drawn()[0].Height(), c.nHeight);
    }
    EXPECT_EQ(kImage.GetModelID(), 77u);
}

TEST_F(CharImageTest, AMissingSpriteDrawsNothing)
{
    cCharImage kImage;
    kImage.RenderMedium({0, 0}, {0, 0});
    // With no sprite set, resetting the position must do nothing as well, not just drawing.
    kImage.ResetPosition();
    EXPECT_TRUE(Drawn().empty());
}

} // namespace
