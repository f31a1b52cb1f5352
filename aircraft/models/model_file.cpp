#include "aircraft/models/model_file.h"

#include "runtime/atomic_file.h"
#include "runtime/conversions.h"
#include "runtime/number_text.h"

namespace vant {

namespace {
bool is_separator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

bool ModelFileReader::open(const std::string& path) {
    // Not a stream: the folder a model name left empty names opens as one, and its first read throws.
    std::string bytes;
    if (!read_file(path, bytes)) return false;
    open_bytes(bytes);
    return true;
}

void ModelFileReader::open_bytes(const std::string& bytes) {
    bytes_ = bytes;
    pos_ = 0;
    failed_ = false;
}

bool ModelFileReader::at_end() const {
    size_t i = pos_;
    while (i < bytes_.size() && is_space(bytes_[i])) ++i;
    return i >= bytes_.size();
}

// One number: blanks and line ends before it are skipped, then the token up to the next
// separator, then at most one comma after it. A token that is not wholly a number fails.
bool ModelFileReader::next(double& value) {
    if (failed_) return false;
    while (pos_ < bytes_.size() && is_space(bytes_[pos_])) ++pos_;
    const size_t start = pos_;
    while (pos_ < bytes_.size() && !is_separator(bytes_[pos_])) ++pos_;
    const std::string token = bytes_.substr(start, pos_ - start);
    while (pos_ < bytes_.size() && (bytes_[pos_] == ' ' || bytes_[pos_] == '\t')) ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == ',') ++pos_;
    if (token.empty()) {
        failed_ = true;
        return false;
    }
    if (!whole_number_text(token, value)) {
        failed_ = true;
        return false;
    }
    return true;
}

float ModelFileReader::single() {
    double v = 0;
    return next(v) ? static_cast<float>(v) : 0.0f;
}

int16_t ModelFileReader::integer() {
    double v = 0;
    if (!next(v)) return 0;
    if (!fits_int16(v)) {
        failed_ = true;
        return 0;
    }
    return round_to_int16(v);
}

int32_t ModelFileReader::long_value() {
    double v = 0;
    if (!next(v)) return 0;
    if (!fits_int32(v)) {
        failed_ = true;
        return 0;
    }
    return round_to_int32(v);
}

// Once the reader has failed every later number fails too, so the loop ends there: a broken
// file asks to skip up to 2^30 numbers.
void ModelFileReader::skip(int count) {
    double v = 0;
    for (int i = 0; i < count && next(v); ++i) {}
}

ModelVertex ModelFileReader::vertex(bool normals_x100, bool swap_y_z) {
    ModelVertex v;
    v.x = single();
    v.y = single();
    v.z = single();
    v.diffuse = static_cast<uint32_t>(long_value());
    v.specular = static_cast<uint32_t>(long_value());
    v.nx = single();
    v.ny = single();
    v.nz = single();
    v.tu = single();
    v.tv = single();
    if (swap_y_z) {
        std::swap(v.y, v.z);
        std::swap(v.nx, v.nz);
    }
    if (normals_x100) {
        v.nx /= 100;
        v.ny /= 100;
        v.nz /= 100;
    }
    return v;
}

void read_model_vertices(ModelFileReader& in, std::vector<ModelVertex>& out, bool normals_x100) {
    while (!in.at_end()) {
        ModelVertex v = in.vertex(normals_x100);
        if (in.failed()) return;
        out.push_back(v);
    }
}

Point4 read_point4(ModelFileReader& in) {
    Point4 p;
    p.x = in.single(), p.y = in.single(), p.z = in.single(), p.w = in.single();
    return p;
}
Vector3 read_vector(ModelFileReader& in) {
    Vector3 v;
    v.x = in.single(), v.y = in.single(), v.z = in.single();
    return v;
}

}  // namespace vant
