// Whole-file reading and crash-safe writing with the standard library only.
#include "files/atomic_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace zrt {
namespace fs = std::filesystem;

namespace {

void set_error(std::string* error, std::string reason) {
  if (error != nullptr) *error = std::move(reason);
}

// A name beside the target that no other file uses yet. The random part
// keeps two writers of the same target from sharing a temporary. Only the
// start of the target's name is used, so that a target whose name has the
// longest length a folder allows still gets a temporary of a legal length.
fs::path temporary_beside(const fs::path& target) {
  constexpr std::size_t kNameStart = 64;
  std::random_device device;
  std::uniform_int_distribution<unsigned> pick(0, 0xFFFFFFu);
  fs::path folder = target.parent_path();
  const std::string stem = target.filename().string().substr(0, kNameStart);
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::ostringstream name;
    name << '.' << stem << ".tmp" << std::hex << pick(device);
    fs::path candidate = folder / name.str();
    std::error_code ec;
    if (!fs::exists(candidate, ec) && !ec) return candidate;
  }
  return {};
}

// Devices and pipes (/dev/null, /dev/stdout, a FIFO) cannot be replaced by a
// rename: the bytes are written into them as they are.
bool write_in_place(const fs::path& target, std::string_view bytes, std::string* error) {
  std::ofstream out(target, std::ios::binary);
  if (!out) {
    set_error(error, "cannot be opened for writing");
    return false;
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (out.fail()) {
    set_error(error, "write failed");
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> read_whole_file(const std::string& path, std::size_t max_bytes) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);  // read-only: never creates the file
  if (!in) return std::nullopt;
  std::string bytes;
  char chunk[65536];
  while (bytes.size() < max_bytes) {
    const std::size_t want = std::min(sizeof chunk, max_bytes - bytes.size());
    in.read(chunk, static_cast<std::streamsize>(want));
    if (in.gcount() <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool write_file_atomically(const std::string& path, std::string_view bytes, std::string* error) {
  std::error_code ec;
  fs::path target(path);
  if (target.filename().empty()) {
    set_error(error, "no file name");
    return false;
  }
  const fs::file_status existing = fs::status(target, ec);  // follows links
  if (fs::is_directory(existing)) {
    set_error(error, "is a directory");
    return false;
  }
  if (fs::exists(existing) && !fs::is_regular_file(existing)) return write_in_place(target, bytes, error);
  // Replace the file a symbolic link points at, not the link itself.
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::canonical(target, ec);
    if (ec) return write_in_place(target, bytes, error);
    target = resolved;
  }
  const fs::path temporary = temporary_beside(target);
  if (temporary.empty()) {
    set_error(error, "cannot create a temporary file");
    return false;
  }
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      set_error(error, "cannot create a file in its folder");
      return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    out.close();
    if (out.fail()) {
      fs::remove(temporary, ec);
      set_error(error, "write failed");
      return false;
    }
  }
  // The replacement keeps the permissions of the file it replaces.
  const fs::file_status previous = fs::status(target, ec);
  if (!ec && fs::exists(previous)) {
    fs::permissions(temporary, previous.permissions(), fs::perm_options::replace, ec);
  }
  // A rename within one folder replaces the target in one step: a reader
  // sees either the old file or the complete new one, never a part.
  fs::rename(temporary, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    set_error(error, ec.message());
    return false;
  }
  return true;
}

}  // namespace zrt
