#pragma once
// The cumulus puff textures, the cloud types of the program's "\Clouds\Cloud<n>.dat" files and
// the cloud-cluster map that tells which type grows where. The tables themselves (CloudTypes,
// NumCloudTypes, MapaClusters, LadoMapaClusters) belong to the flight core's cloud field.
#include <cstdint>
#include <string>

#include "platform/gfx/device.h"
#include "runtime/table.h"

namespace vant {

// cloud_types.cpp
extern OneBasedTable<TextureHandle> TexFSCloud;   // 1..16 puff textures
extern TextureHandle TexImpostor;                 // far clouds of the first four types

// The puff textures side by side in one texture, so that a pass draws its puffs in one go. Each
// picture is framed by a copy of its own edge texels: sampled without mip levels and clamped at
// its edges it reads exactly as its own texture. 0 when it could not be made (the puffs are then
// drawn from their own textures).
// Where a puff picture can show at all, in its own u, v from 0 to 1: every sample that reads a
// texel with any opacity lies inside these bounds on u, v, u + v and u - v (an octagon). Outside
// it the picture is wholly transparent, and a puff blended by its alpha changes nothing there.
struct PuffOutline {
    float u_low = 0, u_high = 1, v_low = 0, v_high = 1;
    float sum_low = 0, sum_high = 2, difference_low = -1, difference_high = 1;
};
// The outline of a picture: the whole square when it has no alpha, nothing when no texel has any.
PuffOutline puff_outline(const Image& picture);

struct PuffAtlasPlace {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;   // where u, v of 0 and 1 land
    PuffOutline outline;
};
extern TextureHandle TexPuffAtlas;
extern OneBasedTable<PuffAtlasPlace> PuffAtlasPlaces;   // 1..16, beside TexFSCloud
// Makes both from TexFSCloud (the texture loader calls it).
void make_puff_atlas();

enum class CloudLoad { Loaded, NoTypes, Failed };
// Sets up the cloud field tables, loads the puff and impostor textures, reads every cloud-type
// file from number 1 until the first missing number and fills the cluster map. NoTypes (after
// the message "not cloud definitions found") when there is no first file; Failed when a
// texture cannot be loaded or a type file does not read.
CloudLoad Lee_Texturas_Nubes();
// Reads one cloud-type file into CloudTypes[n]; false when it does not hold the items it promises.
bool read_cloud_type(const std::string& path, int16_t n);
// Fills MapaClusters for NumCloudTypes types in bands along the diagonals.
void fill_cluster_map();

void release_cloud_textures();
void reset_cloud_types_globals();

}  // namespace vant
