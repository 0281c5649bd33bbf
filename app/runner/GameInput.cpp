#include "app/runner/GameInput.hpp"

namespace runner {

InputSink GameInput() {
    return {};
}

}  // namespace runner
