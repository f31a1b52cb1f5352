/*
 * Turns parsed .x mesh objects into triangle meshes held as raw vertex bytes, an index list and
 * one material number per triangle, and draws them. Loading walks the top-level objects, descends
 * through frames while multiplying their matrices, builds each mesh on its own and then joins it
 * to the result with its vertex and material numbers shifted. The processor-side arrays are the
 * master copy. The device buffer is derived from them on the first draw, and whatever changes
 * vertices or faces marks it stale so that the next draw rebuilds it.
 */
#include "platform/gfx/x_mesh.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace vant {
namespace {

// Reads the binary layout of a data object's members in order, remembering failure.
class Reader {
public:
    explicit Reader(const XObject& o) : o_(o) {}
    // Once a read fails, ok_ stays false and later reads return 0, so callers can read a whole
    // structure and check ok() once at the end. The position moves on even then.
    uint32_t u32() {
        uint32_t v = 0;
        ok_ = ok_ && o_.data_at(at_, &v, 4);
        at_ += 4;
        return v;
    }
    float f32() {
        float v = 0;
        ok_ = ok_ && o_.data_at(at_, &v, 4);
        at_ += 4;
        return v;
    }
    Vec3 vec3() {
        float x = f32(), y = f32(), z = f32();
        return {x, y, z};
    }
    // A count that cannot exceed what is left (each element at least `each` bytes).
    uint32_t count(size_t each) {
        // Checking the count before anyone allocates keeps a corrupt file from asking for a huge
        // array. With 100 bytes of data and the count read from the first 4, 96 remain, so at 12
        // bytes each a count of 8 passes and 9 fails. The min keeps the subtraction from wrapping
        // when the position has run past the end.
        uint32_t n = u32();
        if (ok_ && (o_.data.size() - std::min(at_, o_.data.size())) / each < n) ok_ = false;
        return ok_ ? n : 0;
    }
    bool ok() const { return ok_; }

private:
    // Held by reference, so the data object must outlive the reader.
    const XObject& o_;
    size_t at_ = 0;
    bool ok_ = true;
};

struct Face {
    std::vector<uint32_t> corners;
};

// Callers get n from count(4), as each face takes at least the 4 bytes of its own corner count. A
// failed read leaves faces short or empty, and only the reader's ok() tells.
std::vector<Face> read_faces(Reader& r, uint32_t n) {
    std::vector<Face> faces(n);
    for (Face& f : faces) {
        uint32_t k = r.count(4);
        for (uint32_t i = 0; i < k; ++i) f.corners.push_back(r.u32());
    }
    return faces;
}

bool read_material(const XObject& o, XMaterial& m) {
    Reader r(o);
    // Braced lists evaluate left to right, so the floats are taken in file order; plain function
    // arguments would not promise that. Eleven floats are read in all, and the specular and
    // emissive alphas are filled in as 1.
    m.material.diffuse = {r.f32(), r.f32(), r.f32(), r.f32()};
    m.material.power = r.f32();
    m.material.specular = {r.f32(), r.f32(), r.f32(), 1};
    m.material.emissive = {r.f32(), r.f32(), r.f32(), 1};
    // When several texture names are present, the last one wins.
    for (const XObject::Child& c : o.children)
        if (c.object && c.object->template_name == "TextureFilename" && !c.object->strings.empty())
            m.texture_filename = c.object->strings[0];
    return r.ok();
}

// Eight floats without padding, 32 bytes, matching the default stride of a mesh. Vertices are
// copied to and from the byte array as whole structs, so the member order is the buffer layout.
struct MeshVertex {   // format 0x112
    float x, y, z, nx, ny, nz, u, v;
};

void put_vertex(std::vector<uint8_t>& out, const MeshVertex& v) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), b, b + sizeof v);
}

// Adds the meshes under one frame to out, and sets any when at least one was built. A mesh may be
// written inside the frame or referenced, but only frames written inside are entered, so
// references cannot form a loop. Top-level frames have depth 0 and nesting deeper than 64 is
// ignored.
void walk_frames(const XFile& file, const XObject& o, const Matrix& parent, XMesh& out, bool& any, int depth) {
    if (depth > 64) return;
    Matrix local = matrix_identity();
    // The matrix is looked up before any child is handled, because it applies to the frame's
    // meshes even if it follows them in the file. Only the first one counts; a frame without one
    // keeps the identity.
    for (const XObject::Child& c : o.children)
        if (c.object && c.object->template_name == "FrameTransformMatrix") {
            for (int i = 0; i < 16; ++i) c.object->data_at(i * 4, &local.m[i / 4][i % 4], 4);
            break;
        }
    Matrix world = matrix_multiply(local, parent);
    for (const XObject::Child& c : o.children) {
        const XObject* child = file.resolve(c);
        if (!child) continue;
        if (child->template_name == "Mesh") {
            XMesh piece;
            // A mesh that cannot be built is dropped and the rest of the frame still loads.
            if (XMesh::from_object(file, *child, piece)) {
                out.append(piece, world);
                any = true;
            }
        } else if (child->template_name == "Frame" && !c.is_reference()) {
            walk_frames(file, *child, world, out, any, depth + 1);
        }
    }
}

}  // namespace

XMesh::~XMesh() { release_buffer(); }

// The member initialisers have already set a null device and no buffer, so the release inside the
// assignment has nothing to do.
XMesh::XMesh(XMesh&& other) noexcept { *this = std::move(other); }

XMesh& XMesh::operator=(XMesh&& other) noexcept {
    if (this == &other) return *this;
    // Our own buffer must go before device_ and buffer_ are overwritten, or its handle would be
    // lost.
    release_buffer();
    fvf_ = other.fvf_, stride_ = other.stride_;
    vertices_ = std::move(other.vertices_);
    indices_ = std::move(other.indices_);
    attributes_ = std::move(other.attributes_);
    materials_ = std::move(other.materials_);
    device_ = other.device_, buffer_ = other.buffer_, buffer_stale_ = other.buffer_stale_;
    subset_start_ = std::move(other.subset_start_), subset_count_ = std::move(other.subset_count_);
    // Leaves the buffer with a single owner; otherwise both destructors would release it.
    other.device_ = nullptr, other.buffer_ = 0;
    return *this;
}

void XMesh::release_buffer() {
    if (device_ && buffer_) device_->release_vertex_buffer(buffer_);
    buffer_ = 0;
    buffer_stale_ = true;
}

// Faces with more than three corners become fans; normals given per face corner split the
// vertices they disagree on.
bool XMesh::from_object(const XFile& file, const XObject& o, XMesh& out) {
    // Resets out first, and on a false return out may be partly filled, so use it only after true.
    out = XMesh();
    Reader r(o);
    uint32_t n_vertices = r.count(12);
    std::vector<Vec3> positions(n_vertices);
    for (Vec3& p : positions) p = r.vec3();
    uint32_t n_faces = r.count(4);
    std::vector<Face> faces = read_faces(r, n_faces);
    if (!r.ok()) return false;

    std::vector<Vec3> normals;
    std::vector<Face> normal_faces;
    std::vector<std::pair<float, float>> uvs;
    std::vector<uint32_t> face_materials;
    for (const XObject::Child& c : o.children) {
        const XObject* child = file.resolve(c);
        if (!child || c.is_reference()) continue;
        Reader cr(*child);
        if (child->template_name == "MeshNormals") {
            normals.resize(cr.count(12));
            for (Vec3& n : normals) n = cr.vec3();
            normal_faces = read_faces(cr, cr.count(4));
        } else if (child->template_name == "MeshTextureCoords") {
            uvs.resize(cr.count(8));
            for (auto& uv : uvs) uv.first = cr.f32(), uv.second = cr.f32();
        } else if (child->template_name == "MeshMaterialList") {
            // Read without the size check of count(), since the materials are child objects rather
            // than bytes in this list. The number only trims surplus ones below.
            uint32_t n_materials = cr.u32();
            uint32_t n_indexes = cr.count(4);
            for (uint32_t i = 0; i < n_indexes; ++i) face_materials.push_back(cr.u32());
            for (const XObject::Child& m : child->children) {
                const XObject* mo = file.resolve(m);
                XMaterial mat;
                if (mo && mo->template_name == "Material" && read_material(*mo, mat)) out.materials_.push_back(mat);
            }
            if (out.materials_.size() > n_materials) out.materials_.resize(n_materials);
        }
        if (!cr.ok()) return false;
    }

    // Vertex i is file vertex i, as the file orders them; a vertex met with a second normal is
    // split, the copy going after the file's vertices.
    std::vector<uint32_t> normal_of(positions.size(), ~0u);
    // Maps a pair of file vertex and normal index to the copy made for it, so corners that agree
    // share one copy. In a cube with 8 vertices and 6 face normals each vertex meets 3 normals,
    // giving 8 + 16 = 24 vertices.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> splits;
    // An index equal to the current vertex count appends, a smaller one overwrites. A normal or
    // texture coordinate index outside its list, including ~0u for no normal, leaves zeros.
    auto write_vertex = [&](uint32_t index, uint32_t p, uint32_t n) {
        MeshVertex v{positions[p].x, positions[p].y, positions[p].z, 0, 0, 0, 0, 0};
        if (n < normals.size()) v.nx = normals[n].x, v.ny = normals[n].y, v.nz = normals[n].z;
        if (p < uvs.size()) v.u = uvs[p].first, v.v = uvs[p].second;
        if (index == out.vertex_count()) put_vertex(out.vertices_, v);
        else std::memcpy(out.vertices_.data() + index * out.stride_, &v, sizeof v);
    };
    // Every file vertex is written up front, even those no face uses, so that file numbering holds
    // and split copies start after them.
    for (uint32_t p = 0; p < positions.size(); ++p) write_vertex(p, p, ~0u);
    auto vertex = [&](uint32_t p, uint32_t n) -> int64_t {
        if (p >= positions.size()) return -1;
        // The first normal a vertex meets is written in place. If vertex 3 of 8 is met with
        // normals 0, 4 and 0 again, the results are 3, then the new vertex 8, then 3.
        if (normal_of[p] == ~0u || normal_of[p] == n) {
            if (normal_of[p] == ~0u) write_vertex(p, p, n);
            normal_of[p] = n;
            return p;
        }
        auto it = splits.find({p, n});
        if (it != splits.end()) return it->second;
        uint32_t index = out.vertex_count();
        write_vertex(index, p, n);
        splits.emplace(std::make_pair(p, n), index);
        return index;
    };
    for (uint32_t f = 0; f < faces.size(); ++f) {
        const auto& corners = faces[f].corners;
        const auto* normal_corners = f < normal_faces.size() ? &normal_faces[f].corners : nullptr;
        // A short material list repeats its last entry.
        uint32_t material = face_materials.empty() ? 0 : face_materials[std::min<size_t>(f, face_materials.size() - 1)];
        // A five-cornered face gives corners 0 1 2, 0 2 3 and 0 3 4; a face with fewer than three
        // gives nothing. The material is pushed once per triangle, which keeps attributes_ at a
        // third of the length of indices_.
        for (size_t k = 2; k < corners.size(); ++k) {
            size_t pick[3] = {0, k - 1, k};
            for (size_t c : pick) {
                uint32_t n = normal_corners && c < normal_corners->size() ? (*normal_corners)[c] : ~0u;
                int64_t v = vertex(corners[c], n);
                if (v < 0) return false;   // a face names a vertex the mesh lacks
                out.indices_.push_back(static_cast<uint32_t>(v));
            }
            out.attributes_.push_back(material);
        }
    }
    return true;
}

// Both meshes must be in the 32-byte layout, since vertices are read and written as MeshVertex.
void XMesh::append(const XMesh& other, const Matrix& transform) {
    Matrix inverse;
    // Normals go through the inverse transpose so they stay perpendicular under uneven scaling:
    // stretching x by 2 halves a normal's x. A matrix without an inverse leaves the normals as
    // they were.
    if (!matrix_inverse(transform, inverse)) inverse = matrix_identity();
    Matrix normal_matrix = matrix_transpose(inverse);
    uint32_t base = vertex_count();
    for (uint32_t i = 0; i < other.vertex_count(); ++i) {
        MeshVertex v;
        std::memcpy(&v, other.vertices_.data() + i * other.stride_, sizeof v);
        Vec3 p = vec3_transform_coord({v.x, v.y, v.z}, transform);
        Vec3 n = vec3_transform_normal({v.nx, v.ny, v.nz}, normal_matrix);
        v.x = p.x, v.y = p.y, v.z = p.z, v.nx = n.x, v.ny = n.y, v.nz = n.z;
        put_vertex(vertices_, v);
    }
    for (uint32_t index : other.indices_) indices_.push_back(base + index);
    // Taken before the other mesh's materials are added: with 3 already here, its material 1
    // becomes 4.
    uint32_t material_base = static_cast<uint32_t>(materials_.size());
    for (uint32_t a : other.attributes_) attributes_.push_back(material_base + a);
    materials_.insert(materials_.end(), other.materials_.begin(), other.materials_.end());
    buffer_stale_ = true;
}

bool XMesh::read_vertices(uint32_t offset, void* out, uint32_t bytes) const {
    // Comparing against the remaining size avoids computing offset + bytes, which could wrap
    // around in 32 bits.
    if (offset > vertices_.size() || bytes > vertices_.size() - offset) return false;
    std::memcpy(out, vertices_.data() + offset, bytes);
    return true;
}

bool XMesh::write_vertices(uint32_t offset, const void* data, uint32_t bytes) {
    if (offset > vertices_.size() || bytes > vertices_.size() - offset) return false;
    std::memcpy(vertices_.data() + offset, data, bytes);
    buffer_stale_ = true;
    return true;
}

void XMesh::bounding_box(Vec3& min, Vec3& max) const {
    min = max = {};
    for (uint32_t i = 0; i < vertex_count(); ++i) {
        Vec3 p;
        std::memcpy(&p, vertices_.data() + i * stride_, 12);
        // The first vertex seeds both corners; starting from zero would pull the origin into the
        // box. A mesh without vertices gives zero for both.
        if (i == 0) min = max = p;
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
}

bool XMesh::clone(uint32_t code, XMesh& out) const {
    if (code != fvf::Lit && code != fvf::Mesh) return false;
    // This empties out before the source is read, so out must be another mesh.
    out = XMesh();
    out.fvf_ = code;
    out.stride_ = fvf_stride(code);
    out.indices_ = indices_;
    out.attributes_ = attributes_;
    out.materials_ = materials_;
    for (uint32_t i = 0; i < vertex_count(); ++i) {
        MeshVertex v;
        // Our own 40-byte layout keeps position and normal first, uv last.
        std::memcpy(&v, vertices_.data() + i * stride_, 24);
        // The texture coordinates are the last 8 bytes in either layout: offset 24 of 32, or 32 of
        // 40. The colours sit between them and the normal, and are set afresh instead of copied.
        std::memcpy(&v.u, vertices_.data() + i * stride_ + stride_ - 8, 8);
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&v);
        out.vertices_.insert(out.vertices_.end(), b, b + 24);
        if (code == fvf::Lit) {
            uint32_t colours[2] = {0xFFFFFFFF, 0};
            const uint8_t* c = reinterpret_cast<const uint8_t*>(colours);
            out.vertices_.insert(out.vertices_.end(), c, c + 8);
        }
        out.vertices_.insert(out.vertices_.end(), b + 24, b + 32);
    }
    return true;
}

// Vertices are renumbered in order of first use by the sorted faces, so vertex indices obtained
// earlier no longer apply. Materials 1, 0, 1 put the faces in order 1, 0, 2. Material numbers
// themselves do not change.
void XMesh::optimize_in_place() {
    std::vector<uint32_t> order(face_count());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return attributes_[a] < attributes_[b]; });
    std::vector<uint32_t> indices, attributes, remap(vertex_count(), ~0u);
    std::vector<uint8_t> vertices;
    for (uint32_t f : order) {
        attributes.push_back(attributes_[f]);
        for (int c = 0; c < 3; ++c) {
            uint32_t old = indices_[3 * f + c];
            if (remap[old] == ~0u) {
                remap[old] = static_cast<uint32_t>(vertices.size() / stride_);
                vertices.insert(vertices.end(), vertices_.begin() + old * stride_, vertices_.begin() + (old + 1) * stride_);
            }
            indices.push_back(remap[old]);
        }
    }
    vertices_ = std::move(vertices), indices_ = std::move(indices), attributes_ = std::move(attributes);
    buffer_stale_ = true;
}

void XMesh::draw_subset(Device& device, uint32_t k) {
    // Must run while device_ still names the old device, as the handle belongs to that one.
    if (device_ != &device) release_buffer();
    if (buffer_stale_ || !buffer_) {
        // Faces unrolled into a plain vertex list, material by material.
        uint32_t n_subsets = 0;
        // Sized by the highest material number the faces use, not by the length of the material
        // list.
        for (uint32_t a : attributes_) n_subsets = std::max(n_subsets, a + 1);
        subset_start_.assign(n_subsets, 0);
        subset_count_.assign(n_subsets, 0);
        std::vector<uint8_t> unrolled;
        unrolled.reserve(indices_.size() * stride_);
        for (uint32_t s = 0; s < n_subsets; ++s) {
            // Starts count vertices while subset counts are triangles, as draw_primitive takes
            // them. If material 0 has 2 faces, material 1 starts at vertex 6.
            subset_start_[s] = static_cast<uint32_t>(unrolled.size() / stride_);
            for (uint32_t f = 0; f < face_count(); ++f) {
                if (attributes_[f] != s) continue;
                for (int c = 0; c < 3; ++c) {
                    auto from = vertices_.begin() + indices_[3 * f + c] * stride_;
                    unrolled.insert(unrolled.end(), from, from + stride_);
                }
                ++subset_count_[s];
            }
        }
        if (buffer_ && device_ == &device && buffer_stale_) device.release_vertex_buffer(buffer_);
        buffer_ = unrolled.empty() ? 0 : device.create_vertex_buffer(static_cast<uint32_t>(unrolled.size()), 0, fvf_, Pool::Managed);
        device_ = &device;
        if (buffer_) device.set_vertex_buffer_data(buffer_, 0, unrolled.data(), static_cast<uint32_t>(unrolled.size()));
        buffer_stale_ = false;
    }
    // A material number that no face uses draws nothing.
    if (!buffer_ || k >= subset_count_.size() || subset_count_[k] == 0) return;
    device.set_stream_source(0, buffer_, stride_);
    device.set_vertex_shader(fvf_);
    device.draw_primitive(PrimitiveType::TriangleList, subset_start_[k], subset_count_[k]);
}

// Objects other than meshes and frames are passed over at the top level, and a mesh that fails to
// build is skipped. The result is false only when none could be built.
bool load_mesh_from_x(const XFile& file, XMesh& out) {
    out = XMesh();
    bool any = false;
    for (const auto& o : file.objects()) {
        if (o->template_name == "Mesh") {
            XMesh piece;
            if (XMesh::from_object(file, *o, piece)) {
                out.append(piece, matrix_identity());
                any = true;
            }
        } else if (o->template_name == "Frame") {
            walk_frames(file, *o, matrix_identity(), out, any, 0);
        }
    }
    return any;
}

bool load_mesh_from_x_object(const XFile& file, const XObject& mesh_object, XMesh& out) {
    // An object of another template is turned down before out is touched.
    return mesh_object.template_name == "Mesh" && XMesh::from_object(file, mesh_object, out);
}

}  // namespace vant
