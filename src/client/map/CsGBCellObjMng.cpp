/*
 * Turns a map's cell-object block into model kinds, a grid of cells and per-cell instance lists,
 * and frees them again. Load releases the old content, plans the grid from the terrain header,
 * loads the kinds, builds the cells and then reads the placement, each step relying on the one
 * before. A kind's index ties everything together: it is the position in the block, in m_pKinds
 * and in a cell's m_Lists. Cells and kinds are reached through raw pointers, so Release has to
 * free their contents by hand.
 */
#include "client/map/CsGBCellObjMng.h"

#include "client/map/CGeometry.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapMigration.h"
#include "client/map/nsCSGBFUNC.h"
#include "client/shell/IRandomGenerator.h"

#include "base/CsLogFile.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/object/NiBinaryExtraData.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NiRunTimeType.h"

#include <cmath>
#include <cstring>

bool g_bCellObject = true;

namespace {

constexpr int32_t kVisibleStep = 32;
constexpr int32_t kListStep = 2;

using map_migration::ReadU32;

// 9 floats of rotation (row major), 3 of translation, 1 of scale.
const uint8_t* ReadTransform(const uint8_t* p, NiTransform& kOut)
{
    // Thirteen floats are 52 bytes, and two such transforms make up one 104-byte instance record.
    // The copy also avoids reading floats from an unaligned address.
    float afValues[13];
    std::memcpy(afValues, p, sizeof(afValues));
    kOut.m_Rotate = NiMat3(afValues[0], afValues[1], afValues[2], afValues[3], afValues[4], afValues[5], afValues[6],
                           afValues[7], afValues[8]);
    kOut.m_Translate = NiPoint3(afValues[9], afValues[10], afValues[11]);
    kOut.m_fScale = afValues[12];
    return p + sizeof(afValues);
}

// The grid the header asks for: columns and rows of the cell-object size over the terrain's extent.
// False when it has no cell (a size of 0 or less, no range, or no extent).
bool CellGridSize(const CsGBTerrainRoot::sINFO& kInfo, int64_t& nCols, int64_t& nRows)
{
    // The sums are done in 64 bits so that a large header value cannot wrap. The grid numbers
    // count points, hence the -1: 257 points of cell size 50 with cell-object size 200 give 256 *
    // 50 / 200 = 64 columns. A remainder is dropped, so a partial cell at the far edge gets no
    // column.
    const int64_t nSize = kInfo.nCellObjectSize;
    if (nSize <= 0 || kInfo.nCellObjectRange < 0 || kInfo.nGridX < 1 || kInfo.nGridY < 1)
        return false;
    nCols = static_cast<int64_t>(kInfo.nGridX - 1) * kInfo.nCellSize / nSize;
    nRows = static_cast<int64_t>(kInfo.nGridY - 1) * kInfo.nCellSize / nSize;
    return nCols > 0 && nRows > 0;
}

void LogBadPlacement(const char* szWhat, size_t nOffset)
{
    WriteTextLog(g_pCriticalLog, L"CellObjectInfo: %hs does not fit in the block at byte %u; placement ends there",
                 szWhat, static_cast<unsigned>(nOffset));
}

} // namespace

float CsGBCellObjMng::RandomStep(float fLow, float fHigh)
{
    // The range is cut into hundredths: 2 to 5 gives 300 steps, so the result runs from 2.00 to
    // 4.99.
    const int64_t nSteps = static_cast<int64_t>((fHigh - fLow) * 100.0f);
    // A range below one step has no step to draw: the lower bound.
    if (nSteps < 1)
        return fLow;
    // The product is taken in 64 bits, and a negative one is made positive before the remainder,
    // as otherwise the result could fall below fLow.
    const int64_t nDraw = static_cast<int64_t>(GetRandom()) * static_cast<int64_t>(GetRandom());
    return fLow + static_cast<float>((nDraw < 0 ? -nDraw : nDraw) % nSteps) * 0.01f;
}

CsGBCellObjMng::sCELL* CsGBCellObjMng::GetCell(int32_t nRow, int32_t nCol) const
{
    if (nRow < 0 || nRow >= m_nRows || nCol < 0 || nCol >= m_nCols)
        return nullptr;
    // Cells are stored row by row: with 10 columns, row 2 and column 3 is index 23.
    return &m_pCells[static_cast<size_t>(nRow) * static_cast<size_t>(m_nCols) + static_cast<size_t>(nCol)];
}

CsGBCellObjMng::sKIND* CsGBCellObjMng::GetKind(int32_t nKind) const
{
    return nKind >= 0 && nKind < m_pKinds->GetSize() ? (*m_pKinds)[nKind] : nullptr;
}

CsGBCellObjMng::InstanceList& CsGBCellObjMng::sCELL::ListOf(int32_t nKind)
{
    // The list index must equal the kind index, so gaps are filled with empty lists. Asking for
    // kind 3 in a cell that has one list adds lists 1, 2 and 3. A cell may therefore hold fewer
    // lists than there are kinds, and readers have to check the size first.
    while (m_Lists.GetSize() <= nKind)
    {
        auto* pList = new InstanceList(InstanceList::GROW_DOUBLE, kListStep);
        pList->Grow();
        m_Lists.Add(pList);
    }
    return *m_Lists[nKind];
}

void CsGBCellObjMng::sCELL::Free()
{
    // The cell owns both the lists and the instances in them. Emptying m_Lists at the end makes a
    // second call harmless.
    for (int32_t i = 0; i < m_Lists.GetSize(); ++i)
    {
        InstanceList* pList = m_Lists[i];
        for (int32_t j = 0; j < pList->GetSize(); ++j)
            delete (*pList)[j];
        delete pList;
    }
    m_Lists.RemoveAll();
}

bool CsGBCellObjMng::PlanGrid(int32_t& nCols, int32_t& nRows)
{
    // A result of 0 x 0 with true means a map without cell objects, which is no error; false is
    // kept for a grid that must be refused.
    nCols = nRows = 0;
    if (g_pTerrainRoot == nullptr)
        return true;
    const CsGBTerrainRoot::sINFO& kInfo = g_pTerrainRoot->GetInfo();
    // A size of 0 or less (or no range) gives no cell.
    int64_t nWantCols = 0, nWantRows = 0;
    if (!CellGridSize(kInfo, nWantCols, nWantRows))
        return true;
    // With 257 points, cell size 50 and cell-object size 25, 512 columns are wanted against 256
    // terrain cells, and the map is refused. Passing this test also bounds both counts by the
    // terrain's, so the casts to 32 bits below lose nothing.
    if (nWantCols > kInfo.nGridX - 1 || nWantRows > kInfo.nGridY - 1)
    {
        WriteTextLog(g_pCriticalLog,
                     L"Map refused: its cell-object grid of %.0f x %.0f cells (cell-object size %d, grid cell size %d) "
                     L"is finer than its terrain grid of %d x %d cells",
                     static_cast<double>(nWantCols), static_cast<double>(nWantRows),
                     static_cast<int>(kInfo.nCellObjectSize), static_cast<int>(kInfo.nCellSize),
                     static_cast<int>(kInfo.nGridX - 1), static_cast<int>(kInfo.nGridY - 1));
        return false;
    }
    nCols = static_cast<int32_t>(nWantCols);
    nRows = static_cast<int32_t>(nWantRows);
    return true;
}

bool CsGBCellObjMng::Load(NiNode* pMapRoot)
{
    // Releasing first means that a refused grid leaves the manager empty rather than holding the
    // previous map's objects.
    Release();
    int32_t nCols = 0, nRows = 0;
    if (!PlanGrid(nCols, nRows))
        return false;
    const auto* pBlock =
        pMapRoot != nullptr ? NiTypeCastTo<NiBinaryExtraData>(pMapRoot->FindExtraDataByName("CellObjectInfo")) : nullptr;
    const uint8_t* pData = pBlock != nullptr ? pBlock->GetValue() : nullptr;
    const size_t nSize = pBlock != nullptr ? pBlock->GetSize() : 0;
    // The count is widened to 64 bits so that multiplying it by the record size cannot wrap and
    // pass the test. Three kinds need 4 + 3 * 176 = 532 bytes.
    const uint64_t nKinds = nSize >= 4 ? ReadU32(pData) : 0;
    const bool bKindsFit = nSize >= 4 && nKinds * KIND_RECORD_SIZE <= nSize - 4;
    if (pBlock != nullptr && !bKindsFit)
        LogBadPlacement("the kind count", 0);
    // Without usable kinds the cells are still built, but their lists stay empty and Update passes
    // over them.
    if (!bKindsFit || nKinds == 0)
    {
        m_nKinds = 0;
        m_pKinds = std::make_unique<KindList>(KindList::GROW_ADD, 1);
        m_pKinds->Grow();
        BuildGrid(nCols, nRows);
        return true;
    }
    m_nKinds = static_cast<int32_t>(nKinds);
    m_pKinds = std::make_unique<KindList>(KindList::GROW_ADD, m_nKinds);
    m_pKinds->Grow();
    for (int32_t i = 0; i < m_nKinds; ++i)
        m_pKinds->Add(LoadKind(pData + 4 + static_cast<size_t>(i) * KIND_RECORD_SIZE));
    m_nKinds = m_pKinds->GetSize();
    // The grid has to exist before the placement is read, because ReadPlacement walks m_nRows and
    // m_nCols and fills the cells.
    BuildGrid(nCols, nRows);
    const size_t nPlacement = 4 + static_cast<size_t>(nKinds) * KIND_RECORD_SIZE;
    ReadPlacement(pData + nPlacement, nSize - nPlacement);
    return true;
}

CsGBCellObjMng::sKIND* CsGBCellObjMng::LoadKind(const uint8_t* pRecord)
{
    auto* pKind = new sKIND;
    std::memcpy(pKind->szPath, pRecord, PATH_SIZE);
    // The path field may fill all of its bytes, so the last one is forced to zero before the path
    // is used as a string.
    pKind->szPath[PATH_SIZE - 1] = '\0';
    // A kind whose model is missing keeps its place: the placement is written per kind index.
    NifStream kStream;
    NiNode* pModel = kStream.LoadFile(pKind->szPath) ? NiTypeCastTo<NiNode>(kStream.GetTopObjectAt(0)) : nullptr;
    if (pModel != nullptr)
    {
        // Fog and lights are attached before the two refresh calls, so that these take them into
        // account.
        if (g_pTerrainRoot != nullptr)
        {
            if (NiFogProperty* pFog = g_pTerrainRoot->GetFogProperty())
                pModel->AddProperty(pFog);
            g_pTerrainRoot->GetLightMng().AttachObjectLights(pModel);
        }
        pModel->RefreshEffectState();
        pModel->RefreshPropertyState();
        pKind->m_NodeObj.SetNode(pModel, CGeometry::TR, false);
        // Only the first geometry entry is drawn for a kind. If there is none, m_pGeometry stays
        // null and Draw gives up on the kind.
        if (CGeometry* pEntry = pKind->m_NodeObj.GetEntry(0))
        {
            pKind->m_pGeometry = pEntry->GetNiGeometry();
            pKind->m_pData = pKind->m_pGeometry != nullptr ? pKind->m_pGeometry->GetModelData() : nullptr;
        }
        pKind->m_pAniCtrl = nsCSGBFUNC::FindTimeController(pModel);
        if (pKind->m_pAniCtrl != nullptr)
            nsCSGBFUNC::SetTimeControllers(pModel, 0, 0);
    }
    // The four floats follow the path at offsets 160, 164, 168 and 172, which fills the 176-byte
    // record. They replace the defaults even when the model failed to load.
    std::memcpy(&pKind->fTimeMin, pRecord + PATH_SIZE, sizeof(float));
    std::memcpy(&pKind->fTimeMax, pRecord + PATH_SIZE + 4, sizeof(float));
    std::memcpy(&pKind->fSpeedMin, pRecord + PATH_SIZE + 8, sizeof(float));
    std::memcpy(&pKind->fSpeedMax, pRecord + PATH_SIZE + 12, sizeof(float));
    return pKind;
}

void CsGBCellObjMng::BuildGrid(int32_t nCols, int32_t nRows)
{
    m_nCols = m_nRows = 0;
    m_pCells.reset();
    // A new list also drops pointers to cells of an earlier grid.
    m_pVisible = std::make_unique<CellList>(CellList::GROW_ADD, kVisibleStep);
    m_pVisible->Grow();
    // PlanGrid gives cells only with a terrain root.
    if (nCols < 1 || nRows < 1)
        return;
    m_nCols = nCols;
    m_nRows = nRows;
    const float fSize = static_cast<float>(g_pTerrainRoot->GetInfo().nCellObjectSize);
    m_pCells = std::make_unique<sCELL[]>(static_cast<size_t>(m_nCols) * static_cast<size_t>(m_nRows));
    for (int32_t nRow = 0; nRow < m_nRows; ++nRow)
    {
        for (int32_t nCol = 0; nCol < m_nCols; ++nCol)
        {
            sCELL& kCell = *GetCell(nRow, nCol);
            // The position is the cell's centre: column 2 at size 200 gives 500. The radius is
            // half the diagonal, about 141.4 here, so the circle reaches the corners of the
            // square.
            kCell.fX = (static_cast<float>(nCol) + 0.5f) * fSize;
            kCell.fY = (static_cast<float>(nRow) + 0.5f) * fSize;
            kCell.fZ = 0.0f;
            kCell.fRadius = fSize * std::sqrt(2.0f) * 0.5f;
            kCell.m_Lists.Grow();
        }
    }
}

void CsGBCellObjMng::ReadPlacement(const uint8_t* pData, size_t nSize)
{
    size_t nPos = 0;
    for (int32_t nRow = 0; nRow < m_nRows; ++nRow)
    {
        for (int32_t nCol = 0; nCol < m_nCols; ++nCol)
        {
            sCELL& kCell = *GetCell(nRow, nCol);
            for (int32_t nKind = 0; nKind < m_nKinds; ++nKind)
            {
                // nPos never passes nSize, so this unsigned subtraction cannot wrap. What was read
                // before a bad count stays in place.
                if (nSize - nPos < 4)
                {
                    LogBadPlacement("an instance count", nPos);
                    return;
                }
                const uint64_t nCount = ReadU32(pData + nPos);
                nPos += 4;
                // A negative count reads as a huge one and does not fit either.
                if (nCount * INSTANCE_RECORD_SIZE > nSize - nPos)
                {
                    LogBadPlacement("an instance count", nPos - 4);
                    return;
                }
                const sKIND& kKind = *(*m_pKinds)[nKind];
                for (uint64_t i = 0; i < nCount; ++i)
                {
                    auto* pInstance = new sINSTANCE;
                    // The inner call reads trStatic and returns the address just past it, where
                    // the outer call reads trBase.
                    ReadTransform(ReadTransform(pData + nPos, pInstance->trStatic), pInstance->trBase);
                    nPos += INSTANCE_RECORD_SIZE;
                    if (kKind.m_pAniCtrl != nullptr)
                    {
                        // Start times are scattered in steps of 0.02 so that instances of one kind
                        // do not move in step.
                        pInstance->fAniTime = static_cast<float>(GetRandom() % 100) * 0.02f;
                        pInstance->fSpeed = RandomStep(kKind.fSpeedMin, kKind.fSpeedMax);
                        pInstance->fTimer = RandomStep(kKind.fTimeMin, kKind.fTimeMax);
                    }
                    // This is reached only for a count above zero, so a kind absent from the cell
                    // adds no list by itself.
                    kCell.ListOf(nKind).Add(pInstance);
                }
            }
        }
    }
}

void CsGBCellObjMng::Release()
{
    // Kinds go even without a grid: a map whose cells do not fit may still have loaded them.
    for (int32_t i = 0; i < m_pKinds->GetSize(); ++i)
    {
        sKIND* pKind = (*m_pKinds)[i];
        // The node object lets go of its model before the kind that contains it is deleted.
        pKind->m_NodeObj.Release();
        delete pKind;
    }
    m_pKinds->RemoveAll();
    m_nKinds = 0;
    if (m_nCols == 0)
        return;
    // sCELL has no destructor that frees its lists, so Free must run on the cells before the array
    // goes. The visible list points into that array and is emptied along with it.
    for (int32_t nRow = 0; nRow < m_nRows; ++nRow)
        for (int32_t nCol = 0; nCol < m_nCols; ++nCol)
            GetCell(nRow, nCol)->Free();
    m_pCells.reset();
    m_pVisible->RemoveAll();
    m_nCols = m_nRows = 0;
}
