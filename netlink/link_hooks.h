#pragma once
// What the link calls in the session loop above it; the session installs these. An empty hook
// is skipped.
#include <cstdint>
#include <functional>

namespace vant {

struct LinkHooks {
    std::function<void()> start_session;            // Arranca_Simulacion, once the session data came
    std::function<bool()> loop_running;             // the first pass has completed
    std::function<bool()> session_started;          // SimulacionArrancada
    std::function<void()> end_program;              // TerminaVantNow
    std::function<void()> host_version_differs;     // the end order: ask to exit
    std::function<void(int16_t slot)> place_new_player;             // a free glider goes back on its base
    std::function<void(int16_t glider, int16_t bits)> start_trails; // damage bits 1 and 4
    std::function<void(int16_t glider)> glider_snapped;             // a glider was put where its block says
    // A relayed block took the own glider out of automatic flight: the pilot gets the controls
    // as when he switches it off himself.
    std::function<void()> own_glider_handed_back;
};

extern LinkHooks link_hooks;

}  // namespace vant
