/*
 * Gives the scene tests their tables, settings and actors. SceneTables writes the table files into
 * a temporary folder, loads them, swaps the four managers into their globals and, if asked, loads
 * one character's settings; its destructor undoes this. Scene, Line and Actor build the records
 * that SceneFile serialises, and the actor classes record effects and updates instead of carrying
 * them out.
 */
#include "SceneTestSupport.h"

#include "client/shell/sound/CSoundMgr.h"
#include "client/table/CsTableBase.h"
#include "engine/audio/NiAudioSystem.h"

#include "pack/PackPathHash.h"
#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>

namespace scene_test {

namespace {

template <size_t N> void SetWide(wchar_t (&szOut)[N], const std::wstring& kText)
{
    // Clearing the whole array first ends the text and leaves no stray characters in the written
    // record; text longer than N - 1 is cut.
    std::fill(std::begin(szOut), std::end(szOut), L'\0');
    std::copy_n(kText.begin(), std::min(kText.size(), N - 1), szOut);
}

template <size_t N> void SetNarrow(char (&szOut)[N], const std::string& kText)
{
    std::fill(std::begin(szOut), std::end(szOut), '\0');
    std::copy_n(kText.begin(), std::min(kText.size(), N - 1), szOut);
}

std::string SceneFile(const std::vector<CsSceneDataMng::sSCENE>& kScenes,
                      const std::vector<CsSceneDataMng::sTARGET>& kActors)
{
    test::TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(kScenes.size()));
    // Each scene's record is followed directly by its own lines, while the actors form a single
    // section after the last scene.
    for (const CsSceneDataMng::sSCENE& kScene : kScenes)
        kFile.Record(kScene.kInfo).PlainSection(kScene.vecLine);
    kFile.PlainSection(kActors);
    return kFile.Str();
}

// Each section is just a count of zero, so a file with the right number of them loads as a table
// without records.
std::string EmptySections(int nCount)
{
    test::TableFileWriter kFile;
    for (int i = 0; i < nCount; ++i)
        kFile.Count(0);
    return kFile.Str();
}

} // namespace

StandingCharacter::StandingCharacter(const wchar_t* szName, uint32_t nModelID, const NiPoint3& kPos)
    : m_kName(szName), m_nModel(nModelID)
{
    SetPos(kPos);
}

StandingCharacter::~StandingCharacter()
{
    // The teardown belongs in this destructor: once the base destructor runs, virtual calls no
    // longer reach this class.
    PreDelete();
    ResetObject();
}

TestEventObject::~TestEventObject()
{
    PreDelete();
    ResetObject();
}

bool TestEventObject::AddEffect(const char* szFile, float fScale, uint32_t dwAttach, bool /*bUrgent*/)
{
    // Nothing is loaded or attached; reporting success lets the caller carry on as if the effect
    // were there.
    kEffects.push_back({szFile, fScale, dwAttach});
    return true;
}

void TestEventObject::Update(float /*fDeltaTime*/, int32_t /*nUnused*/)
{
    // The base update is deliberately not called, so only the test changes the actor's state, for
    // example through MarkLoaded.
    ++nUpdates;
}

TestEventTamer::~TestEventTamer()
{
    PreDelete();
    ResetObject();
}

bool TestEventTamer::AddEffect(const char* szFile, float fScale, uint32_t dwAttach, bool /*bUrgent*/)
{
    kEffects.push_back({szFile, fScale, dwAttach});
    return true;
}

void TestEventTamer::Update(float /*fDeltaTime*/, int32_t /*nUnused*/)
{
    ++nUpdates;
}

// m_kDir is declared before m_kCwd, so the folder exists before it becomes the current directory
// and outlives that role on destruction.
SceneTables::SceneTables(const std::vector<CsSceneDataMng::sSCENE>& kScenes,
                         const std::vector<CsSceneDataMng::sTARGET>& kActors, const std::string& kTacticsFile,
                         const std::string& kEvolutionFile, const std::string& kCreatureFile, bool bSettings)
    : m_kCwd(m_kDir.Path()), m_pSavedScenes(g_pSceneDataMng), m_pSavedTactics(g_pTacticsMng),
      m_pSavedEvolution(g_pEvolutionMng), m_pSavedCreatures(g_pPelkoMng)
{
    test::TableFileSet kFiles;
    kFiles.Add("Bin\\Scene.bin", SceneFile(kScenes, kActors));
    // An empty string selects a table without records; a caller that needs content passes the
    // complete bytes of the file.
    kFiles.Add("Bin\\Tactics.bin", kTacticsFile.empty() ? EmptySections(3) : kTacticsFile);
    kFiles.Add("Bin\\PelkoEvo.bin", kEvolutionFile.empty() ? EmptySections(2) : kEvolutionFile);
    kFiles.Add("Bin\\Pelko_List.bin", kCreatureFile.empty() ? EmptySections(1) : kCreatureFile);
    kFiles.Add("Bin\\Ride.bin", EmptySections(1));
    kFiles.Add("Bin\\New_Element.bin", EmptySections(2));
    kFiles.Add("Bin\\Pelko_Book.bin", EmptySections(4));
    kFiles.Add("Bin\\Data_Exchange.bin", EmptySections(1));
    kFiles.WriteLoose(m_kDir.Path());
    const std::string strBin = m_kDir.Narrow() + "\\Bin";
    EXPECT_TRUE(m_kScenes.Load(strBin.c_str(), FT_FILE));
    EXPECT_TRUE(m_kTactics.Load(strBin.c_str(), FT_FILE));
    EXPECT_TRUE(m_kEvolution.Load(strBin.c_str(), FT_FILE));
    EXPECT_TRUE(m_kCreatures.Load(strBin.c_str(), FT_FILE));
    g_pSceneDataMng = &m_kScenes;
    g_pTacticsMng = &m_kTactics;
    g_pEvolutionMng = &m_kEvolution;
    g_pPelkoMng = &m_kCreatures;

    // Without settings m_pResist stays null, so a test that passes false must not call Settings().
    if (!bSettings)
        return;
    m_pResist = std::make_unique<cResist>();
    // From the outside in, as the folders are nested: account, server, character.
    m_pResist->LoadAccount(kAccount);
    m_pResist->LoadServer(kServer);
    m_pResist->LoadCharacter(kCharacter);
    sGLOBAL_OPTION& kGlobal = m_pResist->m_Global;
    // Fixed values, so tests start with all three kinds of sound on at volume 1 whatever the
    // loaded settings say.
    kGlobal.bMusic = kGlobal.bAmbient = kGlobal.bEffect = 1;
    kGlobal.fMusicVolume = kGlobal.fAmbientVolume = kGlobal.fEffectVolume = 1.0f;
}

SceneTables::~SceneTables()
{
    // The settings go first, while the tables are still installed and the folder is still the
    // current directory.
    m_pResist.reset();
    g_pSceneDataMng = m_pSavedScenes;
    g_pTacticsMng = m_pSavedTactics;
    g_pEvolutionMng = m_pSavedEvolution;
    g_pPelkoMng = m_pSavedCreatures;
    m_kScenes.Delete();
    m_kTactics.Delete();
    m_kEvolution.Delete();
    m_kCreatures.Delete();
}

std::string SceneTables::GameEventFile() const
{
    // The character's folder is named by the decimal hash of the name, not by the name itself.
    const std::filesystem::path kFile = m_kDir.Path() / "UserData" / kAccount / kServer /
                                        std::to_string(PackPathHashW(kCharacter)) / "GameEvent.arf";
    // An existing file of zero bytes gives the same result as a missing one.
    return std::filesystem::exists(kFile) ? test::ReadFileBytes(kFile) : std::string();
}

CsSceneDataMng::sSCENE Scene(int32_t nID, const std::wstring& kTitle, uint8_t nSkip, const std::string& kMusic,
                             int32_t nMap, int32_t nRegion)
{
    // The scene starts without lines; the caller appends them to vecLine, and SceneFile writes
    // them in that order.
    CsSceneDataMng::sSCENE kScene;
    kScene.kInfo.nSceneID = nID;
    SetWide(kScene.kInfo.szName, kTitle);
    kScene.kInfo.nGroup = nMap;
    kScene.kInfo.nNumber = nRegion;
    kScene.kInfo.nSwitch = nSkip;
    SetNarrow(kScene.kInfo.szText, kMusic);
    return kScene;
}

CsSceneDataMng::sSCENE_LINE Line(int32_t nSpeaker, std::vector<int32_t> kPortraits, int32_t nAni,
                                 const std::wstring& kText, const std::string& kEffect, const std::string& kSound)
{
    // Exactly five portraits are stored: {7} becomes 7, 0, 0, 0, 0 and a sixth would be dropped.
    // The list is taken by value so that the caller's copy keeps its size.
    kPortraits.resize(5, 0);
    CsSceneDataMng::sSCENE_LINE kLine{};
    kLine.nValue1 = nSpeaker;
    kLine.nValue2 = kPortraits[0];
    kLine.nValue3 = kPortraits[1];
    kLine.nValue4 = kPortraits[2];
    kLine.nValue5 = kPortraits[3];
    kLine.nValue6 = kPortraits[4];
    kLine.nValue7 = nAni;
    SetWide(kLine.szText, kText);
    // The first narrow text is the effect, the second the sound; swapping them would still
    // compile.
    SetNarrow(kLine.szText1, kEffect);
    SetNarrow(kLine.szText2, kSound);
    return kLine;
}

CsSceneDataMng::sTARGET Actor(int32_t nID, int32_t nModel, const std::wstring& kName, float fDistance, float fHeight)
{
    CsSceneDataMng::sTARGET kActor{};
    kActor.nTargetID = nID;
    kActor.nModelID = nModel;
    // The two unnamed values carry the distance first and the height second.
    kActor.fValue1 = fDistance;
    kActor.fValue2 = fHeight;
    SetWide(kActor.szName, kName);
    return kActor;
}

} // namespace scene_test
