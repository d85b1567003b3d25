// The script language over arbitrary text: every edit and math operation on
// whatever selections the input makes, with the sanitizers watching every
// buffer access. Lines that would read or write files are dropped, so the
// input cannot touch the file system.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "document/app_state.h"
#include "fuzz_check.h"
#include "script/script.h"

namespace {

using zrt::fuzz::check;

bool touches_files(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t\r\"");
  if (start == std::string_view::npos) return false;
  // Any line that starts with one of these words goes ("save" covers "save-as").
  for (std::string_view word : {"open", "import", "save", "export", "dump"}) {
    if (line.substr(start, word.size()) == word) return true;
  }
  return false;
}

// What the README promises of the exit status: 0, or the stopping line
// named on standard error with exit 2 (a line that cannot be parsed, a
// formula the parser refuses) or 1 (the work failed: with the file lines
// gone, only a formula whose value is not finite).
void check_exit_status(int status, const std::string& err, const std::string& script) {
  namespace s = zrt::script;
  check(status == s::kExitOk || status == s::kExitFailed || status == s::kExitUsage);
  if (status == s::kExitOk) return;
  check(!err.empty() && err.back() == '\n');
  const std::size_t start = err.rfind('\n', err.size() - 2) + 1;  // npos + 1: the first line
  const std::string_view last = std::string_view(err).substr(start);
  constexpr std::string_view kPrefix = "zrt770: fuzz:";
  check(last.substr(0, kPrefix.size()) == kPrefix);
  const std::size_t colon = last.find(':', kPrefix.size());
  check(colon != std::string_view::npos && colon > kPrefix.size());
  const long long line = std::stoll(std::string(last.substr(kPrefix.size(), colon - kPrefix.size())));
  check(line >= 1 && line <= static_cast<long long>(std::count(script.begin(), script.end(), '\n')));
  if (status == s::kExitFailed) check(last.substr(colon, 11) == ": formula: ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string script;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    if (!touches_files(line)) script.append(line).push_back('\n');
    pos = end + 1;
  }
  auto state = std::make_unique<zrt::AppState>();
  std::istringstream in(script);
  std::ostringstream out, err;
  const int status = zrt::script::run_script(*state, in, "fuzz", out, err);
  check_exit_status(status, err.str(), script);
  // The document's invariants hold whatever ran.
  check(state->doc.last_index >= -1 && state->doc.last_index <= zrt::kMaxIndex);
  check(state->clipboard_count >= 0 && state->clipboard_count <= zrt::kBufferSize);
  check(state->standard_length >= 8 && state->standard_length <= zrt::kBufferSize);
  for (int i = 0; i <= state->doc.last_index; ++i) {
    const int code = state->doc.samples[static_cast<std::size_t>(i)];
    check(code >= zrt::kMinCode && code <= zrt::kMaxCode);
  }
  return 0;
}
