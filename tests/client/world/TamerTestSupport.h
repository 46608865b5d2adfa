#pragma once
// Doubles of the tamer and monster tests: the item and monster tables written into the test's folder and installed while it
// lives, and a tamer with an animation, path and effect property that records what it plays.

#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/CsWeatherMng.h"
#include "client/table/cItemData.h"
#include "client/world/characters/CTamer.h"
#include "support/TempDir.h"

#include <cstdint>
#include <vector>

namespace tamer_test {

// The item table ("ItemList.bin") as g_pItemMng while it lives.
class ItemTable
{
public:
    struct sITEM
    {
        int32_t nID;
        int32_t nType; // class × 100 + sub-class
        int32_t nSkillCode = 0;
    };

    explicit ItemTable(const std::vector<sITEM>& kItems);
    // Whole records, for tests that set more of an item than its id and type.
    struct sRECORDS
    {
        std::vector<CsItemMng::sINFO> kItems;
        std::vector<CsItemMng::sXAI_RECORD> kXai = {}; // the per-item requirements
        std::vector<CsItemMng::sTIME_GROUP_RECORD> kTimeGroups = {};
    };
    explicit ItemTable(const sRECORDS& kRecords);
    ~ItemTable();
    ItemTable(const ItemTable&) = delete;
    ItemTable& operator=(const ItemTable&) = delete;

private:
    test::TempDir m_kDir;
    CsItemMng m_kItems;
    CsItemMng* m_pSaved;
    int m_nSavedCountry;
};

// An item record of an id, stack size and type (class × 100 + sub-class); the rest zero.
CsItemMng::sINFO ItemRecord(uint32_t nID, uint16_t nMaxStack, int32_t nType);
// A slot holding units of an item.
cItemData ItemStack(uint32_t nID, uint32_t nCount);

// The monster table ("Monster.bin") with the test's monsters as g_pMonsterMng while it lives.
class MonsterTable
{
public:
    explicit MonsterTable(const std::vector<CsMonsterMng::sINFO>& kMonsters);
    ~MonsterTable();
    MonsterTable(const MonsterTable&) = delete;
    MonsterTable& operator=(const MonsterTable&) = delete;

private:
    test::TempDir m_kDir;
    CsMonsterMng m_kMonsters;
    CsMonsterMng* m_pSaved;
};

// The weather table ("Weather.bin") with one zone of a map as g_pWeatherMng while it lives.
class WeatherTable
{
public:
    struct sPHASE_ROW
    {
        uint32_t nMinutes;
        uint8_t nKind;
        uint8_t nLevel;
    };

    WeatherTable(const CsWeatherMng::sZONE_INFO& kZone, const std::vector<sPHASE_ROW>& kPhases);
    ~WeatherTable();
    WeatherTable(const WeatherTable&) = delete;
    WeatherTable& operator=(const WeatherTable&) = delete;

private:
    test::TempDir m_kDir;
    CsWeatherMng m_kWeather;
    CsWeatherMng* m_pSaved;
};

class TestTamer : public CTamer
{
public:
    explicit TestTamer(uint32_t nIDX = 7, uint32_t nCondition = 0);
    ~TestTamer() override;

    void SetAnimation(int32_t nAniID, float fSpeed) override
    {
        kAnimations.push_back(nAniID);
        CTamer::SetAnimation(nAniID, fSpeed);
    }
    int32_t Render() override
    {
        ++nRenders;
        return CTamer::Render();
    }
    // The model arrived (with the scene root when one is given); null drops it again.
    void MarkLoaded(NiNode* pRoot)
    {
        if (pRoot != nullptr)
            m_pNode->SetNode(pRoot, 0, false);
        else
            m_pNode->Clear();
        m_nLoadState = pRoot != nullptr ? kLoadedState : 0;
    }
    // The tamer holds a pet the test made (null lets it go again).
    void HoldPet(CsC_AvObject* pPet) { m_pPet = pPet; }
    // A part load in flight (true) or done (false).
    void SetLoading(bool bLoading) { AddLoadRequestCount(bLoading ? 1 : -1); }

    std::vector<int32_t> kAnimations;
    int32_t nRenders = 0;
};

} // namespace tamer_test
