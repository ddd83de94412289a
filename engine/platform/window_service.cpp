#include "engine/platform/window_service.h"

#include "engine/platform/headless/headless_window.h"

namespace engine {

namespace {
WindowService* installed = nullptr;
}

WindowService::~WindowService() {
    if (installed == this) installed = nullptr;
}

WindowService& WindowService::instance() {
    if (installed) return *installed;
    static HeadlessWindow stand_in;
    return stand_in;
}

void WindowService::set_instance(WindowService* service) { installed = service; }

}  // namespace engine
