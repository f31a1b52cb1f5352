#pragma once
// Meshes from .x files: the whole file joined into one mesh through its frame hierarchy, or one
// mesh object alone; materials in the order they are met; bounding box, clone to the 40-byte lit
// vertex, vertex read-back and write-back, attribute sort, and drawing one subset.
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/x_file.h"

namespace vant {

struct XMaterial {
    Material material;             // ambient left 0: callers copy the diffuse colour into it
    std::string texture_filename;  // empty when the material names no texture
};

// A mesh that has been drawn keeps a vertex buffer on that device: release the mesh first.
class XMesh {
public:
    XMesh() = default;
    ~XMesh();
    XMesh(const XMesh&) = delete;
    XMesh& operator=(const XMesh&) = delete;
    XMesh(XMesh&& other) noexcept;
    XMesh& operator=(XMesh&& other) noexcept;

    uint32_t fvf() const { return fvf_; }
    uint32_t stride() const { return stride_; }
    uint32_t vertex_count() const { return stride_ ? static_cast<uint32_t>(vertices_.size() / stride_) : 0; }
    uint32_t face_count() const { return static_cast<uint32_t>(attributes_.size()); }
    const std::vector<XMaterial>& materials() const { return materials_; }
    const std::vector<uint32_t>& attributes() const { return attributes_; }   // material of each face
    const std::vector<uint32_t>& indices() const { return indices_; }         // three per face

    // Vertex bytes in the mesh's own layout (position first); false when the range is outside.
    bool read_vertices(uint32_t offset, void* out, uint32_t bytes) const;
    bool write_vertices(uint32_t offset, const void* data, uint32_t bytes);

    void bounding_box(Vec3& min, Vec3& max) const;
    // A copy in another vertex format: 0x1D2 (added colours white diffuse, no specular) or 0x112.
    bool clone(uint32_t fvf_code, XMesh& out) const;
    // Groups faces by material (stable) and drops vertices no face uses.
    void optimize_in_place();
    // Draws the faces of material k with the mesh's own vertex format; the caller sets its own
    // format again afterwards.
    void draw_subset(Device& device, uint32_t k);

    // Building blocks for the loaders.
    void append(const XMesh& other, const Matrix& transform);
    static bool from_object(const XFile& file, const XObject& mesh, XMesh& out);

private:
    void release_buffer();
    uint32_t fvf_ = fvf::Mesh;
    uint32_t stride_ = 32;
    std::vector<uint8_t> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<uint32_t> attributes_;
    std::vector<XMaterial> materials_;
    // Drawing copy: the faces unrolled in material order, and where each material starts.
    Device* device_ = nullptr;
    VertexBufferHandle buffer_ = 0;
    bool buffer_stale_ = true;
    std::vector<uint32_t> subset_start_, subset_count_;
};

// The whole file as one mesh: every mesh object, moved by its frames, joined in file order;
// material k is the k-th material met. False when the file holds no mesh.
bool load_mesh_from_x(const XFile& file, XMesh& out);
// One mesh data object alone, without its frames' transforms.
bool load_mesh_from_x_object(const XFile& file, const XObject& mesh_object, XMesh& out);

}  // namespace vant
