// The .x reader and meshes built from it. Expected values come from the fixtures as written by
// hand in gfx_x_fixtures.h (positions, matrices, keys), worked through the frames by hand.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gfx/recording_device.h"
#include "platform/gfx/x_mesh.h"
#include "platform/tests/gfx_x_fixtures.h"

namespace vant::test {
namespace {

// The length comes from strlen, so the text must be null-terminated and hold no null byte before
// its end. A parse error marks the test failed with the reader's message, but the XFile is still
// returned and the caller carries on.
XFile parse_text(const char* text) {
    XFile f;
    std::string error;
    EXPECT_TRUE(f.parse(reinterpret_cast<const uint8_t*>(text), std::strlen(text), &error)) << error;
    return f;
}

// The offset counts bytes into the object's raw data, not members. A refused read fails the test
// without stopping it.
float float_at(const XObject& o, size_t offset) {
    float v = 0;
    EXPECT_TRUE(o.data_at(offset, &v, 4));
    return v;
}
uint32_t u32_at(const XObject& o, size_t offset) {
    uint32_t v = 0;
    EXPECT_TRUE(o.data_at(offset, &v, 4));
    return v;
}

TEST(XFile, WalksObjectsAndChildrenInFileOrder) {
    XFile f = parse_text(kTextX);
    const auto& top = f.objects();
    // Fatal, because the lines below index all four entries.
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top[0]->template_id(), "TID_DXFILEHeader");
    EXPECT_EQ(top[1]->name, "Red");
    EXPECT_EQ(top[2]->template_id(), "TID_D3DRMFrame");
    EXPECT_EQ(top[2]->name, "Body_wing");
    EXPECT_EQ(top[3]->template_id(), "TID_D3DRMAnimationSet");

    const XObject& frame = *top[2];
    ASSERT_EQ(frame.children.size(), 4u);
    EXPECT_EQ(frame.children[0].object->template_id(), "TID_D3DRMFrameTransformMatrix");
    EXPECT_EQ(frame.children[1].object->template_id(), "TID_D3DRMMesh");
    EXPECT_EQ(frame.children[2].object->name, "Child");
    EXPECT_EQ(frame.children[3].object->template_name, "Extra");   // a template the file declared
    EXPECT_EQ(u32_at(*frame.children[3].object, 0), 7u);
    // 64 bytes, row-major, translation in the fourth row.
    const XObject& matrix = *frame.children[0].object;
    EXPECT_EQ(matrix.data.size(), 64u);
    // Byte 48 is float 12, the first of the fourth row and so the x translation; byte 60 is float
    // 15, the last of the matrix.
    EXPECT_EQ(float_at(matrix, 48), 10.0f);
    EXPECT_EQ(float_at(matrix, 60), 1.0f);
    float past;
    // Four bytes from offset 62 would end at 66, past the 64 held, so the read has to be refused
    // even though it starts inside the data.
    EXPECT_FALSE(matrix.data_at(62, &past, 4));
}

TEST(XFile, AnimationKeysKeepTheirRawLayoutAndReferencesResolve) {
    XFile f = parse_text(kTextX);
    const XObject& anim = *f.objects()[3]->children[0].object;
    EXPECT_EQ(anim.template_id(), "TID_D3DRMAnimation");
    ASSERT_EQ(anim.children.size(), 4u);
    // A reference has to go through resolve to reach its target, while the children after it are
    // objects held in place.
    ASSERT_TRUE(anim.children[0].is_reference());
    const XObject* target = f.resolve(anim.children[0]);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->template_id(), "TID_D3DRMFrame");
    EXPECT_EQ(target->name, "Child");
    EXPECT_EQ(anim.children[1].object->template_id(), "TID_D3DRMAnimationOptions");

    // Rotation keys: kind 0, count 2, records of 24 bytes (time, 4, w, x, y, z).
    const XObject& rot = *anim.children[2].object;
    // Eight bytes of kind and count come first, then two records of 24 bytes, 56 in all.
    EXPECT_EQ(rot.data.size(), 8u + 2 * 24);
    EXPECT_EQ(u32_at(rot, 0), 0u);
    EXPECT_EQ(u32_at(rot, 4), 2u);
    EXPECT_EQ(u32_at(rot, 8), 0u);
    EXPECT_EQ(u32_at(rot, 12), 4u);
    EXPECT_EQ(float_at(rot, 16), 1.0f);
    // The second record starts at 8 + 24 = 32 with its time; its value count is at 36 and its w at
    // 40.
    EXPECT_EQ(u32_at(rot, 32), 10u);
    EXPECT_FLOAT_EQ(float_at(rot, 40), 0.7071f);
    // Position keys: kind 2, records of 20 bytes (time, 3, x, y, z).
    const XObject& pos = *anim.children[3].object;
    EXPECT_EQ(pos.data.size(), 8u + 20);
    EXPECT_EQ(u32_at(pos, 0), 2u);
    EXPECT_EQ(u32_at(pos, 8), 5u);
    // The single record starts at 8: time at 8, value count at 12, then x at 16, y at 20 and z at
    // 24.
    EXPECT_EQ(float_at(pos, 24), 3.0f);
}

TEST(XFile, BinaryFileGivesTheSameBytesAsText) {
    auto bytes = binary_x();
    XFile bin;
    std::string error;
    ASSERT_TRUE(bin.parse(bytes.data(), bytes.size(), &error)) << error;
    XFile text = parse_text(kTextX);
    // The two fixtures arrange their objects differently, so the same matrix and the same position
    // keys are reached by different indices in each. Only the raw data is compared, byte for byte.
    const XObject& bin_matrix = *bin.objects()[0]->children[0].object;
    const XObject& text_matrix = *text.objects()[2]->children[0].object;
    EXPECT_EQ(bin_matrix.data, text_matrix.data);
    const XObject& bin_key = *bin.objects()[1]->children[0].object->children[1].object;
    const XObject& text_key = *text.objects()[3]->children[0].object->children[3].object;
    EXPECT_EQ(bin_key.data, text_key.data);
    EXPECT_EQ(bin.resolve(bin.objects()[1]->children[0].object->children[0])->name, "Body_wing");
    XMesh mesh;
    ASSERT_TRUE(load_mesh_from_x(bin, mesh));
    EXPECT_EQ(mesh.face_count(), 1u);
    ASSERT_EQ(mesh.materials().size(), 1u);
    EXPECT_EQ(mesh.materials()[0].material.power, 10.0f);
}

TEST(XFile, BadOrTruncatedFilesFailCleanly) {
    std::string text = kTextX;
    auto bin = binary_x();
    XFile f;
    // The text cuts at 0 and 10 fall inside the 16-byte file header; the later ones fall in the
    // body, the last just three characters short of the end.
    for (size_t cut : {size_t{0}, size_t{10}, text.size() / 3, text.size() / 2, text.size() - 3})
        EXPECT_FALSE(f.parse(reinterpret_cast<const uint8_t*>(text.data()), cut)) << "text cut at " << cut;
    // A cut at 17 leaves the whole header and a single byte of the first token.
    for (size_t cut : {size_t{17}, bin.size() / 2, bin.size() - 1, bin.size() - 2})
        EXPECT_FALSE(f.parse(bin.data(), cut)) << "binary cut at " << cut;
    // The same XFile took every failed parse above, so this also shows that objects read before a
    // cut are not left behind.
    EXPECT_TRUE(f.objects().empty());
    // The count fits in 32 bits, but at 12 bytes a vertex it promises 48 GB while the text holds
    // one vertex. The reader must fail when the data falls short of the count.
    const char* huge = "xof 0302txt 0032\nMesh { 4000000000; 0;0;0;; }";
    EXPECT_FALSE(f.parse(reinterpret_cast<const uint8_t*>(huge), std::strlen(huge)));
    const char* zip = "xof 0302tzip0032 ....";
    EXPECT_FALSE(f.parse(reinterpret_cast<const uint8_t*>(zip), std::strlen(zip)));
    // This text is well formed, so parsing succeeds. Face indices are checked only when the mesh
    // is built, where 9 is out of range for three vertices.
    const char* bad_face = "xof 0302txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,9;; }";
    ASSERT_TRUE(f.parse(reinterpret_cast<const uint8_t*>(bad_face), std::strlen(bad_face)));
    XMesh mesh;
    EXPECT_FALSE(load_mesh_from_x(f, mesh));   // a face naming a missing vertex
}

TEST(XFile, NumbersOutsideTheirMemberAreAReadError) {
    const std::string head =
        "xof 0302txt 0032\ntemplate T { <12345678-1234-1234-1234-123456789012> "
        "WORD w; SWORD s; DWORD d; BYTE b; FLOAT f; DOUBLE g; }\n";
    struct Case {
        const char* values;
        bool reads;
    };
    // The first row puts the integer members at a limit of their type and the floating ones close
    // to theirs, and must read. Each later row pushes one member out of range and leaves the rest
    // at 0, so a failure points to that member.
    const Case cases[] = {
        {"65535; -32768; 4294967295; 255; 3.4028234e38; 1e308;", true},
        {"65536; 0; 0; 0; 0; 0;", false},
        {"0; 0; 4294967296; 0; 0; 0;", false},
        {"0; 0; 123456789012345678901234567890; 0; 0; 0;", false},   // beyond 64 bits
        {"0; 0; -123456789012345678901234567890; 0; 0; 0;", false},
        {"0; 0; 0; 256; 0; 0;", false},
        {"0; 0; 0; 0; 3.5e38; 0;", false},
        {"0; 0; 0; 0; 0; 1e309;", false},
    };
    for (const Case& c : cases) {
        std::string text = head + "T { " + c.values + " }";
        XFile f;
        // Not fatal, so the remaining rows still run; the values are printed to tell which row
        // went wrong.
        EXPECT_EQ(f.parse(reinterpret_cast<const uint8_t*>(text.data()), text.size()), c.reads) << c.values;
    }
    // Array sizes, written or taken from an earlier member, are at most 32 bits.
    for (const char* text : {"xof 0302txt 0032\ntemplate A { <12345678-1234-1234-1234-123456789012> "
                             "array DWORD v[99999999999999999999]; }\nA { 1; }",
                             "xof 0302txt 0032\ntemplate A { <12345678-1234-1234-1234-123456789012> "
                             "DOUBLE n; array DWORD v[n]; }\nA { 1e300; 1; }"}) {
        XFile f;
        // In the second text 1e300 is a valid DOUBLE, so the refusal has to come from using it as
        // an array size, not from reading the number.
        EXPECT_FALSE(f.parse(reinterpret_cast<const uint8_t*>(text), std::strlen(text))) << text;
    }
}

// The wing quad (material list: Red, Green; its face uses Green) is moved by +10 in x; the
// triangle under Child is scaled by 2, lifted by 5, then moved by the parent's +10 in x.
TEST(XMesh, WholeFileJoinsMeshesThroughTheirFramesWithMaterialsInOrder) {
    XFile f = parse_text(kTextX);
    XMesh mesh;
    ASSERT_TRUE(load_mesh_from_x(f, mesh));
    // The wing brings two materials and the triangle one. Lists are appended without merging,
    // which is why red.bmp appears at both 0 and 2.
    ASSERT_EQ(mesh.materials().size(), 3u);
    EXPECT_EQ(mesh.materials()[0].texture_filename, "red.bmp");
    EXPECT_EQ(mesh.materials()[1].material.diffuse.g, 1.0f);
    EXPECT_EQ(mesh.materials()[1].material.diffuse.a, 0.5f);
    EXPECT_EQ(mesh.materials()[1].texture_filename, "");
    EXPECT_EQ(mesh.materials()[2].texture_filename, "red.bmp");
    EXPECT_FLOAT_EQ(mesh.materials()[0].material.specular.r, 0.5f);
    EXPECT_FLOAT_EQ(mesh.materials()[0].material.emissive.b, 0.1f);
    // Face materials are shifted by the number of materials already joined: the triangle's own
    // material 0 becomes 0 + 2 = 2.
    EXPECT_EQ(mesh.attributes(), (std::vector<uint32_t>{1, 1, 2}));   // the quad fanned into two
    // Four quad corners plus three triangle corners; fanning the quad adds indices, not vertices.
    EXPECT_EQ(mesh.vertex_count(), 7u);
    Vec3 lo, hi;
    // The triangle's far corner gives the upper bounds: x is 1 * 2 + 10 = 12 and y is 1 * 2 + 5 =
    // 7. The wing quad gives the lower y of 0, as the triangle starts at 5.
    mesh.bounding_box(lo, hi);
    EXPECT_FLOAT_EQ(lo.x, 10);
    EXPECT_FLOAT_EQ(lo.y, 0);
    EXPECT_FLOAT_EQ(hi.x, 12);
    EXPECT_FLOAT_EQ(hi.y, 7);

    // The one-object load keeps the triangle where its own file puts it.
    const XObject& tri = *f.objects()[2]->children[2].object->children[1].object;
    XMesh alone;
    ASSERT_TRUE(load_mesh_from_x_object(f, tri, alone));
    alone.bounding_box(lo, hi);
    EXPECT_FLOAT_EQ(hi.x, 1);
    EXPECT_FLOAT_EQ(hi.y, 1);
    EXPECT_EQ(alone.materials().size(), 1u);
}

// Vertices are copied into this as raw bytes, so the order and size of its members must match
// fvf::Lit: ten 4-byte members, 40 bytes with no padding.
struct Lit {
    float x, y, z, nx, ny, nz;
    uint32_t diffuse, specular;
    float u, v;
};

TEST(XMesh, CloneToTheLitVertexGivesFortyByteRecordsToReadAndWriteBack) {
    XFile f = parse_text(kTextX);
    XMesh mesh, lit;
    ASSERT_TRUE(load_mesh_from_x(f, mesh));
    ASSERT_TRUE(mesh.clone(fvf::Lit, lit));
    EXPECT_EQ(lit.stride(), 40u);
    EXPECT_EQ(lit.fvf(), fvf::Lit);
    ASSERT_EQ(lit.vertex_count(), mesh.vertex_count());
    Lit v[4];
    ASSERT_TRUE(lit.read_vertices(0, v, sizeof v));
    // Wing quad corner 2 is (1, 1, 0) + 10 in x, uv (1, 1), normal (0, 0, -1).
    EXPECT_FLOAT_EQ(v[2].x, 11);
    EXPECT_FLOAT_EQ(v[2].y, 1);
    EXPECT_FLOAT_EQ(v[2].nz, -1);
    EXPECT_FLOAT_EQ(v[2].u, 1);
    EXPECT_FLOAT_EQ(v[2].v, 1);
    v[2].y = 4;
    // Offsets and sizes are in bytes, so 2 * 40 addresses the third vertex and 40 replaces just
    // that one.
    ASSERT_TRUE(lit.write_vertices(2 * 40, &v[2], 40));
    Lit back;
    ASSERT_TRUE(lit.read_vertices(2 * 40, &back, 40));
    EXPECT_EQ(back.y, 4.0f);
    // With 20 bytes left before the end, a 40-byte read must be refused as a whole.
    EXPECT_FALSE(lit.read_vertices(lit.vertex_count() * 40 - 20, &back, 40));
}

TEST(XMesh, OptimizeGroupsFacesByMaterialAndDropsUnusedVertices) {
    // Five vertices, the fifth unused; face 0 uses material 1, face 1 material 0.
    const char* text = R"(xof 0302txt 0032
Mesh { 5; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;, 9;9;9;;
  2; 3; 0,1,2;, 3; 1,3,2;;
  MeshMaterialList { 2; 2; 1, 0;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } Material { 0;1;0;1;; 0; 0;0;0;; 0;0;0;; } } })";
    XFile f = parse_text(text);
    XMesh mesh;
    ASSERT_TRUE(load_mesh_from_x(f, mesh));
    EXPECT_EQ(mesh.vertex_count(), 5u);
    mesh.optimize_in_place();
    // Sorting by material puts the former face 1, which uses material 0, in front.
    EXPECT_EQ(mesh.attributes(), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(mesh.vertex_count(), 4u);
    // The first face now is the former second: (1,0,0), (1,1,0), (0,1,0).
    float first[3];
    // The vertex is found through the index buffer because dropping or reordering vertices may
    // renumber them; 32 is the stride of this mesh. Corner 1 of the moved face is (1,1,0), whereas
    // the other face has (1,0,0) there, so the y value tells them apart.
    ASSERT_TRUE(mesh.read_vertices(mesh.indices()[1] * 32, first, 12));
    EXPECT_EQ(first[0], 1.0f);
    EXPECT_EQ(first[1], 1.0f);
}

TEST(XMesh, DrawSubsetDrawsThatMaterialsFacesWithTheMeshFormat) {
    RecordingDevice d;   // outlives the mesh, which hands its drawing buffer back to it
    XFile f = parse_text(kTextX);
    XMesh mesh;
    ASSERT_TRUE(load_mesh_from_x(f, mesh));
    mesh.draw_subset(d, 1);
    mesh.draw_subset(d, 2);
    mesh.draw_subset(d, 0);   // no faces: nothing drawn
    auto created = d.calls_of(Call::CreateVertexBuffer);
    ASSERT_EQ(created.size(), 1u);
    // The drawing copy holds three vertices of 32 bytes for each of the three faces, 288 bytes,
    // and one buffer serves every subset.
    EXPECT_EQ(created[0].a, 3u * 3 * 32);
    auto draws = d.calls_of(Call::DrawPrimitive);
    ASSERT_EQ(draws.size(), 2u);
    // Subset 1 starts at vertex 0 and has the quad's two triangles. Subset 2 therefore starts at
    // vertex 2 * 3 = 6 with one triangle. The last value ties both draws to the buffer created
    // above.
    EXPECT_EQ(draws[0], (RecordedCall{Call::DrawPrimitive, 4, 0, 2, created[0].d}));
    EXPECT_EQ(draws[1], (RecordedCall{Call::DrawPrimitive, 4, 6, 1, created[0].d}));
    EXPECT_EQ(d.vertex_shader(), fvf::Mesh);
    // A write to the vertices rebuilds the drawing copy.
    float y = 3;
    // Byte offset 4 is the y of the first vertex.
    ASSERT_TRUE(mesh.write_vertices(4, &y, 4));
    mesh.draw_subset(d, 1);
    // The rebuild creates a second buffer and releases the first; the second is still held by the
    // mesh, hence one release against two creations.
    EXPECT_EQ(d.calls_of(Call::CreateVertexBuffer).size(), 2u);
    EXPECT_EQ(d.calls_of(Call::ReleaseVertexBuffer).size(), 1u);
}

}  // namespace
}  // namespace vant::test
