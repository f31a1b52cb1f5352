// The menu under a pilot's locale with a decimal comma: every file number is still read with a
// point, so the quick flight's glider types load as complete as in the C locale, and the 3D
// views' .x models keep their decimals.
#include <cstring>
#include <sstream>

#include "front/tests/comma_locale.h"
#include "front/tests/front_fixture.h"
#include "platform/gfx/x_file.h"

namespace vant::test {

namespace {

// The figures a type's files give and those derived from them, one per line.
std::string type_figures(const AircraftDef& t) {
    std::ostringstream s;
    s << t.Nombre << ": mass " << t.Masa << ", area " << t.Superficie << ", glide " << t.FinezaMaxima << ", half span "
      << t.SemiEnvergadura << ", power " << t.Potencia << ", limit " << t.VelLimite << ", min " << t.VelMinima
      << ", ref " << t.VelReferencia << ", drag " << t.ResistenciaBase << ", polar points " << t.NumPuntosPolar
      << ", gear " << t.AlturaRueda << ", pitch " << t.FactorCabeceo;
    return s.str();
}

}  // namespace

class CommaLocale : public MenuProgram {
protected:
    void TearDown() override {
        MenuProgram::TearDown();
        leave_comma_locale();
    }
};

TEST_F(CommaLocale, TheQuickFlightsTypesLoadCompleteAndModelsKeepTheirDecimals) {
    place_stand_in_simulator();
    ASSERT_TRUE(use_comma_locale(folder.root() / "locales"))
        << "the de_DE.UTF-8 locale cannot be made: scripts/install-deps.sh installs its sources";
    start_and_log_in();
    messages.texts.clear();
    click(entry(vant_menu->CMenu, "Quick Flight"));
    ASSERT_GT(simulator_pid, 0) << (messages.texts.empty() ? "" : messages.texts.back());
    wait_for_simulator();
    for (const std::string& text : messages.texts)
        EXPECT_EQ(text.find("Incomplete glider definition"), std::string::npos) << text;

    // The same roster's types read again in the C locale give the same figures.
    ASSERT_GT(NumTipos, 0);
    std::vector<std::string> under_comma;
    for (int16_t k = 1; k <= NumTipos; ++k) under_comma.push_back(type_figures(GliderTypes[k]));
    std::setlocale(LC_ALL, "C");
    load_roster_types();
    for (int16_t k = 1; k <= NumTipos; ++k) EXPECT_EQ(under_comma[static_cast<size_t>(k - 1)], type_figures(GliderTypes[k]));
    // A material's colour as a 3D view of the menu reads it.
    ASSERT_TRUE(use_comma_locale(folder.root() / "locales"));
    const char* const material = "xof 0302txt 0032\nMaterial Red { 0.75;0.5;0.25;1.0;; 2.5; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }\n";
    XFile x;
    std::string error;
    ASSERT_TRUE(x.parse(reinterpret_cast<const uint8_t*>(material), std::strlen(material), &error)) << error;
    ASSERT_EQ(x.objects().size(), 1u);
    float colour[4] = {};
    ASSERT_TRUE(x.objects()[0]->data_at(0, colour, sizeof colour));
    EXPECT_EQ(colour[0], 0.75f);
    EXPECT_EQ(colour[2], 0.25f);
}

}  // namespace vant::test
