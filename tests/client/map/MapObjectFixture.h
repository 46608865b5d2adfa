#pragma once
// The fixture of the map-object tests: the world engine's pools of objects, properties and options and
// of their maps, the game's load mode, a started object model cache, a terrain root with a fog property,
// and model NIFs written by the engine's own writer into a temporary folder that is the current
// directory.

#include "MapTestSupport.h"

#include "client/map/CsGBObjOpt.h"
#include "client/map/CsGBObjProp.h"
#include "client/map/CsGBObj_Eff.h"
#include "client/map/CsGBObj_Portal.h"
#include "client/map/CsGBObj_Rot.h"
#include "client/map/CsGBObjectResMng.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapGlobals.h"
#include "client/map/sUSER_DEFINE.h"

#include "engine/collision/NiCollisionData.h"
#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiFogProperty.h"
#include "support/TempDir.h"
#include "support/animation/AnimatedModel.h"
#include "support/animation/KfmFileWriter.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace map_test {

class MapObjects : public MapTest
{
protected:
    MapObjects()
    {
        g_pUserDefinePool = new CsGBPool<sUSER_DEFINE>(4);
        g_pObjectPool = new CsGBPool<CsGBObject>(4);
        g_pPortalPool = new CsGBPool<CsGBObj_Portal>(2);
        g_pRotPool = new CsGBPool<CsGBObj_Rot>(2);
        g_pEffPool = new CsGBPool<CsGBObj_Eff>(2);
        g_pPropAlphaPool = new CsGBPool<CsGBObjProp_Alpha>(2);
        g_pPropABVPool = new CsGBPool<CsGBObjProp_ABV>(2);
        g_pPropAvCapPool = new CsGBPool<CsGBObjProp_AvCap>(2);
        g_pPropAvTbpPool = new CsGBPool<CsGBObjProp_AvTbp>(2);
        g_pPropSoundPool = new CsGBPool<CsGBObjProp_Sound>(2);
        g_pPropActorPool = new CsGBPool<CsGBObjProp_Actor>(2);
        g_pDarkMapPool = new CsGBPool<CsGBObjOpt_DarkMap>(2);
        g_pPropMapPool = new CsGBPool<CsGBObject::PropMap>(2);
        g_pOptMapPool = new CsGBPool<CsGBObject::OptMap>(2);
        g_nLoadMode = 3;
        g_ObjectResMng.Start();
        m_spFog = new NiFogProperty();
        m_kRoot.SetFogProperty(m_spFog);
    }
    ~MapObjects() override
    {
        std::vector<int32_t> kIDs;
        for (const auto& kEntry : g_ObjectResMng.GetObjectMap())
            kIDs.push_back(kEntry.first);
        for (int32_t nID : kIDs)
            g_ObjectResMng.ReleaseObject(nID);
        g_ObjectResMng.Shutdown();
        DeletePool(g_pOptMapPool);
        DeletePool(g_pPropMapPool);
        DeletePool(g_pDarkMapPool);
        DeletePool(g_pPropActorPool);
        DeletePool(g_pPropSoundPool);
        DeletePool(g_pPropAvTbpPool);
        DeletePool(g_pPropAvCapPool);
        DeletePool(g_pPropABVPool);
        DeletePool(g_pPropAlphaPool);
        delete g_pEffPool;
        delete g_pRotPool;
        delete g_pPortalPool;
        delete g_pObjectPool;
        delete g_pUserDefinePool;
        g_pEffPool = nullptr;
        g_pRotPool = nullptr;
        g_pPortalPool = nullptr;
        g_pObjectPool = nullptr;
        g_pUserDefinePool = nullptr;
        g_nLoadMode = 0;
    }

    template <class T> static void DeletePool(CsGBPool<T>*& pPool)
    {
        delete pPool;
        pPool = nullptr;
    }

    // "Map\<name>.nif": a root holding one triangle "Box" with the text; collision data on the root
    // when a volume is given.
    std::string WriteModel(const char* szName, const char* szText, NiBoundingVolume* pVolume = nullptr)
    {
        NiTriShape* pBox = Triangle("Box");
        NiPointer<NiNode> spModel = Node("Scene Root", {pBox});
        return WriteScene(szName, szText, spModel, pVolume);
    }

    // "Map\<name>.nif" of the model, the text on its first child; collision data on the root when a
    // volume is given.
    std::string WriteScene(const char* szName, const char* szText, NiNode* pModel, NiBoundingVolume* pVolume = nullptr)
    {
        if (szText != nullptr && pModel->GetArrayCount() > 0)
            pModel->GetAt(0)->AddExtraData(NiSharedString("UserPropBuffer"),
                                           new NiStringExtraData(NiSharedString(szText)));
        if (pVolume != nullptr) {
            auto* pData = new NiCollisionData(pModel);
            pData->SetCollisionMode(NiCollisionData::USE_ABV);
            pData->SetModelSpaceABV(pVolume);
        }
        const std::string strPath = std::string("Map\\") + szName + ".nif";
        std::filesystem::create_directories(m_kDir.Path() / "Map");
        NifStream kOut;
        kOut.InsertTopObject(pModel);
        EXPECT_TRUE(kOut.SaveFile(strPath.c_str()));
        return strPath;
    }

    // "Map\<name>.nif" (the animated test model, the text on its first child, the shape under its root
    // when one is given, collision data on the root when a volume is given) and, unless no sequence ids
    // are given, "Map\<name>.kfm" naming it with one clip per id and a cross-fade between any two.
    std::string WriteActor(const char* szName, const std::vector<int32_t>& kSequences, const char* szText = "actor,door",
                           NiAVObject* pShape = nullptr, NiBoundingVolume* pVolume = nullptr)
    {
        test::AnimatedModel kModel = test::BuildAnimatedModel();
        if (pShape != nullptr)
            kModel.root->AttachChild(pShape);
        const std::string strPath = WriteScene(szName, szText, kModel.root, pVolume);
        if (kSequences.empty())
            return strPath;
        NifStream kClips;
        std::vector<NiPointer<NiControllerSequence>> kKeep;
        test::KfmSpec kSpec;
        kSpec.modelPath = std::string(szName) + ".nif";
        kSpec.modelRoot = "Scene Root";
        int32_t nIndex = 0;
        for (int32_t nID : kSequences) {
            test::ClipSpec kClip("Clip" + std::to_string(nID));
            kClip.tracks = {{"Bip01", {0, 0, 0}, {1, 0, 0}}};
            kClip.textKeys = {{0.0f, "start"}, {1.0f, "end"}};
            kKeep.push_back(test::BuildClip(kClip));
            kClips.InsertTopObject(kKeep.back());
            test::KfmSequenceSpec kSequence{nID, std::string(szName) + ".kf", nIndex++, {}};
            for (int32_t nOther : kSequences)
                if (nOther != nID)
                    kSequence.transitions.push_back({nOther, 2, 0.25f, {}, {}}); // a quarter-second cross-fade
            kSpec.sequences.push_back(kSequence);
        }
        EXPECT_TRUE(kClips.SaveFile((std::string("Map\\") + szName + ".kf").c_str()));
        const std::string strKfm = test::KfmBinary(kSpec);
        std::ofstream(m_kDir.Path() / "Map" / (std::string(szName) + ".kfm"), std::ios::binary)
            .write(strKfm.data(), static_cast<std::streamsize>(strKfm.size()));
        return strPath;
    }

    static void Record(CsGBObject::sINFO& kInfo, int32_t nID, const std::string& strPath)
    {
        CsGBObject::sINFO::Reset(kInfo);
        kInfo.nID = nID;
        std::strncpy(kInfo.szPath, strPath.c_str(), sizeof(kInfo.szPath) - 1);
        kInfo.afRotate[0] = kInfo.afRotate[4] = kInfo.afRotate[8] = 1.0f;
        kInfo.fScale = 1.0f;
        kInfo.fAniSpeed = 1.0f;
    }

    CsGBObject* Make(int32_t nID, const std::string& strPath)
    {
        CsGBObject::sINFO kInfo;
        Record(kInfo, nID, strPath);
        return g_ObjectResMng.CreateObject(kInfo);
    }

    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
    CsGBTerrainRoot m_kRoot;
    NiPointer<NiFogProperty> m_spFog;
};

} // namespace map_test
