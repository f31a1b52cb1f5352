// A whole frame from the own cockpit on the real device: the built-in panel's face and the
// pilot's legs are on the screen. Skipped when no display can be reached.
#include <gtest/gtest.h>

#include "testing/installed_random.h"

#include <memory>
#include <vector>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "frame/frame.h"
#include "records/records.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace vant {
namespace {

constexpr uint32_t kFace = 0xFF0000, kLegs = 0x00FF00;

// A flat run of 17 vertex pairs (one 32-triangle strip) across the model's z, from x0 to x1 in
// model x at height y, wound to face the seat: the legs' pieces lie this way before the seat
// turns them up.
void add_band(std::vector<ModelVertex>& v, float x0, float x1, float y, float half_width) {
    for (int k = 0; k <= 16; ++k) {
        const float x = x0 + (x1 - x0) * static_cast<float>(k) / 16;
        for (float z : {half_width, -half_width}) v.push_back({x, z, y, 0, 1, 0, 0xFFFFFFFF, 0, 0, 0});
    }
}

class CockpitViewPixels : public ::testing::Test {
protected:
    vant::testing::InstalledRandom random_;
    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_terrain_globals();
        reset_aircraft_globals();
        reset_world_globals();
        install_terrain_services();
        install_world_services();
        reset_frame_globals();
        window_ = create_hidden_window(200, 200);
        if (window_ == nullptr) GTEST_SKIP() << "no display";
        gl_ = create_gl_device(window_, PresentParameters{});
        if (!gl_) GTEST_SKIP() << "no GL 3.3 device";
        gfx_device = gl_.get();
        Gliders.redim(1);
        NumGliders = 1;
        GliderTypes.redim(1);
        NumTipos = 1, MiAvion = 1;
        size_type_side_tables(1);
        Glider& own = Gliders[1];
        own.Tipo = 1;
        own.EjeFrontal = {0, 0, 1}, own.EjeVertical = {0, 1, 0}, own.EjeLateral = {1, 0, 0};
        // Model x runs to the tail, z to the left wing.
        own.MatrizMundo.m[2] = -1, own.MatrizMundo.m[5] = 1, own.MatrizMundo.m[8] = -1, own.MatrizMundo.m[15] = 1;
        own.Contacto = -1;   // the own wings seen from the seat are not part of this picture
        own.DistanciaCamara = 0;
        ViewMode = 0, CameraGlider = 1, PanelType = 2;
        DireccionVista = {0, 0, 1};
        ColorSol = 0xFFFFFFFF;
        MaterialEstandar.diffuse = MaterialEstandar.ambient = {1, 1, 1, 1};
        // The face: a 0.6 x 0.2 m quad 1 m ahead, above the eye.
        PanelOutlineCount = 2;
        VB_Panel = create_model_buffer({{-1, 0.3f, -0.3f, 0, 0, -1, 0xFFFFFFFF, 0, 0, 0},
                                        {-1, 0.1f, -0.3f, 0, 0, -1, 0xFFFFFFFF, 0, 0, 1},
                                        {-1, 0.3f, 0.3f, 0, 0, -1, 0xFFFFFFFF, 0, 1, 0},
                                        {-1, 0.1f, 0.3f, 0, 0, -1, 0xFFFFFFFF, 0, 1, 1}});
        TexPanel = solid(kFace);
        // Legs: four bands each, 1.5 to 2.5 m ahead and 0.4 m below the eye once turned up.
        std::vector<ModelVertex> legs;
        for (int leg = 0; leg < 2; ++leg) {
            for (int band = 0; band < 4; ++band) add_band(legs, -2.5f, -1.5f, -0.4f, 0.1f);
            legs.resize(static_cast<size_t>(leg == 0 ? 172 : 308));
        }
        VB_Piernas = create_model_buffer(legs);
        SeccionesPierna1 = SeccionesPierna2 = 5;
        TexPiernas = solid(kLegs);
        gl_->set_transform(TransformState::Projection, matrix_perspective_fov_lh(0.8f, 1, 0.1f, 2000));
    }
    void TearDown() override {
        reset_frame_globals();
        reset_world_globals();
        reset_aircraft_globals();
        gfx_device = nullptr;
        gl_.reset();
        if (window_ != nullptr) destroy_hidden_window(window_);
    }
    TextureHandle solid(uint32_t rgb) {
        Image img;
        img.width = img.height = 4;
        img.pixels.assign(16, 0xFF000000 | rgb);
        return gl_->create_texture_from_image(img, 1, Format::A8R8G8B8);
    }
    // Pixels of one colour in the upper and the lower half of the picture.
    std::pair<int, int> count(uint32_t rgb) {
        const Image img = gl_->read_pixels(0, 0, 200, 200);
        int upper = 0, lower = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if ((img.at(x, y) & 0xFFFFFF) == rgb) (y < 100 ? upper : lower)++;
        return {upper, lower};
    }
    void frame() {
        gl_->clear(clear_flags::Target, 0xFF000000, 1.0f, 0);
        Render_Frame();
    }

    void* window_ = nullptr;
    std::unique_ptr<Device> gl_;
};

TEST_F(CockpitViewPixels, ShowsThePanelAboveAndThePilotsLegsBelow) {
    frame();
    const auto [face_upper, face_lower] = count(kFace);
    const auto [legs_upper, legs_lower] = count(kLegs);
    EXPECT_GT(face_upper, 200) << "panel face";
    EXPECT_EQ(face_lower, 0);
    EXPECT_GT(legs_lower, 200) << "legs";
    EXPECT_EQ(legs_upper, 0);
    // From outside there is neither.
    ViewMode = -1;
    OjoCamara = CameraEye = {0, 0, -10};
    frame();
    EXPECT_EQ(count(kFace).first + count(kFace).second, 0);
    EXPECT_EQ(count(kLegs).first + count(kLegs).second, 0);
}

}  // namespace
}  // namespace vant
