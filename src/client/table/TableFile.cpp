/*
 * Loads a whole table file into memory, from disk or from a pack archive, and hands the bytes to
 * the caller's parser. The two readers tell how the fetch ended, and ParseFetched reduces that to
 * the result both Parse functions return. The readers empty the output first and leave it empty on
 * failure, so a partly read file does not reach a parser.
 */
#include "client/table/TableFile.h"

#include "pack/PackArchives.h"

#include <io.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    void operator()(FILE* pFile) const { std::fclose(pFile); }
};
using UniqueFile = std::unique_ptr<FILE, FileCloser>;

// Holds an archive's lock for one scope.
class PackLockScope {
public:
    explicit PackLockScope(int nPack) : m_nPack(nPack), m_bLocked(PackLock(nPack)) {}
    ~PackLockScope()
    {
        // Unlocks only a lock that was really taken.
        if (m_bLocked)
            PackUnlock(m_nPack);
    }
    // A copy would release the same lock a second time.
    PackLockScope(const PackLockScope&) = delete;
    PackLockScope& operator=(const PackLockScope&) = delete;
    bool Locked() const { return m_bLocked; }

private:
    int m_nPack;
    bool m_bLocked;
};

// The outcome of a fetch: the bytes are parsed only when they are all there.
eTableRead ParseFetched(eTableFileResult eResult, const std::vector<uint8_t>& kBytes, const TableParseFn& fnParse)
{
    switch (eResult) {
    case eTableFileResult::Ok:
        return fnParse(kBytes) ? eTableRead::Ok : eTableRead::Failed;
    case eTableFileResult::Missing:
        return eTableRead::Missing;
    // A closed archive and a read error both count as failed, not as missing.
    default:
        return eTableRead::Failed;
    }
}

} // namespace

eTableFileResult ReadLooseTableFile(const char* szPath, std::vector<uint8_t>& kOut)
{
    kOut.clear();
    FILE* pRaw = nullptr;
    if (szPath == nullptr || fopen_s(&pRaw, szPath, "rb") != 0 || pRaw == nullptr)
        return eTableFileResult::Missing;
    UniqueFile pFile(pRaw);

    const long long nSize = _filelengthi64(_fileno(pFile.get()));
    if (nSize < 0 || static_cast<unsigned long long>(nSize) > SIZE_MAX)
        return eTableFileResult::ReadError;
    kOut.resize(static_cast<size_t>(nSize));
    // An empty file is a success with no bytes, so the read is skipped for it.
    if (!kOut.empty() && std::fread(kOut.data(), 1, kOut.size(), pFile.get()) != kOut.size()) {
        kOut.clear();
        return eTableFileResult::ReadError;
    }
    return eTableFileResult::Ok;
}

eTableFileResult ReadPackTableFile(int nPack, const char* szPath, std::vector<uint8_t>& kOut)
{
    kOut.clear();
    // Held until return, so the seek and the reads that depend on it stay together under one lock.
    PackLockScope kLock(nPack);
    if (!kLock.Locked())
        return eTableFileResult::PackClosed;

    // Ask the index first: a path it does not hold must never turn into a read from a descriptor
    // (0, the "absent" answer of the seek, is the console's input).
    const sHashRecord* pRecord = PackFindFile(nPack, szPath);
    if (pRecord == nullptr)
        return eTableFileResult::Missing;
    const int nFile = PackSeekToFile(nPack, szPath);
    if (nFile <= 0)
        return eTableFileResult::Missing;

    kOut.resize(pRecord->size);
    size_t nDone = 0;
    while (nDone < kOut.size()) {
        // _read reports its count as an int, so a chunk stops at INT_MAX: 3,000,000,000 bytes
        // would take at least two reads, of 2,147,483,647 and 852,516,353.
        const size_t nChunk = std::min<size_t>(kOut.size() - nDone, INT_MAX);
        const int nRead = _read(nFile, kOut.data() + nDone, static_cast<unsigned>(nChunk));
        // 0 means the data ended before the size the index gives, which is an error just like -1.
        if (nRead <= 0) {
            kOut.clear();
            return eTableFileResult::ReadError;
        }
        nDone += static_cast<size_t>(nRead);
    }
    return eTableFileResult::Ok;
}

eTableRead ParseLooseTableFile(const char* szPath, const TableParseFn& fnParse)
{
    std::vector<uint8_t> kBytes;
    const eTableFileResult eResult = ReadLooseTableFile(szPath, kBytes);
    return ParseFetched(eResult, kBytes, fnParse);
}

eTableRead ParsePackTableFile(int nPack, const char* szPath, const TableParseFn& fnParse)
{
    std::vector<uint8_t> kBytes;
    // The archive's lock is released when this call returns, so the parser runs without it.
    const eTableFileResult eResult = ReadPackTableFile(nPack, szPath, kBytes);
    return ParseFetched(eResult, kBytes, fnParse);
}
