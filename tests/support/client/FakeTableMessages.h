#pragma once
// The one recording fake of ITableMessages: installed for its lifetime (the implementation it replaced
// is put back when it goes), it records each box the table system asked for, format and formatted text,
// and answers with `nAnswer` without showing anything.

#include "client/table/ITableMessages.h"

#include <cstdarg>
#include <cwchar>
#include <string>
#include <vector>

namespace test {

class FakeTableMessages final : public ITableMessages
{
public:
    FakeTableMessages() : m_pReplaced(SetTableMessages(this)) {}
    ~FakeTableMessages() override { SetTableMessages(m_pReplaced); }
    FakeTableMessages(const FakeTableMessages&) = delete;
    FakeTableMessages& operator=(const FakeTableMessages&) = delete;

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
    ITableMessages* m_pReplaced;
};

} // namespace test
