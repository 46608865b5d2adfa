#pragma once
// The one recording fake of TableMessageHooks: installed for its lifetime (the implementation it replaced
// is put back when it goes), it records each box the table system asked for, format and formatted text,
// and answers with `nAnswer` without showing anything.

#include "client/table/TableMessageHooks.h"

#include <cstdarg>
#include <cwchar>
#include <string>
#include <vector>

namespace test {

class FakeTableMessageHooks final : public TableMessageHooks
{
public:
    FakeTableMessageHooks() : m_pReplaced(SetTableMessageHooks(this)) {}
    ~FakeTableMessageHooks() override { SetTableMessageHooks(m_pReplaced); }
    FakeTableMessageHooks(const FakeTableMessageHooks&) = delete;
    FakeTableMessageHooks& operator=(const FakeTableMessageHooks&) = delete;

    int ShowMessage(unsigned int uType, const wchar_t* szFormat, va_list args) override
    {
        wchar_t szText[512] = {};
        _vsnwprintf(szText, 511, szFormat, args);
        kBoxes.push_back({uType, szFormat, szText});
        return nAnswer;
    }

    struct sBOX
    {
        unsigned int uType;
        std::wstring strFormat;
        std::wstring strText;
    };

    // --- records and answer ---
    std::vector<sBOX> kBoxes;
    int nAnswer = 1; // IDOK

private:
    TableMessageHooks* m_pReplaced;
};

} // namespace test
