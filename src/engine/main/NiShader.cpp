/*
 * Supplies the base behaviour of shaders: initialising sets a flag, attaching accepts any geometry
 * unread.
 */
#include "engine/main/NiShader.h"

NI_IMPLEMENT_ROOT_RTTI(NiShader);

NiShader::~NiShader() = default;

bool NiShader::IsInitialized()
{
    return m_bInitialized;
}

bool NiShader::Initialize()
{
    m_bInitialized = true;
    return true;
}

bool NiShader::AttachToGeometry(NiGeometry*)
{
    return true;
}
