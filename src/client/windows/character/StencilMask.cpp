/*
 * Builds the two stencil properties from one helper, differing only in test and pass action; the
 * mask must be drawn before the masked shape and with the same reference, or the equal test finds
 * nothing to match.
 */
#include "client/windows/character/StencilMask.h"

#include "engine/main/scene/NiStencilProperty.h"

namespace {

NiStencilProperty* NewStencil(uint32_t nReference, NiStencilProperty::TestFunc eTest,
                              NiStencilProperty::Action ePass)
{
    auto* pStencil = new NiStencilProperty;
    pStencil->SetStencilOn(true);
    pStencil->SetStencilReference(nReference);
    pStencil->SetStencilFunction(eTest);
    pStencil->SetStencilPassAction(ePass);
    return pStencil;
}

} // namespace

NiStencilProperty* NewStencilMask(uint32_t nReference)
{
    return NewStencil(nReference, NiStencilProperty::TEST_ALWAYS, NiStencilProperty::ACTION_REPLACE);
}

NiStencilProperty* NewStencilMasked(uint32_t nReference)
{
    return NewStencil(nReference, NiStencilProperty::TEST_EQUAL, NiStencilProperty::ACTION_KEEP);
}
