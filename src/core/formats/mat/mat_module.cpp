// The MATLAB file module (zrt770-mat.so): reading and writing .mat files
// through libmatio, behind the C table of formats/mat_module_api.h. libmatio
// reads files by name, so the bytes go through an anonymous memory file, or
// for format 7.3 a temporary file (HDF5 insists on the real path of a name,
// which a memory file has not).
#include <hdf5.h>
#include <matio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/archive_names.h"
#include "formats/mat_module_api.h"
#include "modules/module_entry.h"

namespace {

// A file for libmatio to open by name: anonymous in memory (named by its
// /proc path), or on disk in TMPDIR (or /tmp), removed when done.
class ScratchFile {
 public:
  explicit ScratchFile(bool on_disk) {
    if (!on_disk) {
      fd_ = ::memfd_create("zrt770-mat", MFD_CLOEXEC);
      if (fd_ >= 0) path_ = "/proc/self/fd/" + std::to_string(fd_);
      return;
    }
    const char* folder = std::getenv("TMPDIR");
    std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/zrt770-mat-XXXXXX";
    fd_ = ::mkstemp(name.data());
    if (fd_ >= 0) path_ = name;
  }
  ~ScratchFile() {
    remove_name();
    if (fd_ >= 0) ::close(fd_);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  // A file on disk needs its name only until libmatio has opened it.
  void remove_name() {
    if (fd_ >= 0 && path_.rfind("/proc/", 0) != 0 && !path_.empty()) ::unlink(path_.c_str());
    path_.clear();
  }

  bool write_all(const char* bytes, size_t size) const {
    while (size > 0) {
      const ssize_t n = ::write(fd_, bytes, size);
      if (n <= 0) return false;
      bytes += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }

  // The whole content, into memory from malloc.
  char* read_all(size_t& size) const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return nullptr;
    size = static_cast<size_t>(st.st_size);
    auto* out = static_cast<char*>(std::malloc(size > 0 ? size : 1));
    if (out == nullptr) return nullptr;
    size_t got = 0;
    while (got < size) {
      const ssize_t n = ::pread(fd_, out + got, size - got, static_cast<off_t>(got));
      if (n <= 0) {
        std::free(out);
        return nullptr;
      }
      got += static_cast<size_t>(n);
    }
    return out;
  }

 private:
  int fd_ = -1;
  std::string path_;
};

struct MatCloser {
  void operator()(mat_t* mat) const { Mat_Close(mat); }
};
struct VarFreer {
  void operator()(matvar_t* var) const { Mat_VarFree(var); }
};
using MatFile = std::unique_ptr<mat_t, MatCloser>;
using MatVar = std::unique_ptr<matvar_t, VarFreer>;

// libmatio's and HDF5's messages would go to standard error: each failure
// is given its own reason here instead.
void quiet_libraries() {
  Mat_LogInitFunc("zrt770", [](int, char*) {});
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
}

void set_error(char* error, size_t size, const std::string& text) {
  if (size == 0) return;
  const size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(error, text.data(), n);
  error[n] = '\0';
}

bool is_numeric_class(matio_classes c) { return c >= MAT_C_DOUBLE && c <= MAT_C_UINT64; }

struct VarInfo {
  std::string name;
  bool numeric = false;  // real, numeric, not logical
  bool vector = false;   // two dimensions, one of them 1
  size_t count = 0;
  std::string what;  // its class and size, for messages
};

std::string class_word(const matvar_t& var) {
  switch (var.class_type) {
    case MAT_C_CELL: return "a cell array";
    case MAT_C_STRUCT: return "a struct";
    case MAT_C_OBJECT: return "an object";
    case MAT_C_CHAR: return "text";
    case MAT_C_SPARSE: return "a sparse matrix";
    case MAT_C_FUNCTION: return "a function";
    case MAT_C_OPAQUE: return "an opaque object";
    case MAT_C_EMPTY: return "an empty array";
    default: break;
  }
  if (var.isComplex) return "complex numbers";
  if (var.isLogical) return "logical values";
  return "numbers";
}

VarInfo describe(const matvar_t& var) {
  VarInfo info;
  info.name = var.name != nullptr ? var.name : "";
  info.numeric = is_numeric_class(var.class_type) && !var.isComplex && !var.isLogical;
  info.count = 1;
  std::string size;
  for (int d = 0; d < var.rank; ++d) {
    info.count *= var.dims[d];
    size += (d == 0 ? "" : " x ") + std::to_string(var.dims[d]);
  }
  if (var.rank <= 0) info.count = 0;
  info.vector = var.rank == 2 && (var.dims[0] == 1 || var.dims[1] == 1);
  info.what = class_word(var) + (size.empty() ? "" : " of " + size);
  return info;
}

template <typename T>
void convert(const void* data, size_t count, double* out) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < count; ++i) {
    T v;
    std::memcpy(&v, p + i * sizeof(T), sizeof v);
    out[i] = static_cast<double>(v);
  }
}

// The first `count` elements of a variable's data, as libmatio stored them, as doubles.
void copy_elements(const matvar_t& var, size_t count, double* out) {
  switch (var.data_type) {
    case MAT_T_DOUBLE: std::memcpy(out, var.data, count * sizeof(double)); break;
    case MAT_T_SINGLE: convert<float>(var.data, count, out); break;
    case MAT_T_INT8: convert<std::int8_t>(var.data, count, out); break;
    case MAT_T_UINT8: convert<std::uint8_t>(var.data, count, out); break;
    case MAT_T_INT16: convert<std::int16_t>(var.data, count, out); break;
    case MAT_T_UINT16: convert<std::uint16_t>(var.data, count, out); break;
    case MAT_T_INT32: convert<std::int32_t>(var.data, count, out); break;
    case MAT_T_UINT32: convert<std::uint32_t>(var.data, count, out); break;
    case MAT_T_INT64: convert<std::int64_t>(var.data, count, out); break;
    case MAT_T_UINT64: convert<std::uint64_t>(var.data, count, out); break;
    default: break;
  }
}

bool known_data_type(matio_types t) {
  switch (t) {
    case MAT_T_DOUBLE:
    case MAT_T_SINGLE:
    case MAT_T_INT8:
    case MAT_T_UINT8:
    case MAT_T_INT16:
    case MAT_T_UINT16:
    case MAT_T_INT32:
    case MAT_T_UINT32:
    case MAT_T_INT64:
    case MAT_T_UINT64: return true;
    default: return false;
  }
}

// The variable's data read in full; nullptr when libmatio cannot.
MatVar read_variable(mat_t* mat, const std::string& name) {
  MatVar var(Mat_VarRead(mat, name.c_str()));
  if (!var || var->data == nullptr || !known_data_type(var->data_type)) return nullptr;
  return var;
}

std::optional<double> scalar_value(mat_t* mat, const VarInfo& info) {
  if (!info.numeric || info.count != 1) return std::nullopt;
  const MatVar var = read_variable(mat, info.name);
  if (!var) return std::nullopt;
  double v = 0;
  copy_elements(*var, 1, &v);
  if (!(v - v == 0)) return std::nullopt;  // not finite
  return v;
}

bool fail_read(zrt770_mat_read* out, const std::string& reason) {
  set_error(out->error, sizeof out->error, reason);
  return false;
}

bool read_opened(mat_t* opened, const char* variable, zrt770_mat_read* out);

int read_mat(const char* bytes, size_t size, const char* variable, zrt770_mat_read* out) {
  *out = zrt770_mat_read{};
  quiet_libraries();
  ScratchFile memory(false);
  if (!memory.ok() || !memory.write_all(bytes, size)) return fail_read(out, "cannot hold the file in memory");
  MatFile mat(Mat_Open(memory.path().c_str(), MAT_ACC_RDONLY));
  if (!mat) return fail_read(out, "not a MATLAB file of format 4, 5 or 7.3 (libmatio cannot open it)");
  std::optional<ScratchFile> disk;
  if (Mat_GetVersion(mat.get()) == MAT_FT_MAT73) {
    mat.reset();
    disk.emplace(true);
    if (!disk->ok() || !disk->write_all(bytes, size)) return fail_read(out, "cannot write a temporary file for HDF5");
    mat.reset(Mat_Open(disk->path().c_str(), MAT_ACC_RDONLY));
    disk->remove_name();
    if (!mat) return fail_read(out, "a MATLAB file of format 7.3 that HDF5 cannot open");
  }
  return read_opened(mat.get(), variable, out) ? 1 : 0;
}

// The chosen variable and the scale of an opened file.
bool read_opened(mat_t* opened, const char* variable, zrt770_mat_read* out) {
  auto fail = [out](const std::string& reason) { return fail_read(out, reason); };
  std::vector<VarInfo> infos;
  while (const MatVar var{Mat_VarReadNextInfo(opened)}) infos.push_back(describe(*var));
  const std::string wanted = variable != nullptr ? variable : "";

  const VarInfo* chosen = nullptr;
  for (const VarInfo& info : infos) {
    if (!wanted.empty() ? info.name == wanted : info.numeric && info.vector && info.count > 1) {
      chosen = &info;
      break;
    }
  }
  // Scalars are mostly a file's settings (dt, n and the like); one is the
  // waveform only when nothing longer is there (a waveform of one sample).
  for (const VarInfo& info : infos) {
    if (chosen != nullptr || !wanted.empty()) break;
    if (info.numeric && info.count == 1 && !zrt::is_sampling_name(info.name) && !zrt::is_amplitude_name(info.name)) {
      chosen = &info;
    }
  }
  if (chosen == nullptr) {
    std::string list;
    for (const VarInfo& info : infos) list += (list.empty() ? "" : "; ") + info.name + ": " + info.what;
    if (list.empty()) list = "no variables";
    if (!wanted.empty()) return fail("the file holds no variable " + wanted + " (" + list + ")");
    return fail("the file holds no real numeric vector (" + list + ")");
  }
  if (!chosen->numeric || !chosen->vector) {
    return fail("the variable " + chosen->name + " is " + chosen->what + ", not a real numeric vector");
  }
  const MatVar var = read_variable(opened, chosen->name);
  if (!var) return fail("the variable " + chosen->name + " cannot be read (the file is damaged)");

  out->count = chosen->count;
  out->values = static_cast<double*>(std::malloc(out->count > 0 ? out->count * sizeof(double) : 1));
  if (out->values == nullptr) return fail("no memory for " + std::to_string(out->count) + " values");
  copy_elements(*var, out->count, out->values);

  size_t used = 1;
  for (const VarInfo& info : infos) {
    if (&info == chosen) continue;
    const bool sampling = zrt::is_sampling_name(info.name);
    if (!sampling && !zrt::is_amplitude_name(info.name)) continue;
    const auto value = scalar_value(opened, info);
    if (!value) continue;
    ++used;
    if (sampling) {
      out->has_sampling = 1;
      out->sampling = *value;
    } else {
      out->has_amplitude = 1;
      out->amplitude = *value;
    }
  }
  out->holds_more = used < infos.size() ? 1 : 0;
  return true;
}

bool write_double(mat_t* mat, const char* name, const double* values, size_t rows, size_t columns) {
  size_t dims[2] = {rows, columns};
  // libmatio only reads the values, though its type asks for a writable pointer.
  const MatVar var(
      Mat_VarCreate(name, MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dims, const_cast<double*>(values), MAT_F_DONT_COPY_DATA));
  return var && Mat_VarWrite(mat, var.get(), MAT_COMPRESSION_NONE) == 0;
}

int write_mat(const double* y, size_t count, double fs, double amplitude, char** bytes, size_t* size, char* error,
              size_t error_size) {
  *bytes = nullptr;
  *size = 0;
  quiet_libraries();
  ScratchFile file(false);
  if (!file.ok()) {
    set_error(error, error_size, "cannot hold the file in memory");
    return 0;
  }
  {
    // A fixed header text (libmatio's own names the time), so that the same
    // waveform gives the same bytes.
    const MatFile mat(Mat_CreateVer(file.path().c_str(), "MATLAB 5.0 MAT-file, written by zrt770", MAT_FT_MAT5));
    const double empty = 0;
    if (!mat || !write_double(mat.get(), zrt::kWaveVariable.data(), count > 0 ? y : &empty, 1, count) ||
        !write_double(mat.get(), zrt::kSamplingVariable.data(), &fs, 1, 1) ||
        !write_double(mat.get(), zrt::kAmplitudeVariable.data(), &amplitude, 1, 1)) {
      set_error(error, error_size, "libmatio cannot write the MATLAB file");
      return 0;
    }
  }
  *bytes = file.read_all(*size);
  if (*bytes == nullptr) {
    set_error(error, error_size, "cannot read back the written MATLAB file");
    return 0;
  }
  return 1;
}

void release(void* memory) { std::free(memory); }

constexpr zrt770_mat_module kModule{ZRT770_MAT_MODULE_VERSION, read_mat, write_mat, release};

}  // namespace

ZRT770_MODULE_ENTRY(mat, kModule)
