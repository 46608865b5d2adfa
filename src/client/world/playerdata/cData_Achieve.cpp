/*
 * Loads two icon textures from fixed paths and releases them by setting their smart pointers to
 * null.
 */
#include "client/world/playerdata/cData_Achieve.h"

#include "engine/main/image/NiSourceTexture.h"

void cData_Achieve::LoadIcons()
{
    m_spIcon = NiSourceTexture::CreateFromFile(kIconFile);
    m_spSecondIcon = NiSourceTexture::CreateFromFile(kSecondIconFile);
}

void cData_Achieve::Clear()
{
    m_spIcon = nullptr;
    m_spSecondIcon = nullptr;
}
