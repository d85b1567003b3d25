// The sound file module (zrt770-sndfile.so): libsndfile's functions in the
// table of formats/sndfile_module_api.h.
#include "formats/sndfile_module_api.h"

namespace {

constexpr zrt770_sndfile_module kTable{ZRT770_SNDFILE_MODULE_VERSION,
                                       sf_open,
                                       sf_open_virtual,
                                       sf_close,
                                       sf_seek,
                                       sf_command,
                                       sf_readf_double,
                                       sf_writef_short,
                                       sf_get_string,
                                       sf_set_string,
                                       sf_strerror};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* zrt770_sndfile_entry(int version) {
  (void)version;  // the table says its own version; the loader compares
  return &kTable;
}
