/*
 * Supplies the tests with one text input, kept as a constant, and one binary input, built on
 * request. A small writer starts with the 16-byte header and appends tokens, low byte first. Its
 * calls return the writer itself, so chained open and close calls mirror the braces of the text
 * form and have to be balanced by hand.
 */
#pragma once
// Small .x files written by hand for the tests: a text file with frames, named parts, materials
// with textures and an animation set, and a binary file holding the same frame, mesh and keys.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vant::test {

// The material list of WingMesh gives its one face index 1, so the quad uses the inline Green, not
// the referenced Red. With translation in the last matrix row, Tri's vertex (1,0,0) becomes
// (2,5,0) in Body_wing and (12,5,0) at the root.
inline const char* kTextX = R"(xof 0302txt 0032
template Extra { <12345678-1234-1234-1234-123456789012> DWORD a; [...] }
Header { 1; 0; 1; }
Material Red {
  1.0; 0.0; 0.0; 1.0;;
  10.0;
  0.5; 0.5; 0.5;;
  0.1; 0.1; 0.1;;
  TextureFilename { "red.bmp"; }
}
Frame Body_wing {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }
  Mesh WingMesh {
    4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
    1; 4; 0,1,2,3;;
    MeshNormals { 1; 0;0;-1;; 1; 4; 0,0,0,0;; }
    MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }
    MeshMaterialList { 2; 1; 1;; { Red } Material Green { 0;1;0;0.5;; 5; 0;0;0;; 0;0;0;; } }
  }
  Frame Child {
    FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,5,0,1;; }
    Mesh Tri { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshMaterialList { 1; 1; 0;; { Red } } }
  }
  Extra Unused { 7; }
}
AnimationSet Gear {
  Animation A1 {
    { Child }
    AnimationOptions { 1; 0; }
    AnimationKey { 0; 2; 0; 4; 1.0, 0.0, 0.0, 0.0;;, 10; 4; 0.7071, 0.0, 0.7071, 0.0;;; }
    AnimationKey { 2; 1; 5; 3; 1.0, 2.0, 3.0;;; }
  }
}
)";

// Binary tokens of the format.
struct XBinary {
    std::vector<uint8_t> bytes;
    XBinary() {
        const char* head = "xof 0302bin 0032";
        bytes.assign(head, head + 16);
    }
    void u16(uint16_t v) { bytes.push_back(v & 255), bytes.push_back(v >> 8); }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back((v >> (8 * i)) & 255);
    }
    // Token 1, a 32-bit length, then the characters without a terminator: "Tri" takes 2 + 4 + 3 =
    // 9 bytes.
    XBinary& name(const std::string& s) {
        u16(1), u32(static_cast<uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    XBinary& open() { return u16(10), *this; }
    XBinary& close() { return u16(11), *this; }
    XBinary& ints(const std::vector<uint32_t>& v) {
        u16(6), u32(static_cast<uint32_t>(v.size()));
        for (uint32_t x : v) u32(x);
        return *this;
    }
    XBinary& floats(const std::vector<float>& v) {
        u16(7), u32(static_cast<uint32_t>(v.size()));
        for (float f : v) {
            uint32_t b;
            // Takes the bit pattern instead of converting the value: 1.0f becomes 0x3F800000 and
            // is written 00 00 80 3F.
            std::memcpy(&b, &f, 4);
            u32(b);
        }
        return *this;
    }
};

// Frame Body_wing { matrix, Mesh Tri }, then AnimationSet Gear { Animation A1 { {Body_wing} key } }.
inline std::vector<uint8_t> binary_x() {
    XBinary b;
    b.name("Frame").name("Body_wing").open();
    b.name("FrameTransformMatrix").open().floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1}).close();
    // A list token holds one element type, so counts and coordinates need separate lists: 3
    // vertices, nine floats, then one face of 3 indices.
    b.name("Mesh").name("Tri").open().ints({3}).floats({0, 0, 0, 1, 0, 0, 0, 1, 0}).ints({1, 3, 0, 1, 2});
    b.name("MeshMaterialList").open().ints({1, 1, 0});
    b.name("Material").name("Red").open().floats({1, 0, 0, 1, 10, 0.5f, 0.5f, 0.5f, 0.1f, 0.1f, 0.1f}).close();
    b.close().close().close();
    b.name("AnimationSet").name("Gear").open().name("Animation").name("A1").open();
    // A brace with no template name before it is a reference to the frame, not a new object.
    b.open().name("Body_wing").close();
    b.name("AnimationKey").open().ints({2, 1, 5, 3}).floats({1, 2, 3}).close();
    b.close().close();
    return b.bytes;
}

}  // namespace vant::test
