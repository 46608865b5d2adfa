/*
 * Turns rows given by a test into binary table files in a temporary folder, loads them through the
 * client's own managers and points the global manager pointers at the result. Each table holder
 * keeps the earlier pointer and restores it on destruction, so nested holders must end in reverse
 * order. The event recorder registers its handlers with a manager it owns and copies each payload
 * into its public containers.
 */
#include "support/windows/WindowsTestSupport.h"

#include "support/TableFileWriter.h"

#include "pack/PackPathHash.h"

#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"

#include <cwchar>
#include <filesystem>
#include <fstream>

namespace test {

MessageTable::MessageTable(const std::vector<MessageRow>& kRows)
{
    TableFileWriter kFile;
    // The rows belong to the third count; two more zero counts follow them, so five counts are
    // written even for an empty list.
    kFile.Count(0).Count(0).Count(static_cast<int32_t>(kRows.size()));
    for (const MessageRow& kRow : kRows) {
        CsTalkMng::sMESSAGE kMessage{};
        kMessage.nCode = kRow.nCode;
        kMessage.nType = kRow.nType;
        kMessage.nOption = kRow.nSubKind;
        // A longer text is cut one short of the array, where the zero from the empty initialiser
        // ends it.
        std::wcsncpy(kMessage.szTitle, kRow.szTitle, std::size(kMessage.szTitle) - 1);
        std::wcsncpy(kMessage.szText, kRow.szText, std::size(kMessage.szText) - 1);
        kMessage.nNextCode = kRow.nNext;
        kFile.Record(kMessage);
    }
    kFile.Count(0).Count(0);
    const std::filesystem::path kDir = m_kFolder.Path() / "bin";
    std::filesystem::create_directories(kDir);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it.
    std::ofstream(kDir / "Talk.bin", std::ios::binary) << kFile.Str();
    EXPECT_TRUE(m_kTalk.Load(kDir.string().c_str(), FT_FILE)) << "the message table did not load";
    m_pSaved = g_pTalkMng;
    g_pTalkMng = &m_kTalk;
}

MessageTable::~MessageTable()
{
    g_pTalkMng = m_pSaved;
}

UITextTable::UITextTable(const std::vector<sROW>& kRows)
{
    TableFileWriter kFile;
    kFile.Count(static_cast<int32_t>(kRows.size()));
    // A row is stored under the hash of its key, not the key itself.
    for (const sROW& kRow : kRows)
        kFile.U64(PackPathHash(kRow.szKey)).WideText(kRow.szText);
    const std::filesystem::path kDir = m_kFolder.Path() / "bin";
    std::filesystem::create_directories(kDir);
    std::ofstream(kDir / "UIText.bin", std::ios::binary) << kFile.Str();
    EXPECT_TRUE(m_kTexts.Load(kDir.string().c_str(), FT_FILE)) << "the UI text table did not load";
    m_pSaved = g_pUITextMng;
    g_pUITextMng = &m_kTexts;
}

UITextTable::~UITextTable()
{
    g_pUITextMng = m_pSaved;
}

namespace {

std::vector<uint8_t> StreamBytes(void* pPayload)
{
    const auto* pStream = static_cast<const ContentsStream*>(pPayload);
    // Copies the bytes up to the write position, so the record does not depend on the stream's
    // lifetime.
    return std::vector<uint8_t>(pStream->GetData(), pStream->GetData() + pStream->GetWritePos());
}

} // namespace

GameEventRecorder::GameEventRecorder() : m_pEvents(std::make_unique<GameEventMng>())
{
    m_pEvents->AddEvent(GE_SYSTEM_MESSAGE, this, &GameEventRecorder::OnChatLine);
    m_pEvents->AddEvent(GE_CHAT_NOTICE, this, &GameEventRecorder::OnNotice);
    m_pEvents->AddEvent(GE_CHAT_NOTICE_DATA, this, &GameEventRecorder::OnNoticeData);
}

GameEventRecorder::~GameEventRecorder() = default;

void GameEventRecorder::OnChatLine(void* pPayload)
{
    kChatLines.push_back(*static_cast<const sCHAT_MSG*>(pPayload));
}

void GameEventRecorder::OnNotice(void* pPayload)
{
    kStreams[GE_CHAT_NOTICE].push_back(StreamBytes(pPayload));
}

void GameEventRecorder::OnNoticeData(void* pPayload)
{
    kStreams[GE_CHAT_NOTICE_DATA].push_back(StreamBytes(pPayload));
}

} // namespace test
