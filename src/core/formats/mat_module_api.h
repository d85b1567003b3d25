#pragma once
/* The C interface of the MATLAB file module (zrt770-mat.so). libmatio
 * brings HDF5 and its dependencies, which no other file needs, so the
 * module is loaded only when a .mat file is read or written, through
 * modules/module_loader.h, which takes the table only when the module
 * answers with the version this program was built for. */
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { ZRT770_MAT_MODULE_VERSION = 1 };

/* What a read gives: the chosen vector's values converted to double (the
 * module allocates them; release them with the table's release), the
 * scalars fs and amplitude where the file has them, and whether the file
 * holds other variables. */
struct zrt770_mat_read {
  double* values;
  size_t count;
  int has_sampling;
  double sampling;
  int has_amplitude;
  double amplitude;
  int holds_more;
  char error[512]; /* why the file was refused, when read returns 0 */
};

struct zrt770_mat_module {
  int version; /* ZRT770_MAT_MODULE_VERSION of the module */
  /* Reads a MAT file of format 4, 5 or 7.3 from its bytes: the variable
   * `variable` (empty: the first real numeric vector). 1 on success. */
  int (*read)(const char* bytes, size_t size, const char* variable, struct zrt770_mat_read* out);
  /* A format 5 file of the double vector y (count values) and the double
   * scalars fs and amplitude into *bytes (released with release). 1 on
   * success, else 0 with the reason in error. */
  int (*write)(const double* y, size_t count, double fs, double amplitude, char** bytes, size_t* size, char* error,
               size_t error_size);
  void (*release)(void* memory);
};

/* The entry, zrt770_mat_entry (modules/module_entry.h), gives this table;
 * the loader takes it only when its version is this program's. */

#ifdef __cplusplus
}
#endif
