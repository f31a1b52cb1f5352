/*
 * Turns a model file into lit vertices by stepping over its header value by value and then copying
 * each vertex record field by field.
 */
#include "world/scenery_model.h"

#include "aircraft/models/model_file.h"
#include "runtime/paths.h"

namespace vant {

namespace {
// The glider-model header: its first value -219 marks the longer form.
bool skip_header(ModelFileReader& in) {
    const bool extended = in.single() == -219;
    in.skip(extended ? 32 : 11);
    in.skip(8 + 4 * 8 + 1);
    for (int i = 0; i < 4; ++i) {
        in.integer();
        in.skip(3);
    }
    // This count sizes the last skip, so a failed read or a negative value is rejected before it
    // is used.
    const int16_t rows = in.integer();
    if (in.failed() || rows < 0) return false;
    in.skip(extended ? 17 : 13);
    in.skip(3 * rows);
    return !in.failed();
}
}  // namespace

bool read_scenery_model(const std::string& backslash_path, std::vector<VerticeLuz>& out) {
    // out is emptied first and filled only after the whole read has succeeded, so a failure leaves
    // it empty rather than partly filled.
    out.clear();
    ModelFileReader in;
    if (!in.open(program_path(backslash_path)) || !skip_header(in)) return false;
    std::vector<ModelVertex> read;
    read_model_vertices(in, read);
    if (in.failed()) return false;
    for (const ModelVertex& m : read) {
        VerticeLuz v;
        v.X = m.x, v.Y = m.y, v.Z = m.z;
        v.NX = m.nx, v.NY = m.ny, v.NZ = m.nz;
        v.Difuso = m.diffuse, v.Especular = m.specular;
        v.TU = m.tu, v.TV = m.tv;
        out.push_back(v);
    }
    return true;
}

}  // namespace vant
