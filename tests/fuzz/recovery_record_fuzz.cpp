// Recovery record reader over arbitrary bytes, and over arbitrary bodies
// under a header and checksum that match (so that the field checks are
// reached): no crash, a refusal always says why, and what is read lies
// within the document's limits and encodes to a record that reads back the
// same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "recovery/recovery_record.h"

using zrt::fuzz::check;

namespace {

void check_record(std::string_view bytes) {
  std::string error;
  const auto content = zrt::decode_recovery_record(bytes, error);
  if (!content) {
    check(!error.empty());
    return;
  }
  const zrt::Document& d = content->doc;
  check(d.last_index >= -1 && d.last_index <= zrt::kMaxIndex);
  for (int i = 0; i <= d.last_index; ++i) check(d.samples[i] >= zrt::kMinCode && d.samples[i] <= zrt::kMaxCode);
  check(content->clipboard_count >= 0 && content->clipboard_count <= zrt::kBufferSize);
  check(!content->document_name.empty());
  const auto back = zrt::decode_recovery_record(zrt::encode_recovery_record(*content), error);
  check(back != nullptr);
  check(back->doc.samples == d.samples && back->doc.last_index == d.last_index);
  check(back->document_name == content->document_name && back->changed_ms == content->changed_ms);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check_record(bytes);
  if (size > 32) check_record(zrt::seal_recovery_body(bytes.substr(32)));
  return 0;
}
