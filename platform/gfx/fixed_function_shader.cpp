/*
 * Builds the GLSL source of a vertex and a fragment program that imitate a fixed-function
 * pipeline, one pair of texts per ShaderKey. The program bodies are constant strings that read
 * their switches as ordinary names; the two functions at the end put a definition of each switch
 * in front of the body. Switches are compile-time constants, while matrices, colours, lights and
 * fog distances stay uniforms that can change without new source. The vertex program hands
 * colours, texture coordinates and a fog distance to the fragment program, which runs the texture
 * stages, then specular, alpha test and fog.
 */
#include "platform/gfx/fixed_function_shader.h"

namespace vant {

// What every vertex program reads and what seldom changes lives in one block: an unlit draw that
// only moves its world then sends nothing but its own matrix, which keeps the driver's per-draw
// copy of the program's values small. Lighting and the pixel stage keep plain uniforms: they are
// read for every vertex of a lit model and every pixel, and a software renderer reads those
// faster than a block.
const char* const kFixedFunctionBlock = R"GLSL(layout(std140, row_major) uniform FixedState {
    mat4 u_projection;
    vec4 u_viewport;                  // x, y, width, height in pixels
    vec4 u_point;                     // size, min, max, viewport height
    vec4 u_point_abc;
    float u_flip_y;
};
)GLSL";

// Lighting is per vertex in view space, as the original: colour = emissive + ambient material x
// (global ambient + light ambients) + diffuse material x light diffuse x max(N.L, 0), alpha from
// the diffuse material. Normals are turned by the inverse transpose of world x view and NOT
// renormalised: scaled models are meant to come out brighter or darker.
// Sources: 0 material, 1 vertex diffuse, 2 vertex specular (already resolved by the device).
const char* const kFixedFunctionVertexShader = R"GLSL(layout(location = 0) in vec4 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_diffuse;
layout(location = 3) in vec4 a_specular;
layout(location = 4) in vec2 a_tex0;
layout(location = 5) in vec2 a_tex1;

uniform mat4 u_world_view;
uniform mat3 u_normal_matrix;
uniform vec4 u_material[4];       // diffuse, ambient, specular, emissive
uniform float u_power;
uniform vec4 u_ambient;
uniform int u_light_count;
uniform vec4 u_light_diffuse[8];
uniform vec4 u_light_specular[8];
uniform vec4 u_light_ambient[8];
uniform vec4 u_light_vector[8];   // w 0: xyz towards the light; w 1: xyz the light's view position
uniform vec4 u_light_attenuation[8];   // a0, a1, a2, range

out vec4 v_diffuse;
out vec4 v_specular;
out vec2 v_tex0;
out vec2 v_tex1;
out float v_fog_distance;

vec4 source_colour(int source, int material_index) {
    if (source == 1) return a_diffuse;
    if (source == 2) return a_specular;
    return u_material[material_index];
}

void main() {
    v_tex0 = a_tex0;
    v_tex1 = a_tex1;
    gl_PointSize = clamp(u_point.x, u_point.y, u_point.z);
    if (u_pretransformed != 0) {
        // Screen pixels with integer centres, y down, rhw = 1 / w.
        float w = a_position.w != 0.0 ? 1.0 / a_position.w : 1.0;
        vec2 ndc = vec2((a_position.x + 0.5 - u_viewport.x) / u_viewport.z * 2.0 - 1.0,
                        1.0 - (a_position.y + 0.5 - u_viewport.y) / u_viewport.w * 2.0);
        ndc.y *= u_flip_y;
        gl_Position = vec4(ndc * w, (u_reversed_depth != 0 ? 1.0 - a_position.z : a_position.z * 2.0 - 1.0) * w, w);
        v_diffuse = a_diffuse;
        v_specular = a_specular;
        v_fog_distance = 0.0;
        return;
    }
    vec4 eye = vec4(a_position.xyz, 1.0) * u_world_view;
    vec4 clip = eye * u_projection;
    clip.y *= u_flip_y;
    // Depth in [0, 1] as the original's projections give it; reversed (1 at the near plane) into
    // a float depth buffer where the driver allows, which keeps metres apart even at 50 km.
    clip.z = u_reversed_depth != 0 ? clip.w - clip.z : clip.z * 2.0 - clip.w;
    gl_Position = clip;
    v_fog_distance = u_range_fog != 0 ? length(eye.xyz) : eye.z;
    if (u_point_scale != 0) {
        float d = length(eye.xyz);
        float k = u_point_abc.x + u_point_abc.y * d + u_point_abc.z * d * d;
        float size = u_point.w * u_point.x * sqrt(1.0 / max(k, 1e-20));
        gl_PointSize = clamp(size, u_point.y, u_point.z);
    }
    if (u_lighting == 0) {
        v_diffuse = a_diffuse;
        v_specular = a_specular;
        return;
    }
    vec4 md = source_colour(u_sources.x, 0);
    vec4 ms = source_colour(u_sources.y, 2);
    vec4 ma = source_colour(u_sources.z, 1);
    vec4 me = source_colour(u_sources.w, 3);
    vec3 n = a_normal * u_normal_matrix;
    vec3 to_eye = u_local_viewer != 0 ? normalize(-eye.xyz) : vec3(0.0, 0.0, -1.0);
    vec3 ambient = u_ambient.rgb;
    vec3 diffuse = vec3(0.0);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < u_light_count; ++i) {
        vec3 l = u_light_vector[i].xyz;
        float attenuation = 1.0;
        if (u_light_vector[i].w != 0.0) {
            vec3 d = u_light_vector[i].xyz - eye.xyz;
            float dist = length(d);
            vec4 a = u_light_attenuation[i];
            if (dist > a.w) continue;
            l = d / max(dist, 1e-20);
            attenuation = 1.0 / max(a.x + a.y * dist + a.z * dist * dist, 1e-20);
        }
        ambient += u_light_ambient[i].rgb * attenuation;
        float n_dot_l = dot(n, l);
        if (n_dot_l <= 0.0) continue;
        diffuse += u_light_diffuse[i].rgb * n_dot_l * attenuation;
        if (u_specular_enable != 0) {
            float n_dot_h = dot(n, normalize(l + to_eye));
            if (n_dot_h > 0.0)
                specular += u_light_specular[i].rgb * pow(n_dot_h, u_power) * attenuation;
        }
    }
    v_diffuse = vec4(clamp(me.rgb + ma.rgb * ambient + md.rgb * diffuse, 0.0, 1.0), clamp(md.a, 0.0, 1.0));
    v_specular = vec4(clamp(ms.rgb * specular, 0.0, 1.0), a_specular.a);
}
)GLSL";

// Two texture stages with the original's operations and arguments, then specular, alpha test
// and fog. Stage arguments: 0 diffuse, 1 current, 2 texture, 3 factor, 4 specular; 0x10
// complements, 0x20 replicates alpha.
const char* const kFixedFunctionFragmentShader = R"GLSL(in vec4 v_diffuse;
in vec4 v_specular;
in vec2 v_tex0;
in vec2 v_tex1;
in float v_fog_distance;

uniform sampler2D u_texture0;
uniform sampler2D u_texture1;
uniform vec4 u_texture_factor;
uniform float u_alpha_ref;        // 0..255
uniform vec4 u_fog;               // start, end, density
uniform vec3 u_fog_colour;

out vec4 frag_colour;

vec4 argument(int a, vec4 current, vec4 texel) {
    int which = a & 15;
    vec4 r = which == 0 ? v_diffuse : which == 1 ? current : which == 2 ? texel
           : which == 3 ? u_texture_factor : v_specular;
    if ((a & 0x20) != 0) r = vec4(r.a);
    if ((a & 0x10) != 0) r = vec4(1.0) - r;
    return r;
}

vec4 operation(int op, ivec4 stage, vec4 current, vec4 texel) {
    vec4 a1 = argument(stage.y, current, texel);
    vec4 a2 = argument(stage.z, current, texel);
    if (op == 2) return a1;
    if (op == 3) return a2;
    if (op == 4) return a1 * a2;
    if (op == 5) return 2.0 * a1 * a2;
    if (op == 6) return 4.0 * a1 * a2;
    if (op == 7) return a1 + a2;
    if (op == 8) return a1 + a2 - 0.5;
    if (op == 10) return a1 - a2;
    if (op == 12) return mix(a2, a1, v_diffuse.a);
    if (op == 13) return mix(a2, a1, texel.a);
    if (op == 14) return mix(a2, a1, u_texture_factor.a);
    if (op == 15) return a1 + a2 * (1.0 - texel.a);
    if (op == 16) return mix(a2, a1, current.a);
    return a1 * a2;
}

vec4 run_stage(int s, vec4 current, vec4 texel) {
    vec3 c = operation(u_colour_stage[s].x, u_colour_stage[s], current, texel).rgb;
    float a = u_alpha_stage[s].x == 1 ? current.a : operation(u_alpha_stage[s].x, u_alpha_stage[s], current, texel).a;
    return clamp(vec4(c, a), 0.0, 1.0);
}

bool alpha_passes(float a) {
    float v = floor(a * 255.0 + 0.5);
    if (u_alpha_func == 1) return false;
    if (u_alpha_func == 2) return v < u_alpha_ref;
    if (u_alpha_func == 3) return v == u_alpha_ref;
    if (u_alpha_func == 4) return v <= u_alpha_ref;
    if (u_alpha_func == 5) return v > u_alpha_ref;
    if (u_alpha_func == 6) return v != u_alpha_ref;
    if (u_alpha_func == 7) return v >= u_alpha_ref;
    return true;
}

void main() {
    vec2 uv0 = u_point_sprite != 0 ? gl_PointCoord : (u_colour_stage[0].w == 0 ? v_tex0 : v_tex1);
    vec2 uv1 = u_point_sprite != 0 ? gl_PointCoord : (u_colour_stage[1].w == 0 ? v_tex0 : v_tex1);
    vec4 texel0 = texture(u_texture0, uv0);
    vec4 texel1 = texture(u_texture1, uv1);
    vec4 current = v_diffuse;
    if (u_colour_stage[0].x != 1) {
        current = run_stage(0, current, texel0);
        if (u_colour_stage[1].x != 1) current = run_stage(1, current, texel1);
    }
    if (u_specular_add != 0) current.rgb = min(current.rgb + v_specular.rgb, vec3(1.0));
    if (!alpha_passes(current.a)) discard;
    if (u_fog_mode != 0) {
        float d = max(v_fog_distance, 0.0);
        float f = 1.0;
        if (u_fog_mode == 1) f = exp(-u_fog.z * d);
        else if (u_fog_mode == 2) f = exp(-(u_fog.z * d) * (u_fog.z * d));
        else if (u_fog.y != u_fog.x) f = (u_fog.y - d) / (u_fog.y - u_fog.x);
        f = clamp(f, 0.0, 1.0);
        current.rgb = mix(u_fog_colour, current.rgb, f);
    }
    frag_colour = current;
}
)GLSL";

}  // namespace vant

namespace vant {

// Each stage owns four consecutive entries: stage 0 takes v[0] to v[3], stage 1 takes v[4] to
// v[7]. The shader reads them as x the operation, y and z its two arguments, and w, for colour
// stages only, the texture coordinate set. With 4, 2, 1, 0 in the first half, stage 0 becomes
// "ivec4(4, 2, 1, 0)": texture times current, sampled with the first uv.
static std::string ivec4_text(const std::array<int32_t, 8>& v, int stage) {
    return "ivec4(" + std::to_string(v[4 * stage]) + ", " + std::to_string(v[4 * stage + 1]) + ", " +
           std::to_string(v[4 * stage + 2]) + ", " + std::to_string(v[4 * stage + 3]) + ")";
}

// The text depends on the key alone, so equal keys give equal source. The constant names must
// match those read in the vertex body, and a switch added there needs its definition here, or the
// program will not compile. GLSL wants the version line ahead of all other code, so it opens the
// string.
std::string fixed_function_vertex_source(const ShaderKey& k) {
    std::string s = "#version 330 core\n";
    // When this is not 0 the body returns early, so of the switches below only u_reversed_depth
    // still has an effect.
    s += "const int u_pretransformed = " + std::to_string(k.pretransformed) + ";\n";
    // With 0 the vertex colours pass straight through, and the specular, viewer and source
    // switches are not consulted.
    s += "const int u_lighting = " + std::to_string(k.lighting) + ";\n";
    // Governs only whether lights contribute a highlight; adding the specular colour to the pixel
    // is decided separately by u_specular_add in the fragment program.
    s += "const int u_specular_enable = " + std::to_string(k.specular_enable) + ";\n";
    s += "const int u_local_viewer = " + std::to_string(k.local_viewer) + ";\n";
    // Scaled points shrink with distance. For a viewport height of 600, size 0.5 and factors 0, 0,
    // 1, a point 10 units away gets 600 * 0.5 * sqrt(1 / 100) = 30 pixels, before the clamp to the
    // minimum and maximum.
    s += "const int u_point_scale = " + std::to_string(k.point_scale) + ";\n";
    // Chooses the straight-line distance to the eye over plain view depth: a vertex at (3, 0, 4)
    // in view space fogs at 5 with this on and at 4 with it off.
    s += "const int u_range_fog = " + std::to_string(k.range_fog) + ";\n";
    // Must agree with the depth range, clear value and comparison in force when drawing. A
    // pretransformed depth of 0.25 with w 1 leaves as 0.75 when reversed and as -0.5 otherwise.
    s += "const int u_reversed_depth = " + std::to_string(k.reversed_depth) + ";\n";
    // The order is diffuse, specular, ambient, emissive, which differs from u_material (diffuse,
    // ambient, specular, emissive); the body maps between them. Sources 1, 2, 0, 0 take diffuse
    // and specular from the vertex, ambient from u_material[1] and emissive from u_material[3].
    s += "const ivec4 u_sources = ivec4(" + std::to_string(k.sources[0]) + ", " + std::to_string(k.sources[1]) + ", " +
         std::to_string(k.sources[2]) + ", " + std::to_string(k.sources[3]) + ");\n";
    // The constants and the block come before the body because GLSL needs a name declared before
    // its use.
    return s + kFixedFunctionBlock + kFixedFunctionVertexShader;
}

// Works like the vertex version, with the switches of the pixel stage. The body's inputs must keep
// the names and types of the vertex program's outputs, or the two will not link.
std::string fixed_function_fragment_source(const ShaderKey& k) {
    std::string s = "#version 330 core\n";
    // Operation 1 in stage 0 ends the cascade at once: the pixel keeps the interpolated diffuse
    // colour and stage 1 is skipped, whatever it holds.
    s += "const ivec4 u_colour_stage[2] = ivec4[2](" + ivec4_text(k.colour_stage, 0) + ", " +
         ivec4_text(k.colour_stage, 1) + ");\n";
    // Alpha has its own operation and arguments, run through the same helper with only the alpha
    // result kept. Operation 1 here passes the current alpha on.
    s += "const ivec4 u_alpha_stage[2] = ivec4[2](" + ivec4_text(k.alpha_stage, 0) + ", " +
         ivec4_text(k.alpha_stage, 1) + ");\n";
    // Specular is added to rgb only, capped at 1, so it cannot alter the outcome of the alpha test
    // that follows.
    s += "const int u_specular_add = " + std::to_string(k.specular_add) + ";\n";
    // Alpha is rounded to 0..255 before comparing: 0.5 becomes 128, which passes function 7
    // against a reference of 128 but fails function 5. The reference is a uniform, so changing it
    // needs no new source.
    s += "const int u_alpha_func = " + std::to_string(k.alpha_func) + ";\n";
    // 0 skips fog, 1 and 2 are the exponential forms, and other values are linear. Linear fog from
    // 10 to 50 at distance 20 gives (50 - 20) / 40 = 0.75, so three quarters of the pixel's colour
    // remain; equal start and end leave it unfogged.
    s += "const int u_fog_mode = " + std::to_string(k.fog_mode) + ";\n";
    // When set, both stages sample with the position inside the point, and the coordinate set in w
    // is ignored.
    s += "const int u_point_sprite = " + std::to_string(k.point_sprite) + ";\n";
    // FixedState is left out because this body reads none of its members.
    return s + kFixedFunctionFragmentShader;
}

}  // namespace vant
