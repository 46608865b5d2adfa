// The character seam's one implementation: what the world's records ask of the characters, answered
// from the manager's tables.
#include "client/world/CCharMng.h"
#include "client/world/CPelko.h"
#include "client/world/CharacterPools.h"
#include "client/world/cCharLabel.h"
#include "client/world/cCharacterSeam.h"

namespace {

// Adapter that keeps no character data of its own: each call goes to the manager or to the CPelko
// behind the object. When AsPelko yields null, questions answer null or false and commands do
// nothing, so callers need not check the class first.
class cCharMngSeam : public cCharacterSeam
{
public:
    explicit cCharMngSeam(CCharMng& kManager) : m_kManager(kManager) {}
    CsC_AvObject* FindCharacter(uint32_t uClass, uint32_t uIDX) override { return m_kManager.FindByClass(uClass, uIDX); }
    // --- what the partner class answers ---
    CsC_AvObject* GetTamerOfPartner(CsC_AvObject* pPartner) override
    {
        // Two steps: the partner gives its owner's IDX, then the manager looks that tamer up.
        const CPelko* pPelko = AsPelko(pPartner);
        return pPelko != nullptr ? m_kManager.GetTamer(static_cast<uint32_t>(pPelko->GetOwnerTamerIDX())) : nullptr;
    }
    void StartRide(CsC_AvObject* pObject) override
    {
        if (CPelko* pPelko = AsPelko(pObject))
            pPelko->StartRide();
    }
    void EndRide(CsC_AvObject* pObject) override
    {
        if (CPelko* pPelko = AsPelko(pObject))
            pPelko->EndRide();
    }
    bool IsRiding(CsC_AvObject* pObject) override
    {
        const CPelko* pPelko = AsPelko(pObject);
        return pPelko != nullptr && pPelko->IsRide();
    }
    cCharLabel* GetLabel(CsC_AvObject* pObject) override
    {
        CPelko* pPelko = AsPelko(pObject);
        return pPelko != nullptr ? pPelko->GetLabel() : nullptr;
    }
    // The away mark and the name line live on the label, whichever class carries it.
    void SetLabelAway(CsC_AvObject* pTamer, bool bAway) override
    {
        // Goes through GetLabel, so an object without a label is skipped quietly.
        if (cCharLabel* pLabel = GetLabel(pTamer))
            pLabel->SetAway(bAway);
    }
    void RefreshLabelName(CsC_AvObject* pTamer) override
    {
        if (cCharLabel* pLabel = GetLabel(pTamer))
            pLabel->RefreshNameIcon();
    }
    cBuffList* GetBuffList(CsC_AvObject* pObject) override
    {
        CPelko* pPelko = AsPelko(pObject);
        return pPelko != nullptr ? pPelko->GetBuffList() : nullptr;
    }
    cSkillList* GetSkillList(CsC_AvObject* pObject) override
    {
        CPelko* pPelko = AsPelko(pObject);
        // Stricter than GetBuffList: only the class CHAR_CLASS_PELKO_USER gives out its skill
        // list, and any other CPelko answers null.
        return pPelko != nullptr && pPelko->GetClassID() == CHAR_CLASS_PELKO_USER ? pPelko->GetSkillList() : nullptr;
    }

    std::vector<CsC_AvObject*> GetPartners() override
    {
        // A new list on every call, filled from the manager's table. The caller may change the
        // list freely, but the objects in it are plain pointers it does not own.
        std::vector<CsC_AvObject*> kPartners;
        m_kManager.Pelkos().ForEachObject([&kPartners](CsC_AvObject* pObject) { kPartners.push_back(pObject); });
        return kPartners;
    }

private:
    // Held by reference, so the manager must outlive the seam made for it.
    CCharMng& m_kManager;
};

} // namespace

// The caller owns the returned seam; the manager stays with whoever passed it in.
std::unique_ptr<cCharacterSeam> MakeCharacterSeam(CCharMng& kManager)
{
    return std::make_unique<cCharMngSeam>(kManager);
}
