/*
 * Reads one help file into a list of owned entries and sorts them by kind into lists of plain
 * pointers. Load picks the loose or the packed source, both hand the whole file's bytes to _Parse,
 * and _ReadEntry with the helpers below it walks the nested layout of page, text blocks, pieces
 * and pictures. A malformed file empties the whole object again. Loading does not clear what is
 * already there, so Delete has to come before a second load.
 */
#include "client/table/CsHelp.h"

#include "client/table/CsTableBase.h"
#include "client/table/CsTableMng.h"
#include "client/table/CsTableReader.h"
#include "client/table/FixedText.h"
#include "client/table/TableFile.h"
#include "client/table/WorkbookPath.h"

#include <string>

CsHelp* g_pHelp = nullptr;

namespace {

// The smallest size each part of the file can take, for the count checks.
constexpr size_t kSmallestEntry = sizeof(CsHelp::sHEADER) + 3 * sizeof(int32_t); // value and two zero counts
constexpr size_t kSmallestBlock = 4 * sizeof(int32_t);                            // zero pieces, x, y, value
// Comes to 37 bytes, and must stay in step with the reads in ReadPiece: a sum above the true
// minimum could make the count check refuse a valid file.
constexpr size_t kSmallestPiece = 2 + 4 + 4 + 16 + 3 + 2 + 2 + 4;                 // fields and an empty text
constexpr size_t kSmallestImage = 6 * sizeof(int32_t);                            // fields and an empty path

// The country's help file; a code without a country has none (the Korean file stands in).
std::string CountryHelpPath()
{
    if (g_nCountryCode < 100 || g_nCountryCode > 106)
        return CsHelp::kKoreanHelpPath;
    return GetHelpFilePath(); // copied at once: the getter's buffer is shared
}

bool ReadPiece(CsTableReader& kReader, CsHelp::sSTRING::sPIECE& kPiece)
{
    int32_t nLinkTarget = 0;
    // These reads follow the file's field order, not the member order of sPIECE. Their results are
    // not tested one by one; _Parse asks the reader's Failed() before it accepts the file.
    kReader.Read(kPiece.nLinkKind);
    kReader.Read(nLinkTarget);
    kReader.Read(kPiece.nLinkScroll);
    kReader.Read(kPiece.aRect);
    kReader.Read(kPiece.aColor);
    kReader.Read(kPiece.nFontSize);
    kReader.Read(kPiece.nValue2);
    // A stored 65537 (0x10001) becomes 1, and 0xFFFF becomes -1.
    kPiece.nLinkTarget = static_cast<int16_t>(nLinkTarget & 0xFFFF); // only the low 16 bits are kept
    return ReadBinWideText(kReader, kPiece.kText);
}

bool ReadTextBlock(CsTableReader& kReader, CsHelp::sSTRING& kBlock)
{
    int32_t nPieces = 0;
    if (!kReader.ReadCount(nPieces, kSmallestPiece))
        return false;
    kBlock.vecPiece.resize(static_cast<size_t>(nPieces));
    for (CsHelp::sSTRING::sPIECE& kPiece : kBlock.vecPiece)
        if (!ReadPiece(kReader, kPiece))
            return false;
    kReader.Read(kBlock.nX);
    kReader.Read(kBlock.nY);
    return kReader.Read(kBlock.nValue);
}

bool ReadImage(CsTableReader& kReader, CsHelp::sIMAGE& kImage)
{
    kReader.Read(kImage.nClickable);
    kReader.Read(kImage.nX);
    kReader.Read(kImage.nY);
    kReader.Read(kImage.nWidth);
    kReader.Read(kImage.nHeight);
    return ReadBinText(kReader, kImage.kPath);
}

bool ReadPage(CsTableReader& kReader, CsHelp::sPAGE& kPage)
{
    int32_t nBlocks = 0;
    if (!kReader.Read(kPage.nValue) || !kReader.ReadCount(nBlocks, kSmallestBlock))
        return false;
    for (int32_t i = 0; i < nBlocks; ++i) {
        // The local pointer owns the block until it is complete, so an early return frees it and
        // the page never holds a half-read one.
        auto pBlock = std::make_unique<CsHelp::sSTRING>();
        if (!ReadTextBlock(kReader, *pBlock))
            return false;
        kPage.vecString.push_back(std::move(pBlock));
    }

    int32_t nImages = 0;
    if (!kReader.ReadCount(nImages, kSmallestImage))
        return false;
    for (int32_t i = 0; i < nImages; ++i) {
        auto pImage = std::make_unique<CsHelp::sIMAGE>();
        if (!ReadImage(kReader, *pImage))
            return false;
        kPage.vecImage.push_back(std::move(pImage));
    }
    return true;
}

} // namespace

bool LoadHelpTable(CsHelp& kHelp, const char* /*szBinDir*/)
{
    return kHelp.Load(g_nFileTableType);
}

bool CsHelp::Load(int nMode)
{
    eTableRead eResult = eTableRead::Ok;
    switch (nMode) {
    case FT_EXCEL:
    case FT_FILE:
        eResult = _LoadLoose();
        break;
    case FT_FILEPACK:
        eResult = _LoadPack();
        break;
    default:
        return true;
    }
    // A missing file is an error for FT_FILE only, while a malformed one fails in each mode that
    // reads.
    if (eResult == eTableRead::Missing)
        return nMode != FT_FILE; // the help window simply stays empty
    return eResult == eTableRead::Ok;
}

void CsHelp::Delete()
{
    // The category lists point into entries that m_vecHelp owns, so all four must be emptied
    // together or the lists would be left dangling.
    m_vecCategory1.clear();
    m_vecCategory3.clear();
    m_vecCategory4.clear();
    m_vecHelp.clear();
    m_nLeadValue = 0;
}

const std::vector<const CsHelp::sHELP*>& CsHelp::GetCategoryList(int32_t nKind) const
{
    // The method returns a reference, so the empty answer needs an object that outlives the call.
    static const std::vector<const sHELP*> s_kNone;
    switch (nKind) {
    case 1:
        return m_vecCategory1;
    case 3:
        return m_vecCategory3;
    case 4:
        return m_vecCategory4;
    default:
        return s_kNone;
    }
}

eTableRead CsHelp::_LoadLoose()
{
    const TableParseFn fnParse = [this](const std::vector<uint8_t>& kBytes) { return _Parse(kBytes); };
    const eTableRead eResult = ParseLooseTableFile(CountryHelpPath().c_str(), fnParse);
    // Only a missing country file leads to the Korean one; a malformed country file is reported as
    // it is. If the country path already is the Korean file, the same path is simply tried twice.
    return eResult == eTableRead::Missing ? ParseLooseTableFile(kKoreanHelpPath, fnParse) : eResult;
}

eTableRead CsHelp::_LoadPack()
{
    std::vector<uint8_t> kBytes;
    switch (ReadPackTableFile(kHelpPack, CountryHelpPath().c_str(), kBytes)) {
    case eTableFileResult::Ok:
        return _Parse(kBytes) ? eTableRead::Ok : eTableRead::Failed;
    case eTableFileResult::Missing:
    case eTableFileResult::PackClosed:
        return _LoadLoose(); // the archive does not have it: the loose files stand in
    // Any other result fails without trying the loose files.
    default:
        return eTableRead::Failed;
    }
}

bool CsHelp::_Parse(const std::vector<uint8_t>& kBytes)
{
    CsTableReader kReader(kBytes);
    int32_t nEntries = 0;
    bool bOk = kReader.Read(m_nLeadValue) && kReader.ReadCount(nEntries, kSmallestEntry);
    for (int32_t i = 0; bOk && i < nEntries; ++i)
        bOk = _ReadEntry(kReader);
    // Bytes left over after the last entry also count as malformed, which catches a layout that
    // has slipped out of step. A file with a lead value and an entry count of 0 is accepted.
    if (bOk && !kReader.Failed() && kReader.AtEnd())
        return true;
    Delete();
    return false;
}

bool CsHelp::_ReadEntry(CsTableReader& kReader)
{
    auto pHelp = std::make_unique<sHELP>();
    if (!kReader.Read(pHelp->kHeader) || !ReadPage(kReader, pHelp->kPage))
        return false;
    TerminateFixedText(pHelp->kHeader.szTitle);

    // Taken before the move, which leaves pHelp null. The pointer stays valid as m_vecHelp grows,
    // because the vector moves the owning pointers and not the entries.
    const sHELP* pEntry = pHelp.get();
    m_vecHelp.push_back(std::move(pHelp));
    switch (pEntry->kHeader.nKind) {
    case 1:
        m_vecCategory1.push_back(pEntry);
        break;
    case 3:
        m_vecCategory3.push_back(pEntry);
        break;
    case 4:
        m_vecCategory4.push_back(pEntry);
        break;
    // Entries of other kinds are still kept and can be reached through GetHelpList alone.
    default:
        break;
    }
    return true;
}
