#pragma once
// Taking an x-file mesh's materials and textures into one row of a glider's or a pilot's tables.
#include <cstdint>
#include <string>

#include "aircraft/xfiles/x_models.h"

namespace vant {

// Copies count materials (ambient taken from diffuse) into columns 0..max_column of row and
// loads each texture from the model's folder. A missing texture is reported in a message; with
// look_again the file is sought once more after the message and the copy goes on if it is there
// now. False, and the copy stopped, when a texture is missing in the end.
bool take_x_materials(const XMesh& mesh, int32_t count, int32_t max_column, const std::string& folder, int16_t row,
                      Table2D<Material>& materials, Table2D<TextureHandle>& textures, bool look_again);

}  // namespace vant
