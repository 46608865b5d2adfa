#include "client/table/CsTalkMng.h"

#include "client/table/FixedText.h"
#include "client/table/TableSection.h"
#include "client/table/TableText.h"

#include <cstdlib>
#include <iterator>
#include <vector>

CsTalkMng* g_pTalkMng = nullptr;

const CsTalkMng::sTALK* CsTalkMng::FindTalk(int32_t nSituation) const
{
    return FindRecord(m_mapTalk, static_cast<uint32_t>(nSituation));
}

const CsTalkMng::sEVENT_TALK* CsTalkMng::FindEventTalk(int32_t nID) const
{
    return FindRecord(m_mapEventTalk, static_cast<uint32_t>(nID));
}

const wchar_t* CsTalkMng::GetRandomPelkoTip() const
{
    if (m_mapPelkoTip.empty())
        return nullptr;
    // The n-th tip rather than the tip keyed n: the file's keys need not run from 0 without gaps.
    auto it = m_mapPelkoTip.begin();
    std::advance(it, static_cast<size_t>(std::rand()) % m_mapPelkoTip.size());
    return it->second ? it->second->szText : nullptr;
}

const CsTalkMng::sTIP* CsTalkMng::GetRandomTip(int32_t nBound) const
{
    // Drawn among the tips that qualify, so the draw always ends, whatever keys the file holds.
    std::vector<const sTIP*> vecCandidates;
    for (const auto& [nKey, pTip] : m_mapTip)
        if (pTip != nullptr && pTip->nLevel < nBound)
            vecCandidates.push_back(pTip.get());
    if (vecCandidates.empty())
        return nullptr;
    return vecCandidates[static_cast<size_t>(std::rand()) % vecCandidates.size()];
}

void CsTalkMng::Delete()
{
    ClearRecordMap(m_mapTalk);
    ClearRecordMap(m_mapEventTalk);
    DeleteMessages();
    ClearRecordMap(m_mapPelkoTip);
    ClearRecordMap(m_mapTip);
}

bool CsTalkMng::_ReadFile(CsTableReader& kReader)
{
    return ReadKeyedRecords(kReader, m_mapTalk,
                            [](sTALK& r) {
                                TerminateFixedText(r.szCommon);
                                TerminateFixedText(r.szSituation);
                            }) &&
           ReadKeyedRecords(kReader, m_mapEventTalk, [](sEVENT_TALK& r) { TerminateFixedText(r.szText); }) &&
           _ReadMessageSection(kReader) &&
           ReadKeyedRecords(kReader, m_mapPelkoTip,
                            [](sPELKO_TIP& r) {
                                TerminateFixedText(r.szText);
                                ReplaceNewLineEscape(r.szText);
                            }) &&
           ReadKeyedRecords(kReader, m_mapTip, [](sTIP& r) { TerminateFixedText(r.szText); });
}
