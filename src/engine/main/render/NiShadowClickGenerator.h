#pragma once
// Builds the render clicks that draw a shadow generator's maps, with one handler per light kind.
// The shadow manager hands it each generator it takes on (DispatchByLightType). No click generator
// is made in this program; subclasses supply the handlers.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"

class NiShadowGenerator;

class NiShadowClickGenerator : public NiRefObject {
public:
    ~NiShadowClickGenerator() override = default;

    // --- the handlers, in this order; base: false, nothing done ---
    virtual bool HandleSpotLight(NiShadowGenerator* generator);
    virtual bool HandlePointLight(NiShadowGenerator* generator);
    virtual bool HandleDirectionalLight(NiShadowGenerator* generator);

    // The handler for the effect type of the generator's light: point (2, or 5 while casting
    // shadows), directional (3 or 6), spot (4 or 7). Any other type, or no effect: no call, false.
    bool DispatchByLightType(NiShadowGenerator* generator);

protected:
    NiShadowClickGenerator() = default;
};

using NiShadowClickGeneratorPtr = NiPointer<NiShadowClickGenerator>;
