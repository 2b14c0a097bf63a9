// Arbitrary bytes as marked-up text and as typed numbers: nothing may crash
// or hang, StripMarkup must give exactly what RenderMarkup writes, and a
// number printed by IntToText must read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/format.h"
#include "common/markup.h"
#include "common/parse_number.h"
#include "common/screen.h"
#include "tests/support/fakes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  ParseNumber(text);
  if (size >= 4) {
    int32_t n;
    std::memcpy(&n, data, 4);
    if (ParseNumber(IntToText(n)) != n) std::abort();
  }

  for (bool on : {false, true}) {
    FakeClock clock;
    FakeDoor door{&clock};
    Screen s{&door, &door, &door, &clock, on, 100};
    std::string stripped = StripMarkup(s, text);
    if (on && stripped.size() > MaxTextLength) std::abort();
    RenderMarkup(s, text);
    if (door.transcript != stripped) std::abort();
  }
  return 0;
}
