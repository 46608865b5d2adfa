#pragma once
// Doubles of the equipment and mercenary tests: world hooks that record what the mercenary frames are
// told, a character seam that answers the player's tamer and records its part changes, and partner
// records made for a test.

#include "client/world/WorldHooks.h"
#include "client/world/cCharacterSeam.h"
#include "client/world/sCHAR_INFO.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace world_test {

// Installed while it lives; records every frame update as (slot, base evolution unit).
class PlayerDataHooks : public sWORLD_HOOKS
{
public:
    PlayerDataHooks() : m_pReplaced(SetWorldHooks(this)) {}
    ~PlayerDataHooks() override { SetWorldHooks(m_pReplaced); }
    PlayerDataHooks(const PlayerDataHooks&) = delete;
    PlayerDataHooks& operator=(const PlayerDataHooks&) = delete;

    void SetTactics(int32_t nSlot, uint32_t nBaseEvoUnit) override { kFrames.emplace_back(nSlot, nBaseEvoUnit); }
    bool IsAccessoryBusy() override { return bAccessoryBusy; }
    bool IsInventoryShown() override { return bInventoryShown; }
    void SetInventoryWindowsEnabled(bool bEnable) override { kBagsEnabled.push_back(bEnable); }

    std::vector<std::pair<int32_t, uint32_t>> kFrames;
    bool bAccessoryBusy = false;
    bool bInventoryShown = true;
    std::vector<bool> kBagsEnabled; // each enabling (true) or disabling (false) of the bag windows

private:
    sWORLD_HOOKS* m_pReplaced;
};

// Installed while it lives; answers the given tamer and partner as the player's and records the part
// changes of equipment.
class PlayerDataSeam : public cCharacterSeam
{
public:
    struct sPART
    {
        CsC_AvObject* pTamer;
        uint32_t nItemID;
        int32_t nSlot;
        int32_t nRemaining;
        bool operator==(const sPART&) const = default;
    };

    explicit PlayerDataSeam(CsC_AvObject* pTamer = nullptr, CsC_AvObject* pPartner = nullptr)
        : pPlayerTamer(pTamer), pPlayerPartner(pPartner), m_pReplaced(SetCharacterSeam(this))
    {
    }
    ~PlayerDataSeam() override { SetCharacterSeam(m_pReplaced); }
    PlayerDataSeam(const PlayerDataSeam&) = delete;
    PlayerDataSeam& operator=(const PlayerDataSeam&) = delete;

    CsC_AvObject* GetPlayerTamer() override { return pPlayerTamer; }
    CsC_AvObject* GetPlayerPartner() override { return pPlayerPartner; }
    void ChangeEquipPart(CsC_AvObject* pTamer, uint32_t nItemID, int32_t nSlot, int32_t nRemaining) override
    {
        kParts.push_back({ pTamer, nItemID, nSlot, nRemaining });
    }

    cBuffList* GetBuffList(CsC_AvObject* pObject) override { return pObject == pPlayerPartner ? pPartnerBuffs : nullptr; }
    int32_t GetBattleState(CsC_AvObject*) override { return nBattleState; }
    int32_t GetCurrentAnimation(CsC_AvObject*) override { return nAnimation; }
    bool IsRiding(CsC_AvObject*) override { return bRiding; }
    bool GetPartnerValues(CsC_AvObject* pPartner, sPARTNER_VALUES& kOut) override
    {
        if (!bKnowsValues || pPartner != pPlayerPartner)
            return false;
        kOut = kValues;
        return true;
    }
    sCHAR_INFO* GetStartPartnerRecord() override { return pStartRecord; }
    void RefreshTacticsRecord(CsC_AvObject*, int32_t nIndex, sCHAR_INFO&) override { kRefreshed.push_back(nIndex); }
    bool GetTamerRequirementValues(uint16_t& nSmall, uint32_t& nLarge) override
    {
        if (!bKnowsTamerValues)
            return false;
        nSmall = nTamerSmall;
        nLarge = nTamerLarge;
        return true;
    }

    CsC_AvObject* pPlayerTamer;
    CsC_AvObject* pPlayerPartner;
    std::vector<sPART> kParts;
    bool bKnowsTamerValues = false;
    uint16_t nTamerSmall = 0; // the tamer's values equipment slot 11 is weighed against
    uint32_t nTamerLarge = 0;
    // --- what the partner answers ---
    cBuffList* pPartnerBuffs = nullptr;
    int32_t nBattleState = 0;
    int32_t nAnimation = 901001; // an idle animation
    bool bRiding = false;
    bool bKnowsValues = false;
    sPARTNER_VALUES kValues;
    sCHAR_INFO* pStartRecord = nullptr;
    std::vector<int32_t> kRefreshed; // the records the partner object refreshed

private:
    cCharacterSeam* m_pReplaced;
};

// A zeroed record of a partner: model, base evolution unit and level.
sCHAR_INFO PartnerRecord(uint32_t nModel, uint32_t nBaseEvoUnit, int16_t nLevel = 1);

} // namespace world_test
