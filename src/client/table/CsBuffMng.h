#pragma once
// The buff table: one record per buff and debuff (name, description, class, values and the name of its
// visual effect), looked up by its 16-bit id.
//
// File "Buff.bin": one plain section of sBUFF_INFO, keyed by the uint16 id at offset 0; a later record
// of an id replaces the earlier one.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CsBuffMng : public CsTableBase {
public:
    // Class value of a debuff.
    static constexpr uint16_t kDebuffClass = 2;

    struct sBUFF_INFO {
        uint16_t nID;            // the key
        wchar_t szName[64];
        wchar_t szDesc[128];     // may hold line feeds
        uint16_t nCol5;
        uint16_t nClass;         // kDebuffClass for a debuff
        uint16_t nCol8;
        uint16_t nCol10;
        uint16_t nCol12;
        uint16_t nGroup;         // the player data compares it between buffs
        uint16_t nPad398;
        int32_t nCol14;
        int32_t nCol15;
        uint8_t nCol17Flag;      // 1 when workbook column 17 is not 0
        char szEffect[64];       // effect file name without folder or extension; empty: no visual effect
        uint8_t nPad473;
        uint16_t nCol23;

        // The buff type by its class: 1 buff, 2 debuff, 3 system effect.
        uint16_t GetBuffType() const { return nClass; }
        // The skill whose effect entries describe the buff (column 14); 0 for none.
        int32_t GetSkillCode() const { return nCol14; }
        // How strongly a stunning debuff holds its carrier (column 12).
        uint16_t GetHoldLevel() const { return nCol12; }
    };

    // The buff of the id's low 16 bits, or null.
    const sBUFF_INFO* FindBuff(uint32_t nID) const;
    // Every buff by id.
    const CsRecordMap<sBUFF_INFO>& GetBuffMap() const { return m_mapBuff; }

    // The effect file of a buff: "System\DeBuff\<effect>.nif" for a debuff, "System\Buff\<effect>.nif"
    // otherwise; empty when the buff has no effect name.
    static std::string GetEffectPath(const sBUFF_INFO& kBuff);

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "Buff.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    // Workbook "QV_Buff", sheet "Buff_Code", two header rows; a row whose id (column 1) has zero low 16
    // bits is skipped. Name and description by country; "\n" in the description becomes a line feed.
    bool _LoadExcel() override;

private:
    CsRecordMap<sBUFF_INFO> m_mapBuff;
};

static_assert(sizeof(CsBuffMng::sBUFF_INFO) == 476);
static_assert(offsetof(CsBuffMng::sBUFF_INFO, szName) == 2);
static_assert(offsetof(CsBuffMng::sBUFF_INFO, szDesc) == 130);
static_assert(offsetof(CsBuffMng::sBUFF_INFO, nCol5) == 386);
static_assert(offsetof(CsBuffMng::sBUFF_INFO, nClass) == 388);
static_assert(offsetof(CsBuffMng::sBUFF_INFO, nCol12) == 394);
static_assert(offsetof(CsBuffMng::sBUFF_INFO, nGroup) == 396);
static_assert(offsetof(CsBuffMng::sBUFF_INFO, nCol14) == 400);
static_assert(offsetof(CsBuffMng::sBUFF_INFO, nCol15) == 404);
static_assert(offsetof(CsBuffMng::sBUFF_INFO, nCol17Flag) == 408);
static_assert(offsetof(CsBuffMng::sBUFF_INFO, szEffect) == 409);
static_assert(offsetof(CsBuffMng::sBUFF_INFO, nCol23) == 474);

extern CsBuffMng* g_pBuffMng;
