#pragma once
/* The C interface of the zip module (zrt770-zip.so): reading and writing
 * the zip files of NumPy archives through libzip, which brings zlib, bzip2
 * and libcrypto, and which only .npz files need. Loaded through
 * modules/module_loader.h (entry zrt770_zip_entry). Texts written into
 * `error` are libzip's reasons, cut to error_size - 1 bytes. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { ZRT770_ZIP_MODULE_VERSION = 1 };

/* What reading a member gives. */
enum { ZRT770_ZIP_READ_FAILED = 0, ZRT770_ZIP_READ_OK = 1, ZRT770_ZIP_READ_TOO_LARGE = 2 };

struct zrt770_zip_module {
  int version; /* ZRT770_ZIP_MODULE_VERSION of the module */
  /* The archive in `bytes` (which must outlive it), or null with the reason. */
  void* (*open)(const char* bytes, size_t size, char* error, size_t error_size);
  void (*close)(void* archive);
  /* The number of entries, and the name of entry `index` (null: none). */
  uint64_t (*count)(void* archive);
  const char* (*name)(void* archive, uint64_t index);
  /* The whole content of entry `index` into *content (allocated, one byte
   * more than *size; released with release), checksum compared; TOO_LARGE
   * when it is larger than `limit` bytes. */
  int (*read)(void* archive, uint64_t index, uint64_t limit, char** content, size_t* size, char* error,
              size_t error_size);
  /* A stored (uncompressed) archive of `count` members, each dated `mtime`,
   * into *bytes (released with release). 1 on success, else 0 with the reason. */
  int (*write)(const char* const* names, const char* const* contents, const size_t* sizes, size_t count, int64_t mtime,
               char** bytes, size_t* size, char* error, size_t error_size);
  void (*release)(void* memory);
};

#ifdef __cplusplus
}
#endif
