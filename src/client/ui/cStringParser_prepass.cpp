// The pre-passes that prepare data-table texts before a parse: the player-name codes and the quest
// progress codes.
#include "client/ui/cStringParser.h"

#include "client/ui/IRichTextHost.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr wchar_t kTamerCode[] = L"#<my_tname>";
constexpr wchar_t kPartnerCode[] = L"#<my_dname>";
// Both codes are 11 characters long, and ExpandNames skips this many for either; a code of another
// length would need its own step.
constexpr int kNameCodeLength = 11;
// The longest piece is a 9-character colour tag and a number of up to 11 characters, 20 and the
// terminator.
constexpr int kPieceSize = 32;

// Writes into a destination that keeps room for its terminator; what does not fit is dropped.
class cOutput
{
public:
    // Needs a size of at least 1, which both callers check. A size of 1 gives a limit of 0: only
    // the terminator is written.
    cOutput(wchar_t* pDst, int nSize) : m_pDst(pDst), m_nLimit(nSize - 1) {}
    bool IsFull() const { return m_nCount >= m_nLimit; }
    int GetCount() const { return m_nCount; }
    int GetLimit() const { return m_nLimit; }
    void Put(wchar_t ch)
    {
        if (!IsFull())
            m_pDst[m_nCount++] = ch;
    }
    // Goes character by character, so a text that does not fit is cut in the middle, not left out.
    void Put(const wchar_t* pText)
    {
        while (*pText != 0)
            Put(*pText++);
    }
    // m_nCount never passes nSize - 1, so the terminator lands inside the destination even when it
    // is full.
    void Finish() { m_pDst[m_nCount] = 0; }

private:
    wchar_t* m_pDst;
    int m_nLimit;
    int m_nCount = 0;
};

// Needs no length: the terminator of pText differs from any character of the word, so the
// comparison stops there.
bool StartsWith(const wchar_t* pText, const wchar_t* pWord)
{
    for (; *pWord != 0; ++pText, ++pWord) {
        if (*pText != *pWord)
            return false;
    }
    return true;
}

bool IsDone(const cStringParser::sCONDITION& kCondition)
{
    return kCondition.nRequired == 0 || kCondition.nCurrent == kCondition.nRequired;
}

// 9 (nothing done, yellow) to 0 (all done, green) of a share; shares outside 0..1 are held to it.
int ProgressColour(double dShare)
{
    // The clamp keeps the result to one numeral, which the colour tag's fixed length depends on. A
    // share of 0.5 gives 4.5, cut to 4, so 5; because of the cut, 0 is reached only at a full
    // share.
    dShare = std::clamp(dShare, 0.0, 1.0);
    return 9 - static_cast<int>(dShare * 9.0);
}

} // namespace

void cStringParser::ExpandNames(wchar_t* pDst, int nDstSize, const wchar_t* pSrc)
{
    if (pDst == nullptr || nDstSize < 1)
        return;
    // Clears the whole destination before the source is read, so the two must not be the same
    // buffer.
    std::fill(pDst, pDst + nDstSize, L'\0');
    cOutput kOut(pDst, nDstSize);
    if (pSrc == nullptr) {
        kOut.Finish();
        return;
    }
    const int nLength = static_cast<int>(std::wcslen(pSrc));
    UI::IRichTextHost& kHooks = UI::GetRichTextHost();
    int i = 0;
    while (i < nLength && !kOut.IsFull()) {
        if (pSrc[i] == L'#' && i + kNameCodeLength <= nLength) {
            const wchar_t* pName = nullptr;
            if (StartsWith(pSrc + i, kTamerCode))
                pName = kHooks.GetTamerName();
            else if (StartsWith(pSrc + i, kPartnerCode))
                pName = kHooks.GetPartnerName();
            // Without a name the "#" is copied below and the rest of the code follows as ordinary
            // characters.
            if (pName != nullptr && pName[0] != 0) {
                const int nNameLength = static_cast<int>(std::wcslen(pName));
                // A name must leave one place free: with a size of 16 the limit is 15, and after
                // 10 characters a name of 4 is copied while one of 5 ends the copy.
                if (kOut.GetCount() + nNameLength >= kOut.GetLimit())
                    break;  // the name would not fit: the copy stops before it
                kOut.Put(pName);
                // Steps over the code in the source only, so a code inside the inserted name is
                // not expanded again.
                i += kNameCodeLength;
                continue;
            }
        }
        kOut.Put(pSrc[i++]);
    }
    kOut.Finish();
}

// With condition 1 at 2 of 4, "%cc1/%mc1" becomes "@<tc:590>2/4@</tc>": the current count opens
// the colour and the required count closes it. The result is meant for a markup parse, as a plain
// one would show the tags.
void cStringParser::ExpandQuestCodes(wchar_t* pDst, int nDstSize, const wchar_t* pSrc,
                                     const std::vector<sCONDITION>& kConditions)
{
    if (pDst == nullptr || nDstSize < 1)
        return;
    cOutput kOut(pDst, nDstSize);
    if (pSrc == nullptr) {
        kOut.Finish();
        return;
    }
    const int nLength = static_cast<int>(std::wcslen(pSrc));
    const int nConditions = static_cast<int>(kConditions.size());
    // The condition a numeral names (counted from 1); null when it names none.
    auto Condition = [&](wchar_t ch) -> const sCONDITION* {
        // A single numeral is read, so "%cc12" is condition 1 followed by the text "2".
        const int n = ch - L'0';
        return (n >= 1 && n <= nConditions) ? &kConditions[static_cast<size_t>(n - 1)] : nullptr;
    };
    auto IsNumeral = [&](int p) { return p < nLength && pSrc[p] >= L'0' && pSrc[p] <= L'9'; };

    wchar_t acPiece[kPieceSize];
    int i = 0;
    while (i < nLength) {
        if (pSrc[i] != L'%') {
            kOut.Put(pSrc[i++]);
            continue;
        }
        // Emptied for each code, so one that names no condition writes nothing while i still moves
        // past it.
        acPiece[0] = 0;
        const wchar_t* pRest = pSrc + i + 1;
        if (StartsWith(pRest, L"tcc")) {
            const int nDone = static_cast<int>(std::count_if(kConditions.begin(), kConditions.end(), IsDone));
            const double dShare = nConditions > 0 ? static_cast<double>(nDone) / nConditions : 1.0;
            std::swprintf(acPiece, kPieceSize, L"@<tc:%d90>%d", ProgressColour(dShare), nDone);
            i += 4;
        } else if (StartsWith(pRest, L"tmc")) {
            std::swprintf(acPiece, kPieceSize, L"%d@</tc>", nConditions);
            i += 4;
        } else if (StartsWith(pRest, L"cc") && IsNumeral(i + 3)) {
            if (const sCONDITION* pCondition = Condition(pSrc[i + 3])) {
                const double dShare = pCondition->nRequired != 0
                                          ? static_cast<double>(pCondition->nCurrent) / pCondition->nRequired
                                          : 1.0;
                std::swprintf(acPiece, kPieceSize, L"@<tc:%d90>%d", ProgressColour(dShare), pCondition->nCurrent);
            }
            i += 4;
        } else if (StartsWith(pRest, L"mc") && IsNumeral(i + 3)) {
            if (const sCONDITION* pCondition = Condition(pSrc[i + 3]))
                std::swprintf(acPiece, kPieceSize, L"%d@</tc>", pCondition->nRequired);
            i += 4;
        } else if (StartsWith(pRest, L"qs") && IsNumeral(i + 3)) {
            const sCONDITION* pCondition = Condition(pSrc[i + 3]);
            // An unfinished condition opens no colour, yet "%qe" writes its closing tag all the
            // same; CloseTag accepts one without an open tag.
            if (pCondition != nullptr && IsDone(*pCondition))
                std::swprintf(acPiece, kPieceSize, L"@<tc:090>");
            i += 4;
        } else if (StartsWith(pRest, L"qe")) {
            std::swprintf(acPiece, kPieceSize, L"@</tc>");
            i += 3;
        } else {
            // The character after the "%" is then read normally: "50% off" becomes "50 off", and
            // "%%" disappears.
            i += 1;  // not a code: the "%" is dropped
        }
        kOut.Put(acPiece);
    }
    kOut.Finish();
}
