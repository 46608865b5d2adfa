#pragma once
// Extra evolution exchanges written both as "ExtraExchange.bin" and as the "QV_ExtraEvolution" workbook, for
// the extra evolution table's tests and the start-up's.

#include "client/table/CsExtraEvolutionMng.h"

#include "support/TableFileWriter.h"
#include "support/workbook/WorkbookWriter.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace extra_evolution_data {

using Materials = std::vector<std::pair<int32_t, int32_t>>;

inline void WriteExchange(test::TableFileWriter& kFile, uint32_t nTarget, uint16_t nRule, const Materials& vMain,
                          const Materials& vSub)
{
    kFile.U32(nTarget).U16(0xFFFF).I32(25).U32(1000000).U16(nRule).Count(static_cast<int32_t>(vMain.size()));
    for (const auto& [nId, nCount] : vMain)
        kFile.I32(nId).I32(nCount);
    kFile.Count(static_cast<int32_t>(vSub.size()));
    for (const auto& [nId, nCount] : vSub)
        kFile.I32(nId).I32(nCount);
}

// A sheet row: NPC id, rule, kind, target, value A -1, level 25, price 1000000, the materials.
inline std::vector<test::Cell> ExchangeRow(uint32_t nKey, uint16_t nKind, uint32_t nTarget, uint16_t nRule,
                                           const std::vector<int32_t>& vMain, const Materials& vSub)
{
    std::vector<test::Cell> kRow(29);
    kRow[0] = nKey;
    kRow[1] = nRule;
    kRow[2] = nKind;
    kRow[4] = nTarget;
    kRow[5] = -1;
    kRow[7] = 25;
    kRow[28] = 1000000;
    for (size_t i = 0; i < vMain.size(); ++i)
        kRow[8 + 2 * i] = vMain[i]; // every other column: the empty ones between add nothing
    for (size_t i = 0; i < vSub.size(); ++i) {
        kRow[18 + 2 * i] = vSub[i].first;
        kRow[19 + 2 * i] = vSub[i].second;
    }
    return kRow;
}

inline bool SameExchanges(const std::vector<CsExtraEvolutionMng::sEXCHANGE>& a,
                          const std::vector<CsExtraEvolutionMng::sEXCHANGE>& b)
{
    auto sameMaterial = [](const auto& x, const auto& y) { return x.nId == y.nId && x.nCount == y.nCount; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const auto& x, const auto& y) {
        return x.nTargetId == y.nTargetId && x.nValueA == y.nValueA && x.nRequiredLevel == y.nRequiredLevel &&
               x.nPrice == y.nPrice && x.nMaterialRule == y.nMaterialRule &&
               std::equal(x.vMain.begin(), x.vMain.end(), y.vMain.begin(), y.vMain.end(), sameMaterial) &&
               std::equal(x.vSub.begin(), x.vSub.end(), y.vSub.begin(), y.vSub.end(), sameMaterial);
    });
}

} // namespace extra_evolution_data
