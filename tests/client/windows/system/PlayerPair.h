#pragma once
// The player's own tamer and partner with their stat blocks, in a character manager of the test's
// while they live; the test sets their place, level, model, evolution tree and slot states.

#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"

namespace test {

class PlayerPair
{
public:
    class Tamer final : public CTamerUser
    {
    public:
        Tamer() { m_pBaseStat = new sUSER_STAT(this); }
        void Place(float x, float y) { m_vPos = NiPoint3(x, y, 0.0f); }
    };
    class Partner final : public CPelkoUser
    {
    public:
        Partner()
        {
            m_pBaseStat = new sUSER_STAT(this);
            m_nLoadState = kLoadedState;
        }
        void SetCreature(uint32_t nModel, const CsPelkoMng::sINFO* pRecord, const CsEvolutionMng::sEVO_INFO* pTree)
        {
            m_nModelID = nModel;
            m_pTableInfo = pRecord;
            m_pEvolTree = pTree;
        }
        void SetSlotWord(int nSlot, uint32_t nState) { m_anSlotState[nSlot] = nState; }
        void SetRide(bool bRide) { m_nRideState = bRide ? RIDE_ON : RIDE_OFF; }
        void SetBattleState(int32_t nState) { m_nBattleState = nState; }
        void Place(float x, float y) { m_vPos = NiPoint3(x, y, 0.0f); }
    };

    PlayerPair() : m_pSaved(g_pCharMng)
    {
        g_pCharMng = &m_kManager;
        m_kManager.SetMyTamer(&kTamer);
        m_kManager.SetMyPelko(0, &kPartner);
    }
    ~PlayerPair()
    {
        m_kManager.SetMyTamer(nullptr);
        m_kManager.SetMyPelko(0, nullptr);
        g_pCharMng = m_pSaved;
    }
    PlayerPair(const PlayerPair&) = delete;
    PlayerPair& operator=(const PlayerPair&) = delete;

    Tamer kTamer;
    Partner kPartner;

private:
    CCharMng m_kManager;
    CCharMng* m_pSaved;
};

} // namespace test
