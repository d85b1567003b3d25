// The zip module (zrt770-zip.so): zip files through libzip, behind the C
// table of formats/zip_module_api.h.
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "formats/zip_module_api.h"
#include "modules/module_entry.h"

namespace {

void set_error(char* error, size_t error_size, const char* reason) {
  if (error_size == 0) return;
  std::strncpy(error, reason != nullptr ? reason : "", error_size - 1);
  error[error_size - 1] = '\0';
}

void* open_archive(const char* bytes, size_t size, char* error, size_t error_size) {
  zip_error_t zerror;
  zip_error_init(&zerror);
  zip_source_t* source = zip_source_buffer_create(bytes, size, 0, &zerror);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &zerror) : nullptr;
  if (archive == nullptr) {
    if (source) zip_source_free(source);
    set_error(error, error_size, zip_error_strerror(&zerror));
  }
  zip_error_fini(&zerror);
  return archive;
}

void close_archive(void* archive) { zip_discard(static_cast<zip_t*>(archive)); }

uint64_t entry_count(void* archive) {
  const zip_int64_t n = zip_get_num_entries(static_cast<zip_t*>(archive), 0);
  return n > 0 ? static_cast<uint64_t>(n) : 0;
}

const char* entry_name(void* archive, uint64_t index) { return zip_get_name(static_cast<zip_t*>(archive), index, 0); }

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

int read_entry(void* opened, uint64_t index, uint64_t limit, char** content, size_t* size, char* error,
               size_t error_size) {
  auto* archive = static_cast<zip_t*>(opened);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
    set_error(error, error_size, zip_strerror(archive));
    return ZRT770_ZIP_READ_FAILED;
  }
  if (stat.size > limit) return ZRT770_ZIP_READ_TOO_LARGE;
  const std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, index, 0));
  if (!file) {
    set_error(error, error_size, zip_strerror(archive));
    return ZRT770_ZIP_READ_FAILED;
  }
  // Not zero-filled first: zip_fread writes it all.
  std::unique_ptr<char, void (*)(void*)> bytes(static_cast<char*>(std::malloc(stat.size + 1)), std::free);
  if (!bytes) {
    set_error(error, error_size, "not enough memory");
    return ZRT770_ZIP_READ_FAILED;
  }
  zip_uint64_t got = 0;
  while (got < stat.size) {
    const zip_int64_t n = zip_fread(file.get(), bytes.get() + got, stat.size - got);
    if (n < 0) {
      set_error(error, error_size, zip_file_strerror(file.get()));
      return ZRT770_ZIP_READ_FAILED;
    }
    if (n == 0) break;
    got += static_cast<zip_uint64_t>(n);
  }
  // The end of the data is where the checksum is compared.
  char extra = 0;
  if (got != stat.size || zip_fread(file.get(), &extra, 1) != 0) {
    set_error(error, error_size, got != stat.size ? "it ends before its size" : zip_file_strerror(file.get()));
    return ZRT770_ZIP_READ_FAILED;
  }
  *size = static_cast<size_t>(stat.size);
  *content = bytes.release();
  return ZRT770_ZIP_READ_OK;
}

// The archive's members added to `archive`, then closed: 1, or 0 with the reason.
int add_and_close(zip_t* archive, const char* const* names, const char* const* contents, const size_t* sizes,
                  size_t count, int64_t mtime, char* error, size_t error_size) {
  for (size_t i = 0; i < count; ++i) {
    zip_source_t* source = zip_source_buffer(archive, contents[i], sizes[i], 0);
    const zip_int64_t index = source ? zip_file_add(archive, names[i], source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (source) zip_source_free(source);
      set_error(error, error_size, zip_strerror(archive));
      zip_discard(archive);
      return 0;
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), static_cast<time_t>(mtime), 0);
  }
  if (zip_close(archive) != 0) {
    set_error(error, error_size, zip_strerror(archive));
    zip_discard(archive);
    return 0;
  }
  return 1;
}

int write_archive(const char* const* names, const char* const* contents, const size_t* sizes, size_t count,
                  int64_t mtime, char** bytes, size_t* size, char* error, size_t error_size) {
  zip_error_t zerror;
  zip_error_init(&zerror);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zerror);
  if (!target) {
    set_error(error, error_size, zip_error_strerror(&zerror));
    zip_error_fini(&zerror);
    return 0;
  }
  zip_source_keep(target);  // the buffer outlives the archive: its bytes are read after zip_close
  const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> target_owner(target, zip_source_free);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &zerror);
  if (!archive) {
    set_error(error, error_size, zip_error_strerror(&zerror));
    zip_error_fini(&zerror);
    return 0;
  }
  zip_error_fini(&zerror);
  if (add_and_close(archive, names, contents, sizes, count, mtime, error, error_size) == 0) return 0;
  zip_stat_t stat;
  if (zip_source_stat(target, &stat) != 0 || zip_source_open(target) != 0) {
    set_error(error, error_size, "the written archive is lost");
    return 0;
  }
  auto* out = static_cast<char*>(std::malloc(stat.size > 0 ? stat.size : 1));
  const zip_int64_t n = out != nullptr ? zip_source_read(target, out, stat.size) : -1;
  zip_source_close(target);
  if (n < 0 || static_cast<zip_uint64_t>(n) != stat.size) {
    std::free(out);
    set_error(error, error_size, "the written archive is lost");
    return 0;
  }
  *bytes = out;
  *size = static_cast<size_t>(stat.size);
  return 1;
}

constexpr zrt770_zip_module kTable{ZRT770_ZIP_MODULE_VERSION,
                                   open_archive,
                                   close_archive,
                                   entry_count,
                                   entry_name,
                                   read_entry,
                                   write_archive,
                                   std::free};

}  // namespace

ZRT770_MODULE_ENTRY(zip, kTable)
