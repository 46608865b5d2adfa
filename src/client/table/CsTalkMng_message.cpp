// The message table inside the talk table: message code to title, text and display rule.

#include "client/table/CsTalkMng.h"

#include "client/table/FixedText.h"
#include "client/table/TableSection.h"
#include "client/table/TableText.h"

#include <memory>

const CsTalkMng::sMESSAGE* CsTalkMng::FindMessage(int32_t nCode) const
{
    return FindRecord(m_mapMessage, static_cast<uint32_t>(nCode));
}

void CsTalkMng::DeleteMessages()
{
    ClearRecordMap(m_mapMessage);
}

bool CsTalkMng::_ReadMessageSection(CsTableReader& kReader)
{
    return ReadPlainSection<sMESSAGE>(kReader, [this](const sMESSAGE& kRecord) {
        auto pMessage = std::make_unique<sMESSAGE>(kRecord);
        TerminateFixedText(pMessage->szTitle);
        TerminateFixedText(pMessage->szText);
        ReplaceNewLineEscape(pMessage->szText);
        m_mapMessage[static_cast<uint32_t>(kRecord.nCode)] = std::move(pMessage); // frees an earlier record
        return true;
    });
}
