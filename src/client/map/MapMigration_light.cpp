// The steps that make the light block from the map's old engine light and that grow the cell-object
// kinds by their four new values.
#include "client/map/MapMigration.h"

#include "client/map/sLIGHT_INFO.h"

#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiLight.h"

#include <cstring>

namespace map_migration {

namespace {

// The map file's first top-level object when it is an engine light (maps before 1.0.12 held their
// light there, the map root second); null otherwise.
NiPointer<NiLight> LegacyLight(const char* szMapPath)
{
    NifStream kStream;
    if (!szMapPath || !kStream.LoadFile(szMapPath) || kStream.GetTopObjectCount() < 2)
        return nullptr;
    return dynamic_cast<NiLight*>(kStream.GetTopObjectAt(0));
}

} // namespace

// One directional light with the record defaults, coloured and turned like the old light when there is
// one.
bool MakeLightInfo(sMAP_MIGRATION& kMigration)
{
    sLIGHT_INFO kInfo;
    sLIGHT_DIR_INFO kDir;
    kInfo.s_nType = sLIGHT_INFO::DIRECTIONAL;
    if (const NiPointer<NiLight> spLight = LegacyLight(kMigration.szMapPath))
    {
        const NiColor& kDiffuse = spLight->GetDiffuseColor();
        const NiColor& kAmbient = spLight->GetAmbientColor();
        kInfo.s_afDiffuse[0] = kDiffuse.r;
        kInfo.s_afDiffuse[1] = kDiffuse.g;
        kInfo.s_afDiffuse[2] = kDiffuse.b;
        kInfo.s_afAmbient[0] = kAmbient.r;
        kInfo.s_afAmbient[1] = kAmbient.g;
        kInfo.s_afAmbient[2] = kAmbient.b;
        for (int nRow = 0; nRow < 3; ++nRow)
            for (int nColumn = 0; nColumn < 3; ++nColumn)
                kDir.s_afRotation[3 * nRow + nColumn] = spLight->GetRotate().GetEntry(nRow, nColumn);
    }
    Bytes kBlock(4 + sizeof(kInfo) + sizeof(kDir));
    WriteU32(kBlock.data(), 1);
    std::memcpy(kBlock.data() + 4, &kInfo, sizeof(kInfo));
    std::memcpy(kBlock.data() + 4 + sizeof(kInfo), &kDir, sizeof(kDir));
    ReplaceBlock(kMigration.pMapRoot, "LightInfo", kBlock);
    return true;
}

// Every 160-byte kind record gains the floats 2.0, 5.0, 0.2 and 1.2; the placement data is kept.
bool GrowCellObjectKinds(sMAP_MIGRATION& kMigration)
{
    constexpr size_t OLD_KIND = 160;
    Bytes kOld;
    if (!CopyBlock(kMigration.pMapRoot, "CellObjectInfo", kOld))
        return true;
    if (kOld.size() < 4 || kOld.size() - 4 < OLD_KIND * static_cast<uint64_t>(ReadU32(kOld.data())))
        return Fail(kMigration, L"shorter than its kinds:", "CellObjectInfo");
    const uint32_t nKinds = ReadU32(kOld.data());
    Bytes kNew(kOld.begin(), kOld.begin() + 4);
    const uint8_t* p = kOld.data() + 4;
    for (uint32_t i = 0; i < nKinds; ++i, p += OLD_KIND)
    {
        kNew.insert(kNew.end(), p, p + OLD_KIND);
        for (float f : {2.0f, 5.0f, 0.2f, 1.2f})
        {
            kNew.resize(kNew.size() + 4);
            WriteF32(kNew.data() + kNew.size() - 4, f);
        }
    }
    const uint8_t* pEnd = kOld.data() + kOld.size();
    kNew.insert(kNew.end(), p, pEnd);
    ReplaceBlock(kMigration.pMapRoot, "CellObjectInfo", kNew);
    return true;
}

} // namespace map_migration
