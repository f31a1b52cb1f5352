#include "platform/input/input.h"

namespace vant {

Input* input_source = nullptr;

}  // namespace vant
