// The patch sequence's error record, its texts and the progress lines.
#include "launcher/CVelquistDlg.h"

#include "base/SystemMessageBox.h"

#include <cwchar>
#include <iterator>

namespace {

// Keeps the codes of failed patch steps and turns them into text. After a failed download or
// unpack, the result of RecordError decides between another try and a stop, where ShowErrorList
// shows what was recorded. The same count feeds the retry suffix of the progress lines until
// ClearErrors resets it once a patch is unpacked.
struct sERROR_TEXT
{
    int code;
    const wchar_t* text;
};

constexpr sERROR_TEXT kErrorTexts[] = {
    {-1002, L"Download : Failed to open the file"},
    {-1001, L"Download : File Not Found"},
    {-203, L"Compressing : Version Info download Failed"},
    {-202, L"Compressing : Failed to download"},
    {-201, L"Compressing : File Not Found"},
    {-106, L"Compressing : Failed to open the file"},
    {-105, L"Compressing : CRC Error"},
    {-103, L"Compressing : Compressed File Damaged"},
    {-102, L"Compressing : PARAM Error"},
    {-5, L"Packing : Failed to open the source file"},
};

constexpr size_t kErrorListMaxChars = 2047;

std::wstring RetrySuffix(int retries)
{
    return retries > 0 ? L" [retry:" + std::to_wstring(retries) + L"]" : std::wstring();
}

} // namespace

// Fills the first free slot; 0 marks a free one, so only a nonzero code holds its place. The
// failure that brings the count to kMaxErrors is still stored but returns false, as does a call
// that finds no free slot.
bool CVelquistDlg::RecordError(int code)
{
    for (int& slot : m_aErrors) {
        if (slot == 0) {
            slot = code;
            ++m_nErrorCount;
            return m_nErrorCount < kMaxErrors;
        }
    }
    return false;
}

void CVelquistDlg::ClearErrors()
{
    for (int& slot : m_aErrors)
        slot = 0;
    m_nErrorCount = 0;
}

std::wstring CVelquistDlg::GetErrorText(int code)
{
    for (const sERROR_TEXT& entry : kErrorTexts) {
        if (entry.code == code)
            return entry.text;
    }
    return std::wstring();
}

std::wstring CVelquistDlg::BuildErrorListText() const
{
    std::wstring text = L"Update stop due to repeated errors. Please retry.\n";
    int number = 0;
    for (const int code : m_aErrors) {
        if (code == 0)
            continue;
        // A code without a table entry still gets its numbered line, with nothing after the colon.
        text += L"\n  Error Code [" + std::to_wstring(++number) + L"] : " + GetErrorText(code);
    }
    if (text.size() > kErrorListMaxChars)
        text.resize(kErrorListMaxChars);
    return text;
}

void CVelquistDlg::ShowErrorList()
{
    SystemMessageBoxW(GetSafeHwnd(), BuildErrorListText().c_str(), L"Error", MB_OK);
}

std::wstring CVelquistDlg::FormatDownloadText(int patch, int kilobytesDone, int kilobytesTotal, int retries)
{
    wchar_t text[96] = {};
    // The callers' kilobytes are thousands of bytes, so 1500 of 12000 reads [1.5MB / 12.0MB].
    std::swprintf(text, std::size(text), L"%d Patch Download [%.1fMB / %.1fMB]", patch, kilobytesDone * 0.001,
                  kilobytesTotal * 0.001);
    return text + RetrySuffix(retries);
}

std::wstring CVelquistDlg::FormatUnzipText(int patch, int retries)
{
    return std::to_wstring(patch) + L" Decompressing" + RetrySuffix(retries);
}
