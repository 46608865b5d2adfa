#pragma once
// A source texture with six faces (one image of face count 6, faces in the order the renderer
// expects). Files from 10.3.0.6 on store it exactly like a source texture; older files store six
// face names or six face images, which loading joins into one image.

#include "engine/main/image/NiSourceTexture.h"

class NiSourceCubeMap : public NiSourceTexture {
    NI_DECLARE_STREAMABLE(NiSourceCubeMap)

public:
    static constexpr uint32_t FACE_COUNT = 6;

    NiSourceCubeMap() = default;
    ~NiSourceCubeMap() override;

    // Reads the platform file name (a cube-map image such as a DDS file) when no pixel data exists.
    void LoadPixelDataFromFile() override;
    // The renderer's cube-map data (false when it fails; true without a renderer). Keeps the pixels.
    bool CreateRendererData() override;

    // Joins six single-face images into one six-face image of face 0's size, format and levels.
    // Null when a face is missing or differs from face 0 in size, format or levels.
    static NiPixelDataPtr JoinFaces(NiPixelData* const (&faces)[FACE_COUNT]);

    // Saving always writes the source-texture layout; equality is the source texture's.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;  // old files: the face links, then the join
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    void LoadOldLayout(NifStream& stream);

    // Old files: the six faces read from their files, until the link pass joins them.
    NiPixelDataPtr m_aspLoadedFaces[FACE_COUNT];
};

using NiSourceCubeMapPtr = NiPointer<NiSourceCubeMap>;
