// The message table inside the talk table: message code to title, text and display rule.

#include "client/table/CsTalkMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/FixedText.h"
#include "client/table/TableMessage.h"
#include "client/table/TableSection.h"
#include "client/table/TableText.h"
#include "client/table/TalkCellText.h"

#include <memory>
#include <windows.h>

const CsTalkMng::sMESSAGE* CsTalkMng::FindMessage(int32_t nCode) const
{
    // Codes are signed but the map's keys are unsigned, so a code of -1 is looked up as
    // 4294967295. The loader casts its key in the same way, and the two casts have to stay alike.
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
            // Both texts are terminated before the newline escapes are replaced, so the
            // replacement works on a string with an end even when the stored record filled its
            // whole field.
            TerminateFixedText(kMessage.szTitle);
            TerminateFixedText(kMessage.szText);
            ReplaceNewLineEscape(kMessage.szText);
        });
}

void CsTalkMng::_LoadMessageExcel(const char* szPath)
{
    CsExcelReader kReader;
    if (!kReader.Open(szPath, "QV_Message") || !kReader.SetRow(2))
        return;
    while (kReader.MoveNext()) {
        auto pMessage = std::make_unique<sMESSAGE>();
        const int32_t nCode = kReader.GetSignedInt(1, pMessage->nCode);
        // Code 0 marks a row without a message. It is dropped before any text is read, so it
        // raises no length box.
        if (nCode == 0)
            continue;
        kReader.GetSignedInt(3, pMessage->nType);
        kReader.GetSignedInt(5, pMessage->nOption);
        ReadTalkCellText(kReader, 7, 8, pMessage->szTitle, 15, [nCode](int nLength) {
            TableMessageW(MB_OK, L"QV_Message : %d, 의 TitleName 문자열이 너무 깁니다. \n현재길이 : %d / 제한길이 : %d", nCode,
                       nLength, 16);
        });
        ReadTalkCellText(kReader, 9, 10, pMessage->szText, 255, [nCode](int nLength) {
            TableMessageW(MB_OK, L"QV_Message : %d, 의 Eng_Message 문자열이 너무 깁니다. \n현재길이 : %d / 제한길이 : %d", nCode,
                       nLength, 256);
        });
        ReplaceNewLineEscape(pMessage->szText);
        // Only the length matters here: 254 units pass silently, while 255 show the box. Either
        // way the row goes on to be stored with the text already read above.
        if (g_nCountryCode == 102 || g_nCountryCode == 104) {
            // The Korean text of the English services is checked, not stored.
            wchar_t szKorean[CsExcelReader::kCellBufferSize];
            kReader.GetNarrowWText(9, szKorean);
            const size_t nLength = std::wcslen(szKorean);
            if (nLength >= 255)
                TableMessageW(MB_OK, L"QV_Message : %d, 의 Kor_Message 문자열이 너무 깁니다. \n현재길이 : %d / 제한길이 : %d",
                           nCode, static_cast<int>(nLength), 256);
        }
        kReader.GetSignedInt(11, pMessage->nNextCode);
        // Assigning through operator[] lets a later row of the same code replace the earlier one,
        // which is destroyed with its unique_ptr. A pointer got from FindMessage must not be kept
        // across a reload.
        m_mapMessage[static_cast<uint32_t>(nCode)] = std::move(pMessage);
    }
}
