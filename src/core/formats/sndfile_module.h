#pragma once
// libsndfile through its module (formats/sndfile_module_api.h).
#include <string>

#include "formats/sndfile_module_api.h"

namespace zrt {

/// libsndfile's table, or nullptr with `error` set.
const zrt770_sndfile_module* sndfile_module(std::string& error);

}  // namespace zrt
