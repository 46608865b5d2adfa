/*
 * Builds the surroundings of a partner speech test and takes them down again. SetUp fixes the
 * clock and the play mode, writes small creature and evolution tables to a temporary folder, loads
 * them with the client's own table classes and puts them behind the global pointers, and only then
 * makes the partner from their records. LoadTalks does the same for the talk table when a test
 * asks for it. The balloon helpers read what the speech code left in the global balloon object.
 * TearDown undoes this so that no global is left pointing into the fixture.
 */
#include "PelkoTalkTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/ui/IWorldView.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cTalkBalloon.h"
#include "client/windows/quest/cPelkoTalk.h"
#include "client/world/characters/CCharMng.h"

#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <utility>

namespace test {

namespace {

// Each test's clock starts far beyond the last one's, so a voice of an earlier test never holds a later one.
uint32_t s_nEpoch = 0;

// The record starts zeroed and each copy stops one short of its array, so both texts keep a
// terminator even when the source is too long.
CsPelkoMng::sINFO Creature(uint32_t nID, const wchar_t* szName, const char* szSound)
{
    CsPelkoMng::sINFO kInfo{};
    kInfo.nId = nID;
    kInfo.nModelId = nID;
    std::wcsncpy(kInfo.szName, szName, std::size(kInfo.szName) - 1);
    std::strncpy(kInfo.szCol5, szSound, sizeof(kInfo.szCol5) - 1);
    return kInfo;
}

CsEvolutionMng::sEVO_SLOT Slot(uint32_t nID, int32_t nNumber)
{
    CsEvolutionMng::sEVO_SLOT kSlot{};
    kSlot.nCreatureID = static_cast<int32_t>(nID);
    // The slot number goes in the low 16 bits and a 1 in the high half, so slot 2 is stored as
    // 0x10002.
    kSlot.nSlotNumber = nNumber | (1 << 16);
    kSlot.nCol36 = 1;
    return kSlot;
}

} // namespace

PelkoTalkTest::Partner::Partner(const CsPelkoMng::sINFO* pSpecies, const CsEvolutionMng::sEVO_INFO* pTree)
{
    m_pBaseStat = new sUSER_STAT(this);
    m_nIDX = kPartnerIDX;
    // Both pointers lead into the loaded tables and are not copies, so the partner has to go
    // before the tables are emptied.
    m_pTableInfo = pSpecies;
    m_pEvolTree = pTree;
}

void* PelkoTalkTest::Partner::PlaySound(const char* szFile)
{
    // A std::string must not be built from a null pointer, so a null name is recorded as an empty
    // one and still counts as a voice.
    kVoices.emplace_back(szFile != nullptr ? szFile : "");
    return nullptr; // no sound object: the voice counts as two seconds
}

PelkoTalkTest::PelkoTalkTest() : m_kRandom({}) {}
PelkoTalkTest::~PelkoTalkTest() = default;

void PelkoTalkTest::SetUp()
{
    TalkTest::SetUp();
    m_kHost.pSecondFont = &m_kFont;
    // The epoch is static because googletest makes a new fixture object for each test. The third
    // test of a run starts at 3000000.
    s_nEpoch += 1000000;
    m_kClock.uNow = s_nEpoch;
    m_nSavedPlayMode = g_nPlayMode;
    g_nPlayMode = 1;
    // The directory changes before the account is loaded, because the account's speech files are
    // named relative to it.
    m_pCwd = std::make_unique<ScopedCurrentDirectory>(m_kHome.Path());
    m_pResist->LoadAccount(L"tester");
    m_pResist->m_Global.bPartnerTalkBalloon = 1;

    TableFileWriter kCreatures;
    kCreatures.PlainSection(std::vector<CsPelkoMng::sINFO>{Creature(kSpecies, L"Agu", "Agu"),
                                                           Creature(kAdult, L"Agu Adult", "AguAdult")});
    TableFileWriter kEvolution;
    kEvolution.I32(1).I32(static_cast<int32_t>(kSpecies)).I32(1).PlainSection(
        std::vector<CsEvolutionMng::sEVO_SLOT>{Slot(kSpecies, 1), Slot(kAdult, 2)});
    kEvolution.I32(0);
    TableFileSet()
        .Add("Bin\\Pelko_List.bin", kCreatures.Str())
        .Add("Bin\\Ride.bin", TableFileWriter().Count(0).Str())
        .Add("Bin\\New_Element.bin", TableFileWriter().Count(0).Count(0).Str())
        .Add("Bin\\Pelko_Book.bin", TableFileWriter().Count(0).Count(0).Count(0).Count(0).Str())
        .Add("Bin\\Data_Exchange.bin", TableFileWriter().Count(0).Str())
        .Add("Bin\\PelkoEvo.bin", kEvolution.Str())
        .WriteLoose(m_kTableDir.Path());
    const std::string kBin = (m_kTableDir.Path() / "Bin").string();
    ASSERT_TRUE(m_kCreatures.Load(kBin.c_str(), FT_FILE));
    ASSERT_TRUE(m_kEvolution.Load(kBin.c_str(), FT_FILE));
    m_pSavedCreatures = std::exchange(g_pPelkoMng, &m_kCreatures);
    m_pSavedEvolution = std::exchange(g_pEvolutionMng, &m_kEvolution);
    // This pointer is only saved here. LoadTalks sets it later, and TearDown restores it even in a
    // test that loads no talks.
    m_pSavedTalks = g_pTalkMng;

    MakeNpcs({TalkNpc(kNpcID, 0, L"Keeper")});
    m_pPartner = std::make_unique<Partner>(FindRecord(m_kCreatures.GetPelkoMap(), kSpecies),
                                           m_kEvolution.GetEvoInfo(static_cast<int32_t>(kSpecies)));
    g_pCharMng->SetMyPelko(0, m_pPartner.get());
    // The object is filed under the type and id that a partner balloon carries as its target,
    // which is how the balloon finds its character.
    UI::sWORLD_OBJECT& kObject = m_kView.Object(UI::OBJECT_CHARACTER, static_cast<uint32_t>(m_pPartner->GetID()));
    kObject.nClassID = 11;
    kObject.strName = L"Agu";
    kObject.bLoaded = kObject.bRender = true;
}

void PelkoTalkTest::TearDown()
{
    cGameInterface::DestroyGameIF();
    // The character manager must forget the partner before the partner is destroyed, or it would
    // keep a dangling pointer. The check covers a manager that does not exist.
    if (g_pCharMng != nullptr)
        g_pCharMng->SetMyPelko(0, nullptr);
    m_pPartner.reset();
    m_pCharacters.reset();
    g_pTalkMng = m_pSavedTalks;
    g_pPelkoMng = m_pSavedCreatures;
    g_pEvolutionMng = m_pSavedEvolution;
    m_kTalks.Delete();
    m_kCreatures.Delete();
    m_kEvolution.Delete();
    // The fixture leaves its program folder before its temporary folders go, since Windows does
    // not delete a directory that is a process's current one.
    m_pCwd.reset();
    g_nPlayMode = m_nSavedPlayMode;
    m_kHost.pSecondFont = nullptr;
    TalkTest::TearDown();
}

void PelkoTalkTest::LoadTalks(const std::vector<sTALK_ROW>& kRows)
{
    TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(kRows.size()));
    for (const sTALK_ROW& kRow : kRows) {
        CsTalkMng::sTALK kTalk{};
        kTalk.nOption = kRow.nFlags;
        std::wcsncpy(kTalk.szCommon, kRow.szLine, std::size(kTalk.szCommon) - 1);
        std::wcsncpy(kTalk.szSituation, kRow.szSituation, std::size(kTalk.szSituation) - 1);
        kFile.I32(kRow.nTalkID).Record(kTalk);
    }
    // The four sections after the talks are written as empty.
    kFile.Count(0).Count(0).Count(0).Count(0);
    const std::filesystem::path kDir = m_kTableDir.Path() / "Talk";
    std::filesystem::create_directories(kDir);
    TableFileSet().Add("Talk.bin", kFile.Str()).WriteLoose(kDir);
    // The table is emptied first so that a second call in one test replaces the rows. If the load
    // fails, the ASSERT leaves before the global pointer is changed.
    m_kTalks.Delete();
    ASSERT_TRUE(m_kTalks.Load(kDir.string().c_str(), FT_FILE));
    g_pTalkMng = &m_kTalks;
}

size_t PelkoTalkTest::BalloonCount() const
{
    // Without a balloon object there are no balloons, so a test may count before any line was
    // shown.
    return g_pTalkBalloon != nullptr ? g_pTalkBalloon->GetBalloons().size() : 0;
}

const sBALLOON* PelkoTalkTest::OnlyBalloon() const
{
    return BalloonCount() == 1 ? g_pTalkBalloon->GetBalloons().front() : nullptr;
}

cPelkoTalk* PelkoTalkTest::OpenEditor()
{
    return dynamic_cast<cPelkoTalk*>(g_pGameIF->OpenWindow(cPelkoTalk::kWindowType, 0, 0, true));
}

std::filesystem::path PelkoTalkTest::SpeechFile(const wchar_t* szSpecies)
{
    // For "Agu" this gives UserData\tester\DT_Agu.arf. SpeechBytes puts the program folder in
    // front, so its reads do not depend on the current directory.
    return std::filesystem::path("UserData") / "tester" / (std::wstring(L"DT_") + szSpecies + L".arf");
}

std::string PelkoTalkTest::SpeechBytes(const wchar_t* szSpecies) const
{
    return ReadFileBytes(m_kHome.Path() / SpeechFile(szSpecies));
}

} // namespace test
