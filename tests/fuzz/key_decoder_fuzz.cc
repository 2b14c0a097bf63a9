// Arbitrary bytes as a terminal's keys, cut into arbitrary chunks: decoding
// never crashes, an Escape byte never reaches the module as a character, the
// keys do not depend on how the bytes were cut, and what is decoded is in
// range. Timeouts are left out of the comparison: a lone Escape is decided
// by time, so where the pauses fall rightly changes the keys.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

bool SameKeys(const std::vector<KeyEvent>& a, const std::vector<KeyEvent>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].Kind != b[i].Kind || a[i].Ch != b[i].Ch || a[i].Number != b[i].Number) return false;
  }
  return true;
}

void CheckKeys(const std::vector<KeyEvent>& keys, size_t byteCount) {
  // Every key takes at least one byte; a timeout may close one more.
  if (keys.size() > byteCount + 1) std::abort();
  for (const KeyEvent& k : keys) {
    switch (k.Kind) {
      case KeyKind::Char:
        if (k.Ch == 27) std::abort();
        break;
      case KeyKind::Function:
        if (k.Number < 1 || k.Number > 12) std::abort();
        break;
      case KeyKind::Cursor:
        if (k.Number < KeyUp || k.Number > KeyPageDown) std::abort();
        break;
      case KeyKind::Alt:
        if (k.Ch < 32 || k.Ch > 126) std::abort();
        break;
      case KeyKind::Escape:
      case KeyKind::Other:
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const bool utf8 = in.ConsumeBool();
  std::vector<size_t> cuts;
  for (int i = in.ConsumeIntegralInRange(0, 16); i > 0; --i) cuts.push_back(in.ConsumeIntegral<uint8_t>());
  const std::string bytes = in.ConsumeRemainingBytesAsString();

  KeyDecoder whole(utf8);
  std::vector<KeyEvent> wholeKeys;
  whole.Feed(bytes, wholeKeys);

  KeyDecoder chunked(utf8);
  std::vector<KeyEvent> chunkedKeys;
  size_t at = 0;
  for (size_t i = 0; at < bytes.size(); ++i) {
    size_t n = cuts.empty() ? 1 : cuts[i % cuts.size()];
    n = std::min(std::max<size_t>(n, 1), bytes.size() - at);
    chunked.Feed(bytes.substr(at, n), chunkedKeys);
    at += n;
  }
  if (!SameKeys(wholeKeys, chunkedKeys) || whole.Pending() != chunked.Pending()) std::abort();

  whole.Timeout(wholeKeys);
  if (whole.Pending()) std::abort();
  CheckKeys(wholeKeys, bytes.size());

  // A plain byte stream is the keys themselves (DEL read as Backspace).
  if (!utf8 && bytes.find('\x1b') == std::string::npos) {
    std::string typed;
    for (const KeyEvent& k : wholeKeys) {
      if (k.Kind != KeyKind::Char) std::abort();
      typed += k.Ch;
    }
    std::string expected = bytes;
    for (char& c : expected) if (c == '\x7f') c = '\b';
    if (typed != expected) std::abort();
  }

  // Pauses anywhere, as a slow line gives them: still no Escape character.
  KeyDecoder paused(utf8);
  std::vector<KeyEvent> pausedKeys;
  at = 0;
  for (size_t i = 0; at < bytes.size(); ++i) {
    size_t n = cuts.empty() ? 1 : cuts[i % cuts.size()];
    n = std::min(std::max<size_t>(n, 1), bytes.size() - at);
    paused.Feed(bytes.substr(at, n), pausedKeys);
    paused.Timeout(pausedKeys);
    at += n;
  }
  CheckKeys(pausedKeys, bytes.size() + bytes.size());
  return 0;
}
