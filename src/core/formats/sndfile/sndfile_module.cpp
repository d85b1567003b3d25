// The sound file module (zrt770-sndfile.so): libsndfile's functions in the
// table of formats/sndfile_module_api.h.
#include "formats/sndfile_module_api.h"
#include "modules/module_entry.h"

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

ZRT770_MODULE_ENTRY(sndfile, kTable)
