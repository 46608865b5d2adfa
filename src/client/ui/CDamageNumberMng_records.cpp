// The damage numbers' records: the numeral sets, the motions read from effect files and one live number.
#include "client/ui/CDamageNumberMng.h"

#include "engine/animation/controllers/NiInterpController.h"
#include "engine/animation/interpolators/NiInterpolator.h"
#include "engine/animation/interpolators/NiQuatTransform.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiTimeController.h"
#include "engine/main/object/NifStream.h"

#include <algorithm>

namespace {

// Cells of the numeral grid: 6 columns, 2 rows.
constexpr float kColumns = 6.0f;

// Checks the object's own controllers before its children, in child order, and returns the first
// one met. Empty child slots are allowed for by the null test.
NiTimeController* FirstController(NiAVObject* pObject)
{
    if (pObject == nullptr)
        return nullptr;
    if (NiTimeController* pController = pObject->GetControllers())
        return pController;
    if (auto* pNode = NiTypeCastTo<NiNode>(pObject)) {
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i) {
            if (NiTimeController* pController = FirstController(pNode->GetAt(i)))
                return pController;
        }
    }
    return nullptr;
}

// Takes the maximum over the whole controller chain of every object in the tree, not just the
// controller that FirstController picks, so another, longer controller can stretch a number's
// life. Without controllers the result is 0.
float LongestEndTime(NiAVObject* pObject)
{
    if (pObject == nullptr)
        return 0.0f;
    float fLongest = 0.0f;
    for (NiTimeController* pController = pObject->GetControllers(); pController != nullptr;
         pController = pController->GetNext())
        fLongest = std::max(fLongest, pController->GetEndKeyTime());
    if (auto* pNode = NiTypeCastTo<NiNode>(pObject)) {
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            fLongest = std::max(fLongest, LongestEndTime(pNode->GetAt(i)));
    }
    return fLongest;
}

NiAVObject* FirstChild(NiAVObject* pObject)
{
    auto* pNode = NiTypeCastTo<NiNode>(pObject);
    return pNode != nullptr && pNode->GetArrayCount() > 0 ? pNode->GetAt(0) : nullptr;
}

NiTransform LocalOf(const NiAVObject& kObject)
{
    NiTransform kLocal;
    kLocal.m_Rotate = kObject.GetRotate();
    kLocal.m_Translate = kObject.GetTranslate();
    kLocal.m_fScale = kObject.GetScale();
    return kLocal;
}

} // namespace

// --- sNUMERAL_SET ---

void sNUMERAL_SET::Init(const char* pcFile)
{
    spTexture = NiSourceTexture::CreateFromFile(pcFile);
    for (int d = 0; d < kNumerals; ++d) {
        // Digits 0 to 5 fill the top row and 6 to 9 start the bottom one. Digit 7 gets column 1,
        // so u runs from 1/6 to 2/6 and v from 0.5 to 1.
        const int nColumn = d < 6 ? d : d - 6;
        const float fTop = d < 6 ? 0.0f : 0.5f;
        apNumeral[d] = std::make_unique<CBillboard>();
        apNumeral[d]->InitUV(kHalfWidth, kHalfHeight, static_cast<float>(nColumn) / kColumns,
                             static_cast<float>(nColumn + 1) / kColumns, fTop, fTop + 0.5f, spTexture);
    }
}

void sNUMERAL_SET::Clear()
{
    spTexture = nullptr;
    for (auto& pNumeral : apNumeral)
        pNumeral.reset();
}

// --- sDAMAGE_MOTION ---

bool sDAMAGE_MOTION::SetNode(const char* pcFile)
{
    // Emptying first means that both failure returns leave no trace of an earlier file.
    Clear();
    NifStream kStream;
    if (!kStream.LoadFile(pcFile))
        return false;
    spRoot = NiTypeCastTo<NiNode>(kStream.GetTopObjectAt(0));
    if (!spRoot)
        return false;
    // Both pointers are borrowed from the tree that spRoot keeps alive. A true result only says
    // that a root was read; a missing controller or inner child shows up in IsUsable.
    pController = FirstController(spRoot);
    pInner = FirstChild(FirstChild(spRoot));
    fLength = LongestEndTime(spRoot);
    return true;
}

void sDAMAGE_MOTION::Clear()
{
    // The borrowed pointers are dropped before the root whose tree they point into.
    pController = nullptr;
    pInner = nullptr;
    fLength = 0.0f;
    spRoot = nullptr;
}

// --- sDAMAGE_NUMBER ---

bool sDAMAGE_NUMBER::Update(float fDeltaTime)
{
    if (pMotion == nullptr || !pMotion->IsUsable())
        return false;
    // With a 2 second motion and steps of 0.1, life drops by 0.1 x 1.5 / 2 = 0.075 a call, so it
    // first falls below 1 on the seventh call, at 0.975.
    fLife -= fDeltaTime * kStartLife / pMotion->fLength;
    if (fLife < 0.0f || pMotion->fLength < fElapsed)
        return false;

    NiTimeController* pController = pMotion->pController;
    NiObjectNET* pTarget = pController->GetTarget();
    NiQuatTransform kValue;
    if (auto* pInterp = NiTypeCastTo<NiInterpController>(pController)) {
        // Samples at the time before this step is added, so the first call reads the path at 0.
        // The result goes into a local value and the time is the record's own, which lets several
        // numbers share one motion at different points.
        if (NiInterpolator* pInterpolator = pInterp->InterpolatorAt(0))
            pInterpolator->UpdateTransform(fElapsed, pTarget, kValue);
    }
    // Starts from the target's static local transform; translation and scale are replaced only
    // where the interpolator delivered a valid value.
    NiTransform kAnimated;
    if (auto* pTargetObject = NiTypeCastTo<NiAVObject>(pTarget))
        kAnimated = LocalOf(*pTargetObject);
    if (kValue.IsTranslateValid())
        kAnimated.m_Translate = kValue.GetTranslate();
    if (kValue.IsScaleValid())
        kAnimated.m_fScale = kValue.GetScale();

    NiTransform kStep;
    // The middle argument receives the result. The number's own transform is the outermost, so its
    // angle also turns the direction of the animated path, and the inner child's offset is applied
    // within that.
    TransformCompose(kOwn, kStep, kAnimated);
    TransformCompose(kStep, kWorld, LocalOf(*pMotion->pInner));
    fElapsed += fDeltaTime;
    return true;
}

void sDAMAGE_NUMBER::Render()
{
    // Half the row's width to the left of centre: three numerals start at (1 - 3) x 0.5 x 35 = -35
    // and continue at 0 and 35, two stand at -17.5 and 17.5.
    float fX = static_cast<float>(1 - nCount) * 0.5f * kSpacing;
    // Runs down from the highest index because the digits are stored least significant first,
    // while drawing goes left to right.
    for (int32_t i = nCount - 1; i >= 0; --i) {
        if (CBillboard* pNumeral = apNumeral[i]) {
            pNumeral->Draw(kWorld.m_Translate.x, kWorld.m_Translate.y, kWorld.m_Translate.z, fX, 0.0f, fLife,
                           kWorld.m_fScale);
        }
        // Advances even when a quad is missing, so the other numerals keep their places.
        fX += kSpacing;
    }
}
