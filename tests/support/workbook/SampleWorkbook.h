#pragma once
// The sample workbook of the workbook-reader tests, the same cells in either container:
//
//   sheet "Data":
//     row 1: 한글 텍스트 | abc | 250 | -5 | 4294967296 | 1.5 | 0.001
//     row 2: TRUE | FALSE | (empty) | 7 | 2010-03-05 (date) | 2010-03-05 13:45:30 (date-time) | =C1*2
//            (the formula's stored result, 500)
//     row 3: (empty)
//     row 4: last
//   sheet "둘째":
//     row 1: x
//     row 2: (empty) | 12

#include "support/workbook/WorkbookWriter.h"

#include <filesystem>

namespace test {

inline constexpr const wchar_t* kSampleDataSheet = L"Data";
inline constexpr const wchar_t* kSampleKoreanSheet = L"둘째";

bool WriteSampleWorkbook(const std::filesystem::path& kPath,
                         WorkbookWriter::eFORMAT eFormat = WorkbookWriter::eFORMAT::Xlsx);

} // namespace test
