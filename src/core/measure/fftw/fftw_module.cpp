// The FFT module (zrt770-fftw.so): FFTW3's functions in the table of
// measure/fftw_module_api.h.
#include "measure/fftw_module_api.h"
#include "modules/module_entry.h"

namespace {

constexpr zrt770_fftw_module kTable{
    ZRT770_FFTW_MODULE_VERSION, fftw_alloc_real,  fftw_alloc_complex, fftw_free,
    fftw_plan_dft_r2c_1d,       fftw_plan_dft_1d, fftw_execute,       fftw_destroy_plan};

}  // namespace

ZRT770_MODULE_ENTRY(fftw, kTable)
