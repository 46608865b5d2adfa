#pragma once
// The one fake of IGameFormulaPlayer: installed for its lifetime (the implementation it replaced is put
// back when it goes), it answers with the player's data the test sets (a level-20 tamer with a level-10
// partner, no equipment, no buffs, play mode 1 by default).

#include "client/shell/formula/IGameFormulaPlayer.h"

#include <cstdint>
#include <map>
#include <vector>

namespace test {

class FakeGameFormulaPlayer final : public IGameFormulaPlayer
{
public:
    FakeGameFormulaPlayer() : m_pReplaced(SetGameFormulaPlayer(this)) {}
    ~FakeGameFormulaPlayer() override { SetGameFormulaPlayer(m_pReplaced); }
    FakeGameFormulaPlayer(const FakeGameFormulaPlayer&) = delete;
    FakeGameFormulaPlayer& operator=(const FakeGameFormulaPlayer&) = delete;

    bool GetTamerLevel(int32_t& nLevel) const override
    {
        nLevel = nTamerLevel;
        return bHasTamer;
    }
    bool GetPartner(uint32_t& nCreatureId, int32_t& nLevel) const override
    {
        nCreatureId = nPartnerId;
        nLevel = nPartnerLevel;
        return bHasPartner;
    }
    bool GetEquipSlot(int nSlot, sEQUIP_SLOT& kSlot) const override
    {
        const auto it = mapSlots.find(nSlot);
        if (it == mapSlots.end())
            return false;
        kSlot = it->second;
        return true;
    }
    void GetBuffList(int nList, std::vector<sBUFF>& vecBuffs) const override
    {
        if (nList >= 0 && nList < kBuffListCount)
            vecBuffs.insert(vecBuffs.end(), avecBuffs[nList].begin(), avecBuffs[nList].end());
    }
    int32_t GetPlayMode() const override { return nPlayMode; }

    // --- answers ---
    bool bHasTamer = true;
    int32_t nTamerLevel = 20;
    bool bHasPartner = true;
    uint32_t nPartnerId = 0;
    int32_t nPartnerLevel = 10;
    std::map<int, sEQUIP_SLOT> mapSlots;  // slots not in the map do not exist
    std::vector<sBUFF> avecBuffs[kBuffListCount];
    int32_t nPlayMode = 1;

private:
    IGameFormulaPlayer* m_pReplaced;
};

} // namespace test
