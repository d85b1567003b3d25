#include "formats/sndfile_module.h"

#include "modules/module_loader.h"

namespace zrt {

const zrt770_sndfile_module* sndfile_module(std::string& error) {
  const auto* module =
      load_module_table<zrt770_sndfile_module>({"sndfile", "sound file module"}, ZRT770_SNDFILE_MODULE_VERSION, error);
  if (module != nullptr && (module->open == nullptr || module->open_virtual == nullptr || module->close == nullptr ||
                            module->seek == nullptr || module->command == nullptr || module->readf_double == nullptr ||
                            module->writef_short == nullptr || module->get_string == nullptr ||
                            module->set_string == nullptr || module->strerror == nullptr)) {
    error = "cannot load the sound file module: its table is incomplete";
    return nullptr;
  }
  return module;
}

}  // namespace zrt
