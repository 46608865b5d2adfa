// The character seam's one implementation: what the world's records ask of the characters, answered
// from the manager's tables.
#include "client/world/CCharMng.h"
#include "client/world/cCharacterSeam.h"

namespace {

class cCharMngSeam : public cCharacterSeam
{
public:
    explicit cCharMngSeam(CCharMng& kManager) : m_kManager(kManager) {}
    CsC_AvObject* FindCharacter(uint32_t uClass, uint32_t uIDX) override { return m_kManager.FindByClass(uClass, uIDX); }
    std::vector<CsC_AvObject*> GetPartners() override
    {
        std::vector<CsC_AvObject*> kPartners;
        m_kManager.Pelkos().ForEachObject([&kPartners](CsC_AvObject* pObject) { kPartners.push_back(pObject); });
        return kPartners;
    }

private:
    CCharMng& m_kManager;
};

} // namespace

std::unique_ptr<cCharacterSeam> MakeCharacterSeam(CCharMng& kManager)
{
    return std::make_unique<cCharMngSeam>(kManager);
}
