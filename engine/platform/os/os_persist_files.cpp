// OS::persist_files on its own, without SDL: the durable writes call it, so the file readers and
// writers link with it alone (the fuzz targets build them without the platform).
#include "engine/platform/os/os.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void OS::persist_files() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.mekkanautPersistFiles) Module.mekkanautPersistFiles();
    });
#endif
}

}  // namespace engine
