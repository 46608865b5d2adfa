// Per-draw values are not computed yet: every parameter keeps the value the effect holds and
// answers "no value available".
#include "engine/shaderlib/NiD3DXEffectParamBinding.h"

uint32_t NiD3DXEffectParamBinding::SetValue(ID3DXEffect*, NiGeometry*, NiSkinInstance*, NiShader::SkinPartition*,
                                            NiShader::RenderData*, NiPropertyState*, NiDynamicEffectState*,
                                            const NiTransform&, const NiBound&, uint32_t, bool)
{
    return VALUE_NONE;
}
