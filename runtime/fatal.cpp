/*
 * Ends the program after reporting one message, through the installed hook or on standard error.
 * The two table functions only word the message for a bad index, in one or two dimensions, and
 * pass it to fatal_error, which does not return.
 */
#include "runtime/fatal.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/table.h"

namespace vant {

namespace {

FatalErrorHook fatal_error_hook;

}  // namespace

void set_fatal_error_hook(FatalErrorHook hook) { fatal_error_hook = std::move(hook); }

bool fatal_error_hook_installed() { return static_cast<bool>(fatal_error_hook); }

void fatal_error(const std::string& text) {
    // A hook that fails again (an index error while reporting) must not recurse.
    static thread_local bool reporting = false;
    if (fatal_error_hook && !reporting) {
        // Set before the call and never cleared, since abort follows; being thread_local, it sends
        // only a nested failure on the same thread to standard error.
        reporting = true;
        fatal_error_hook(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    std::fflush(stderr);
    std::abort();
}

void table_index_failure(const char* name, int32_t index, int32_t lower, int32_t upper) {
    fatal_error(std::string("Index ") + std::to_string(index) + " outside table " + name + " (" +
                std::to_string(lower) + " to " + std::to_string(upper) + ")");
}

void table_index_failure(const char* name, int32_t i, int32_t j, int32_t lower1, int32_t upper1, int32_t lower2,
                         int32_t upper2) {
    fatal_error(std::string("Index (") + std::to_string(i) + ", " + std::to_string(j) + ") outside table " + name +
                " (" + std::to_string(lower1) + " to " + std::to_string(upper1) + ", " + std::to_string(lower2) +
                " to " + std::to_string(upper2) + ")");
}

}  // namespace vant
