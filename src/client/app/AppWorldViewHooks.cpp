#include "client/app/AppWorldViewHooks.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/ui/CDamageNumberMng.h"
#include "client/ui/WorldViewHooks.h"

namespace {

// The entry masks of the preview modes that draw "all but" the flagged entries.
constexpr uint32_t kPreviewExceptFive = 5;
constexpr uint32_t kPreviewExceptNone = 0;

class AppWorldViewHooks final : public UI::WorldViewHooks
{
public:
    void ShowDamageNumber(int32_t nMotion, int32_t nSet, int32_t nValue, float fX, float fY, float fZ,
                          float fAngle) override
    {
        ::ShowDamageNumber(nMotion, nSet, nValue, fX, fY, fZ, fAngle);
    }

    UI::sPREVIEW_OBJECT DescribePreviewObject(const CsC_AvObject* pConstObject) override
    {
        UI::sPREVIEW_OBJECT kOut;
        if (pConstObject == nullptr)
            return kOut;
        // Reading the load state takes the object's lock and the height is a virtual query; neither
        // changes the object.
        auto* pObject = const_cast<CsC_AvObject*>(pConstObject);
        kOut.bLoaded = pObject->GetLoadState() == CsC_AvObject::kLoadedState;
        kOut.kPos = pObject->GetPos();
        kOut.kFacing = pObject->GetDir();
        kOut.fBaseHeight = pObject->m_fModelHeight;
        kOut.fScale = pObject->GetScale();
        kOut.fHeight = pObject->GetToolHeight();
        return kOut;
    }

    void RenderPreviewObject(CsC_AvObject* pObject, UI::ePREVIEW_DRAW eMode, float /*fValue*/,
                             bool bEffects) override
    {
        CsC_NodeHolder* pHolder = pObject != nullptr ? pObject->GetNodeHolder() : nullptr;
        if (pHolder == nullptr)
            return;
        switch (eMode) {
        case UI::ePREVIEW_DRAW::WITH_VALUE:
            pHolder->Render();
            break;
        case UI::ePREVIEW_DRAW::EXCEPT_FLAG_5:
            pHolder->RenderMasked(kPreviewExceptFive);
            break;
        case UI::ePREVIEW_DRAW::EXCEPT_FLAG_0:
            pHolder->RenderMasked(kPreviewExceptNone);
            break;
        }
        if (!bEffects)
            return;
        if (CsC_EffectProp* pEffects = pObject->GetEffectProp())
            pEffects->Render();
    }
};

AppWorldViewHooks s_kWorldViewHooks;
UI::WorldViewHooks* s_pReplaced = nullptr;

} // namespace

void InstallWorldViewHooks()
{
    s_pReplaced = UI::SetWorldViewHooks(&s_kWorldViewHooks);
}

void RemoveWorldViewHooks()
{
    UI::SetWorldViewHooks(s_pReplaced);
    s_pReplaced = nullptr;
}
