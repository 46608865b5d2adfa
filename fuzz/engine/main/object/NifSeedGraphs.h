#pragma once
// Seed inputs of the NIF target: scene graphs of every kind the core library streams, built in code
// and written by the engine's own NIF writer. Together they hold skinned meshes with partitions, an
// object palette, lights with unaffected nodes, a texture effect, strips with additional data, lines,
// particles, screen elements, the special nodes, properties of every kind, extra data, and pixel data
// in palette, colour, DXT and cube-map form.

#include <cstdint>
#include <vector>

namespace engine_fuzz {

std::vector<std::vector<uint8_t>> MakeNifSeeds();

// Files that found faults before: graphs written as above, then changed where the fault lay (a top
// link that leaves a skin's bones, a palette's scene or a light's unaffected node to nobody; triangle
// and strip lists flagged absent; an image level 33554433 x 0; an image without faces).
std::vector<std::vector<uint8_t>> MakeNifRegressions();

// A NIF image whose header claims 67 million objects.
std::vector<uint8_t> MakeHugeObjectCountImage();

} // namespace engine_fuzz
