/*
 * Builds a model table holding a single record from bytes in memory and installs it as
 * g_pModelTable; the destructor puts the saved pointer back.
 */
#include "SkillUseTestSupport.h"

#include "support/ByteWriter.h"

namespace skill_use_test {

const CsC_ClassRTTI kTamerUserRTTI = { 13, &world_test::kTamerRTTI };
const CsC_ClassRTTI kPartnerUserRTTI = { 11, &world_test::kPartnerRTTI };

OneModelTable::OneModelTable(uint32_t nModelID, float fSize) : m_pSaved(g_pModelTable)
{
    CsC_ModelTable::sMODEL_INFO kInfo{};
    kInfo.nModelID = nModelID;
    kInfo.fScale = 1.0f;
    kInfo.fHeight = 100.0f;
    kInfo.fSize = fSize;
    test::ByteWriter kBytes;
    // The record count, which must match the one record written next.
    kBytes.U32(1);
    kBytes.Record(kInfo);
    EXPECT_TRUE(m_kTable.LoadFromBytes(kBytes.Data()));
    g_pModelTable = &m_kTable;
}

OneModelTable::~OneModelTable() { g_pModelTable = m_pSaved; }

} // namespace skill_use_test
