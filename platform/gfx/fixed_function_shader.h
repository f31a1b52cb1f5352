#pragma once
// GLSL 3.30 source of the one program that stands in for the fixed-function pipeline.
namespace vant {
extern const char* const kFixedFunctionVertexShader;
extern const char* const kFixedFunctionFragmentShader;
}  // namespace vant
