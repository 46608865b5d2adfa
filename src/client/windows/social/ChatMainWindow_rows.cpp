/*
 * Turns a chat line from the notification stream into wrapped rows and later finds the speaker
 * again from a click on one of them. AddLine stores the speaker's name as a data element inside
 * each row, and WhisperAt reads it back from the drawn row under the cursor, so no separate table
 * of names has to follow the rows. Rows carry their chat kind too, and filters hide rows instead
 * of deleting them, which is why RecountRows has to size the scroll range by the rows shown.
 */
#include "client/windows/social/ChatMainWindow.h"

#include "client/shell/event/ContentsStream.h"
#include "client/ui/CCursor.h"
#include "client/ui/CFont.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/social/PartyWindowNotes.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamerUser.h"

#include <bit>
#include <string>

namespace {

constexpr int kIconSize = 14;
constexpr int kBackX = -5;
constexpr int kBackY = -2;
constexpr int kStylesWithItem[] = {1, 3};
// Kinds whose lines start no whisper: notices, system, speaker and guild lines, developer notes.
constexpr int32_t kUnclickableKinds[] = {ChatContents::KIND_NOTICE,        ChatContents::KIND_SYSTEM,
                                         ChatContents::KIND_SPEAKER,       ChatContents::KIND_GUILD_RANKING,
                                         ChatContents::KIND_GUILD_NOTICE,  ChatContents::KIND_DEVELOPER};

// False while the own character or its name is not available, so a line then counts as another
// player's.
bool IsOwnName(const std::wstring& strName)
{
    CsC_AvObject* pOwn = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
    const wchar_t* szOwn = pOwn != nullptr ? pOwn->GetName() : nullptr;
    return szOwn != nullptr && strName == szOwn;
}

// Reinterprets the integer's bits and does not convert its value: 1065353216 (0x3F800000) reads as
// 1.0.
float ReadFloat(ContentsStream& kStream)
{
    int32_t nBits = 0;
    kStream.ReadInt(nBits);
    return std::bit_cast<float>(nBits);
}

} // namespace

void ChatMainWindow::AddLine(ContentsStream& kStream)
{
    // The reads must keep this order, as the stream has no field names: shadow, wrap width, three
    // colour parts, kind, extra value, text.
    const int32_t nShadow = party_windows::ReadByte(kStream, 0);
    int32_t nWidth = 0;
    kStream.ReadInt(nWidth);
    const float r = ReadFloat(kStream);
    const float g = ReadFloat(kStream);
    const float b = ReadFloat(kStream);
    int32_t nKind = 0;
    int32_t nExtra = 0;
    kStream.ReadInt(nKind);
    kStream.ReadInt(nExtra);
    std::wstring strText;
    kStream.ReadWString(strText);
    if (g_pStringParser == nullptr || strText.empty())
        return;
    const std::wstring strSpeaker = ChatContents::GetSpeakerName(strText.c_str(), nKind);

    cText::sTEXTINFO kInfo;
    kInfo.Init(CFont::GetSecondFont(), 9, r, g, b);
    kInfo.bShadow = nShadow != 0 ? 1 : 0;
    cStringList kNew;
    g_pStringParser->AddStringListValue(&kNew, nWidth, strText.c_str(), &kInfo);

    // A row is clickable when the speaker is someone else and the kind is not in the list; one
    // match is enough to rule it out.
    bool bClickable = !IsOwnName(strSpeaker);
    for (int32_t nUnclickable : kUnclickableKinds)
        bClickable = bClickable && nKind != nUnclickable;
    const bool bMegaphone = nKind >= ChatContents::KIND_MEGAPHONE_FIRST && nKind <= ChatContents::KIND_MEGAPHONE_LAST;
    // The style is the kind's distance from the first megaphone kind and indexes m_akMegaphone, so
    // the kind range may not span more than kMegaphoneStyles values.
    const int nStyle = bMegaphone ? nKind - ChatContents::KIND_MEGAPHONE_FIRST : 0;

    int nAdded = 0;
    bool bFirst = true;
    while (kNew.GetSize() > 0) {
        cString* pRow = kNew.TakeHead();
        pRow->SetValue(nKind);
        if (bMegaphone) {
            if (bFirst) {
                for (int nItemStyle : kStylesWithItem) {
                    if (nStyle != nItemStyle)
                        continue;
                    // kInfo is reused here just to measure the speaker's name, whose width is
                    // passed on for the icon; the text rows were already built from it. The last
                    // decimal digit of nExtra is dropped: 12345 gives 1234.
                    kInfo.SetText(strSpeaker);
                    pRow->AddIcon(kIconSize, kIconSize, kItemIconKind, nExtra / 10, 0, kInfo.GetTextWidth(), 0);
                }
                // Zero width keeps the sprite from shifting the elements after it.
                pRow->AddSprite(GetMegaphoneIcon(nStyle), kMegaphoneIconX, 0)->m_nWidth = 0;
            }
            // The background goes first, so that it lies under the text and moves nothing.
            pRow->AddSprite(GetMegaphoneBack(nStyle), kBackX, kBackY)->m_nWidth = 0;
            pRow->MoveLastToFront();
        }
        // Each wrapped row gets the name, so a click on a continuation row works as well.
        if (bClickable)
            pRow->AddData(0, strSpeaker.c_str(), ChatContents::kSpeakerLimit);
        // The list holds the newest row at its head. A line wrapped into A and B is stored as B,
        // A, so B ends up nearest the bottom.
        m_kRows.AddHead(pRow);
        ++nAdded;
        bFirst = false;
    }
    OnRowsAdded(nAdded);
}

void ChatMainWindow::OnRowsAdded(int nCount)
{
    TakeNewRows(nCount, kRowLimit, true);
}

bool ChatMainWindow::IsRowShown(const cString& kRow) const
{
    // Without a chat model there are no filters to ask, and each row counts as shown.
    return m_kContents == nullptr || !m_kContents->IsFiltered(kRow.m_anTag[0], true);
}

void ChatMainWindow::RecountRows()
{
    if (m_pScrollBar == nullptr)
        return;
    int nShown = 0;
    for (const cString* pRow : m_kRows.GetList())
        nShown += IsRowShown(*pRow) ? 1 : 0;
    // Position and newest state are taken before SetRange, while they still describe the old
    // range. A reader at position 20 is left there if the new maximum is 30, but goes to the
    // newest row if it is 12.
    const bool bAtNewest = !m_pScrollBar->IsActive() || m_pScrollBar->GetCurPos() == m_pScrollBar->GetMaxPos();
    const int nPos = m_pScrollBar->GetCurPos();
    m_pScrollBar->SetRange(0, nShown);
    if (bAtNewest || m_pScrollBar->GetMaxPos() < nPos)
        ScrollToNewest();
}

void ChatMainWindow::WhisperAt(CsPoint kPos)
{
    (void)kPos;
    if (g_pGameInput == nullptr || !g_pGameInput->IsCtrlDown() || g_pCursor == nullptr || m_kContents == nullptr)
        return;
    for (const sDRAWN_ROW& kRow : DrawnRows()) {
        if (g_pCursor->CheckClickBox(kRow.ptPos.x, kRow.ptPos.y, kRowWidth, kRowHeight) == CCursor::OUTSIDE)
            continue;
        const auto* pData =
            static_cast<const cString::sDATA_STR*>(kRow.pRow->FindElementByType(cString::DATA_STR));
        // A row without a name, such as a notice or the player's own line, starts nothing.
        if (pData != nullptr)
            m_kContents->SetChatMode(ChatContents::KIND_WHISPER, pData->m_szText, true);
        // The first row under the cursor ends the search, with or without a name.
        return;
    }
}
