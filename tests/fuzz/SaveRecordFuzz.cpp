// Feeds arbitrary bytes to the save-record decoder. Beyond not crashing, a record it accepts must
// encode to bytes that decode again and encode to the very same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/persist/SaveRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nw::SaveRecord record;
  if (!nw::SaveRecord::Decode(std::span<const uint8_t>(data, size), record)) {
    if (!record.fields().empty()) std::abort();  // a refused record must come back empty
    return 0;
  }
  const std::vector<uint8_t> once = record.Encode();
  nw::SaveRecord again;
  if (!nw::SaveRecord::Decode(once, again)) std::abort();
  if (again.Encode() != once) std::abort();
  return 0;
}
