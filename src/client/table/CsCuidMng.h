#pragma once
// The forbidden-word table: the name list decides whether a name the player types may be used, and the
// chat list holds the words masked in chat lines.
//
// File "Cuid.bin": int32 count and that many sNAME_PATTERN, then int32 count and that many
// sCHAT_PATTERN. Records keep their file order and are used as stored: nothing is lowered, trimmed,
// de-duplicated or sorted, so a pattern holding capital letters never matches (texts are lowered
// before they are compared, patterns are not).
//
// Texts are compared code unit by code unit; only ASCII A to Z are lowered, so Hangul and every other
// script compare exactly. An empty pattern never occurs in a text.

#include "client/table/CsTableBase.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CsCuidMng : public CsTableBase {
public:
    // How a name pattern forbids a name.
    enum eMATCH : int32_t {
        MATCH_CONTAINS = 1,  // the name contains the pattern
        MATCH_EQUALS = 2,    // the name is the pattern, whole
    };

    struct sNAME_PATTERN {
        wchar_t szText[32];
        int32_t nMode;       // eMATCH; other values never match
    };
    struct sCHAT_PATTERN {
        wchar_t szText[32];
    };

    // True when the text may be used as a name: no name pattern forbids the lowered text (by its mode)
    // and no chat pattern occurs in it.
    bool IsAllowedText(std::wstring_view kText) const;

    // Masks every occurrence of every chat pattern in the text, in place, found in a lowered copy: each
    // unit of an occurrence becomes one of ! @ # $ % & * drawn with rand(). The length and every other
    // character stay as they were. A null or empty text is left alone.
    void FilterChat(wchar_t* szText) const;
    void FilterChat(std::wstring& kText) const;

    const std::vector<sNAME_PATTERN>& GetNameList() const { return m_vecName; }
    const std::vector<sCHAT_PATTERN>& GetChatList() const { return m_vecChat; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "Cuid.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    // Sheets "ID" and "Chatting", one header row each; column 1 the pattern (wide for countries 103, 105
    // and 106, code page 949 for the others), an empty one skips the row; "ID" column 2 the mode. Chat
    // patterns are trimmed and lowered, repeats dropped, and the list sorted longest first (stable).
    bool _LoadExcel() override;

private:
    // Masks the chat patterns in `nLength` units at `pText`.
    void _FilterChat(wchar_t* pText, size_t nLength) const;

    std::vector<sNAME_PATTERN> m_vecName;
    std::vector<sCHAT_PATTERN> m_vecChat;
};

static_assert(sizeof(CsCuidMng::sNAME_PATTERN) == 68);
static_assert(offsetof(CsCuidMng::sNAME_PATTERN, nMode) == 64);
static_assert(sizeof(CsCuidMng::sCHAT_PATTERN) == 64);

extern CsCuidMng* g_pCuidMng;
