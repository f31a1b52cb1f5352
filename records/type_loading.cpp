/*
 * Builds two sets of callbacks that pass type loading on to the record readers; nothing is read
 * until a callback runs.
 */
#include "records/type_loading.h"

#include "records/records.h"

namespace vant {

GliderTypeReaders glider_type_readers(std::function<int16_t(const std::string& name)> find_x_model) {
    GliderTypeReaders readers;
    readers.read_definition = [](int16_t type, const std::string& def_path) {
        // Lee_Def gets a local copy, so the caller's const path stays as it was.
        std::string path = def_path;
        Lee_Def(type, path);
    };
    readers.find_x_model = std::move(find_x_model);
    // The name is looked up when the step runs, so the type's Nombre must be filled in by then;
    // the second argument is ignored.
    readers.read_plane_cfg = [](int16_t type, int16_t) { Lee_PlaneCfg(type, GliderTypes[type].Nombre); };
    readers.read_gun = [](int16_t type, const std::string& gun_path) { Lee_Gun(type, gun_path); };
    return readers;
}

TypePerformanceSteps type_performance_steps(std::function<void()> load_text_model_headers) {
    TypePerformanceSteps steps;
    steps.load_text_model_headers = std::move(load_text_model_headers);
    steps.define_performance = [](int16_t type) { Define_Prestaciones(type); };
    steps.read_pla_spline = [] { Lee_Pla_Spline(); };
    steps.read_def_polar = [] { Lee_Def_Polar(); };
    return steps;
}

}  // namespace vant
