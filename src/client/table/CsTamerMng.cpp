#include "client/table/CsTamerMng.h"

#include "client/table/FixedText.h"
#include "client/table/TableSection.h"

#include <memory>
#include <string_view>

CsTamerMng* g_pTamerMng = nullptr;

const CsTamerMng::sEMOTION* CsTamerMng::FindEmotionByCommand(const wchar_t* szText, int32_t& nIndex) const
{
    if (szText == nullptr)
        return nullptr;
    const std::wstring_view kText(szText);
    for (const auto& [nID, pEmotion] : m_mapEmotion) {
        if (pEmotion == nullptr)
            continue;
        for (int32_t i = 0; i < pEmotion->nCommandCount; ++i) {
            if (FixedTextView(pEmotion->szCommand[i]) == kText) {
                nIndex = i;
                return pEmotion.get();
            }
        }
    }
    return nullptr;
}

void CsTamerMng::Delete()
{
    ClearRecordMap(m_mapTamer);
    ClearRecordMap(m_mapEmotion);
}

bool CsTamerMng::_ReadFile(CsTableReader& kReader)
{
    const bool bTamers = ReadPlainSection(
        kReader, m_mapTamer, [](const sTAMER& r) { return r.nTamerID; },
        [](sTAMER& kTamer) {
            TerminateFixedText(kTamer.szName);
            TerminateFixedText(kTamer.szNarrow);
            TerminateFixedText(kTamer.szDesc);
            TerminateFixedText(kTamer.szText28);
            TerminateFixedText(kTamer.szText29);
        });
    return bTamers && ReadPlainSection<sEMOTION>(kReader, [this](const sEMOTION& kRecord) {
        if (kRecord.nCommandCount > sEMOTION::kMaxCommands)
            return false; // more commands than the record has
        auto pEmotion = std::make_unique<sEMOTION>(kRecord);
        TerminateFixedText(pEmotion->szName);
        for (auto& szCommand : pEmotion->szCommand)
            TerminateFixedText(szCommand);
        m_mapEmotion[static_cast<uint32_t>(kRecord.nEmotionID)] = std::move(pEmotion);
        return true;
    });
}
