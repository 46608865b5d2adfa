// The .xls form of WorkbookWriter: a BIFF8 stream (globals with the sheets, the shared strings and three
// date formats, then one substream per sheet) in a compound file of 512-byte sectors. Only what a
// reader needs is written: no fonts, no styles beyond the cell formats, no row index.
#include "support/workbook/WorkbookWriter.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <fstream>

namespace test {

namespace {

// The most data one BIFF8 record may carry; longer shared strings go on in CONTINUE records.
constexpr size_t kMaxRecordData = 8224;
// This and the next two are special values in the allocation table, where other entries are sector
// numbers.
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kNoEntry = 0xFFFFFFFF;
constexpr size_t kSector = 512;

void Put16(std::string& k, unsigned int n)
{
    k.push_back(static_cast<char>(n & 0xFF));
    k.push_back(static_cast<char>(n >> 8 & 0xFF));
}

// Low half first, so 0x12345678 comes out as the bytes 78 56 34 12.
void Put32(std::string& k, uint32_t n)
{
    Put16(k, n & 0xFFFF);
    Put16(k, n >> 16);
}

// Copies the bit pattern through an integer, so the low word can go first without breaking
// aliasing rules.
void PutDouble(std::string& k, double d)
{
    uint64_t nBits = 0;
    std::memcpy(&nBits, &d, sizeof d);
    Put32(k, static_cast<uint32_t>(nBits));
    Put32(k, static_cast<uint32_t>(nBits >> 32));
}

// On Windows a wchar_t is one UTF-16 unit, so a surrogate pair counts as two characters in the
// lengths written beside these texts.
void PutWide(std::string& k, const std::wstring& kText)
{
    for (const wchar_t c : kText)
        Put16(k, static_cast<unsigned int>(c));
}

// The length leaves out the four header bytes. Nothing is split here, so the caller has to keep
// kData within kMaxRecordData.
void Record(std::string& kStream, unsigned int nType, const std::string& kData)
{
    Put16(kStream, nType);
    Put16(kStream, static_cast<unsigned int>(kData.size()));
    kStream += kData;
}

// SaveXls passes 0x0005 for the globals and 0x0010 for a sheet.
std::string Bof(unsigned int nKind)
{
    std::string k;
    Put16(k, 0x0600);
    Put16(k, nKind);
    Put16(k, 0x0DBB);
    Put16(k, 0x07CC);
    Put32(k, 0);
    Put32(k, 0x06);
    return k;
}

// The shared strings: an SST record and as many CONTINUE records as it takes. A text cut by a record
// boundary goes on after a fresh option byte; an item's header is never cut.
void SharedStrings(std::string& kStream, const std::vector<std::wstring>& kStrings)
{
    std::string kRecord;
    Put32(kRecord, static_cast<uint32_t>(kStrings.size()));
    Put32(kRecord, static_cast<uint32_t>(kStrings.size()));
    unsigned int nType = 0x00FC;
    // The first flush writes the SST record; the type then changes, so each later flush writes a
    // CONTINUE.
    auto flush = [&]() {
        Record(kStream, nType, kRecord);
        kRecord.clear();
        nType = 0x003C;
    };
    for (const std::wstring& kText : kStrings) {
        // The header takes three bytes, and a text that is not empty needs room for one character
        // after it. With 8219 bytes used, 8219 + 3 + 2 = 8224 still fits; with 8220 a new record
        // is begun.
        if (kRecord.size() + 3 + (kText.empty() ? 0 : 2) > kMaxRecordData)
            flush();
        Put16(kRecord, static_cast<unsigned int>(kText.size()));
        kRecord.push_back('\x01');  // two bytes a character
        size_t nDone = 0;
        while (nDone < kText.size()) {
            // Counts whole characters only, so none is cut in half. After a header at the start of
            // a record, (8224 - 3) / 2 = 4110 fit and the odd byte stays unused.
            size_t nFits = (kMaxRecordData - kRecord.size()) / 2;
            if (nFits == 0) {
                flush();
                kRecord.push_back('\x01');
                nFits = (kMaxRecordData - 1) / 2;
            }
            const size_t n = std::min(nFits, kText.size() - nDone);
            PutWide(kRecord, kText.substr(nDone, n));
            nDone += n;
        }
    }
    // Something is still pending here, even for an empty list, which gives an SST record with two
    // zero counts.
    flush();
}

// The compound file: allocation table sectors, one directory sector, then the stream.
std::string CompoundFile(std::string kStream)
{
    if (kStream.size() < 4096)
        kStream.resize(4096, '\0');  // below the cutoff the stream would belong in the short-stream area
    // Rounds up to whole sectors: 5000 bytes become 5120, which is 10 sectors.
    kStream.resize((kStream.size() + kSector - 1) / kSector * kSector, '\0');
    const uint32_t nStreamSectors = static_cast<uint32_t>(kStream.size() / kSector);
    uint32_t nFatSectors = 1;
    // The table needs an entry for each of its own sectors, for the directory and for the stream,
    // at 128 entries a sector. Its own growth adds entries, hence the loop: 127 stream sectors
    // need 1 + 1 + 127 = 129 entries, so a second table sector is added, and 130 entries then fit
    // in 256.
    while (nFatSectors * (kSector / 4) < nFatSectors + 1 + nStreamSectors)
        ++nFatSectors;
    // Sector numbers start after the file header: the table from 0, then the directory, then the
    // stream.
    const uint32_t nDirectory = nFatSectors;

    std::string kFile;
    // The header's fields have fixed places, so their order and sizes must stay. They take 76
    // bytes, and the 109 table sector numbers at the end bring it to 76 + 436 = 512.
    kFile.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    kFile.append(16, '\0');
    Put16(kFile, 0x003E);
    Put16(kFile, 3);
    Put16(kFile, 0xFFFE);
    // The sector size as a power of two: 2^9 = 512, which must agree with kSector.
    Put16(kFile, 9);
    Put16(kFile, 6);
    kFile.append(6, '\0');
    Put32(kFile, 0);
    Put32(kFile, nFatSectors);
    Put32(kFile, nDirectory);
    Put32(kFile, 0);
    // The short-stream cutoff, which must agree with the padding at the top, as no short-stream
    // area is written.
    Put32(kFile, 4096);
    Put32(kFile, kEndOfChain);
    Put32(kFile, 0);
    Put32(kFile, kEndOfChain);
    Put32(kFile, 0);
    for (uint32_t i = 0; i < 109; ++i)
        Put32(kFile, i < nFatSectors ? i : kFreeSector);

    std::string kFat;
    for (uint32_t i = 0; i < nFatSectors; ++i)
        Put32(kFat, kFatSector);
    Put32(kFat, kEndOfChain);
    // The stream begins at sector nDirectory + 1, so its entry i names the sector after it. With
    // one table sector and 8 stream sectors, the stream takes sectors 2 to 9: entry 2 holds 3, and
    // entry 9 ends the chain.
    for (uint32_t i = 0; i < nStreamSectors; ++i)
        Put32(kFat, i + 1 < nStreamSectors ? nDirectory + 2 + i : kEndOfChain);
    while (kFat.size() < nFatSectors * kSector)
        Put32(kFat, kFreeSector);
    kFile += kFat;

    // Each entry comes to 128 bytes, so four fill the directory sector. The name length is in
    // bytes and counts the terminator: "Workbook" gives (8 + 1) * 2 = 18.
    auto entry = [](const std::wstring& kName, unsigned int nType, uint32_t nChild, uint32_t nStart, uint32_t nSize) {
        std::string e;
        PutWide(e, kName);
        e.resize(64, '\0');
        Put16(e, kName.empty() ? 0 : static_cast<unsigned int>((kName.size() + 1) * 2));
        e.push_back(static_cast<char>(nType));
        e.push_back('\x01');  // black
        Put32(e, kNoEntry);
        Put32(e, kNoEntry);
        Put32(e, nChild);
        e.resize(116, '\0');
        Put32(e, nStart);
        Put32(e, nSize);
        Put32(e, 0);
        return e;
    };
    kFile += entry(L"Root Entry", 5, 1, kEndOfChain, 0);
    kFile += entry(L"Workbook", 2, kNoEntry, nDirectory + 1, static_cast<uint32_t>(kStream.size()));
    // Two unused entries fill up the directory sector; without them the stream would not start on
    // its sector boundary.
    kFile += entry(L"", 0, kNoEntry, 0, 0);
    kFile += entry(L"", 0, kNoEntry, 0, 0);
    kFile += kStream;
    return kFile;
}

} // namespace

// The sheets are built first, because the shared strings are known only after all cells have been
// visited, and the globals that hold those strings come before the sheets in the stream.
bool WorkbookWriter::SaveXls(const std::filesystem::path& kPath) const
{
    const std::vector<SheetCells> kSheets = SheetsToWrite();
    std::vector<std::wstring> kStrings;
    std::map<std::wstring, size_t> kStringIndex;
    std::vector<std::string> kSubstreams;
    for (const SheetCells& kSheet : kSheets) {
        std::string k;
        Record(k, 0x0809, Bof(0x0010));
        for (const auto& [kPlace, kCell] : kSheet.kCells) {
            // A cell outside the .xls limits fails the whole save before the file is opened, so an
            // existing file is left as it was.
            if (kPlace.first > 0xFFFF || kPlace.second > 0xFF)
                return false;
            std::string kData;
            Put16(kData, static_cast<unsigned int>(kPlace.first));
            Put16(kData, static_cast<unsigned int>(kPlace.second));
            const Cell::Value& kValue = kCell.Get();
            if (const auto* pText = std::get_if<std::wstring>(&kValue)) {
                // emplace keeps an existing entry, so the texts a, b, a get the indexes 0, 1, 0
                // and kStrings holds two.
                auto [it, bNew] = kStringIndex.emplace(*pText, kStrings.size());
                if (bNew)
                    kStrings.push_back(*pText);
                Put16(kData, 0);
                Put32(kData, static_cast<uint32_t>(it->second));
                Record(k, 0x00FD, kData);
            } else if (const auto* pNumber = std::get_if<double>(&kValue)) {
                Put16(kData, 0);
                PutDouble(kData, *pNumber);
                Record(k, 0x0203, kData);
            } else if (const auto* pBool = std::get_if<bool>(&kValue)) {
                Put16(kData, 0);
                kData.push_back(*pBool ? '\x01' : '\x00');
                kData.push_back('\x00');
                Record(k, 0x0205, kData);
            } else if (const auto* pDate = std::get_if<CellDate>(&kValue)) {
                // Cell formats 1, 2 and 3 of the globals: date, date and time, time.
                Put16(kData, static_cast<unsigned int>(pDate->eKind) + 1);
                PutDouble(kData, SerialDay(*pDate));
                Record(k, 0x0203, kData);
            } else if (const auto* pFormula = std::get_if<CellFormula>(&kValue)) {
                Put16(kData, 0);
                PutDouble(kData, pFormula->dResult);
                Put16(kData, 0);  // options
                Put32(kData, 0);
                Put16(kData, 0);  // no parsed expression
                Record(k, 0x0006, kData);
            }
        }
        // An empty record closes the substream.
        Record(k, 0x000A, std::string());
        kSubstreams.push_back(std::move(k));
    }

    std::string kGlobals;
    Record(kGlobals, 0x0809, Bof(0x0005));
    std::string kData;
    Put16(kData, 1200);  // texts in UTF-16
    Record(kGlobals, 0x0042, kData);
    kData.clear();
    Put16(kData, 0);  // the 1900 date system
    Record(kGlobals, 0x0022, kData);
    const wchar_t* const kFormats[] = { L"yyyy\\-mm\\-dd", L"yyyy\\-mm\\-dd\\ hh:mm:ss", L"hh:mm:ss" };
    // The formats get the ids 164 to 166 in the order of CellDate::eKIND.
    for (unsigned int i = 0; i < 3; ++i) {
        kData.clear();
        Put16(kData, 164 + i);
        // The length is in characters, not bytes.
        Put16(kData, static_cast<unsigned int>(std::wcslen(kFormats[i])));
        kData.push_back('\x01');
        PutWide(kData, kFormats[i]);
        Record(kGlobals, 0x041E, kData);
    }
    // Cells refer to these records by position: 0 for plain values, then 1 to 3 for the date
    // formats, which is why the cells above write eKind + 1.
    for (unsigned int nFormat : { 0u, 164u, 165u, 166u }) {
        kData.clear();
        Put16(kData, 0);
        Put16(kData, nFormat);
        kData.resize(20, '\0');
        Record(kGlobals, 0x00E0, kData);
    }
    std::vector<size_t> kOffsetPlaces;
    for (const SheetCells& kSheet : kSheets) {
        kData.clear();
        // The offset is the first field after the record's four header bytes, so its place can be
        // noted before the record is written.
        kOffsetPlaces.push_back(kGlobals.size() + 4);
        Put32(kData, 0);  // the substream's offset, set below
        kData.push_back('\x00');
        kData.push_back('\x00');
        kData.push_back(static_cast<char>(kSheet.kName.size()));
        kData.push_back('\x01');
        PutWide(kData, kSheet.kName);
        Record(kGlobals, 0x0085, kData);
    }
    SharedStrings(kGlobals, kStrings);
    Record(kGlobals, 0x000A, std::string());

    std::string kStream = kGlobals;
    for (size_t i = 0; i < kSubstreams.size(); ++i) {
        std::string kOffset;
        // The length so far is where the next substream begins. Four bytes replace four, so the
        // places noted earlier stay right.
        Put32(kOffset, static_cast<uint32_t>(kStream.size()));
        kStream.replace(kOffsetPlaces[i], 4, kOffset);
        kStream += kSubstreams[i];
    }

    std::ofstream kFile(kPath, std::ios::binary | std::ios::trunc);
    const std::string kBytes = CompoundFile(std::move(kStream));
    kFile.write(kBytes.data(), static_cast<std::streamsize>(kBytes.size()));
    // A failed open also ends here as false, since writing to a failed stream does nothing.
    return static_cast<bool>(kFile);
}

} // namespace test
