// The sound page: volumes reach the sound manager at once and cancel puts them back, the switches stop
// and start what they govern, the defaults, and the music for where the player is; and the rating page.
#include "OptionTestSupport.h"

#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/client/FakeWorld.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapRegionMng.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/system/option/cOptionSound.h"
#include "client/windows/system/option/cOptionUserGrade.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

// --- the map tables the music is looked up in ---

CsMapListMng::sMAP Map(int32_t nID, const char* szMusic)
{
    // The braces zero the record first, so fields not set here are 0. strcpy needs a name that
    // fits szBGM with its terminator; an empty name stands for a map without music.
    CsMapListMng::sMAP kMap{};
    kMap.nMapId = nID;
    std::strcpy(kMap.szBGM, szMusic);
    return kMap;
}

CsMapRegionMng::sREGION Region(int32_t nMap, int32_t nX, int32_t nY, int32_t nRadius, const char* szMusic)
{
    CsMapRegionMng::sREGION kRegion{};
    kRegion.nMapId = nMap;
    kRegion.nCenterX = nX;
    kRegion.nCenterY = nY;
    kRegion.nRadius = nRadius;
    std::strcpy(kRegion.szBGM, szMusic);
    return kRegion;
}

// Map 1 plays "Town.mp3", map 2 nothing; map 1's regions: "Harbor.mp3" around (500, 500) and one without
// music around (1500, 1500), both of radius 200. Written with the table writer, loaded and installed for
// the holder's lifetime.
class MapTables
{
public:
    MapTables()
    {
        const std::vector<CsMapListMng::sMAP> kMaps = {Map(1, "Town.mp3"), Map(2, "")};
        const std::vector<CsMapRegionMng::sREGION> kRegions = {Region(1, 500, 500, 200, "Harbor.mp3"),
                                                               Region(1, 1500, 1500, 200, "")};
        TableFileWriter kRegionFile;
        // The region file is put together by hand: the count 1, the number of regions (2 here),
        // the records, then two more counts of 0. The loader depends on this order, so a record
        // must not be moved in front of its count.
        kRegionFile.Count(1).Count(static_cast<int32_t>(kRegions.size()));
        for (const auto& kRegion : kRegions)
            kRegionFile.Record(kRegion);
        kRegionFile.Count(0).Count(0);
        TableFileSet()
            .Add("Data\\Bin\\MapList.bin", TableFileWriter().PlainSection(kMaps).Str())
            .Add("Data\\Bin\\MapRegion.bin", kRegionFile.Str())
            .WriteLoose(m_kDir.Path());
        // The relative path works because m_kCwd has already made the temporary directory the
        // current one; members are built before the constructor body runs. EXPECT is used since
        // ASSERT returns from its function and cannot stand in a constructor.
        EXPECT_TRUE(m_kList.Load("Data\\Bin", FT_FILE));
        EXPECT_TRUE(m_kRegions.Load("Data\\Bin", FT_FILE));
        m_pSavedList = std::exchange(g_pMapListMng, &m_kList);
        m_pSavedRegions = std::exchange(g_pMapRegionMng, &m_kRegions);
    }
    ~MapTables()
    {
        // The destructor body runs before the members are destroyed, so the globals stop pointing
        // at m_kList and m_kRegions while both still exist.
        g_pMapListMng = m_pSavedList;
        g_pMapRegionMng = m_pSavedRegions;
    }
    MapTables(const MapTables&) = delete;
    MapTables& operator=(const MapTables&) = delete;

private:
    // The directory must stay declared before m_kCwd, whose initialiser reads its path.
    // Destruction runs the other way round, so the current directory is left before the temporary
    // one goes.
    TempDir m_kDir;
    ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
    CsMapListMng m_kList;
    CsMapRegionMng m_kRegions;
    CsMapListMng* m_pSavedList = nullptr;
    CsMapRegionMng* m_pSavedRegions = nullptr;
};

class OptionSoundTest : public OptionTest
{
protected:
    void SetUp() override
    {
        OptionTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pPage = Open<cOptionSound>();
        ASSERT_NE(m_pPage, nullptr);
    }
    // The player chooses a switch's entry.
    void Choose(int nID, int nValue)
    {
        cOptionBase::sOP_COMBO* pItem = m_pPage->FindCombo(nID);
        ASSERT_NE(pItem, nullptr);
        pItem->pCombo->SetCurSelData(nValue);
        // The page is told of the change directly. By the time this call returns the switch has
        // taken effect, with no Frame needed, and the tests check right after Choose.
        m_pPage->OnItemChanged(pItem);
    }
    // Gives the page one Update of 0.016 s, after which the volume test expects moved sliders to
    // have reached the sound manager.
    void Frame()
    {
        float fElapsed = 0.016f;
        m_pPage->Update(&fElapsed);
    }
    const sGLOBAL_OPTION& Global() const { return m_pResist->m_Global; }

    cOptionSound* m_pPage = nullptr;
};

TEST_F(OptionSoundTest, TheRowsShowTheSettings)
{
    ASSERT_EQ(m_pPage->GetItems().size(), 12u);
    // Sliders run in steps of 1/50 of the full volume: 30 stands for 0.6 and 45 for 0.9, the
    // values the cancel test finds restored. A slider and a combo share an ID such as ITEM_MUSIC,
    // so each is looked up by its own Find call.
    EXPECT_EQ(m_pPage->FindSlider(cOptionSound::ITEM_MUSIC)->GetValue(), 30);
    EXPECT_EQ(m_pPage->FindSlider(cOptionSound::ITEM_AMBIENT)->GetValue(), 40);
    EXPECT_EQ(m_pPage->FindSlider(cOptionSound::ITEM_EFFECT)->GetValue(), 45);
    EXPECT_EQ(m_pPage->FindCombo(cOptionSound::ITEM_MUSIC)->GetValue(), 1);
    EXPECT_EQ(m_pPage->FindCombo(cOptionSound::ITEM_3D)->GetValue(), 0);
    EXPECT_EQ(m_pPage->FindCombo(cOptionSound::ITEM_VOICE)->GetValue(), 1);
    EXPECT_EQ(m_pPage->GetDefaultsButton()->GetLocalPos(), (CsPoint{14, 556}));
}

TEST_F(OptionSoundTest, AVolumeAppliesAtOnceAndCancelPutsItBack)
{
    // 35 / 50 = 0.7 and 10 / 50 = 0.2. Both the sound manager and the stored option must follow,
    // before OK is pressed.
    m_pPage->FindSlider(cOptionSound::ITEM_MUSIC)->SetValue(35);
    m_pPage->FindSlider(cOptionSound::ITEM_EFFECT)->SetValue(10);
    Frame();
    EXPECT_FLOAT_EQ(g_pSoundMgr->GetMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(g_pSoundMgr->GetEffectVolume(), 0.2f);
    EXPECT_FLOAT_EQ(Global().fMusicVolume, 0.7f);
    EXPECT_FLOAT_EQ(Global().fEffectVolume, 0.2f);
    Choose(cOptionSound::ITEM_VOICE, 0);
    Choose(cOptionSound::ITEM_3D, 1);
    EXPECT_EQ(Global().bVoice, 0);
    EXPECT_EQ(Global().n3DSound, 1u);
    // Cancel has to undo what was already applied, so it brings back the values the page opened
    // with, in the option and in the sound manager alike, switches included.
    m_pPage->OnCancel();
    EXPECT_FLOAT_EQ(g_pSoundMgr->GetMusicVolume(), 0.6f);
    EXPECT_FLOAT_EQ(g_pSoundMgr->GetEffectVolume(), 0.9f);
    EXPECT_FLOAT_EQ(Global().fMusicVolume, 0.6f);
    EXPECT_FLOAT_EQ(Global().fEffectVolume, 0.9f);
    EXPECT_EQ(Global().bVoice, 1);
    EXPECT_EQ(Global().n3DSound, 0u);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(WT_MAIN_OPTION));
}

TEST_F(OptionSoundTest, MusicOffStopsItAtOnceAndOnStartsTheAreasMusicWhenNothingPlays)
{
    MapTables kTables;
    FakeWorld kWorld;
    kWorld.nMapID = 1;
    m_pSeam->kSeam.kMyTamerPos = NiPoint3(3000, 3000, 0);  // outside every region: the map's music
    g_pSoundMgr->PlayMusic("Field.mp3", 0.0f);
    ASSERT_EQ(Music(), "Field.mp3");
    Choose(cOptionSound::ITEM_MUSIC, 0);
    EXPECT_EQ(Global().bMusic, 0);
    EXPECT_EQ(g_pSoundMgr->GetMusic(), nullptr) << "stopped without a fade";
    Choose(cOptionSound::ITEM_MUSIC, 1);
    EXPECT_EQ(Global().bMusic, 1);
    // The music that was stopped, Field.mp3, does not come back: switching on looks up the area's
    // music and fades it in over 1.5.
    ASSERT_EQ(Music(), "Town.mp3");
    EXPECT_FLOAT_EQ(g_pSoundMgr->GetMusic()->GetSource()->GetFadeDuration(), 1.5f);

    kWorld.nMapID = 5;  // a map the list lacks has no music to start
    // Switching off first ends Town.mp3, so a null music afterwards shows that nothing new was
    // started.
    Choose(cOptionSound::ITEM_MUSIC, 0);
    Choose(cOptionSound::ITEM_MUSIC, 1);
    EXPECT_EQ(g_pSoundMgr->GetMusic(), nullptr);
}

TEST_F(OptionSoundTest, AmbientOffStopsTheAmbientSoundsAndEffectOffTheEffects)
{
    g_pSoundMgr->PlayAmbientSound("Wind.wav");
    CSound* pEffect = g_pSoundMgr->PlaySound("Hit.wav");
    ASSERT_EQ(g_pSoundMgr->GetAmbientList().size(), 1u);
    ASSERT_NE(pEffect, nullptr);
    const auto Stopped = [](const CSound* pSound) {
        return static_cast<const FakeSource*>(pSound->GetSource())->stops > 0;
    };
    // Taken before the switch, because the list need not hold the sound once it has been stopped.
    const CSound* pAmbient = g_pSoundMgr->GetAmbientList().front();
    Choose(cOptionSound::ITEM_AMBIENT, 0);
    EXPECT_EQ(Global().bAmbient, 0);
    EXPECT_TRUE(Stopped(pAmbient));
    EXPECT_FALSE(Stopped(pEffect)) << "effect sounds go on";
    Choose(cOptionSound::ITEM_EFFECT, 0);
    EXPECT_EQ(Global().bEffect, 0);
    EXPECT_TRUE(Stopped(pEffect));
}

TEST_F(OptionSoundTest, TheDefaultsButtonWritesTheSoundDefaults)
{
    // Voice and 3D open at 1 and 0, which are also their defaults, so both are moved first;
    // otherwise their checks below would pass without the button doing anything.
    Choose(cOptionSound::ITEM_VOICE, 0);
    Choose(cOptionSound::ITEM_3D, 1);
    m_pPage->Render();
    ClickControl(*m_pPage->GetDefaultsButton(), *m_pPage);
    EXPECT_FLOAT_EQ(Global().fMusicVolume, 0.7f);
    EXPECT_FLOAT_EQ(Global().fAmbientVolume, 1.0f);
    EXPECT_FLOAT_EQ(Global().fEffectVolume, 1.0f);
    EXPECT_FLOAT_EQ(g_pSoundMgr->GetMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(g_pSoundMgr->GetAmbientVolume(), 1.0f);
    EXPECT_EQ(m_pPage->FindSlider(cOptionSound::ITEM_MUSIC)->GetValue(), 35);
    EXPECT_EQ(m_pPage->FindSlider(cOptionSound::ITEM_AMBIENT)->GetValue(), 50);
    EXPECT_EQ(m_pPage->FindSlider(cOptionSound::ITEM_EFFECT)->GetValue(), 50);
    EXPECT_EQ(Global().n3DSound, 0u);
    EXPECT_EQ(Global().bVoice, 1);
    EXPECT_EQ(m_pPage->FindCombo(cOptionSound::ITEM_3D)->GetValue(), 0);
    EXPECT_EQ(m_pPage->FindCombo(cOptionSound::ITEM_VOICE)->GetValue(), 1);
}

TEST_F(OptionSoundTest, TheMusicForWhereThePlayerIs)
{
    MapTables kTables;
    FakeWorld kWorld;

    struct sCASE
    {
        const char* szWhat;
        int nScene;
        uint32_t nMap;
        std::optional<NiPoint3> kTamer;
        const char* szMusic;  // null: none
    };
    // Regions are matched by distance from the centre. (550, 480) is about 54 from (500, 500),
    // inside the radius of 200, so Harbor.mp3 plays; (700, 500) is exactly 200 away and counts as
    // outside. (1500, 1600) lies inside a region without music, which falls back to the map's. The
    // enchant scene needs neither: its case has no listed map and no tamer.
    const sCASE kCases[] = {
        {"the enchant scene", 3, 5, std::nullopt, "Enchant_Room.mp3"},
        {"a map the list lacks", 0, 5, NiPoint3(500, 500, 0), nullptr},
        {"inside a region with music", 0, 1, NiPoint3(550, 480, 0), "Harbor.mp3"},
        {"inside a region without", 0, 1, NiPoint3(1500, 1600, 0), "Town.mp3"},
        {"on a region's edge", 0, 1, NiPoint3(700, 500, 0), "Town.mp3"},
        {"outside every region", 0, 1, NiPoint3(3000, 3000, 0), "Town.mp3"},
        {"without a tamer", 0, 1, std::nullopt, "Town.mp3"},
        {"a map without music", 0, 2, NiPoint3(500, 500, 0), nullptr},
    };
    // The loop uses EXPECT only, so a failing case does not return early and the scene mode is put
    // back at the end.
    const int nSavedScene = g_nSceneMode;
    for (const sCASE& kCase : kCases) {
        g_nSceneMode = kCase.nScene;
        kWorld.nMapID = kCase.nMap;
        m_pSeam->kSeam.kMyTamerPos = kCase.kTamer;
        const char* szFile = cOptionSound::GetCurrentBgmFile();
        EXPECT_EQ(szFile != nullptr ? std::string(szFile) : std::string("<none>"),
                  kCase.szMusic != nullptr ? std::string(kCase.szMusic) : std::string("<none>"))
            << kCase.szWhat;
    }
    g_nSceneMode = nSavedScene;
}

// --- the rating page ---

TEST_F(OptionTest, TheRatingPageShowsItsPicturesAndTextAndStaysWhereItOpens)
{
    auto* pPage = Open<cOptionUserGrade>();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->GetWindowName(), "OptionUserGrade");
    EXPECT_FALSE(pPage->IsMovable());
    const cText* pTitle = pPage->GetTexts().empty() ? nullptr : pPage->GetTexts().front();
    ASSERT_NE(pTitle, nullptr);
    EXPECT_EQ(std::wstring(pTitle->GetTextInfo().GetText()), L" Age Rating ");
    ASSERT_NE(pPage->GetViolencePicture(), nullptr);
    EXPECT_EQ(pPage->GetViolencePicture()->GetLocalPos(), (CsPoint{210, 90}));
    EXPECT_EQ(pPage->GetViolencePicture()->GetSize(), (CsPoint{120, 140}));
    EXPECT_EQ(pPage->GetRatingPicture()->GetLocalPos(), (CsPoint{89, 90}));
    ASSERT_EQ(pPage->GetItems().size(), 13u);
    for (const cOptionBase::sOP_BASE* pItem : pPage->GetItems())
        EXPECT_EQ(pItem->GetType(), cOptionBase::KIND_TITLE);
    // Rows 0 to 8 are empty and the text begins in row 9, which leaves 13 - 9 = 4 rows for it.
    EXPECT_EQ(std::wstring(pPage->GetItems()[8]->pLabel->GetTextInfo().GetText()), L"") << "nine empty rows";
    EXPECT_EQ(std::wstring(pPage->GetItems()[9]->pLabel->GetTextInfo().GetText()),
              L"This game is rated for ages 12 and up,");
    ClickControl(*pPage->GetOkButton(), *pPage);
    EXPECT_FALSE(g_pGameIF->IsShowWindow(WT_OPTION_USERGRADE));
    EXPECT_TRUE(g_pGameIF->IsShowWindow(WT_MAIN_OPTION));
    // OK has shown the hub, so it is closed here and the page opened anew; the close button must
    // then bring the hub back itself.
    g_pGameIF->CloseWindow(WT_MAIN_OPTION);
    pPage = Open<cOptionUserGrade>();
    ASSERT_NE(pPage, nullptr);
    ClickControl(*pPage->GetCloseButton(), *pPage);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(WT_MAIN_OPTION));
}

} // namespace
} // namespace test
