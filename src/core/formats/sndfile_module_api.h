#pragma once
/* The C interface of the sound file module (zrt770-sndfile.so): libsndfile,
 * which brings FLAC, Vorbis, Opus, Ogg, mpg123 and LAME, and which only WAV
 * files need. The table holds libsndfile's own functions (the types come
 * from its header, which needs no library); loaded through
 * modules/module_loader.h (entry zrt770_sndfile_entry). */
#include <sndfile.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { ZRT770_SNDFILE_MODULE_VERSION = 1 };

struct zrt770_sndfile_module {
  int version; /* ZRT770_SNDFILE_MODULE_VERSION of the module */
  SNDFILE* (*open)(const char* path, int mode, SF_INFO* info);
  SNDFILE* (*open_virtual)(SF_VIRTUAL_IO* io, int mode, SF_INFO* info, void* user);
  int (*close)(SNDFILE* file);
  sf_count_t (*seek)(SNDFILE* file, sf_count_t frames, int whence);
  int (*command)(SNDFILE* file, int command, void* data, int size);
  sf_count_t (*readf_double)(SNDFILE* file, double* frames, sf_count_t count);
  sf_count_t (*writef_short)(SNDFILE* file, const short* frames, sf_count_t count);
  const char* (*get_string)(SNDFILE* file, int type);
  int (*set_string)(SNDFILE* file, int type, const char* text);
  const char* (*strerror)(SNDFILE* file);
};

#ifdef __cplusplus
}
#endif
