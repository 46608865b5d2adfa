#include "client/table/CsEvolutionMng.h"

#include "client/table/FixedText.h"

#include <memory>

CsEvolutionMng* g_pEvolutionMng = nullptr;

namespace {

// The smallest tree in the file: base id, base value and a slot count of 0.
constexpr size_t kSmallestTree = 3 * sizeof(int32_t);

} // namespace

bool CsEvolutionMng::sEVO_INFO::HasSlot(int32_t nCreatureID) const
{
    return MapHasKey(mapSlot, nCreatureID);
}

void CsEvolutionMng::sEVO_INFO::AddSlot(std::unique_ptr<sEVO_SLOT> pSlot)
{
    if (pSlot == nullptr)
        return;
    const int32_t nCreatureID = pSlot->nCreatureID;
    mapSlot[nCreatureID] = std::move(pSlot);
}

CsEvolutionMng::sEVO_SLOT* CsEvolutionMng::sEVO_INFO::FindSlot(int32_t nCreatureID) const
{
    const auto it = mapSlot.find(nCreatureID);
    return it == mapSlot.end() ? nullptr : it->second.get();
}

CsEvolutionMng::sEVO_SLOT* CsEvolutionMng::sEVO_INFO::FindSlotByTarget(int32_t nSlotNumber) const
{
    for (const auto& [nCreatureID, pSlot] : mapSlot)
        if (pSlot != nullptr && static_cast<uint16_t>(pSlot->nSlotNumber) == static_cast<uint16_t>(nSlotNumber))
            return pSlot.get();
    return nullptr;
}

const CsEvolutionMng::sEVO_INFO* CsEvolutionMng::GetEvoInfo(int32_t nBaseID)
{
    return m_mapTree[nBaseID].get();
}

const CsEvolutionMng::sEVO_SLOT* CsEvolutionMng::FindSlotInAnyTree(int32_t nCreatureID) const
{
    for (const auto& [nBaseID, pTree] : m_mapTree)
        if (pTree != nullptr)
            if (const sEVO_SLOT* pSlot = pTree->FindSlot(nCreatureID))
                return pSlot;
    return nullptr;
}

const CsEvolutionMng::sCHARGE_SETTING* CsEvolutionMng::GetChargeSetting(int nLevel) const
{
    if (nLevel < 1 || nLevel > kChargeLevels)
        return nullptr;
    return &m_aCharge[static_cast<size_t>(nLevel - 1)];
}

bool CsEvolutionMng::ReloadSlotSettings()
{
    if (m_bReloading)
        return false;
    m_bReloading = true;
    const bool bRead = _ReloadFromWorkbooks();
    m_bReloading = false;
    return bRead;
}

bool CsEvolutionMng::_ReloadFromWorkbooks()
{
    // The reload starts from the index sheet of "QV_Evolution_01"; without a workbook reader it cannot
    // be opened, which leaves every slot as it is, as a missing workbook would.
    return false;
}

void CsEvolutionMng::Delete()
{
    m_mapTree.clear();
    m_aCharge = {};
}

void CsEvolutionMng::_LinkSlots(sEVO_INFO& kTree, const int32_t (&aCreatureOfSlot)[kMaxSlotNumber + 1])
{
    for (auto& [nCreatureID, pSlot] : kTree.mapSlot)
        for (sEVO_LINK& kLink : pSlot->aLink)
            kLink.nCreatureID = kLink.nSlotNumber <= kMaxSlotNumber ? aCreatureOfSlot[kLink.nSlotNumber] : 0;
}

bool CsEvolutionMng::_ReadTree(CsTableReader& kReader)
{
    auto pTree = std::make_unique<sEVO_INFO>();
    int32_t nSlots = 0;
    if (!kReader.Read(pTree->nBaseID) || !kReader.Read(pTree->nBaseValue) ||
        !kReader.ReadCount(nSlots, sizeof(sEVO_SLOT)))
        return false;

    // Slot number to creature id, as the slots come; entry 0 stays 0 (no link).
    int32_t aCreatureOfSlot[kMaxSlotNumber + 1] = {};
    for (int32_t i = 0; i < nSlots; ++i) {
        auto pSlot = std::make_unique<sEVO_SLOT>();
        if (!kReader.Read(*pSlot))
            return false;
        TerminateFixedText(pSlot->szCol71);
        TerminateFixedText(pSlot->szCol72);
        TerminateFixedText(pSlot->szCol73);
        if (pSlot->nSlotNumber >= 1 && pSlot->nSlotNumber <= kMaxSlotNumber)
            aCreatureOfSlot[pSlot->nSlotNumber] = pSlot->nCreatureID;
        pTree->AddSlot(std::move(pSlot));
    }
    _LinkSlots(*pTree, aCreatureOfSlot);
    const int32_t nBaseID = pTree->nBaseID;
    m_mapTree[nBaseID] = std::move(pTree);
    return true;
}

bool CsEvolutionMng::_ReadFile(CsTableReader& kReader)
{
    int32_t nTrees = 0;
    if (!kReader.ReadCount(nTrees, kSmallestTree))
        return false;
    for (int32_t i = 0; i < nTrees; ++i)
        if (!_ReadTree(kReader))
            return false;

    int32_t nBlocks = 0;
    if (!kReader.ReadCount(nBlocks, sizeof(sCHARGE_SETTING)))
        return false;
    if (nBlocks > kChargeLevels) {
        kReader.Fail(); // more levels than there are
        return false;
    }
    for (int32_t i = 0; i < nBlocks; ++i)
        if (!kReader.Read(m_aCharge[static_cast<size_t>(i)]))
            return false;
    return true;
}
