#include "SkillUseTestSupport.h"

#include "support/ByteWriter.h"

namespace skill_use_test {

const CsC_ClassRTTI kTamerUserRTTI = { 13, &world_test::kTamerRTTI };
const CsC_ClassRTTI kPartnerUserRTTI = { 11, &world_test::kPartnerRTTI };

std::string UseSeam::Name(CsC_AvObject* pObject)
{
    if (pObject == nullptr || pObject->GetName() == nullptr)
        return "none";
    const std::wstring strName = pObject->GetName();
    return std::string(strName.begin(), strName.end());
}

namespace {

template <int N> cBaseWindow* MakePlain() { return new PlainWindow(N); }

constexpr std::pair<int, UI::WindowCreator> kCreators[] = {
    { 53, &MakePlain<53> },   { 55, &MakePlain<55> },   { 58, &MakePlain<58> },   { 64, &MakePlain<64> },
    { 75, &MakePlain<75> },   { 85, &MakePlain<85> },   { 108, &MakePlain<108> }, { 131, &MakePlain<131> },
    { 136, &MakePlain<136> }, { 139, &MakePlain<139> }, { 140, &MakePlain<140> } };

} // namespace

PlainWindowManager::PlainWindowManager() : m_pSaved(g_pGameIF)
{
    for (const auto& kCreator : kCreators)
        m_kSavedCreators[kCreator.first] = UI::RegisterWindowCreator(kCreator.first, kCreator.second);
    g_pGameIF = &m_kManager;
}

PlainWindowManager::~PlainWindowManager()
{
    g_pGameIF = m_pSaved;
    for (const auto& kSaved : m_kSavedCreators)
        UI::RegisterWindowCreator(kSaved.first, kSaved.second);
}

OneModelTable::OneModelTable(uint32_t nModelID, float fSize) : m_pSaved(g_pModelTable)
{
    CsC_ModelTable::sMODEL_INFO kInfo{};
    kInfo.nModelID = nModelID;
    kInfo.fScale = 1.0f;
    kInfo.fHeight = 100.0f;
    kInfo.fSize = fSize;
    test::ByteWriter kBytes;
    kBytes.U32(1);
    kBytes.Record(kInfo);
    EXPECT_TRUE(m_kTable.LoadFromBytes(kBytes.Data()));
    g_pModelTable = &m_kTable;
}

OneModelTable::~OneModelTable() { g_pModelTable = m_pSaved; }

} // namespace skill_use_test
