/*
 * Breaks a text into lines of styled pieces by measuring one character after another with the
 * font's face. Characters collect in m_kSegment; a flush puts them into the caller's text record,
 * adds that record to the current line and, at a line end, hands the line to the list and starts a
 * new one. Begin and End frame a parse: Begin allocates the line and saves the record's colour,
 * End flushes what is pending and disposes of the line and the open tags. Plain parses flush
 * through FlushPlain, markup parses through FlushTag, which first writes the open tags into the
 * record.
 */
#include "client/ui/cStringParser.h"

#include "client/ui/cString.h"
#include "client/ui/cStringList.h"
#include "engine/main/scene/NiStencilProperty.h"

#include <cwchar>

cStringParser* g_pStringParser = nullptr;

namespace {

// A numeral's value; any other character counts as 0 (tag numerals are not checked).
int Numeral(wchar_t ch) { return (ch >= L'0' && ch <= L'9') ? ch - L'0' : 0; }

// The length is tested before the character, so a word cut off by the end of the text is a
// mismatch and nothing past nLength is read.
bool Matches(const wchar_t* pText, int nLength, int p, const wchar_t* pWord)
{
    for (int i = 0; pWord[i] != 0; ++i) {
        if (p + i >= nLength || pText[p + i] != pWord[i])
            return false;
    }
    return true;
}

} // namespace

void cStringParser::Create()
{
    if (g_pStringParser == nullptr)
        g_pStringParser = new cStringParser;
}

// The pointer is nulled so that Create can build a new parser later and a second Destroy does
// nothing.
void cStringParser::Destroy()
{
    delete g_pStringParser;
    g_pStringParser = nullptr;
}

// Flushing at 511 leaves at most 510 characters pending, and the cut parse may add three dots:
// 513, within the 515 reserved.
cStringParser::cStringParser() { m_kSegment.reserve(SEGMENT_LIMIT + 4); }

cStringParser::~cStringParser()
{
    if (m_pLine != nullptr) {
        m_pLine->Delete();
        delete m_pLine;
    }
    // This has to happen in the destructor's body, where m_kTagPool is still alive; members are
    // destroyed after it.
    for (sTAG* pTag : m_kTags)
        m_kTagPool.Give(pTag);
}

// Read only when a colour tag is opened: a tag already open keeps its packed colour, and untagged
// text keeps the record's own.
void cStringParser::SetColorOverride(float r, float g, float b)
{
    m_fOverrideRed = r;
    m_fOverrideGreen = g;
    m_fOverrideBlue = b;
    m_bOverride = 1;
}

void cStringParser::ClearColorOverride()
{
    m_fOverrideRed = m_fOverrideGreen = m_fOverrideBlue = 0.0f;
    m_bOverride = 0;
}

// --- the frame of every parse ---

bool cStringParser::Begin(cStringList* pList, cText::sTEXTINFO* pInfo, const wchar_t* pText, int nLimit,
                          bool bMarkup)
{
    // Refusal comes before any member is touched, so the lines recorded by an earlier parse stay
    // readable. Once this answers true the caller must reach End, which disposes of the line
    // allocated below.
    if (pList == nullptr || pInfo == nullptr || pInfo->pFont == nullptr || !pInfo->pFont->IsCreated() ||
        pText == nullptr || pText[0] == 0)
        return false;
    // The record is kept by pointer: flushes write its text, and tags its colour and bold level.
    // The base values saved here are what CloseTag restores.
    m_pInfo = pInfo;
    m_pList = pList;
    m_fBaseRed = pInfo->fRed;
    m_fBaseGreen = pInfo->fGreen;
    m_fBaseBlue = pInfo->fBlue;
    m_nLimit = nLimit;
    // Starts at 0 so that spaces opening the first line are kept.
    m_bLineBroken = 0;
    m_pLine = new cString;
    m_nLineWidth = 0;
    m_kSegment.clear();
    m_hFace = pInfo->pFont->GetFace(pInfo->nFontSize);
    if (bMarkup)
        m_nBaseBold = pInfo->nBoldLevel;
    return true;
}

void cStringParser::End(bool bMarkup)
{
    // Pending characters go first, while m_kTags is still filled; a tag opened since the last
    // flush has not reached the record yet.
    if (!m_kSegment.empty()) {
        const int nLimit = m_nLimit;
        if (bMarkup)
            FlushTag(false);
        else
            FlushPlain(false);
        m_nLimit = nLimit;
    }
    // A line without elements is left over when the text ended right at a break; it is freed
    // instead of showing as an empty line.
    if (m_pLine->GetElementCount() == 0) {
        delete m_pLine;
    } else {
        m_pList->AddTail(m_pLine);
        if (m_bRecordLines)
            m_kLineTexts.push_back(m_kLineText);
    }
    m_pLine = nullptr;
    for (sTAG* pTag : m_kTags)
        m_kTagPool.Give(pTag);
    m_kTags.clear();
    m_bRecordLines = false;
}

bool cStringParser::Fits(wchar_t ch, int nWidth) const
{
    // An exact fit counts as fitting: at width 100 with 92 used, an advance of 8 stays on the line
    // and one of 9 does not.
    return m_nLineWidth + cText::GetCharAdvance(m_hFace, ch) <= nWidth;
}

void cStringParser::AppendChar(wchar_t ch, bool bKeepSpace, bool bMarkup)
{
    // The segment stays empty while spaces are dropped, so a whole run of them goes, after a line
    // feed as well as after a wrap. They add nothing to the line width.
    if (ch == L' ' && !bKeepSpace && m_kSegment.empty() && m_bLineBroken != 0)
        return;
    m_kSegment.push_back(ch);
    m_nLineWidth += cText::GetCharAdvance(m_hFace, ch);
    // The line goes on after this flush: m_nLineWidth keeps counting, and the flush clears
    // m_bLineBroken, so a space opening the next segment is kept.
    if (static_cast<int>(m_kSegment.size()) < SEGMENT_LIMIT)
        return;
    // A full segment is drawn as it stands; it does not count against the caller's segment limit.
    const int nLimit = m_nLimit;
    if (bMarkup)
        FlushTag(false);
    else
        FlushPlain(false);
    m_nLimit = nLimit;
}

// Answers whether the parse may go on. With a limit of 2 the first flush leaves 1 and answers
// true, the second leaves 0 and answers false; a negative limit never counts down.
bool cStringParser::CountSegment()
{
    if (m_nLimit < 0)
        return true;
    const bool bGoOn = m_nLimit != 1;
    --m_nLimit;
    return bGoOn;
}

// The list owns the finished line from here on. A new one is made at once because the flushes use
// m_pLine without a null check.
void cStringParser::BreakLine()
{
    m_pList->AddTail(m_pLine);
    m_pLine = new cString;
    m_nLineWidth = 0;
}

// --- plain segments ---

void cStringParser::AddSegment(int nOffsetX, int nOffsetY)
{
    // With 256 the text shows only where the stencil buffer already holds 1, so the mask must be
    // drawn before it. Any other non-zero value adds no text.
    switch (m_pList->GetFlags() & cStringList::STENCIL_MASK) {
    case 0:
        m_pLine->AddText(m_pInfo, nOffsetX, nOffsetY);
        break;
    case 256: {
        NiStencilPropertyPtr spStencil = new NiStencilProperty;
        spStencil->SetStencilOn(true);
        spStencil->SetStencilFunction(NiStencilProperty::TEST_EQUAL);
        spStencil->SetStencilReference(1);
        m_pLine->AddTextStencil(spStencil, m_pInfo, nOffsetX, nOffsetY);
        break;
    }
    default:
        break;
    }
}

void cStringParser::AddPlainText(bool bEmpty)
{
    switch (m_pList->GetFlags() & cStringList::OFFSET_MASK) {
    case 0:
        AddSegment(0, 0);
        break;
    case 16:
        // Each element already in the line moves the new text 4 further left: the first gets 0,
        // the third -8.
        AddSegment(-4 * m_pLine->GetElementCount(), -m_pInfo->GetBaseline());
        break;
    case 32:
        if (!bEmpty)
            AddSegment(0, 4);
        break;
    default:
        break;
    }
}

// At a line end an empty segment becomes one space, so the line gets a text element. Without a
// line end an empty segment is neither added nor counted against the limit.
bool cStringParser::FlushPlain(bool bLineEnd)
{
    if (m_kSegment.empty()) {
        if (!bLineEnd)
            return true;
        m_kSegment = L" ";
    }
    m_pInfo->SetText(m_kSegment);
    AddPlainText(false);
    if (bLineEnd)
        BreakLine();
    m_bLineBroken = bLineEnd ? 1 : 0;
    m_kSegment.clear();
    return CountSegment();
}

// Adds an empty text instead of a space. It clears m_kSegment without drawing it, so call it only
// when nothing is pending.
bool cStringParser::EndLinePlain(bool bLineEnd)
{
    m_pInfo->SetText(L"");
    AddPlainText(true);
    if (bLineEnd)
        BreakLine();
    m_bLineBroken = bLineEnd ? 1 : 0;
    m_kSegment.clear();
    return CountSegment();
}

// --- plain parses ---

void cStringParser::ParsePlain(cStringList* pList, int nWidth, const wchar_t* pText, cText::sTEXTINFO* pInfo,
                               int nLimit, bool bCut)
{
    if (!Begin(pList, pInfo, pText, nLimit, false))
        return;
    const int nLength = static_cast<int>(std::wcslen(pText));
    for (int i = 0; i < nLength; ++i) {
        const wchar_t ch = pText[i];
        if (ch == L'\n') {
            if (!(m_kSegment.empty() ? EndLinePlain(true) : FlushPlain(true)))
                break;
            // A line feed as the last character has just opened a new line; the empty text gives
            // it an element, without which End would delete it.
            if (i == nLength - 1 && !EndLinePlain(false))
                break;
            continue;
        }
        if (!Fits(ch, nWidth)) {
            // The dots are not measured, so the line may be wider than nWidth by their width.
            // Nothing pending means no dots.
            if (bCut) {
                if (!m_kSegment.empty()) {
                    m_kSegment += L"...";
                    FlushPlain(false);
                }
                break;
            }
            // The character is appended after the break without a second test, so one wider than
            // nWidth still gets placed and the loop moves on.
            if (!FlushPlain(true))
                break;
        }
        AppendChar(ch, false, false);
    }
    End(false);
}

void cStringParser::AddStringListValue(cStringList* pList, int nWidth, const wchar_t* pText,
                                       cText::sTEXTINFO* pInfo, int nLimit)
{
    ParsePlain(pList, nWidth, pText, pInfo, nLimit, false);
}

void cStringParser::AddStringListCut(cStringList* pList, int nWidth, const wchar_t* pText, cText::sTEXTINFO* pInfo,
                                     int nLimit)
{
    ParsePlain(pList, nWidth, pText, pInfo, nLimit, true);
}

// Expects an empty list, because the first line is read back from it. With the suffix "..." a text
// wrapped into "abcd" and "ef" leaves "abcd..." in the record. The suffix needs a second line, so
// a limit of 1 never brings it.
void cStringParser::CutText(const wchar_t* pSuffix, cStringList* pList, int nWidth, const wchar_t* pText,
                            cText::sTEXTINFO* pInfo, int nLimit)
{
    if (pList == nullptr)
        return;
    AddStringListValue(pList, nWidth, pText, pInfo, nLimit);
    const cString* pFirst = pList->GetString(0);
    if (pInfo == nullptr || pFirst == nullptr)
        return;
    const auto* pElement = static_cast<const cString::sTEXT*>(pFirst->FindElementByType(cString::TEXT));
    if (pElement == nullptr)
        return;
    pInfo->SetText(pElement->m_kText.GetInfo().szText);
    if (pList->GetSize() > 1)
        pInfo->AddText(pSuffix);
}

void cStringParser::AppendStringList(cStringList* pList, int nWidth, const wchar_t* pText, cText::sTEXTINFO* pInfo)
{
    if (!Begin(pList, pInfo, pText, NO_LIMIT, false))
        return;
    if (pList->GetSize() > 0) {
        cString* pLast = pList->GetLastString();
        bool bContinue = true;
        if (pLast->GetElementCount() > 0) {
            const cString::sELEMENT* pTail = pLast->GetElements().back();
            if (pTail->GetType() == cString::TEXT) {
                const std::wstring& kString = static_cast<const cString::sTEXT*>(pTail)->m_kText.GetInfo().szText;
                // The parses consume line feeds but keep a carriage return as a character, so a
                // line can end in one. An empty or non-text tail is continued.
                bContinue = kString.empty() || (kString.back() != L'\n' && kString.back() != L'\r');
            }
        }
        if (bContinue) {
            // The line made by Begin is replaced by the list's last one. TakeTail unlinks it,
            // since the next break or End adds it again and it would otherwise be in the list
            // twice.
            delete m_pLine;
            m_pLine = pLast;
            pList->TakeTail();
        }
    }
    const int nLength = static_cast<int>(std::wcslen(pText));
    for (int i = 0; i < nLength; ++i) {
        const wchar_t ch = pText[i];
        if (ch == L'\n') {
            // The result can be ignored: with NO_LIMIT CountSegment always answers true.
            FlushPlain(true);
            continue;
        }
        if (!Fits(ch, nWidth))
            FlushPlain(true);
        AppendChar(ch, true, false);
    }
    End(false);
}

void cStringParser::AddStringListMail(cStringList* pList, int nWidth, const wchar_t* pText, cText::sTEXTINFO* pInfo)
{
    if (!Begin(pList, pInfo, pText, NO_LIMIT, false))
        return;
    const int nLength = static_cast<int>(std::wcslen(pText));
    int i = 0;
    while (i < nLength) {
        const wchar_t ch = pText[i];
        // The ">" must stand exactly at i + 5, so a sign uses up one of the three places; the
        // length test comes first to keep these reads inside the text.
        if (ch == L'&' && i + 5 < nLength && pText[i + 1] == L'<' && pText[i + 5] == L'>') {
            // The blank's width: an optional sign and the numerals from i + 2, up to the ">".
            int p = i + 2;
            bool bNegative = false;
            if (pText[p] == L'-' || pText[p] == L'+')
                bNegative = pText[p++] == L'-';
            int n = 0;
            while (p < i + 5 && pText[p] >= L'0' && pText[p] <= L'9')
                n = n * 10 + (pText[p++] - L'0');
            if (bNegative && n != 0) {
                ++i;  // not a code: the "&" is dropped and the "<" read as text
                continue;
            }
            m_pLine->AddBlank(n);
            i += 7;
            continue;
        }
        if (ch == L'\t') {
            m_pLine->TailAddSizeX(40);
            ++i;
            continue;
        }
        if (ch == L'\n') {
            FlushPlain(true);
            ++i;
            continue;
        }
        if (ch == L'`') {
            // Two grave accents with eight characters between them are skipped as 10, a single one
            // as 5. The step may pass the end of the text; the loop condition then ends the parse
            // before another read.
            i += (i + 9 < nLength && pText[i + 9] == L'`') ? 10 : 5;
            continue;
        }
        if (!Fits(ch, nWidth))
            FlushPlain(true);
        AppendChar(ch, false, false);
        ++i;
    }
    End(false);
}

// --- markup ---

bool cStringParser::FlushTag(bool bLineEnd)
{
    // Returns before the line break too, so a break needs pending characters; ParseMarkup supplies
    // a space where an empty line must stay.
    if (m_kSegment.empty())
        return true;
    // Tags are applied at the flush, not when read, so the record carries the open colour and bold
    // level exactly when the text is added.
    for (const sTAG* pTag : m_kTags) {
        if (pTag->nType == TAG_COLOR) {
            m_pInfo->fRed = static_cast<float>((pTag->uValue >> 16) & 0xFF) / 255.0f;
            m_pInfo->fGreen = static_cast<float>((pTag->uValue >> 8) & 0xFF) / 255.0f;
            m_pInfo->fBlue = static_cast<float>(pTag->uValue & 0xFF) / 255.0f;
        } else if (pTag->nType == TAG_BOLD) {
            m_pInfo->nBoldLevel = static_cast<int>(pTag->uValue);
        }
    }
    m_pInfo->SetText(m_kSegment);
    m_pLine->AddText(m_pInfo, 0, 0);
    if (m_bRecordLines)
        m_kLineText += m_kSegment;
    if (bLineEnd) {
        BreakLine();
        if (m_bRecordLines) {
            m_kLineTexts.push_back(m_kLineText);
            m_kLineText.clear();
        }
    }
    m_bLineBroken = bLineEnd ? 1 : 0;
    m_kSegment.clear();
    return CountSegment();
}

// The flush comes first so that the characters before the closing tag still get its style. Without
// an open tag of this type nothing else happens. The early return is needed because erase
// invalidates the iterator.
void cStringParser::CloseTag(int nType)
{
    FlushTag(false);
    for (auto it = m_kTags.begin(); it != m_kTags.end(); ++it) {
        if ((*it)->nType != nType)
            continue;
        m_kTagPool.Give(*it);
        m_kTags.erase(it);
        if (nType == TAG_COLOR) {
            m_pInfo->fRed = m_fBaseRed;
            m_pInfo->fGreen = m_fBaseGreen;
            m_pInfo->fBlue = m_fBaseBlue;
        } else {
            m_pInfo->nBoldLevel = m_nBaseBold;
        }
        return;
    }
}

// Earlier characters are flushed in the old style, then the open tag of the same type is closed.
// The new tag is linked last, or CloseTag would remove it at once.
void cStringParser::OpenTag(int nType, uint32_t uValue)
{
    FlushTag(false);
    sTAG* pTag = m_kTagPool.Take();
    pTag->nType = nType;
    pTag->uValue = uValue;
    CloseTag(nType);
    m_kTags.push_back(pTag);
}

int cStringParser::ParseTag(const wchar_t* pText, int nLength, int p)
{
    if (p + 1 >= nLength || pText[p] != L'@' || pText[p + 1] != L'<')
        return 0;
    if (p + 2 < nLength && pText[p + 2] == L'/') {
        if (Matches(pText, nLength, p + 3, L"tc>")) {
            CloseTag(TAG_COLOR);
            return 6;
        }
        if (Matches(pText, nLength, p + 3, L"tb>")) {
            CloseTag(TAG_BOLD);
            return 6;
        }
        return 0;
    }
    // The last test wants a character after the tag, so an opening tag that ends the text is shown
    // as text; closing tags are accepted there.
    if (Matches(pText, nLength, p + 2, L"tc:") && p + 9 < nLength) {
        uint32_t auChannel[3];
        if (m_bOverride != 0) {
            auChannel[0] = static_cast<uint32_t>(static_cast<int>(m_fOverrideRed * 255.0f)) & 0xFF;
            auChannel[1] = static_cast<uint32_t>(static_cast<int>(m_fOverrideGreen * 255.0f)) & 0xFF;
            auChannel[2] = static_cast<uint32_t>(static_cast<int>(m_fOverrideBlue * 255.0f)) & 0xFF;
        } else {
            // Spreads 0..9 over 0..255, cutting the fraction: "950" gives 255, 141 and 0, packed
            // as 0xFFFF8D00.
            for (int c = 0; c < 3; ++c)
                auChannel[c] = static_cast<uint32_t>(static_cast<int>(Numeral(pText[p + 5 + c]) * 255 / 9.0));
        }
        OpenTag(TAG_COLOR, 0xFF000000u | (auChannel[0] << 16) | (auChannel[1] << 8) | auChannel[2]);
        return 9;
    }
    if (Matches(pText, nLength, p + 2, L"tb:") && p + 7 < nLength) {
        OpenTag(TAG_BOLD, static_cast<uint32_t>(Numeral(pText[p + 5])));
        return 7;
    }
    return 0;
}

void cStringParser::ParseMarkup(cStringList* pList, int nWidth, const wchar_t* pText, cText::sTEXTINFO* pInfo,
                                bool bLines)
{
    if (!Begin(pList, pInfo, pText, NO_LIMIT, true))
        return;
    m_bRecordLines = bLines;
    if (bLines) {
        m_kLineText.clear();
        m_kLineTexts.clear();
    }
    const int nLength = static_cast<int>(std::wcslen(pText));
    int i = 0;
    while (i < nLength) {
        const wchar_t ch = pText[i];
        const bool bBackslashN = bLines && ch == L'\\' && i + 1 < nLength && pText[i + 1] == L'n';
        if (ch == L'\n' || bBackslashN) {
            if (bLines && m_kSegment.empty())
                m_kSegment = L" ";
            FlushTag(true);
            i += bBackslashN ? 2 : 1;
            continue;
        }
        // Six characters must remain, the length of the shortest tag, "@</tc>".
        if (ch == L'@' && i < nLength - 5 && pText[i + 1] == L'<') {
            bool bTag = false;
            // Takes adjacent tags in one go. Afterwards ch still holds the "@", so the outer loop
            // must start over to read the next character.
            for (int n = ParseTag(pText, nLength, i); n != 0; n = ParseTag(pText, nLength, i)) {
                i += n;
                bTag = true;
            }
            if (bTag)
                continue;  // the loop ends when a tag ended the text
        }
        if (!Fits(ch, nWidth))
            FlushTag(true);
        AppendChar(ch, false, true);
        ++i;
    }
    End(true);
}

void cStringParser::AddStringList(cStringList* pList, int nWidth, const wchar_t* pText, cText::sTEXTINFO* pInfo)
{
    ParseMarkup(pList, nWidth, pText, pInfo, true);
}

void cStringParser::AddStringListTag(cStringList* pList, int nWidth, const wchar_t* pText, cText::sTEXTINFO* pInfo,
                                     int)
{
    ParseMarkup(pList, nWidth, pText, pInfo, false);
}
