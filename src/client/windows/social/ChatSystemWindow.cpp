/*
 * Receives notices from the chat model, wraps them into rows and adds them to the panel's list.
 * Notify does nearly all the work: it reads the stream, drops repeats, lets the shared string
 * parser build the rows in the right colour and hands their count to OnRowsAddedEx, which applies
 * the row limit. The layout is loaded before the base class creates the window and saved before
 * the window closes.
 */
#include "client/windows/social/ChatSystemWindow.h"

#include "client/shell/event/ContentsStream.h"
#include "client/shell/option/COptionMng.h"
#include "client/ui/CFont.h"
#include "client/ui/cStringParser.h"
#include "client/windows/social/PartyWindowNotes.h"

namespace {

constexpr int kTextSize = 9;
constexpr float kRed = 0.0f;
constexpr float kGreen = 1.0f;
constexpr float kBlue = 0.53f;
constexpr float kColourScale = 255.0f; // the override's parts are bytes

} // namespace

ChatSystemWindow::ChatSystemWindow()
    : ChatBase(COptionMng::OPTION_CHAT_SYSTEM, {ChatContents::NOTIFY_NOTICE, ChatContents::NOTIFY_NOTICE_DATA})
{
}

ChatSystemWindow::~ChatSystemWindow()
{
    SaveLayout();
    CloseInternal();
    m_kContents.Unbind();
}

void ChatSystemWindow::Create(int nValue)
{
    LoadLayout();
    ChatBase::Create(nValue);
}

void ChatSystemWindow::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    if (nNotifyID != ChatContents::NOTIFY_NOTICE && nNotifyID != ChatContents::NOTIFY_NOTICE_DATA)
        return;
    std::wstring strText;
    kStream.ReadWString(strText);
    const bool bMarkup = party_windows::ReadByte(kStream, 0) != 0;
    const bool bRepeatCheck = party_windows::ReadByte(kStream, 0) != 0;
    int32_t anOverride[3] = {};
    // Just this notification carries three colour parts at the end of its stream.
    if (nNotifyID == ChatContents::NOTIFY_NOTICE_DATA)
        for (int32_t& nPart : anOverride)
            kStream.ReadInt(nPart);
    // Only the first 511 characters are compared, so longer lines that differ after that count as
    // repeats.
    if (bRepeatCheck && strText.substr(0, kLastLineLimit) == m_strLastLine)
        return;
    // Remembered for unchecked lines too, so a checked line is also compared with an unchecked one
    // before it.
    m_strLastLine = strText.substr(0, kLastLineLimit);
    if (g_pStringParser == nullptr || strText.empty())
        return;

    cText::sTEXTINFO kInfo;
    kInfo.Init(CFont::GetSecondFont(), kTextSize, kRed, kGreen, kBlue);
    kInfo.bShadow = 1;
    // Bytes are scaled to the range 0 to 1: 51 becomes 0.2.
    if (nNotifyID == ChatContents::NOTIFY_NOTICE_DATA)
        g_pStringParser->SetColorOverride(static_cast<float>(anOverride[0]) / kColourScale,
                                          static_cast<float>(anOverride[1]) / kColourScale,
                                          static_cast<float>(anOverride[2]) / kColourScale);
    cStringList kNew;
    if (bMarkup)
        g_pStringParser->AddStringList(&kNew, kWrapWidth, strText.c_str(), &kInfo);
    else
        g_pStringParser->AddStringListValue(&kNew, kWrapWidth, strText.c_str(), &kInfo);
    // The parser is shared, so an override left set would colour text parsed later by others.
    g_pStringParser->ClearColorOverride();
    int nAdded = 0;
    while (cString* pRow = kNew.TakeHead()) {
        m_kRows.AddHead(pRow);
        ++nAdded;
    }
    OnRowsAddedEx(nAdded);
}

void ChatSystemWindow::OnRowsAddedEx(int nCount)
{
    TakeNewRows(nCount, kRowLimit, false);
}
