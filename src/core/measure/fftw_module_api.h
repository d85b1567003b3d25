#pragma once
/* The C interface of the FFT module (zrt770-fftw.so): FFTW3's own functions
 * (the types come from its header, which needs no library), which only the
 * measurements and the spectrum need. Loaded through modules/module_loader.h
 * (entry zrt770_fftw_entry). */
#include <fftw3.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { ZRT770_FFTW_MODULE_VERSION = 1 };

struct zrt770_fftw_module {
  int version; /* ZRT770_FFTW_MODULE_VERSION of the module */
  double* (*alloc_real)(size_t n);
  fftw_complex* (*alloc_complex)(size_t n);
  void (*free)(void* p);
  fftw_plan (*plan_dft_r2c_1d)(int n, double* in, fftw_complex* out, unsigned flags);
  fftw_plan (*plan_dft_1d)(int n, fftw_complex* in, fftw_complex* out, int sign, unsigned flags);
  void (*execute)(const fftw_plan plan);
  void (*destroy_plan)(fftw_plan plan);
};

#ifdef __cplusplus
}
#endif
