#pragma once
// The UI text table: every visible UI word by symbolic key ("ITEM_SCAN_OUTPUT_TEXT" ...).
//
// Keys are looked up by their text-key hash (the archive path hash), so keys that differ only in the case
// of ASCII letters or in '.' and '\' characters name the same text. A key the table does not hold comes
// back as itself, so an untranslated key shows on screen instead of nothing.
//
// File "UIText.bin": int32 entry count; per entry a uint64 key (the 32-bit hash, high half 0), an int32
// length n (at most 2047) and n UTF-16 units. A key met again keeps its first text.

#include "client/table/CsTableBase.h"
#include "client/table/UITextFormat.h"

#include <cstdint>
#include <map>
#include <string>

class CsUITextMng : public CsTableBase {
public:
    // The text of the key; the key itself (each byte widened to one UTF-16 unit) when it is absent.
    // A text stored empty comes back empty.
    std::wstring GetText(const char* szKey) const;

    // The text of the key used as a format for the arguments (at most 1023 units). When the text's
    // directives do not match the arguments, the text is returned as it stands, unformatted.
    template <typename... TArgs> std::wstring GetFormatText(const char* szKey, const TArgs&... args) const;

    // Number of texts held.
    size_t GetCount() const { return m_mapText.size(); }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "UIText.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    // Sheet "QV_UiText": two header rows; column 0 the tag (an empty one skips the row), column 1 the
    // text. A tag met again keeps its first text and shows "이미 사용중인 TAG (<tag>)"; a sheet that does
    // not open shows "QV_UI_Text Sheet Open Fail" and loads nothing.
    bool _LoadExcel() override;

private:
    std::map<uint64_t, std::wstring> m_mapText;
};

extern CsUITextMng* g_pUITextMng;

// The UI text of the key from g_pUITextMng; the key itself, widened, when the table is not loaded (what the
// table answers for a key it lacks).
std::wstring GetUIText(const char* szKey);

template <typename... TArgs>
std::wstring CsUITextMng::GetFormatText(const char* szKey, const TArgs&... args) const
{
    std::wstring kText = GetText(szKey);
    if (kText.empty())
        return kText;
    const sFORMAT_ARG aArgs[] = { MakeFormatArg(args)..., sFORMAT_ARG{} }; // never empty
    std::wstring kFormatted;
    if (!FormatUIText(kFormatted, kText, std::span<const sFORMAT_ARG>(aArgs, sizeof...(TArgs))))
        return kText;
    return kFormatted;
}
