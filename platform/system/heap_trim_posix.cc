#include "platform/system/heap_trim.h"

#include <malloc.h>

#include <cstddef>

namespace {

// Less growth than this is left alone: the screens of a game grow and
// shrink the heap's top by a few pages, and trimming those back each time
// costs two system calls a key for nothing.
constexpr size_t kGrowthWorthTrimming = 32 * 1024;

}  // namespace

void TrimHeapIfGrown() {
  static size_t trimmedAt = 0;
  // The bytes the heap holds from the system, mapped blocks included.
  struct mallinfo2 now = mallinfo2();
  size_t held = now.arena + now.hblkhd;
  if (held < trimmedAt + kGrowthWorthTrimming) return;
  malloc_trim(0);
  now = mallinfo2();
  trimmedAt = now.arena + now.hblkhd;
}
