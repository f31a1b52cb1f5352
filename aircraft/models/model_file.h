#pragma once
// The text model files ".mod" under "\Aircrafts\MODEL\": a stream of decimal numbers separated by
// commas, blanks or line ends, read one after the other into typed slots, and the ten-number
// vertex record every kind of model file is made of.
#include <cstdint>
#include <string>
#include <vector>

#include "records/aircraft_types.h"
#include "records/geometry.h"
#include "terrain/vertices.h"   // TamVertice, the stride of every vertex buffer of the session

namespace vant {

// The lit vertex of the models (vertex format 0x1D2): 40 bytes in this field order.
struct ModelVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    uint32_t diffuse = 0;    // ARGB
    uint32_t specular = 0;   // ARGB
    float tu = 0, tv = 0;
};
static_assert(sizeof(ModelVertex) == 40, "the model vertex is the 40-byte lit vertex");
constexpr uint32_t kModelVertexFvf = 0x1D2;

// Reads the numbers of one model file. A read past the end or of something that is not a number
// (or does not fit its slot) sets the failure, which every later read keeps; the loaders check it
// at the boundaries the format gives.
class ModelFileReader {
public:
    bool open(const std::string& path);   // false when the file cannot be read
    void open_bytes(const std::string& bytes);

    // Only blanks and line ends remain. Tested where a list runs to the end of the file.
    bool at_end() const;
    bool failed() const { return failed_; }

    float single();        // F
    int16_t integer();     // I: rounded half to even, must fit 16 bits
    int32_t long_value();  // L: must fit 32 bits signed (colours are written signed)
    void skip(int count);  // numbers read and dropped

    // One vertex record: X, Y, Z, diffuse, specular, NX, NY, NZ, U, V. With normals_x100 each
    // normal component is divided by 100; with swap_y_z the record holds Y and Z, and NX and NZ,
    // exchanged (X, Z, Y, diffuse, specular, NZ, NY, NX, U, V).
    ModelVertex vertex(bool normals_x100 = false, bool swap_y_z = false);

private:
    bool next(double& value);
    std::string bytes_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// A point of four numbers (X, Y, Z and a size or flag) and a vector of three, as model headers hold them.
Point4 read_point4(ModelFileReader& in);
Vector3 read_vector(ModelFileReader& in);

// Reads vertex records to the end of the file (or to the first failure) into out.
void read_model_vertices(ModelFileReader& in, std::vector<ModelVertex>& out, bool normals_x100 = false);

}  // namespace vant
