/*
 * Points descriptor 1 at a temporary file and reads back what arrives there, piece by piece. The C
 * runtime's buffer is flushed before each switch and each read, or text would land on the wrong
 * side of it. When the file cannot be opened, output goes on as usual and Take returns an empty
 * string.
 */
#include "support/StdoutCapture.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <windows.h>

namespace test {

StdoutCapture::StdoutCapture()
{
    char folder[MAX_PATH];
    char path[MAX_PATH];
    if (!GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "out", 0, path)) {
        return;
    }
    // _O_TEMPORARY deletes the file once its last descriptor is closed, so the destructor needs no
    // removal.
    m_iFile = _open(path, _O_RDWR | _O_BINARY | _O_TRUNC | _O_TEMPORARY, _S_IREAD | _S_IWRITE);
    if (m_iFile < 0) {
        return;
    }
    std::fflush(stdout);
    m_iSaved = _dup(1);
    _dup2(m_iFile, 1);
}

StdoutCapture::~StdoutCapture()
{
    std::fflush(stdout);
    if (m_iSaved >= 0) {
        _dup2(m_iSaved, 1);
        _close(m_iSaved);
    }
    if (m_iFile >= 0) {
        _close(m_iFile);
    }
}

std::string StdoutCapture::Take()
{
    std::fflush(stdout);
    if (m_iFile < 0) {
        return {};
    }
    const long end = _lseek(m_iFile, 0, SEEK_END);
    std::string text(static_cast<size_t>(end > m_lTaken ? end - m_lTaken : 0), '\0');
    _lseek(m_iFile, m_lTaken, SEEK_SET);
    const int read = text.empty() ? 0 : _read(m_iFile, text.data(), static_cast<unsigned int>(text.size()));
    text.resize(read > 0 ? static_cast<size_t>(read) : 0);
    m_lTaken = end;
    // Descriptor 1 shares this file position, so without the return to the end later output would
    // overwrite earlier text.
    _lseek(m_iFile, 0, SEEK_END);
    return text;
}

} // namespace test
