// NiD3D10Renderer: particles expanded into quads.
#include "engine/d3d10/NiD3D10Renderer.h"

#include "engine/d3d10/NiD3D10GeometryData.h"
#include "engine/d3d10/NiD3D10VertexDescription.h"
#include "engine/main/geometry/NiParticlesData.h"
#include "engine/main/render/NiVertexInputEntry.h"

#include <algorithm>
#include <cmath>

namespace {

using Decl = NiShaderDeclaration;

// The four corners' texture coordinates, in corner order.
constexpr float kCornerTextures[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};

} // namespace

// The scratch arrays belong to the renderer and are reused from one particle pack to the next.
// They only grow, and one capacity stands for all three, so they must be resized together.
void NiD3D10Renderer::ResizeParticleScratch(uint32_t vertices)
{
    if (m_uiParticleScratchCapacity >= vertices) {
        return;
    }
    m_kParticlePositions.assign(vertices, NiPoint3());
    m_kParticleColours.assign(vertices, NiColorRGBA(0.0f, 0.0f, 0.0f, 0.0f));
    m_kParticleTextures.assign(vertices, NiPoint2());
    m_uiParticleScratchCapacity = vertices;
}

// Writes four corners per particle into the scratch arrays, which ResizeParticleScratch must have
// made large enough. The vectors u and v span the quad's plane, and s is the distance from the
// centre to an edge when they have unit length.
void NiD3D10Renderer::ExpandParticles(NiParticlesData* data, uint32_t particles, const NiPoint3& u, const NiPoint3& v)
{
    const NiPoint3* centres = data->GetVertices();
    const float* radii = data->GetRadii();
    const float* sizes = data->GetSizes();
    const float* angles = data->GetRotationAngles();
    const NiColorRGBA* colours = data->GetColors();
    for (uint32_t i = 0; i < particles; ++i) {
        const NiPoint3 centre = centres ? centres[i] : NiPoint3();
        // An absent array counts as 1, so radius 2 with no sizes gives s = 2.
        const float s = (radii ? radii[i] : 1.0f) * (sizes ? sizes[i] : 1.0f);
        // The half diagonals of an unrotated quad. With u = (1,0,0), v = (0,1,0) and s = 2, a is
        // (2,2,0) and b is (-2,2,0), so the corners lie at (-2,-2), (2,-2), (2,2) and (-2,2)
        // around the centre.
        NiPoint3 a = (u + v) * s;
        NiPoint3 b = (v - u) * s;
        if (angles) {
            const float c = std::cos(angles[i]);
            const float n = std::sin(angles[i]);
            // Turns both half diagonals within the plane of u and v. At angle 0 the cosine is 1
            // and the sine 0, so p = q = s and a and b come out as above.
            const float p = (n + c) * s;
            const float q = (c - n) * s;
            a = u * p + v * q;
            b = v * p - u * q;
        }
        NiPoint3* corner = &m_kParticlePositions[size_t(i) * 4];
        corner[0] = centre - a;
        corner[1] = centre - b;
        corner[2] = centre + a;
        corner[3] = centre + b;
        for (uint32_t k = 0; k < 4; ++k) {
            m_kParticleTextures[size_t(i) * 4 + k] = NiPoint2(kCornerTextures[k][0], kCornerTextures[k][1]);
            // Without source colours the scratch colours keep whatever they held; PackParticles
            // then does not use them as a source.
            if (colours) {
                m_kParticleColours[size_t(i) * 4 + k] = colours[i];
            }
        }
    }
}

bool NiD3D10Renderer::PackParticles(NiD3D10GeometryData* geometry, NiParticlesData* data,
                                    NiD3D10VertexDescription* description, const NiPoint3& u, const NiPoint3& v,
                                    bool force)
{
    if (!geometry || !data || !description || !IsCurrentRenderer()) {
        return false;
    }
    PackState state;
    if (!BeginPack(geometry, data, description, force, state)) {
        return true;
    }
    // Sizes in 32 bits and at most MAX_PACKED_PARTICLES quads: 4 x 16384 vertices would wrap the
    // 16-bit vertex count and the 16-bit indices.
    const uint32_t particles = std::min<uint32_t>(data->GetVertexCount(), MAX_PACKED_PARTICLES);
    // The active count is held to the capped particle count, since the scratch arrays and buffers
    // are sized by that.
    const uint32_t active = std::min<uint32_t>(data->GetActiveVertexCount(), particles);
    geometry->SetPrimitiveCount(1);
    geometry->SetFirstPrimitive(0, 0);
    geometry->SetIndexBufferOffset(0, 0);
    geometry->SetIndexCount(0, 6 * active);
    geometry->SetStartIndex(0, 0);
    geometry->SetBaseVertex(0, 0);

    // The quads share one plane, so one normal, tangent and binormal serve them all. Along u the
    // first texture coordinate grows from 0 to 1; along v the second falls from 1 to 0, which is
    // why the binormal is -v.
    const NiPoint3 normal = u.Cross(v);
    const NiPoint3 tangent = u;
    const NiPoint3 binormal = -v;
    ResizeParticleScratch(4 * particles);
    ExpandParticles(data, active, u, v);

    CreateVertexStreams(state, 4 * particles);
    // Taken after CreateVertexStreams, which may have added marks for new buffers.
    const uint32_t dirty = state.m_uiDirty;
    const NiColorRGBA* colours = data->GetColors();
    PackVertices(state, static_cast<uint16_t>(4 * active), nullptr,
                 [&](const NiVertexInputEntry& entry, NiD3D10GeometryPacker::ElementRequest& request) {
                     const int32_t parameter = entry.m_iParameter;
                     // Points the request at a local or scratch array in place of the particle
                     // data and returns true, so it doubles as the rule's acceptance. The sources
                     // stay alive because PackVertices uses them before it returns.
                     auto from = [&](const void* source, uint32_t stride) {
                         request.m_pvOverrideSource = source;
                         request.m_uiOverrideStride = stride;
                         return true;
                     };
                     if (parameter == Decl::SHADERPARAM_POSITION) {
                         return (dirty & 0x1) && from(m_kParticlePositions.data(), 12);
                     }
                     if (parameter == Decl::SHADERPARAM_NORMAL) {
                         // A stride of 0 reads the same vector for each vertex, whereas the
                         // strides 12, 16 and 8 step through the scratch arrays.
                         return (dirty & 0x2) && from(&normal, 0);
                     }
                     if (parameter == Decl::SHADERPARAM_TANGENT) {
                         return (dirty & 0x2) && from(&tangent, 0);
                     }
                     if (parameter == Decl::SHADERPARAM_BINORMAL) {
                         return (dirty & 0x2) && from(&binormal, 0);
                     }
                     if (parameter == Decl::SHADERPARAM_COLOR) {
                         return (dirty & 0x4) && (colours ? from(m_kParticleColours.data(), 16) : true);
                     }
                     if (parameter >= Decl::SHADERPARAM_TEXCOORD0 && parameter <= Decl::SHADERPARAM_TEXCOORD7) {
                         return (dirty & 0x8) && from(m_kParticleTextures.data(), 8);
                     }
                     // Other data hold one value per particle, not per corner: reading them for
                     // four corners each would run past their arrays.
                     return false;
                 });
    SetFormatWord(state);

    if (uint16_t* out = particles ? LockIndices(state, 2 * 6 * particles) : nullptr) {
        // Indices are written for all particles, not just the active ones. They depend only on the
        // particle's position in the list, so a changed active count needs a new index count but
        // no new indices.
        for (uint32_t i = 0; i < particles; ++i) {
            const auto first = static_cast<uint16_t>(4 * i);
            // Two triangles share the diagonal from corner 0 to corner 2: particle 0 gives 0,1,2,
            // 0,2,3 and particle 1 gives 4,5,6, 4,6,7.
            const uint16_t quad[6] = {first, uint16_t(first + 1), uint16_t(first + 2),
                                      first, uint16_t(first + 2), uint16_t(first + 3)};
            std::copy(quad, quad + 6, out + size_t(i) * 6);
        }
    }
    return FinishPack(state);
}
