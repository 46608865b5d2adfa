// The .xlsx form of WorkbookWriter: the smallest package a spreadsheet opens, texts in the shared
// strings, dates as numbers in one of three date formats.
#include "support/workbook/WorkbookWriter.h"

#include <minizip/zip.h>
#include <windows.h>
#include <minizip/iowin32.h>

#include <charconv>
#include <cstdio>

namespace test {

namespace {

const char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char kMainNamespace[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Used as the namespace of the r prefix and, with an ending such as /worksheet or /styles added,
// as the type of a relation.
const char kRelationType[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The first call only measures and the second converts. The length is given without a terminator,
// so none ends up in the result. Empty text returns early because WideCharToMultiByte treats a
// length of 0 as an error.
std::string ToUtf8(const std::wstring& kText)
{
    if (kText.empty())
        return std::string();
    const int nLength = static_cast<int>(kText.size());
    const int nBytes = WideCharToMultiByte(CP_UTF8, 0, kText.data(), nLength, nullptr, 0, nullptr, nullptr);
    std::string kOut(static_cast<size_t>(nBytes > 0 ? nBytes : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, kText.data(), nLength, kOut.data(), nBytes, nullptr, nullptr);
    return kOut;
}

// XML text: the five markup characters as entities, control characters as the parts' "_xHHHH_".
std::string Escape(const std::string& kUtf8)
{
    std::string kOut;
    // Going byte by byte is enough: in UTF-8 the bytes of a character beyond ASCII are all 0x80 or
    // higher, so none can match a markup character.
    for (const char c : kUtf8) {
        switch (c) {
        case '&': kOut += "&amp;"; break;
        case '<': kOut += "&lt;"; break;
        case '>': kOut += "&gt;"; break;
        case '"': kOut += "&quot;"; break;
        case '\'': kOut += "&apos;"; break;
        default:
            // Without the cast, such bytes would be negative where char is signed and would be
            // taken for control characters. Tab, line feed and carriage return are allowed in XML
            // and pass through.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                char szEscape[16];
                // The byte 0x01 becomes _x0001_.
                std::snprintf(szEscape, sizeof szEscape, "_x%04X_", static_cast<unsigned int>(c));
                kOut += szEscape;
            } else {
                kOut += c;
            }
        }
    }
    return kOut;
}

std::string Escape(const std::wstring& kText) { return Escape(ToUtf8(kText)); }

// to_chars gives the shortest text that reads back as the same double and ignores the locale, so
// the decimal point is a dot: 250.0 gives 250 and 1.5 gives 1.5. It writes no terminator, so the
// end comes from result.ptr.
std::string Number(double dValue)
{
    char szText[64];
    const auto result = std::to_chars(szText, szText + sizeof szText, dValue);
    return std::string(szText, result.ptr);
}

// Column letters have no zero digit, hence the n - 1 in both places. Column 0 is A and 25 is Z;
// for 27, n starts at 28 and gives B, then n = 1 gives A in front, so AB.
std::string ColumnName(int nColumn)
{
    std::string kName;
    for (int n = nColumn + 1; n > 0; n = (n - 1) / 26)
        kName.insert(kName.begin(), static_cast<char>('A' + (n - 1) % 26));
    return kName;
}

// Writes one whole part under its path in the package. The steps run in this order and stop at the
// first that fails.
bool AddPart(zipFile pZip, const char* szName, const std::string& kText)
{
    zip_fileinfo kInfo{};
    return zipOpenNewFileInZip(pZip, szName, &kInfo, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                               Z_DEFAULT_COMPRESSION) == ZIP_OK &&
           zipWriteInFileInZip(pZip, kText.data(), static_cast<unsigned int>(kText.size())) == ZIP_OK &&
           zipCloseFileInZip(pZip) == ZIP_OK;
}

} // namespace

// All parts are built in memory before the archive is opened. The sheets come first because they
// collect the shared strings, whose part is written from the finished list.
bool WorkbookWriter::SaveXlsx(const std::filesystem::path& kPath) const
{
    const std::vector<SheetCells> kSheets = SheetsToWrite();
    std::vector<std::wstring> kStrings;
    std::map<std::wstring, size_t> kStringIndex;
    std::vector<std::string> kSheetParts;
    for (const SheetCells& kSheet : kSheets) {
        std::string kXml = std::string(kXmlHead) + "<worksheet xmlns=\"" + kMainNamespace + "\"><sheetData>";
        // -1 means that no row element is open yet.
        int nRow = -1;
        for (const auto& [kPlace, kCell] : kSheet.kCells) {
            // The map's order brings all cells of a row together, so a change of row number is the
            // place to close one element and open the next. Rows without cells are left out: the
            // sample's first sheet gets rows 1, 2 and 4.
            if (kPlace.first != nRow) {
                if (nRow >= 0)
                    kXml += "</row>";
                nRow = kPlace.first;
                kXml += "<row r=\"" + std::to_string(nRow + 1) + "\">";
            }
            // References count rows from 1, so row 1, column 1 is B2.
            const std::string kRef = ColumnName(kPlace.second) + std::to_string(nRow + 1);
            const Cell::Value& kValue = kCell.Get();
            if (const auto* pText = std::get_if<std::wstring>(&kValue)) {
                // As in the .xls form, a repeated text shares one index, and the cell stores that
                // index instead of the text.
                auto [it, bNew] = kStringIndex.emplace(*pText, kStrings.size());
                if (bNew)
                    kStrings.push_back(*pText);
                kXml += "<c r=\"" + kRef + "\" t=\"s\"><v>" + std::to_string(it->second) + "</v></c>";
            } else if (const auto* pNumber = std::get_if<double>(&kValue)) {
                kXml += "<c r=\"" + kRef + "\"><v>" + Number(*pNumber) + "</v></c>";
            } else if (const auto* pBool = std::get_if<bool>(&kValue)) {
                kXml += "<c r=\"" + kRef + "\" t=\"b\"><v>" + (*pBool ? "1" : "0") + "</v></c>";
            } else if (const auto* pDate = std::get_if<CellDate>(&kValue)) {
                // Cell formats 1, 2 and 3 of the styles below: date, date and time, time.
                kXml += "<c r=\"" + kRef + "\" s=\"" + std::to_string(static_cast<int>(pDate->eKind) + 1) + "\"><v>" +
                        Number(SerialDay(*pDate)) + "</v></c>";
            } else if (const auto* pFormula = std::get_if<CellFormula>(&kValue)) {
                // The result is stored beside the formula, so a reader that does not calculate
                // still finds a number.
                kXml += "<c r=\"" + kRef + "\"><f>" + Escape(pFormula->kFormula) +
                        "</f><v>" + Number(pFormula->dResult) + "</v></c>";
            }
        }
        if (nRow >= 0)
            kXml += "</row>";
        // The extra XML goes in without escaping, so it has to be well-formed and use characters
        // valid in UTF-8.
        kSheetParts.push_back(kXml + "</sheetData>" + kSheet.kExtraXml + "</worksheet>");
    }

    std::string kTypes = std::string(kXmlHead) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
        "<Override PartName=\"/xl/sharedStrings.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    std::string kWorkbook = std::string(kXmlHead) + "<workbook xmlns=\"" + kMainNamespace + "\" xmlns:r=\"" +
                            kRelationType + "\"><sheets>";
    std::string kWorkbookRelations = std::string(kXmlHead) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // Each sheet is entered in three places that must agree: the content type by part name, the
    // workbook entry by relation id, and the relation that leads from that id to the file. The
    // first sheet is sheet1.xml with rId1.
    for (size_t i = 0; i < kSheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        kTypes += "<Override PartName=\"/xl/worksheets/sheet" + n +
                  ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        kWorkbook += "<sheet name=\"" + Escape(kSheets[i].kName) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        kWorkbookRelations += "<Relationship Id=\"rId" + n + "\" Type=\"" + kRelationType +
                              "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    }
    // These ids follow those of the sheets, so none is used twice: with two sheets the styles get
    // rId3 and the strings rId4.
    const std::string nStyles = std::to_string(kSheets.size() + 1), nStrings = std::to_string(kSheets.size() + 2);
    kTypes += "</Types>";
    kWorkbook += "</sheets></workbook>";
    kWorkbookRelations += "<Relationship Id=\"rId" + nStyles + "\" Type=\"" + kRelationType +
                          "/styles\" Target=\"styles.xml\"/><Relationship Id=\"rId" + nStrings + "\" Type=\"" +
                          kRelationType + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
    // A reader starts from this relation to find the workbook, and the workbook's own relations
    // lead on to the sheets, styles and strings.
    const std::string kPackageRelations = std::string(kXmlHead) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" + kRelationType + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
        "</Relationships>";
    // The position of an xf in cellXfs is what a cell's s attribute names: 0 for plain values,
    // then 1 to 3 in the order of CellDate::eKIND. Adding or moving one means changing the count
    // and the eKind + 1 of the date cells.
    const std::string kStyles = std::string(kXmlHead) + "<styleSheet xmlns=\"" + kMainNamespace + "\">"
        "<numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"yyyy\\-mm\\-dd\\ hh:mm:ss\"/>"
        "<numFmt numFmtId=\"166\" formatCode=\"hh:mm:ss\"/></numFmts>"
        "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
        "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"4\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
        "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
        "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
        "<xf numFmtId=\"166\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
        "</styleSheet>";
    std::string kShared = std::string(kXmlHead) + "<sst xmlns=\"" + kMainNamespace + "\" count=\"" +
                          std::to_string(kStrings.size()) + "\" uniqueCount=\"" + std::to_string(kStrings.size()) + "\">";
    // The order must stay that of kStrings, since cells refer to an entry by position. The space
    // attribute keeps blanks at the ends of a text.
    for (const std::wstring& kText : kStrings)
        kShared += "<si><t xml:space=\"preserve\">" + Escape(kText) + "</t></si>";
    kShared += "</sst>";

    zlib_filefunc64_def kFunctions;
    // With the wide Win32 functions minizip takes the file name as wchar_t, which is what
    // path::c_str gives on Windows, so a path with Korean letters works too.
    fill_win32_filefunc64W(&kFunctions);
    zipFile pZip = zipOpen2_64(kPath.c_str(), APPEND_STATUS_CREATE, nullptr, &kFunctions);
    if (pZip == nullptr)
        return false;
    bool bGood = AddPart(pZip, "[Content_Types].xml", kTypes) && AddPart(pZip, "_rels/.rels", kPackageRelations) &&
                 AddPart(pZip, "xl/workbook.xml", kWorkbook) &&
                 AddPart(pZip, "xl/_rels/workbook.xml.rels", kWorkbookRelations) &&
                 AddPart(pZip, "xl/styles.xml", kStyles) && AddPart(pZip, "xl/sharedStrings.xml", kShared);
    // The names must match the sheetN.xml targets written above. The loop does not run once a part
    // has failed.
    for (size_t i = 0; bGood && i < kSheetParts.size(); ++i)
        bGood = AddPart(pZip, ("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml").c_str(), kSheetParts[i]);
    // zipClose stands first so that the archive is closed even when a part has failed; the result
    // is true only if both went well.
    return zipClose(pZip, nullptr) == ZIP_OK && bGood;
}

} // namespace test
