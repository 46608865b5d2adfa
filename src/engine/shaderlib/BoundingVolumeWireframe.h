#pragma once
// Wireframe drawings of collision bounding volumes: a small scene-graph branch that shows a model's
// collision volume as coloured lines. The model loader hangs it, hidden, under a model that carries a
// collision volume.
//
// Every shape is an NiTriShape over its own vertex and triangle arrays (no normals, colours or
// texture coordinates), placed in the volume's own coordinates. The sphere and the capsule are drawn
// 5% larger than the volume (times the scale), the box and the half-space plate at their exact size.
//
// Files: BoundingVolumeWireframe.cpp (the branch and the union step), BoundingVolumeWireframe_shapes.cpp
// (the four shapes and their tables).

class NiBoundingVolume;
class NiBoxBV;
class NiColor;
class NiNode;
class NiPoint3;
class NiTriShape;
class NiUnionBV;

// A new node (reference count 0: the caller's first smart pointer owns it) holding the volume's
// shapes, with three properties: wireframe on, vertex colours off (flag word 0) and a material whose
// emissive colour is `color`. It carries a collision object that keeps it out of every collision test
// (NOTEST, PROPAGATE_NEVER).
//
// A union gives one child per drawable child volume, a nested union a child node of its own (without
// properties); half-spaces and unknown kinds inside a union draw nothing, and an empty union gives the
// node with its properties alone.
//
// `sizeSource` is the drawing size of a half-space (the half-width of its plate); null for none.
// Null for a null volume, for a kind without a drawing (3, or above 5), and for a half-space at the
// top without a size source: there is nothing to draw, and the node already made is released.
NiNode* BuildBoundingVolumeWireframe(const NiBoundingVolume* volume, const NiColor& color, float scale,
                                     const float* sizeSource = nullptr);

// --- the shapes (each a new NiTriShape, reference count 0) ---
// An icosahedron with every face cut in four: 72 vertices (midpoints are not shared between faces),
// 80 triangles, at distance radius x 1.05 x scale from the centre.
NiTriShape* BuildSphereWireframe(const NiPoint3& center, float radius, float scale);
// The 8 corners at the exact half-extents times the scale, 12 triangles.
NiTriShape* BuildBoxWireframe(const NiBoxBV& box, float scale);
// The capsule round the segment from `origin` over `segment`: two rings at each end of the segment
// and one half-way up each cap, and the two poles: 66 vertices, 128 triangles. A zero segment gives
// the sphere of radius `radius` x 1.05 x scale round the origin.
NiTriShape* BuildCapsuleWireframe(const NiPoint3& origin, const NiPoint3& segment, float radius, float scale);
// A square plate of half-width `*sizeSource` through `point`, square to the unit `normal`, lifted along
// the normal by half the size times (1 - scale), with two thin crossing quads along the normal that
// mark its direction: 12 vertices, 6 triangles. Null without a size source.
NiTriShape* BuildHalfSpaceWireframe(const NiPoint3& normal, const NiPoint3& point, const float* sizeSource,
                                    float scale);

// The union step: attaches to `parent`, in the union's order, the shape of each sphere, box and capsule
// child and, for each child union, a new node (no properties) filled the same way.
void AttachUnionWireframes(const NiUnionBV& volume, NiNode& parent, float scale);
