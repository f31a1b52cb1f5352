// The tow plane again as a text-form .x model ("TugX") with its gear, settings and material
// textures.
#include <cmath>
#include <sstream>

#include "starter/aircraft_set.h"
#include "starter/desktop_canvas.h"

namespace vant::starter {

namespace {

struct Box {
    float x0, y0, z0, x1, y1, z1;
};

// One mesh of boxes with texture coordinates, one material per mesh. The boxes are given in the
// text models' frame (fuselage along x, nose at -x, left wing at +z); an x-file aircraft lies with
// its nose ahead at +z and its right wing at +x (x' = -z, z' = -x), the mirror of that frame. Each
// box's quads are listed outward in the text frame, so their triangles are written the other way
// round: the mirror turns them outward again.
std::string mesh_text(const std::string& name, const std::vector<Box>& boxes, const std::string& texture,
                      float r, float g, float b) {
    std::ostringstream v, f, uv;
    int count = 0, faces = 0;
    for (const Box& q : boxes) {
        const float xs[2] = {q.x0, q.x1}, ys[2] = {q.y0, q.y1}, zs[2] = {q.z0, q.z1};
        for (int i = 0; i < 8; ++i) {
            v << (count + i ? ",\n" : "") << number_text(0.0f - zs[i >> 2]) << ';' << number_text(ys[(i >> 1) & 1]) << ';'
              << number_text(0.0f - xs[i & 1]) << ';';
            uv << (count + i ? ",\n" : "") << (i & 1) << ';' << ((i >> 1) & 1) << ';';
        }
        const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& q4 : quads) {
            f << (faces ? ",\n" : "") << "3;" << count + q4[0] << ',' << count + q4[2] << ',' << count + q4[1] << ";,\n"
              << "3;" << count + q4[0] << ',' << count + q4[3] << ',' << count + q4[2] << ';';
            faces += 2;
        }
        count += 8;
    }
    std::ostringstream s;
    s << "Frame " << name << " {\n FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n Mesh " << name
      << "_mesh {\n" << count << ";\n" << v.str() << ";\n" << faces << ";\n" << f.str() << ";\n"
      << " MeshMaterialList { 1; " << faces << "; ";
    for (int i = 0; i < faces; ++i) s << (i ? "," : "") << 0;
    s << ";; Material { " << number_text(r) << ';' << number_text(g) << ';' << number_text(b)
      << ";1.0;; 10.0; 0.2;0.2;0.2;; 0.0;0.0;0.0;; TextureFilename { \"" << texture << "\"; } } }\n"
      << " MeshTextureCoords { " << count << ";\n" << uv.str() << ";; }\n }\n}\n";
    return s.str();
}

std::string plane_x() {
    std::string s = "xof 0302txt 0032\n";
    s += mesh_text("Fuselage", {{-2.3f, -0.45f, -0.45f, 1.0f, 0.75f, 0.45f}, {1.0f, 0.0f, -0.2f, 4.4f, 0.5f, 0.2f}},
                   "TugXBody.bmp", 0.95f, 0.95f, 0.95f);
    s += mesh_text("wing", {{-0.8f, 0.8f, -5.5f, 0.6f, 0.92f, 5.5f}}, "TugXWing.bmp", 1, 1, 1);
    s += mesh_text("Tail", {{3.6f, 0.35f, -1.7f, 4.4f, 0.42f, 1.7f}, {3.5f, 0.4f, -0.05f, 4.4f, 1.6f, 0.05f}},
                   "TugXWing.bmp", 1, 1, 1);
    return s;
}

std::string gear_x() {
    std::string s = "xof 0302txt 0032\n";
    s += mesh_text("GearLeg", {{-1.05f, -0.85f, 0.25f, -0.95f, -0.3f, 0.35f}, {-1.05f, -0.85f, -0.35f, -0.95f, -0.3f, -0.25f}},
                   "TugXBody.bmp", 0.3f, 0.3f, 0.3f);
    s += mesh_text("Tires", {{-1.2f, -1.1f, 0.8f, -0.8f, -0.6f, 1.0f}, {-1.2f, -1.1f, -1.0f, -0.8f, -0.6f, -0.8f}},
                   "TugXBody.bmp", 0.15f, 0.15f, 0.15f);
    return s;
}

std::string plane_cfg(const TypeSpec& t) {
    std::string s;
    auto item = [&](double v, const char* key) { s += number_text(v) + " " + key + "\r\n"; };
    item(1, "[has_engine]");
    item(t.power_hp, "[hp]");
    // An endurance in seconds of the engine's rate: one hour at full power.
    item(7200, "[time_fuel]");
    item(t.area_m2, "[sur_w]");
    item(t.span_m, "[spn_w]");
    item(0, "[has_flaps]");
    item(t.mass_kg, "[mass]");
    item(0.85, "[y_wingtip]");
    item(-1.0, "[x_lg1]");
    item(1.1, "[y_lg1]");
    item(4.1, "[x_lg2]");
    item(0.1, "[y_lg2]");
    item(t.glide_ratio, "[LD_max]");
    item(t.top_speed_kmh, "[v_kmh]");
    item(-0.6, "[z_pilot]");
    item(0.55, "[y_pilot]");
    item(0, "[x_pilot]");
    item(-2.45, "[z_propeler]");
    item(0.95, "[r_propeler]");
    s += "@\r\n";
    return s;
}


}  // namespace

void write_x_aircraft(Output& out) {
    const TypeSpec& tug = starter_type("Tug");
    const std::string folder = "\\xFiles\\aircraft\\TugX\\";
    write_text(out, folder + "TugX.x", plane_x());
    write_text(out, folder + "gear.x", gear_x());
    write_text(out, folder + "plane.cfg", plane_cfg(tug));
    Image body(128, 128, 0xFFF0F0EC);
    Canvas(body).box(0, 56, 128, 72, 0xFF000000u | tug.stripe_rgb);
    write_bytes(out, folder + "TugXBody.bmp", encode_bmp24(body));
    Image wing(128, 128, 0xFFF4F4F0);
    Canvas(wing).box(0, 112, 128, 128, 0xFF000000u | tug.stripe_rgb);
    write_bytes(out, folder + "TugXWing.bmp", encode_bmp24(wing));
}

}  // namespace vant::starter
