#pragma once
// The options of a map object: data stored with its record in the map file. The one kind is the dark
// map (a baked light map): a square RGB texture of the model's dark-map size and a second set of
// texture coordinates for every visible triangle mesh of the object's own copy of the model. Reading a
// map loads and applies it; writing a map back captures it from the scene. Pooled. Main thread.
//
// Dark-map block (file): uint32 uvCount, uvCount x (float u, float v), uint32 texelCount,
// texelCount x 3 bytes (RGB, in the texture's order).
//
// Files: CsGBObjOpt.cpp (base, the dark map's life and block), CsGBObjOpt_DarkMap.cpp (applying and
// capturing); the owner's side is in CsGBObject_props.cpp.

#include "client/map/CsGBPool.h"

#include "engine/main/math/NiPoint2.h"
#include "engine/system/NiMemObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CsGBObject;
struct sUSER_DEFINE;

class CsGBObjOpt : public NiMemObject
{
public:
    enum eTYPE : int32_t { DARKMAP = 0 };

    CsGBObjOpt() = default;
    virtual ~CsGBObjOpt() = default;
    CsGBObjOpt(const CsGBObjOpt&) = delete;
    CsGBObjOpt& operator=(const CsGBObjOpt&) = delete;

    // --- slots ---
    virtual int32_t GetType() const = 0;
    virtual void Release();
    virtual void Rebuild() {}
    // Stores the owner and its user data.
    virtual void Init(CsGBObject* pOwner);
    // Reads the option's block at nPos, never past nEnd; false (nothing kept, nPos unchanged) when the
    // block does not fit.
    virtual bool Load(const char*, size_t&, size_t) { return true; }
    virtual int32_t GetSaveSize() { return 0; }
    // The buffer holds GetSaveSize bytes from nPos, which moves on.
    virtual void Save(char*, size_t&) {}

    CsGBObject* GetOwner() const { return m_pOwner; }

protected:
    CsGBObject* m_pOwner = nullptr;
    sUSER_DEFINE* m_pUserDefine = nullptr;
};

class CsGBObjOpt_DarkMap : public CsGBObjOpt
{
public:
    int32_t GetType() const override { return DARKMAP; }
    // Frees both arrays, then the base.
    void Release() override;
    // Frees both arrays and captures again from the node.
    void Rebuild() override;
    // Both counts are checked (64-bit) against what is left before anything is allocated; then Apply
    // when the option has user data.
    bool Load(const char* pBuffer, size_t& nPos, size_t nEnd) override;
    // Captures first when it has user data: 8 + 8 uvCount + 3 texelCount.
    int32_t GetSaveSize() override;
    void Save(char* pBuffer, size_t& nPos) override;

    // Side x side texels or the size box, dropping both arrays (the model keeps its textures).
    // Otherwise a texture of the texels becomes the dark map (set 1, clamp, bilinear) of every visible
    // mesh, and each mesh with a second coordinate set takes its vertex count of stored pairs in walk
    // order; a mesh whose pairs would run past the array gets none, nor do the meshes after it.
    void Apply();
    // The second coordinate sets of the visible meshes and the texels of the first child geometry's
    // dark map (255 in every byte without one). The arrays are made on first use.
    void Capture();

    // The side of the model's square dark-map texture (its dark-map record; 0 without one).
    int32_t GetSide() const;

    std::unique_ptr<NiPoint2[]> m_pUV;
    int32_t m_nUVCount = 0;
    std::unique_ptr<uint8_t[]> m_pTexel; // 3 bytes a texel
    int32_t m_nTexelCount = 0;

private:
    void Free();
};

// The pool of dark-map options (made by the world engine's start-up: 16 at first).
extern CsGBPool<CsGBObjOpt_DarkMap>* g_pDarkMapPool;
