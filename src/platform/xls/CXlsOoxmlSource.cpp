/*
 * Reads a workbook stored as a zip package of XML parts. Open follows the relationships from the
 * package to the workbook part and on to its sheets, and loads the shared strings and the date
 * kind of each cell style. ReadSheet later inflates and parses one sheet's part and turns its
 * cells into CXlsCell values with the help of those tables, so it needs a successful Open first.
 * The zip handle stays open in between, because sheets are read only on request. Open appends to
 * its lists, so one object serves one workbook.
 */
#include "platform/xls/CXlsOoxmlSource.h"

#include "platform/xls/CXlsSheet.h"
#include "platform/xls/XlsDate.h"
#include "platform/xls/XlsNumberFormat.h"
#include "platform/xls/XlsText.h"

#include "base/XmlNesting.h"

// unzip.h brings zlib's declaration macros, which iowin32.h uses.
#include <minizip/unzip.h>
#include <windows.h>
#include <minizip/iowin32.h>
#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <utility>

namespace {

// No part of a workbook this program reads comes near this; a larger one is refused, not inflated.
constexpr uint64_t kMaxPartSize = 256u * 1024u * 1024u;
// The parts read here nest about ten levels at most (a sheet's extension lists); TinyXML recurses once per
// level, so a part nested deeper than this is refused before it runs the parser out of stack.
constexpr int kMaxPartNesting = 32;

// The name of an element without its namespace prefix ("x:row" -> "row").
const char* LocalName(const TiXmlElement* pElement)
{
    // For an element, Value() is its tag name. The result points into the document and lives no
    // longer than it does.
    const char* szName = pElement->Value();
    const char* szColon = std::strrchr(szName, ':');
    return szColon ? szColon + 1 : szName;
}

bool IsNamed(const TiXmlElement* pElement, const char* szName)
{
    return std::strcmp(LocalName(pElement), szName) == 0;
}

// Looks at direct children only. A null parent gives null, so a lookup can be passed on without a
// check in between.
const TiXmlElement* FirstChild(const TiXmlNode* pParent, const char* szName)
{
    for (const TiXmlElement* p = pParent ? pParent->FirstChildElement() : nullptr; p; p = p->NextSiblingElement()) {
        if (IsNamed(p, szName))
            return p;
    }
    return nullptr;
}

// An attribute by its local name ("r:id" matches "id" only when asked for "r:id"'s local part).
const char* Attribute(const TiXmlElement* pElement, const char* szLocalName)
{
    for (const TiXmlAttribute* a = pElement->FirstAttribute(); a; a = a->Next()) {
        const char* szName = a->Name();
        const char* szColon = std::strrchr(szName, ':');
        if (std::strcmp(szColon ? szColon + 1 : szName, szLocalName) == 0)
            return a->Value();
    }
    return nullptr;
}

// Succeeds only when the whole text is the number: "12" passes, while "12x", " 12" and an empty
// text fail. Null fails too, so the result of an attribute lookup can be passed straight in.
// from_chars ignores the locale, so a decimal point is read the same everywhere. On failure value
// may already be changed ("12x" leaves 12), so callers must go by the result.
template <class T> bool ParseNumber(const char* szText, T& value)
{
    if (szText == nullptr)
        return false;
    const char* szEnd = szText + std::strlen(szText);
    const auto result = std::from_chars(szText, szEnd, value);
    return result.ec == std::errc() && result.ptr == szEnd;
}

// Parses one XML part (none nested too deep). TinyXML condenses white space by default, which would change texts with runs of
// spaces; it is a process-wide switch, turned off for the parse and put back after. Workbooks are read by
// one thread at a time (the table loader, or the main thread once loading is over).
bool ParseXml(const std::string& kText, TiXmlDocument& kDocument)
{
    if (!IsXmlNestedWithin(kText, kMaxPartNesting))
        return false;
    const bool bCondense = TiXmlBase::IsWhiteSpaceCondensed();
    TiXmlBase::SetCondenseWhiteSpace(false);
    kDocument.Parse(kText.c_str(), nullptr, TIXML_ENCODING_UTF8);
    TiXmlBase::SetCondenseWhiteSpace(bCondense);
    // A document without a root element counts as a failure, so callers use RootElement() without
    // checking it.
    return !kDocument.Error() && kDocument.RootElement() != nullptr;
}

// Texts in the parts escape characters XML cannot hold as "_xHHHH_" (and a literal "_x" as "_x005F_x").
std::wstring DecodeEscapes(const std::wstring& kText)
{
    // Most texts hold no escape and are returned as they are.
    if (kText.find(L"_x") == std::wstring::npos)
        return kText;
    std::wstring kOut;
    kOut.reserve(kText.size());
    for (size_t i = 0; i < kText.size(); ++i) {
        // An escape is seven characters long, so the last one, at i + 6, must still lie inside the
        // text.
        if (kText[i] == L'_' && i + 6 < kText.size() && kText[i + 1] == L'x' && kText[i + 6] == L'_') {
            unsigned int nUnit = 0;
            bool bHex = true;
            for (size_t k = i + 2; k < i + 6; ++k) {
                const wchar_t c = kText[k];
                nUnit <<= 4;
                if (c >= L'0' && c <= L'9')
                    nUnit |= static_cast<unsigned int>(c - L'0');
                else if (c >= L'a' && c <= L'f')
                    nUnit |= static_cast<unsigned int>(c - L'a' + 10);
                else if (c >= L'A' && c <= L'F')
                    nUnit |= static_cast<unsigned int>(c - L'A' + 10);
                else
                    bHex = false;
            }
            if (bHex) {
                // The four digits are one UTF-16 unit. The decoded character is not scanned again:
                // "_x005F_x000D_" gives "_" for the first seven characters, then "x000D_" is
                // copied, and the result is the literal text "_x000D_". Where a digit is not
                // hexadecimal, only the underscore is copied and the scan goes on with the next
                // character.
                kOut.push_back(static_cast<wchar_t>(nUnit));
                i += 6;
                continue;
            }
        }
        kOut.push_back(kText[i]);
    }
    return kOut;
}

// The text of a string item (<si> or <is>): its <t>, or the <t> of each run; phonetic runs are skipped.
std::wstring StringItemText(const TiXmlElement* pItem)
{
    std::string kUtf8;
    for (const TiXmlElement* p = pItem->FirstChildElement(); p; p = p->NextSiblingElement()) {
        const TiXmlElement* pText = nullptr;
        if (IsNamed(p, "t"))
            pText = p;
        else if (IsNamed(p, "r"))
            pText = FirstChild(p, "t");
        // GetText() gives null for an element without text, such as an empty <t>.
        if (pText && pText->GetText())
            kUtf8 += pText->GetText();
    }
    // Runs are joined first and decoded once, so the result is plain text without the formatting
    // of the runs.
    return DecodeEscapes(XlsUtf8ToWide(kUtf8));
}

// Joins a relationship target to the folder of the part that names it; an absolute target ("/xl/...")
// is from the package root. "." and ".." segments are resolved; going above the root fails.
bool ResolveTarget(const std::string& kSourceFolder, const char* szTarget, std::string& kOut)
{
    if (szTarget == nullptr || *szTarget == '\0')
        return false;
    // kSourceFolder is empty or ends with a slash, as FolderOf gives it. From "xl/", the target
    // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", "../docProps/app.xml" becomes
    // "docProps/app.xml", and "../../a.xml" fails.
    std::string kPath = szTarget[0] == '/' ? std::string(szTarget + 1) : kSourceFolder + szTarget;
    std::vector<std::string> kSegments;
    size_t nStart = 0;
    while (nStart <= kPath.size()) {
        // Without a further slash, find gives npos, and min turns that into the end of the path,
        // so the last segment is taken as well. nStart then passes the size and ends the loop.
        const size_t nEnd = std::min(kPath.find('/', nStart), kPath.size());
        const std::string kSegment = kPath.substr(nStart, nEnd - nStart);
        if (kSegment == "..") {
            if (kSegments.empty())
                return false;
            kSegments.pop_back();
        } else if (!kSegment.empty() && kSegment != ".") {
            kSegments.push_back(kSegment);
        }
        nStart = nEnd + 1;
    }
    kOut.clear();
    for (const std::string& s : kSegments)
        kOut += (kOut.empty() ? "" : "/") + s;
    return !kOut.empty();
}

// Keeps the closing slash, so a file name can be appended directly: "xl/workbook.xml" gives "xl/",
// and a part at the root gives an empty text.
std::string FolderOf(const std::string& kPart)
{
    const size_t nSlash = kPart.rfind('/');
    return nSlash == std::string::npos ? std::string() : kPart.substr(0, nSlash + 1);
}

// The relationships of a part lie in a "_rels" folder beside it: "xl/workbook.xml" has them in
// "xl/_rels/workbook.xml.rels".
std::string RelationshipsOf(const std::string& kPart)
{
    const size_t nSlash = kPart.rfind('/');
    const std::string kFile = nSlash == std::string::npos ? kPart : kPart.substr(nSlash + 1);
    return FolderOf(kPart) + "_rels/" + kFile + ".rels";
}

// Relationship id -> {type's last segment, resolved target}, of one .rels part.
struct Relationship {
    std::string kType;
    std::string kTarget;
};

// Adds to kOut without clearing it; a repeated id replaces the earlier entry. An entry that lacks
// an id or a type, is external or has a target that does not resolve is left out, and the rest
// still load. Only a part that cannot be parsed fails.
bool ParseRelationships(const std::string& kText, const std::string& kSourceFolder,
                        std::map<std::string, Relationship>& kOut)
{
    TiXmlDocument kDocument;
    if (!ParseXml(kText, kDocument))
        return false;
    for (const TiXmlElement* p = kDocument.RootElement()->FirstChildElement(); p; p = p->NextSiblingElement()) {
        if (!IsNamed(p, "Relationship"))
            continue;
        const char* szId = p->Attribute("Id");
        const char* szType = p->Attribute("Type");
        const char* szMode = p->Attribute("TargetMode");
        if (!szId || !szType || (szMode && std::strcmp(szMode, "External") == 0))
            continue;
        Relationship kRelation;
        const char* szSlash = std::strrchr(szType, '/');
        // The type is a URI, of which only the last segment is compared later, so the same kind is
        // recognised under different URI prefixes.
        kRelation.kType = szSlash ? szSlash + 1 : szType;
        if (ResolveTarget(kSourceFolder, p->Attribute("Target"), kRelation.kTarget))
            kOut[szId] = kRelation;
    }
    return true;
}

// "B12" -> row 11, column 1; false for anything else.
bool ParseCellReference(const char* szRef, int& nRow, int& nColumn)
{
    // nRow and nColumn are written only on success.
    if (szRef == nullptr)
        return false;
    int nCol = 0, nLetters = 0;
    const char* p = szRef;
    for (; (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p) {
        // Three letters give at most 18278 (ZZZ), so nCol cannot overflow before it is compared
        // with the column limit.
        if (++nLetters > 3)
            return false;
        // Letters are digits of base 26 that run from 1 to 26, and | 0x20 makes them lower case.
        // "AB" gives 1, then 1 * 26 + 2 = 28, which is column 27 counted from 0.
        nCol = nCol * 26 + ((*p | 0x20) - 'a' + 1);
    }
    unsigned int nRowNumber = 0;
    if (nLetters == 0 || !ParseNumber(p, nRowNumber) || nRowNumber == 0)
        return false;
    if (nRowNumber > static_cast<unsigned int>(CXlsSheet::kMaxRows) || nCol > CXlsSheet::kMaxColumns)
        return false;
    nRow = static_cast<int>(nRowNumber) - 1;
    nColumn = nCol - 1;
    return true;
}

} // namespace

// Also closes the file after an Open that failed halfway, since Open returns without closing it.
CXlsOoxmlSource::~CXlsOoxmlSource()
{
    if (m_pZip != nullptr)
        unzClose(m_pZip);
}

// Inflates one whole part into kOut and leaves kOut empty on failure. The part must have exactly
// the size that the zip directory states; shorter or longer data fails. The zip handle has one
// current file, which unzLocateFile selects and the calls after it work on, so parts are read one
// after the other.
bool CXlsOoxmlSource::ReadPart(const std::string& kName, std::string& kOut)
{
    kOut.clear();
    // The 2 asks minizip to compare names without regard to case.
    if (m_pZip == nullptr || unzLocateFile(m_pZip, kName.c_str(), 2) != UNZ_OK)
        return false;
    unz_file_info64 kInfo{};
    if (unzGetCurrentFileInfo64(m_pZip, &kInfo, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        kInfo.uncompressed_size > kMaxPartSize)
        return false;
    if (unzOpenCurrentFile(m_pZip) != UNZ_OK)
        return false;
    kOut.resize(static_cast<size_t>(kInfo.uncompressed_size));
    size_t nRead = 0;
    bool bGood = true;
    for (;;) {
        char szChunk[65536];
        // A positive result is the number of bytes, 0 the end of the part and a negative one an
        // error. Reading until 0 also shows data beyond the stated size.
        const int n = unzReadCurrentFile(m_pZip, szChunk, sizeof szChunk);
        if (n < 0) {
            bGood = false;
            break;
        }
        if (n == 0)
            break;
        if (nRead + static_cast<size_t>(n) > kOut.size()) {
            bGood = false;  // more than the directory said
            break;
        }
        std::memcpy(kOut.data() + nRead, szChunk, static_cast<size_t>(n));
        nRead += static_cast<size_t>(n);
    }
    // Closing checks the part's CRC.
    if (unzCloseCurrentFile(m_pZip) != UNZ_OK || nRead != kOut.size())
        bGood = false;
    if (!bGood)
        kOut.clear();
    return bGood;
}

bool CXlsOoxmlSource::Open(const wchar_t* szPath)
{
    zlib_filefunc64_def kFunctions;
    // These functions take the path as UTF-16, so names outside the ANSI code page open as well.
    fill_win32_filefunc64W(&kFunctions);
    m_pZip = unzOpen2_64(szPath, &kFunctions);
    if (m_pZip == nullptr)
        return false;

    // The package's relationships name the workbook part.
    std::string kText;
    std::map<std::string, Relationship> kPackage;
    if (!ReadPart("_rels/.rels", kText) || !ParseRelationships(kText, "", kPackage))
        return false;
    std::string kWorkbookPart;
    // The main part is found by its relationship type, not by a fixed path. If several have that
    // type, the last in id order is taken.
    for (const auto& [kId, kRelation] : kPackage) {
        if (kRelation.kType == "officeDocument")
            kWorkbookPart = kRelation.kTarget;
    }
    std::map<std::string, Relationship> kWorkbookRelations;
    if (kWorkbookPart.empty() || !ReadPart(RelationshipsOf(kWorkbookPart), kText) ||
        !ParseRelationships(kText, FolderOf(kWorkbookPart), kWorkbookRelations))
        return false;

    TiXmlDocument kWorkbook;
    if (!ReadPart(kWorkbookPart, kText) || !ParseXml(kText, kWorkbook))
        return false;
    const TiXmlElement* pRoot = kWorkbook.RootElement();
    // The element is optional; without it m_b1904 keeps its value.
    if (const TiXmlElement* pProperties = FirstChild(pRoot, "workbookPr")) {
        const char* szDate1904 = pProperties->Attribute("date1904");
        m_b1904 = szDate1904 && (std::strcmp(szDate1904, "1") == 0 || std::strcmp(szDate1904, "true") == 0);
    }
    const TiXmlElement* pSheets = FirstChild(pRoot, "sheets");
    if (pSheets == nullptr)
        return false;
    for (const TiXmlElement* p = pSheets->FirstChildElement(); p; p = p->NextSiblingElement()) {
        if (!IsNamed(p, "sheet"))
            continue;
        const char* szName = p->Attribute("name");
        // Attribute matches the whole local name, so "r:id" is found under any prefix while
        // "sheetId" is not taken for it.
        const char* szId = Attribute(p, "id");
        const auto it = szId ? kWorkbookRelations.find(szId) : kWorkbookRelations.end();
        if (szName == nullptr || it == kWorkbookRelations.end())
            return false;
        // The name and the part are added together, so one index serves both lists, in the order
        // of the workbook.
        m_kNames.push_back(DecodeEscapes(XlsUtf8ToWide(szName)));
        // A chart sheet or a macro sheet has no cells for us: it reads as an empty sheet.
        m_kSheetParts.push_back(it->second.kType == "worksheet" ? it->second.kTarget : std::string());
    }

    // Both parts are optional: a workbook that names neither still opens. One that is named but
    // cannot be read fails the whole Open.
    for (const auto& [kId, kRelation] : kWorkbookRelations) {
        if (kRelation.kType == "sharedStrings" && !ReadSharedStrings(kRelation.kTarget))
            return false;
        if (kRelation.kType == "styles" && !ReadStyles(kRelation.kTarget))
            return false;
    }
    return true;
}

bool CXlsOoxmlSource::ReadSharedStrings(const std::string& kPart)
{
    std::string kText;
    TiXmlDocument kDocument;
    if (!ReadPart(kPart, kText) || !ParseXml(kText, kDocument))
        return false;
    for (const TiXmlElement* p = kDocument.RootElement()->FirstChildElement(); p; p = p->NextSiblingElement()) {
        // Cells refer to these texts by position, so an item with an empty text is added too;
        // leaving it out would shift all later ones.
        if (IsNamed(p, "si"))
            m_kSharedStrings.push_back(StringItemText(p));
    }
    return true;
}

bool CXlsOoxmlSource::ReadStyles(const std::string& kPart)
{
    std::string kText;
    TiXmlDocument kDocument;
    if (!ReadPart(kPart, kText) || !ParseXml(kText, kDocument))
        return false;
    const TiXmlElement* pRoot = kDocument.RootElement();
    // Custom formats are collected first, because the cell formats below refer to them by id.
    std::map<unsigned int, CXlsCell::eDATE> kCustom;
    if (const TiXmlElement* pFormats = FirstChild(pRoot, "numFmts")) {
        for (const TiXmlElement* p = pFormats->FirstChildElement(); p; p = p->NextSiblingElement()) {
            unsigned int nId = 0;
            const char* szCode = p->Attribute("formatCode");
            if (IsNamed(p, "numFmt") && ParseNumber(p->Attribute("numFmtId"), nId) && szCode)
                kCustom[nId] = XlsDateKindOfFormatCode(szCode);
        }
    }
    if (const TiXmlElement* pFormats = FirstChild(pRoot, "cellXfs")) {
        for (const TiXmlElement* p = pFormats->FirstChildElement(); p; p = p->NextSiblingElement()) {
            if (!IsNamed(p, "xf"))
                continue;
            unsigned int nId = 0;
            CXlsCell::eDATE eKind = CXlsCell::eDATE::None;
            if (ParseNumber(p->Attribute("numFmtId"), nId)) {
                const auto it = kCustom.find(nId);
                // A format defined in the workbook goes before the built-in meaning of the same
                // id.
                eKind = it != kCustom.end() ? it->second : XlsDateKindOfBuiltInFormat(nId);
            }
            // A cell's "s" attribute is a position in this list, so each <xf> adds one entry, even
            // when its format id is missing or unreadable. A cell with s="2" uses the third.
            m_kStyleDates.push_back(static_cast<uint8_t>(eKind));
        }
    }
    return true;
}

// Adds the cells of one sheet to kSheet. A bad index or an unreadable part fails; a sheet without
// a worksheet part or without <sheetData> succeeds and leaves kSheet as it was. The part is
// inflated and parsed anew on each call.
bool CXlsOoxmlSource::ReadSheet(int nIndex, CXlsSheet& kSheet)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_kSheetParts.size())
        return false;
    const std::string& kPart = m_kSheetParts[static_cast<size_t>(nIndex)];
    if (kPart.empty())
        return true;
    std::string kText;
    TiXmlDocument kDocument;
    if (!ReadPart(kPart, kText) || !ParseXml(kText, kDocument))
        return false;
    const TiXmlElement* pData = FirstChild(kDocument.RootElement(), "sheetData");
    if (pData == nullptr)
        return true;

    int nRow = -1;
    for (const TiXmlElement* pRow = pData->FirstChildElement(); pRow; pRow = pRow->NextSiblingElement()) {
        if (!IsNamed(pRow, "row"))
            continue;
        // Rows and cells may leave out their references: they then follow the one before.
        unsigned int nRowNumber = 0;
        // A row number that is unreadable or out of range is treated like a missing one. After a
        // row with r="5" (index 4), a row without a number gets index 5.
        if (ParseNumber(pRow->Attribute("r"), nRowNumber) && nRowNumber >= 1 &&
            nRowNumber <= static_cast<unsigned int>(CXlsSheet::kMaxRows))
            nRow = static_cast<int>(nRowNumber) - 1;
        else
            ++nRow;
        int nColumn = -1;
        for (const TiXmlElement* pCell = pRow->FirstChildElement(); pCell; pCell = pCell->NextSiblingElement()) {
            if (!IsNamed(pCell, "c"))
                continue;
            // A reference replaces the row as well as the column, so a cell goes where its own
            // reference says, even if the row element differs. nRow itself stays, and later cells
            // without a reference still use it.
            int nCellRow = nRow, nCellColumn = nColumn + 1;
            if (const char* szRef = pCell->Attribute("r")) {
                // A cell with a malformed reference is dropped. nColumn is not moved, so the next
                // cell without a reference takes the place right after the last accepted one.
                if (!ParseCellReference(szRef, nCellRow, nCellColumn))
                    continue;
            }
            nColumn = nCellColumn;

            const char* szType = pCell->Attribute("t");
            // A cell without a type is a number.
            const std::string kType = szType ? szType : "n";
            const TiXmlElement* pValue = FirstChild(pCell, "v");
            const char* szValue = pValue ? pValue->GetText() : nullptr;
            CXlsCell kCell;
            if (kType == "inlineStr") {
                if (const TiXmlElement* pItem = FirstChild(pCell, "is"))
                    kCell = CXlsCell::MakeText(StringItemText(pItem));
            } else if (kType == "s") {
                unsigned int nString = 0;
                // The value is a position in m_kSharedStrings. One that is unreadable or past the
                // end gives an error cell, while a cell without a value stays empty.
                if (ParseNumber(szValue, nString) && nString < m_kSharedStrings.size())
                    kCell = CXlsCell::MakeText(m_kSharedStrings[nString]);
                else if (szValue)
                    kCell = CXlsCell::MakeError();
            } else if (kType == "str") {
                // This is text held directly in the cell. A missing value becomes an empty text,
                // which MakeText turns into an empty cell.
                kCell = CXlsCell::MakeText(DecodeEscapes(XlsUtf8ToWide(szValue ? szValue : "")));
            } else if (kType == "b") {
                if (szValue)
                    kCell = CXlsCell::MakeBoolean(std::strcmp(szValue, "0") != 0 && std::strcmp(szValue, "false") != 0);
            } else if (kType == "e") {
                kCell = CXlsCell::MakeError();
            } else if (kType == "d") {
                // An ISO date text: kept as the text it is.
                kCell = CXlsCell::MakeText(XlsUtf8ToWide(szValue ? szValue : ""));
            } else if (szValue) {
                double dValue = 0.0;
                // Text that is not wholly a number gives an error cell instead of a partly read
                // value.
                if (!ParseNumber(szValue, dValue)) {
                    kCell = CXlsCell::MakeError();
                } else {
                    unsigned int nStyle = 0;
                    CXlsCell::eDATE eDate = CXlsCell::eDATE::None;
                    // A missing or unknown style leaves the kind at None, so the cell is a plain
                    // number.
                    if (ParseNumber(pCell->Attribute("s"), nStyle) && nStyle < m_kStyleDates.size())
                        eDate = static_cast<CXlsCell::eDATE>(m_kStyleDates[nStyle]);
                    // Workbooks with the 1904 system count days from a later start. Adding the
                    // offset brings dates to the base that CXlsCell describes; plain numbers must
                    // stay as stored.
                    if (eDate != CXlsCell::eDATE::None && m_b1904)
                        dValue += kXls1904Offset;
                    kCell = CXlsCell::MakeNumber(dValue, eDate);
                }
            }
            // Where no branch found a value, kCell is still empty and is passed on as such.
            kSheet.SetCell(nCellRow, nCellColumn, std::move(kCell));
        }
    }
    return true;
}
