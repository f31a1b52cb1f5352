#pragma once
// The readers of this folder wired into the session start-up's type steps (aircraft_types.h).
#include <cstdint>
#include <functional>
#include <string>

#include "records/aircraft_types.h"

namespace vant {

// Lee_Def, Lee_PlaneCfg (the x-file model folder is named like the type) and Lee_Gun; the
// caller hands in the lookup of x-file model folders (Busca_Nombre1), which it owns.
GliderTypeReaders glider_type_readers(std::function<int16_t(const std::string& name)> find_x_model);
// Define_Prestaciones for every type, then Lee_Pla_Spline or Lee_Def_Polar for the own glider;
// the caller hands in the model loader's header step.
TypePerformanceSteps type_performance_steps(std::function<void()> load_text_model_headers);

}  // namespace vant
