// The .x reader and the mesh loader must turn any bytes into a model or a clean failure.
#include "platform/gfx/x_mesh.h"
#include "platform/tests/gfx_x_fixtures.h"
#include "testing/fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vant::XFile file;
    if (!file.parse(data, size)) return 0;
    vant::XMesh mesh;
    if (vant::load_mesh_from_x(file, mesh)) {
        mesh.optimize_in_place();
        for (uint32_t index : mesh.indices())
            if (index >= mesh.vertex_count()) __builtin_trap();
    }
    return 0;
}

std::vector<std::string> vant_fuzz_seeds() {
    auto bin = vant::test::binary_x();
    // An integer member written with more digits than 64 bits hold.
    std::string long_integer = "xof 0302txt 0032\nHeader { 1; 0; 123456789012345678901234567890; }\n";
    return {vant::test::kTextX, std::string(bin.begin(), bin.end()), long_integer};
}
