/*
 * Loads a map's movement grid and answers whether a point or a straight line on it can be walked.
 * LoadMoveGrid fetches the side file's bytes, and ReadMoveGrid checks them and fills m_aGridCells,
 * stored column by column with 1 for a blocked cell. The queries divide positions by the cell size
 * and look cells up through IsFreeCell, which counts everything outside the grid as blocked.
 * GetWalkCells hands out a row by row copy, built on first request and dropped together with the
 * grid.
 */
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapSideFiles.h"

#include "base/CsLogFile.h"
#include "base/CsMessage.h"
#include "base/PathUtil.h"
#include "client/shell/TranslateKorToEng.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace {

// Three little-endian 32-bit values are read from the header: extent in x, extent in y and cell
// size. The cells start behind all 16 bytes.
constexpr size_t MOVE_GRID_HEADER_SIZE = 16;

uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

void CsGBTerrainRoot::LoadMoveGrid(const char* szMapPath)
{
    // Freed before the file is looked for, so a map without a readable grid refuses all movement
    // instead of using the previous map's cells.
    FreeMoveGrid();
    const std::string strName = MakeMapSideFileName(szMapPath, "emr");
    if (strName.empty())
        return;

    std::string kBytes;
    if (!ReadMapFile(strName.c_str(), kBytes))
    {
        CsMessageW(MB_OK, TranslateKorToEng(L"EMR 파일 로드 실패, 이동이 되지 않습니다. \n\n%s"),
                   ConvertFromCP949(strName.c_str()));
        return;
    }
    ReadMoveGrid(reinterpret_cast<const uint8_t*>(kBytes.data()), kBytes.size(), strName.c_str());
}

bool CsGBTerrainRoot::ReadMoveGrid(const uint8_t* pData, size_t nSize, const char* szName)
{
    FreeMoveGrid();
    const std::wstring strName = WidenAcp(szName);
    if (!pData || nSize < MOVE_GRID_HEADER_SIZE)
    {
        WriteTextLog(g_pCriticalLog, L"Movement grid %ls: shorter than its header", strName.c_str());
        return false;
    }
    const uint32_t nExtentX = ReadU32(pData);
    const uint32_t nExtentY = ReadU32(pData + 4);
    const uint32_t nCell = ReadU32(pData + 8);
    if (nCell == 0)
    {
        WriteTextLog(g_pCriticalLog, L"Movement grid %ls: cell size 0", strName.c_str());
        return false;
    }
    // The extra cell keeps a position exactly on the extent inside the grid: extent 1000 with cell
    // size 50 gives 21 columns, 0 to 20. In 64 bits the + 1 cannot wrap.
    const uint64_t nColumns = static_cast<uint64_t>(nExtentX / nCell) + 1;
    const uint64_t nRows = static_cast<uint64_t>(nExtentY / nCell) + 1;
    const uint64_t nAvailable = nSize - MOVE_GRID_HEADER_SIZE;
    // Dividing avoids the overflow that nColumns * nRows could have; nColumns is at least 1 here.
    if (nColumns > nAvailable || nRows > nAvailable / nColumns)
    {
        WriteTextLog(g_pCriticalLog, L"Movement grid %ls: %llu x %llu cells do not fit the file", strName.c_str(),
                     static_cast<unsigned long long>(nColumns), static_cast<unsigned long long>(nRows));
        return false;
    }

    m_nGridColumns = static_cast<uint32_t>(nColumns);
    m_nGridRows = static_cast<uint32_t>(nRows);
    m_nGridCellSize = nCell;
    m_aGridCells.assign(static_cast<size_t>(nColumns * nRows), 0);
    const uint8_t* pCells = pData + MOVE_GRID_HEADER_SIZE;
    // The file runs row by row and marks blocked cells with 0; memory runs column by column with
    // the meaning inverted. With 3 rows, the cell at x 2, y 1 lands at index 2 * 3 + 1 = 7.
    for (uint32_t y = 0; y < m_nGridRows; ++y)
        for (uint32_t x = 0; x < m_nGridColumns; ++x)
            m_aGridCells[static_cast<size_t>(x) * m_nGridRows + y] = *pCells++ == 0 ? 1 : 0;
    return true;
}

void CsGBTerrainRoot::FreeMoveGrid()
{
    m_nGridColumns = 0;
    m_nGridRows = 0;
    m_nGridCellSize = 0;
    m_aGridCells.clear();
    m_aGridCells.shrink_to_fit();
    m_aWalkCells.clear();
    m_aWalkCells.shrink_to_fit();
}

const std::vector<uint8_t>& CsGBTerrainRoot::GetWalkCells()
{
    if (!m_aWalkCells.empty() || m_aGridCells.empty())
        return m_aWalkCells;
    m_aWalkCells.resize(m_aGridCells.size());
    for (size_t x = 0; x < m_nGridColumns; ++x)
    {
        for (size_t y = 0; y < m_nGridRows; ++y)
            m_aWalkCells[y * m_nGridColumns + x] = m_aGridCells[x * m_nGridRows + y];
    }
    return m_aWalkCells;
}

bool CsGBTerrainRoot::IsFreeCell(uint32_t nColumn, uint32_t nRow) const
{
    if (nColumn >= m_nGridColumns || nRow >= m_nGridRows)
        return false;
    return m_aGridCells[static_cast<size_t>(nColumn) * m_nGridRows + nRow] == 0;
}

bool CsGBTerrainRoot::IsWalkableArea(uint32_t nX, uint32_t nY) const
{
    if (!HasMoveGrid())
        return false;
    const uint32_t i = nX / m_nGridCellSize;
    const uint32_t j = nY / m_nGridCellSize;
    if (i == 0 || j == 0)
        return false; // the neighbours at i - 1 or j - 1 do not exist
    // The cell and its eight neighbours must all be free. With cell size 50, x 120 falls in column
    // 2, so columns 1 to 3 are tested; on the far edges IsFreeCell refuses the missing neighbour.
    for (uint32_t x = i - 1; x <= i + 1; ++x)
        for (uint32_t y = j - 1; y <= j + 1; ++y)
            if (!IsFreeCell(x, y))
                return false;
    return true;
}

bool CsGBTerrainRoot::IsLineMovable(uint32_t nX0, uint32_t nY0, uint32_t nX1, uint32_t nY1) const
{
    if (!HasMoveGrid())
        return false;
    const uint32_t s = m_nGridCellSize;
    const uint32_t a = nX0 / s, b = nY0 / s, c = nX1 / s, d = nY1 / s;
    if (!IsFreeCell(a, b) || !IsFreeCell(c, d))
        return false;

    if (a == c)
    {
        for (uint32_t y = std::min(b, d); y <= std::max(b, d); ++y)
            if (!IsFreeCell(a, y))
                return false;
        return true;
    }
    if (b == d)
    {
        for (uint32_t x = std::min(a, c); x <= std::max(a, c); ++x)
            if (!IsFreeCell(x, b))
                return false;
        return true;
    }

    // A cell index computed below zero lies outside the grid.
    auto isFree = [this](int64_t nColumn, int64_t nRow) {
        return nColumn >= 0 && nRow >= 0 && nColumn <= UINT32_MAX && nRow <= UINT32_MAX &&
               IsFreeCell(static_cast<uint32_t>(nColumn), static_cast<uint32_t>(nRow));
    };
    // Signed, because the line may run towards smaller indices.
    const int64_t nDeltaX = static_cast<int64_t>(c) - a;
    const int64_t nDeltaY = static_cast<int64_t>(d) - b;
    // Equal columns have returned above, so the divisor is not 0. From cell (1, 1) to (5, 3), g is
    // 0.5 and l is 0.5, which puts column 3 on row 2.
    const float g = static_cast<float>(nDeltaY) / static_cast<float>(nDeltaX);
    const float l = static_cast<float>(b) - static_cast<float>(a) * g;
    if ((nDeltaY < 0 ? -nDeltaY : nDeltaY) < (nDeltaX < 0 ? -nDeltaX : nDeltaX))
    {
        // The small offset keeps a rounding error from truncating a row such as 2.99999 to 2.
        for (uint32_t x = std::min(a, c); x <= std::max(a, c); ++x)
            if (!isFree(x, static_cast<int64_t>(l + g * static_cast<float>(x) + 0.0001f)))
                return false;
        return true;
    }
    // A steep line is stepped by row instead, so that no row between the ends is skipped.
    for (uint32_t y = std::min(b, d); y <= std::max(b, d); ++y)
        if (!isFree(static_cast<int64_t>((static_cast<float>(y) - l) / g + 0.0001f), y))
            return false;
    return true;
}
