/*
 * Builds the state the character selection tests start from and puts the globals back afterwards.
 * Small binary tables are written under the test's program folder, loaded into the fixture's own
 * managers and swapped in for the global ones. Set-up must save each global before replacing it,
 * and tear-down must empty the slots before the globals return to their old values. Tests then
 * choose the slot counts, fire a character list through the event manager and read the results
 * from the content, the character manager and the recorded messages. A loopback gate server is
 * started only by tests that ask for one.
 */
#include "CharacterSelectTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/network/cCliGate.h"
#include "client/network/cNetwork.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsZavoViruziMng_records.h"

#include "support/TableFileWriter.h"
#include "support/net/lobby/NetworkTestSupport.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace lobbytest {

namespace {

constexpr const char* kBinDir = "Bin";

// Each zero count reads as a section without records, so Empties(4) gives a file of four empty
// sections.
std::string Empties(int nCounts)
{
    test::TableFileWriter kFile;
    for (int i = 0; i < nCounts; ++i)
        kFile.Count(0);
    return kFile.Str();
}

std::string MapListFile()
{
    CsMapListMng::sMAP kMap{};
    kMap.nMapId = kTownMap;
    // The structure starts zeroed and one element is held back from the copy, so the name stays
    // terminated.
    wcsncpy(kMap.szName, L"Town", std::size(kMap.szName) - 1);
    return test::TableFileWriter().PlainSection(std::vector<CsMapListMng::sMAP>{kMap}).Str();
}

std::string PelkoFile()
{
    CsPelkoMng::sINFO kBig{};
    kBig.nId = kBigPelko;
    kBig.fCol6 = 1.3f;
    CsPelkoMng::sINFO kPlain{};
    kPlain.nId = kPlainPelko;
    return test::TableFileWriter().PlainSection(std::vector<CsPelkoMng::sINFO>{kBig, kPlain}).Str();
}

std::string MasterCardFile()
{
    // A lookup by model has to pass over kOther and then choose between two seals of kPetModel.
    // The first has scale 150 and the second 250, so the result shows which of them was taken.
    CsZavoViruziMng::sMASTER_SEAL kOther{};
    kOther.nModelId = 52000;
    kOther.nScale = 300;
    kOther.aGrade[0].nPelkoId = 10;
    CsZavoViruziMng::sMASTER_SEAL kFirst{};
    kFirst.nModelId = static_cast<int32_t>(kPetModel);
    kFirst.nScale = 150;
    kFirst.aGrade[0].nPelkoId = 20;
    CsZavoViruziMng::sMASTER_SEAL kSecond = kFirst;
    kSecond.nScale = 250;
    kSecond.aGrade[0].nPelkoId = 30;
    CsZavoViruziMng::sSEAL_LEADER kLeader{};
    kLeader.nId = static_cast<int32_t>(kPetLeader);
    kLeader.nModelId = static_cast<int32_t>(kPetModel);
    test::TableFileWriter kFile;
    kFile.PlainSection(std::vector<CsZavoViruziMng::sMASTER_SEAL>{kOther, kFirst, kSecond})
        .PlainSection(std::vector<CsZavoViruziMng::sSEAL_LEADER>{kLeader});
    // Six empty sections follow the two filled ones.
    for (int i = 0; i < 6; ++i)
        kFile.Count(0);
    return kFile.Str();
}

} // namespace

void CharacterSelectTest::SetUp()
{
    LobbyTest::SetUp();
    m_pSavedCharMng = g_pCharMng;
    m_pCharMng = std::make_unique<CCharMng>();
    m_pCharMng->InitTables();
    g_pCharMng = m_pCharMng.get();
    LoadTables();
    m_pResist->m_AccountG.nServerID = kServerID;
    // The count of 6 covers the five letters and the terminator.
    wcsncpy(m_pResist->m_AccountG.szServerName, L"Alpha", 6);
    m_pResist->m_AccountS.nLastSlot = -1;
    SetServerSlots(3, 0);
}

void CharacterSelectTest::TearDown()
{
    // The slots are emptied while the fixture's character manager and tables are still the global
    // ones. Later, ClearSlots would work against the restored globals.
    if (Select() != nullptr)
        Select()->ClearSlots();
    m_pCharMng->Clear();
    g_pCharMng = m_pSavedCharMng;
    m_pCharMng.reset();
    // The globals are put back before the tables are emptied, so none of them is left pointing at
    // a deleted table.
    g_pMapListMng = m_pSavedMapList;
    g_pPelkoMng = m_pSavedPelkos;
    g_pZavoViruziMng = m_pSavedSeals;
    m_kMapList.Delete();
    m_kPelkos.Delete();
    m_kSeals.Delete();
    LobbyTest::TearDown();
}

void CharacterSelectTest::LoadTables()
{
    const std::string kDir = std::string(kBinDir) + "\\";
    test::TableFileSet kFiles;
    kFiles.Add(kDir + "MapList.bin", MapListFile());
    kFiles.Add(kDir + "Pelko_List.bin", PelkoFile());
    kFiles.Add(kDir + "Ride.bin", Empties(1));
    kFiles.Add(kDir + "New_Element.bin", Empties(2));
    kFiles.Add(kDir + "Pelko_Book.bin", Empties(4));
    kFiles.Add(kDir + "Data_Exchange.bin", Empties(1));
    kFiles.Add(kDir + "MasterCard.bin", MasterCardFile());
    kFiles.WriteLoose(m_pProgram->Path());
    ASSERT_TRUE(m_kMapList.Load(kBinDir, FT_FILE));
    ASSERT_TRUE(m_kPelkos.Load(kBinDir, FT_FILE));
    ASSERT_TRUE(m_kSeals.Load(kBinDir, FT_FILE));
    m_pSavedMapList = g_pMapListMng;
    m_pSavedPelkos = g_pPelkoMng;
    m_pSavedSeals = g_pZavoViruziMng;
    g_pMapListMng = &m_kMapList;
    g_pPelkoMng = &m_kPelkos;
    g_pZavoViruziMng = &m_kSeals;
}

CharacterSelectContents* CharacterSelectTest::Select() const
{
    // Gives null without a contents system, and also when the content is not there or is of
    // another class, because the cast of a null pointer is null.
    return m_pContents != nullptr
               ? dynamic_cast<CharacterSelectContents*>(m_pContents->GetContents(CONTENTS_CHARACTER_SELECT))
               : nullptr;
}

void CharacterSelectTest::SetServerSlots(int nOpen, int nLocked)
{
    m_pConfig->ClearServerList();
    // The total comes first, then the open part: SetServerSlots(2, 1) passes 3 and 2.
    m_pConfig->AddServer(kServerID, L"Alpha", 0, static_cast<int16_t>(nOpen + nLocked), static_cast<int16_t>(nOpen));
}

sGateCharacterEntry CharacterSelectTest::Character(int nSlot, uint32_t nTamerType, const wchar_t* szName,
                                                   uint32_t nPelkoType, int nMapID)
{
    // The levels and the partner's name are fixed, so a default entry appears in the window as
    // "Lv.12 Rin" and "Lv.9 Pip".
    sGateCharacterEntry kEntry;
    kEntry.nSlot = static_cast<uint8_t>(nSlot);
    kEntry.nMapID = static_cast<uint16_t>(nMapID);
    kEntry.nTamerType = nTamerType;
    kEntry.nTamerLevel = 12;
    kEntry.strTamerName = szName;
    kEntry.nPartnerType = nPelkoType;
    kEntry.nPartnerLevel = 9;
    kEntry.strPartnerName = L"Pip";
    return kEntry;
}

void CharacterSelectTest::SendList(GateCharacterList kList)
{
    // The payload is the address of this call's own copy, so a handler may use it only until
    // FireEvent returns.
    g_pGameEventMng->FireEvent(GE_CHARACTER_LIST, &kList);
}

std::unique_ptr<test::LoopbackGameServer> CharacterSelectTest::StartGateServer()
{
    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value. The
    // server must see the session and the access code before the client is pumped until its own
    // session is ready.
    auto pServer = nettest::MakePumpedServer();
    EXPECT_TRUE(net::start(net::KIND_GATE, pServer->Address(), pServer->Port()));
    EXPECT_TRUE(pServer->WaitForSession(kWaitMs));
    test::PeerFrame kAccess;
    EXPECT_TRUE(pServer->WaitForFrameOfType(protocol::TypeAccessCode, kAccess, kWaitMs));
    EXPECT_TRUE(PumpUntil([] { return net::g_pGate != nullptr && net::g_pGate->IsSessionReady(); }));
    return pServer;
}

bool CharacterSelectTest::WasPrinted(int nCode) const
{
    return std::find(m_kMessages.kPrinted.begin(), m_kMessages.kPrinted.end(), nCode) != m_kMessages.kPrinted.end();
}

} // namespace lobbytest
