#pragma once
// The one export of a module zrt770-NAME.so (modules/module_loader.h):
// zrt770_NAME_entry, which gives the module's table whatever version the
// program asks for; the table's first field says the module's own version
// and the loader compares it before anything of the table is called.
#include <type_traits>

#include "modules/module_loader.h"

#define ZRT770_MODULE_ENTRY(name, table)                                                      \
  extern "C" __attribute__((visibility("default"))) const void* zrt770_##name##_entry(int) { \
    static_assert(std::is_same_v<decltype(&zrt770_##name##_entry), zrt::ModuleEntry>);       \
    return &(table);                                                                          \
  }
