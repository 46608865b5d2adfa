#include "client/table/CsBuffMng.h"

#include "client/table/FixedText.h"
#include "client/table/TableSection.h"

#include <cstring>
#include <memory>

CsBuffMng* g_pBuffMng = nullptr;

const CsBuffMng::sBUFF_INFO* CsBuffMng::FindBuff(uint32_t nID) const
{
    return FindRecord(m_mapBuff, nID & 0xFFFFu);
}

std::string CsBuffMng::GetEffectPath(const sBUFF_INFO& kBuff)
{
    const void* pEnd = std::memchr(kBuff.szEffect, '\0', sizeof kBuff.szEffect);
    const size_t nLength = pEnd ? static_cast<size_t>(static_cast<const char*>(pEnd) - kBuff.szEffect)
                                : sizeof kBuff.szEffect;
    const std::string kEffect(kBuff.szEffect, nLength);
    if (kEffect.empty())
        return kEffect;
    return (kBuff.nClass == kDebuffClass ? "System\\DeBuff\\" : "System\\Buff\\") + kEffect + ".nif";
}

void CsBuffMng::Delete()
{
    ClearRecordMap(m_mapBuff);
}

bool CsBuffMng::_ReadFile(CsTableReader& kReader)
{
    return ReadPlainSection(
        kReader, m_mapBuff, [](const sBUFF_INFO& r) { return r.nID; },
        [](sBUFF_INFO& kBuff) {
            TerminateFixedText(kBuff.szName);
            TerminateFixedText(kBuff.szDesc);
            TerminateFixedText(kBuff.szEffect);
        });
}
