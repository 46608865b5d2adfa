#pragma once
// The program's one text parser (g_pStringParser): turns a long UTF-16 text into rich-text lines
// appended to a line list. It wraps by character at a pixel width, breaks at line feeds and drops the
// leading space of a wrapped line. The plain parses show every character as text; only the two markup
// parses (AddStringList, AddStringListTag) read the colour tag "@<tc:RGB>" ... "@</tc>" (R, G, B: 0-9)
// and the bold tag "@<tb:N>" ... "@</tb>". Tags never nest: an opening tag closes the open tag of its
// type, so at most one colour and one bold record are open whatever the input. Two pre-passes prepare
// data-table texts: the player-name codes and the quest progress codes (which produce colour tags).
//
// Texts reach the parser from servers, data tables and other players: no input makes a parse read
// outside its text, write outside a destination or fail to end. A segment that reaches SEGMENT_LIMIT
// characters is drawn as it stands and the parse goes on.
//
// Main thread only, and not re-entrant: the fields hold the state of the parse under way.
//
// Files: cStringParser.cpp (the parses), cStringParser_prepass.cpp (the pre-passes).

#include "client/shell/cBlockPool.h"
#include "client/ui/cText.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class cString;
class cStringList;

class cStringParser : public NiMemObject
{
public:
    static constexpr int SEGMENT_LIMIT = 511;  // characters of one segment
    static constexpr int NO_LIMIT = -1;        // segment limit of the parses without one
    static constexpr int TAG_COLOR = 1;
    static constexpr int TAG_BOLD = 2;

    // One open tag: colour packed 0xFF RR GG BB, or the bold level.
    struct sTAG : public NiMemObject
    {
        int nType = 0;
        uint32_t uValue = 0;
    };

    // A quest condition's progress, in the quest's condition order (condition 1 first).
    struct sCONDITION
    {
        int nCurrent = 0;
        int nRequired = 0;
    };

    // The global initialisation and teardown. Creating twice keeps the existing parser.
    static void Create();
    static void Destroy();

    cStringParser();
    ~cStringParser();
    cStringParser(const cStringParser&) = delete;
    cStringParser& operator=(const cStringParser&) = delete;

    // While set, every colour tag uses this colour instead of its numerals.
    void SetColorOverride(float r, float g, float b);
    void ClearColorOverride();
    bool HasColorOverride() const { return m_bOverride != 0; }

    // --- plain parses (tags are text). All parses do nothing without a created font in the record,
    // without a list or for an empty text. The record keeps the last segment's string afterwards. ---
    // At most nLimit lines (NO_LIMIT: any number); a text ending in a line feed gets an empty last line.
    void AddStringListValue(cStringList* pList, int nWidth, const wchar_t* pText, cText::sTEXTINFO* pInfo,
                            int nLimit = NO_LIMIT);
    // Continues the list's last line unless it ends with a line break; never drops a space.
    void AppendStringList(cStringList* pList, int nWidth, const wchar_t* pText, cText::sTEXTINFO* pInfo);
    // Mail texts: "&<nnn>" inserts a blank of nnn pixels, a tab 40 pixels, a grave accent skips a code.
    void AddStringListMail(cStringList* pList, int nWidth, const wchar_t* pText, cText::sTEXTINFO* pInfo);
    // Ends the text with "..." at the first character that does not fit.
    void AddStringListCut(cStringList* pList, int nWidth, const wchar_t* pText, cText::sTEXTINFO* pInfo,
                          int nLimit = NO_LIMIT);
    // AddStringListValue into pList, then the record's string = the first line's first text, with the
    // suffix appended when there was a second line.
    void CutText(const wchar_t* pSuffix, cStringList* pList, int nWidth, const wchar_t* pText,
                 cText::sTEXTINFO* pInfo, int nLimit = NO_LIMIT);

    // --- markup parses ---
    // Tags, line feeds and the two characters "\n"; an empty line keeps a single space; records the
    // plain text of every line (GetLineTexts).
    void AddStringList(cStringList* pList, int nWidth, const wchar_t* pText, cText::sTEXTINFO* pInfo);
    // Tags and line feeds only; an empty line between two line feeds disappears.
    void AddStringListTag(cStringList* pList, int nWidth, const wchar_t* pText, cText::sTEXTINFO* pInfo,
                          int nIgnored = 0);
    const std::vector<std::wstring>& GetLineTexts() const { return m_kLineTexts; }
    const std::wstring& GetLineText() const { return m_kLineText; }

    // --- pre-passes: write at most nDstSize - 1 characters and the terminator (nothing below 1) ---
    // "#<my_tname>" / "#<my_dname>" become the names of the player's tamer / partner (IRichTextHost);
    // a code is left as text without the name. The copy stops before a name that would not fit.
    static void ExpandNames(wchar_t* pDst, int nDstSize, const wchar_t* pSrc);
    // The quest codes "%ccN", "%mcN", "%tcc", "%tmc", "%qsN", "%qe". A numeral naming no condition
    // writes nothing; a required count of 0 (and "tcc" of a quest without conditions) counts as done.
    static void ExpandQuestCodes(wchar_t* pDst, int nDstSize, const wchar_t* pSrc,
                                 const std::vector<sCONDITION>& kConditions);

    const cBlockPool<sTAG>& GetTagPool() const { return m_kTagPool; }
    size_t GetOpenTagCount() const { return m_kTags.size(); }

protected:
    // The start of every parse; false when there is nothing to do.
    bool Begin(cStringList* pList, cText::sTEXTINFO* pInfo, const wchar_t* pText, int nLimit, bool bMarkup);
    // The pending segment drawn, the current line handed over or deleted, the tags given back.
    void End(bool bMarkup);
    bool Fits(wchar_t ch, int nWidth) const;
    // Appends with the dropped-space rule (bKeepSpace: never dropped); a full segment is flushed.
    void AppendChar(wchar_t ch, bool bKeepSpace, bool bMarkup);

    bool FlushPlain(bool bLineEnd);
    bool EndLinePlain(bool bLineEnd);
    bool FlushTag(bool bLineEnd);
    // Characters the tag at p takes (6, 7 or 9), after applying it; 0 when p starts no tag.
    int ParseTag(const wchar_t* pText, int nLength, int p);
    void CloseTag(int nType);
    void AddSegment(int nOffsetX, int nOffsetY);

private:
    void AddPlainText(bool bEmpty);
    void BreakLine();
    bool CountSegment();
    void OpenTag(int nType, uint32_t uValue);
    void ParseMarkup(cStringList* pList, int nWidth, const wchar_t* pText, cText::sTEXTINFO* pInfo, bool bLines);
    void ParsePlain(cStringList* pList, int nWidth, const wchar_t* pText, cText::sTEXTINFO* pInfo, int nLimit,
                    bool bCut);

    float m_fBaseRed = 0.0f;
    float m_fBaseGreen = 0.0f;
    float m_fBaseBlue = 0.0f;
    int m_nBaseBold = 0;
    cString* m_pLine = nullptr;
    cStringList* m_pList = nullptr;
    uint8_t m_bLineBroken = 0;
    std::list<sTAG*> m_kTags;
    cText::sTEXTINFO* m_pInfo = nullptr;
    std::wstring m_kSegment;  // the pending characters
    int m_nLineWidth = 0;
    int m_nLimit = NO_LIMIT;
    FT_Face m_hFace = nullptr;
    float m_fOverrideRed = 0.0f;
    float m_fOverrideGreen = 0.0f;
    float m_fOverrideBlue = 0.0f;
    uint8_t m_bOverride = 0;
    bool m_bRecordLines = false;  // AddStringList: the flushed lines' texts are kept
    std::wstring m_kLineText;
    std::vector<std::wstring> m_kLineTexts;
    cBlockPool<sTAG> m_kTagPool{8};
};

extern cStringParser* g_pStringParser;
