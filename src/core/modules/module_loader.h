#pragma once
// The program's modules: the parts that need a heavy library (libmatio,
// libzip, muParser, libsndfile, Qt Gui for plots) live in shared objects of
// their own, loaded only by the commands that use them, so that every other
// command starts without loading those libraries.
//
// A module zrt770-NAME.so exports one C function, zrt770_NAME_entry, that
// takes the version of the module's table this program was built for and
// returns the module's table; the table's first field is the int version of
// the module. A table of another version is refused before anything of it
// is called.
#include <stdexcept>
#include <string>
#include <string_view>

namespace zrt {

/// Which module: `name` gives the file zrt770-NAME.so and the entry
/// zrt770_NAME_entry; `what` names it in messages ("MATLAB file module").
struct ModuleId {
  std::string_view name;
  std::string_view what;
};

/// The entry's type.
using ModuleEntry = const void* (*)(int version);

/// The module's table for `version`, or nullptr with `error` set to one
/// line that says why. Looked for beside the program, then in
/// ../LIBDIR/zrt770/ relative to it (the installed tree), last by the bare
/// name (the run path of the programs built here, LD_LIBRARY_PATH). The
/// module stays loaded until the program ends: the libraries it brings
/// (HDF5, Qt) keep state and exit handlers inside it.
const void* load_module(const ModuleId& id, int version, std::string& error);

/// load_module with the table's type.
template <class Table>
const Table* load_module_table(const ModuleId& id, int version, std::string& error) {
  return static_cast<const Table*>(load_module(id, version, error));
}

/// What a function that has no way to say "no result" throws when its
/// module cannot be loaded (a broken installation): the loader's line.
class ModuleUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// load_module_table, throwing ModuleUnavailable in place of nullptr.
template <class Table>
const Table& required_module_table(const ModuleId& id, int version) {
  std::string error;
  const Table* table = load_module_table<Table>(id, version, error);
  if (table == nullptr) throw ModuleUnavailable(error);
  return *table;
}

}  // namespace zrt
