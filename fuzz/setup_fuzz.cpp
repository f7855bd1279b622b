// Feeds arbitrary bytes as IGM.DAT to the list editor, for both actions.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "setup/module_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view list(reinterpret_cast<const char*>(data), size);
    (void)EditModuleList(list, 1, "/bbs/gsd/");
    (void)EditModuleList(list, 2, "");
    return 0;
}
