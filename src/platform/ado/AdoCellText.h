#pragma once
// A workbook cell as the provider hands it out as text (CAdoRecordset::GetFieldText).

#include <string>

class CXlsCell;

std::wstring AdoCellText(const CXlsCell& kCell);
