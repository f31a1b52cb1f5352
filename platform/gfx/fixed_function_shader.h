#pragma once
// GLSL 3.30 source of the program that stands in for the fixed-function pipeline. The choices
// that shape the code (which stage operations, lighting on or off, fog mode...) are compiled in
// as constants, one program per combination met, so the compiler folds every branch away;
// values that change often (matrices, colours, factors) stay uniforms.
#include <array>
#include <cstdint>
#include <string>

namespace vant {

struct ShaderKey {
    // Vertex side.
    int32_t pretransformed = 0, lighting = 0, specular_enable = 0, local_viewer = 0, point_scale = 0, range_fog = 0;
    int32_t reversed_depth = 0;
    std::array<int32_t, 4> sources{};        // diffuse, specular, ambient, emissive: 0 material, 1 colour 1, 2 colour 2
    // Pixel side.
    std::array<int32_t, 8> colour_stage{};   // per stage: operation, argument 1, argument 2, coordinate set
    std::array<int32_t, 8> alpha_stage{};    // per stage: operation, argument 1, argument 2, 0
    int32_t specular_add = 0, alpha_func = 8, fog_mode = 0, point_sprite = 0;

    auto operator<=>(const ShaderKey&) const = default;
};

// The complete sources for one key.
std::string fixed_function_vertex_source(const ShaderKey& key);
std::string fixed_function_fragment_source(const ShaderKey& key);

extern const char* const kFixedFunctionBlock;            // the block the vertex body reads
extern const char* const kFixedFunctionVertexShader;     // bodies, after the constants (and the block)
extern const char* const kFixedFunctionFragmentShader;

}  // namespace vant
