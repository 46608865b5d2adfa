#pragma once
// The character selection screen's set-up over the lobby fixture: the character manager (its models are
// observed through it), the map list, creature and seal tables written by the table writer, the account
// on server 7 ("Alpha") with the configuration's slot counts, and a loopback gate server on request.

#include "LobbyTestSupport.h"

#include "client/lobby/CharacterSelectContents.h"
#include "client/network/GatePayloads.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsZavoViruziMng.h"
#include "client/world/characters/CCharMng.h"

#include <memory>
#include <string>

namespace lobbytest {

constexpr int kServerID = 7;
constexpr int kTownMap = 3;        // in the map list as "Town"
constexpr uint32_t kBigPelko = 31010;   // the creature table's size factor 1.3
constexpr uint32_t kPlainPelko = 31011; // no size factor
constexpr uint32_t kPetLeader = 45;     // a seal leader whose model is kPetModel
constexpr uint32_t kPetModel = 52001;   // the first seal of that model shows at 150 %

class CharacterSelectTest : public LobbyTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    CharacterSelectContents* Select() const;
    // Server 7 in the configuration with nOpen + nLocked slots, nLocked of them locked.
    void SetServerSlots(int nOpen, int nLocked);
    // A list entry with a character (tamer type 0: none).
    static sGateCharacterEntry Character(int nSlot, uint32_t nTamerType, const wchar_t* szName = L"Rin",
                                         uint32_t nPelkoType = kPlainPelko, int nMapID = kTownMap);
    void SendList(GateCharacterList kList);
    // A gate client connected to a loopback server that has seen its access code.
    std::unique_ptr<test::LoopbackGameServer> StartGateServer();
    bool WasPrinted(int nCode) const;

    std::unique_ptr<CCharMng> m_pCharMng;
    CsMapListMng m_kMapList;
    CsPelkoMng m_kPelkos;
    CsZavoViruziMng m_kSeals;

private:
    void LoadTables();

    CsMapListMng* m_pSavedMapList = nullptr;
    CsPelkoMng* m_pSavedPelkos = nullptr;
    CsZavoViruziMng* m_pSavedSeals = nullptr;
    CCharMng* m_pSavedCharMng = nullptr;
};

} // namespace lobbytest
