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
    return ReadPlainSection(
        kReader, m_mapMessage, [](const sMESSAGE& r) { return r.nCode; },
        [](sMESSAGE& kMessage) {
            TerminateFixedText(kMessage.szTitle);
            TerminateFixedText(kMessage.szText);
            ReplaceNewLineEscape(kMessage.szText);
        });
}
