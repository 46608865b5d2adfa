#pragma once
// The world engine's cache of map-object models and the registry of the loaded map's objects (one
// instance, g_ObjectResMng). Each model path is loaded once per map and keeps a model id and its user
// data; each object id gets one object from the pool of its kind with its own copy of the model. The
// textures of terrain layers are kept here too. Started with the world engine, shut down and started
// again at every map change. Main thread.
//
// Files: CsGBObjectResMng.cpp (maps, model ids, objects), CsGBObjectResMng_model.cpp (loading and
// copying models, box obstacles), CsGBObjectResMng_userdefine.cpp (the "UserPropBuffer" keys of a
// model), CsGBObjectResMng_layer.cpp (terrain layer textures).

#include "client/map/CsGBObject.h"
#include "client/map/CsGBPool.h"

#include "engine/main/object/NiPointer.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiTStringMap.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

class CsGBObj_Eff;
class CsGBObj_Portal;
class CsGBObj_Rot;
class NiAVObject;
class NiNode;
class NiPixelData;
class NiPixelFormat;
class NiSourceTexture;
class NiTexture;
struct sUSER_DEFINE;

class CsGBObjectResMng : public NiMemObject
{
public:
    static constexpr unsigned int MAP_BUCKETS = 37;

    // A loaded model: its first top-level object and its model id.
    struct sNINODE_INFO : public NiMemObject
    {
        NiPointer<NiAVObject> spNode;
        int32_t nModelID = 0;
    };

    CsGBObjectResMng() = default;
    ~CsGBObjectResMng();
    CsGBObjectResMng(const CsGBObjectResMng&) = delete;
    CsGBObjectResMng& operator=(const CsGBObjectResMng&) = delete;

    // Makes the three string maps (37 buckets, keys copied).
    void Start();
    // Frees every model (its id becomes free), every user data (back to its pool) and every texture;
    // the free ids are forgotten last, so ids keep growing across maps. The objects were returned before.
    void Shutdown();
    // A freed id first, else one more than the last new one.
    int32_t NextModelID();

    // The user data of the record's model, loading the model on first use; null (with a box) when its
    // NIF cannot be read.
    sUSER_DEFINE* LoadModel(const CsGBObject::sINFO& kInfo);
    // A user-data record from g_pUserDefinePool with flag word and model option 0, filled from the
    // "UserPropBuffer" text of the model's first visible child when it has one (keys in text order; a
    // second record of a kind replaces the first, quest keys add conditions). "ani", "awani" and "anir"
    // set every time controller of the model to application time, active and looping. Null (logged)
    // without the pool.
    sUSER_DEFINE* ParseUserDefine(const char* szModelPath, NiNode* pModel);
    // Map-tool preparation of a dark-map model; true when the model may keep its dark map. Nothing is
    // written outside the map tool's own load mode (2).
    bool PrepareDarkMapModel(const char* szPath, NiNode* pModel);
    // An own copy of a loaded model (geometry data shared) and the model's id; null when not loaded.
    NiPointer<NiNode> CloneModel(const char* szPath, sUSER_DEFINE* pUserDefine, int32_t& nModelID);
    // The object of the record's id, made on first use (model, obstacles, pool of its kind, Init); null
    // when the model cannot be loaded. The record's obstacle arrays move to a new object.
    CsGBObject* CreateObject(CsGBObject::sINFO& kInfo);
    // Replaces the record's obstacles with the model's box volumes, unless a ".csp" file stands beside
    // the model, the model is a portal or it has no box volumes.
    void BuildBoxObstacles(CsGBObject::sINFO& kInfo);
    CsGBObject* FindObject(int32_t nID) const;
    // Release, back to the pool of its kind, out of the registry.
    void ReleaseObject(int32_t nID);

    const std::map<int32_t, CsGBObject*>& GetObjectMap() const { return m_ObjectMap; }
    // The loaded model of a path, or null.
    sNINODE_INFO* FindModel(const char* szPath) const;

    // A new shader map (set 0, wrap/wrap, the texture filter option, id 0) of a terrain layer texture.
    // The texture of each path is loaded once per map and kept in a texturing property (replace, base
    // map wrap/wrap with the filter option); the shader map holds no texture when there is no base map.
    std::unique_ptr<NiTexturingProperty::ShaderMap> GetLayerShaderMap(const char* szPath);
    // A new shader map of the texture with those same settings.
    static std::unique_ptr<NiTexturingProperty::ShaderMap> MakeShaderMap(NiTexture* pTexture);
    // A new shader map of a texture made from MakeLayerPixels (default format preferences); the
    // texture's pixels stay editable outside load mode 3.
    static std::unique_ptr<NiTexturingProperty::ShaderMap> MakeLayerShaderMap(uint32_t nWidth, uint32_t nHeight,
                                                                              const NiPixelFormat& kFormat,
                                                                              const NiSourceTexture* pSource,
                                                                              uint32_t nFill);
    // Pixel data for a terrain layer: a copy of the source's, or width x height of the format (one
    // level) filled from the value: 1-byte pixels its low byte, 3-byte pixels bits 16-23, 8-15, 0-7,
    // 4-byte pixels the same then bits 24-31; other sizes stay as made.
    static NiPointer<NiPixelData> MakeLayerPixels(uint32_t nWidth, uint32_t nHeight, const NiPixelFormat& kFormat,
                                                  const NiPixelData* pSource, uint32_t nFill);

private:
    // The pool of the kind that the flags select.
    static CsGBObject* TakeObject(uint32_t dwFlags);
    static void ReturnObject(CsGBObject* pObject);
    void AddObstacles(const CsGBObject::sINFO& kInfo);

    std::map<int32_t, CsGBObject*> m_ObjectMap;
    std::unique_ptr<NiTStringPointerMap<sNINODE_INFO*>> m_pNodeMap;
    std::unique_ptr<NiTStringPointerMap<sUSER_DEFINE*>> m_pUserDefineMap;
    std::unique_ptr<NiTStringPointerMap<NiTexturingProperty*>> m_pTextureMap;
    std::deque<int32_t> m_FreeModelIDs;
};

extern CsGBObjectResMng g_ObjectResMng;

// The pools of the four object kinds (made by the world engine's start-up: 256, 10, 3 and 5 at first).
extern CsGBPool<CsGBObject>* g_pObjectPool;
extern CsGBPool<CsGBObj_Portal>* g_pPortalPool;
extern CsGBPool<CsGBObj_Rot>* g_pRotPool;
extern CsGBPool<CsGBObj_Eff>* g_pEffPool;
