// Arbitrary bytes from a telnet caller, arriving in arbitrary packets: the
// codec never crashes, and the keys it hands on are exactly the data bytes of
// the telnet stream (IAC IAC a data 0xFF, CR LF and CR NUL one CR, a bare
// LF a CR); no command, negotiation or subnegotiation byte reaches the
// module.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/door/telnet_codec.h"

namespace {

constexpr unsigned char kIac = 255, kSb = 250, kSe = 240, kWill = 251, kDont = 254;

// The data bytes of a telnet stream, after the protocol's own rules.
// malformed: an IAC inside a subnegotiation was followed by neither SE nor
// IAC. The stream has no one reading then; libtelnet's recovery differs by
// option (it may drop the next byte or two, or leak the rest of the
// subnegotiation), so such a stream is held only to the looser checks.
std::string TelnetData(const std::string& stream, bool& malformed) {
  malformed = false;
  enum { Data, Iac, Option, SbOption, SbData, SbIac } state = Data;
  std::string data;
  bool afterCr = false;
  auto command = [&](unsigned char b) {
    if (b == kIac) {
      state = Data;
      return true;  // a data 0xFF
    }
    state = b >= kWill && b <= kDont ? Option : b == kSb ? SbOption : Data;
    return false;
  };
  for (char c : stream) {
    auto b = static_cast<unsigned char>(c);
    bool isData = false;
    switch (state) {
      case Data:
        if (b == kIac) state = Iac;
        else isData = true;
        break;
      case Iac: isData = command(b); break;
      case Option: state = Data; break;
      case SbOption: state = SbData; break;
      case SbData: if (b == kIac) state = SbIac; break;
      case SbIac:
        if (b == kSe) state = Data;
        else if (b == kIac) state = SbData;
        else {
          malformed = true;
          command(b);
        }
        break;
    }
    if (!isData) continue;
    bool enterTail = afterCr && (c == '\n' || c == '\0');
    afterCr = c == '\r';
    if (!enterTail) data += c == '\n' ? '\r' : c;
  }
  return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // libtelnet gives up a subnegotiation that outgrows its 16 KiB buffer;
  // that corner is not this target's business.
  if (size > 8192) return 0;
  FuzzedDataProvider in(data, size);
  std::vector<size_t> packets;
  for (int i = in.ConsumeIntegralInRange(0, 16); i > 0; --i) {
    packets.push_back(in.ConsumeIntegralInRange<size_t>(1, 512));
  }
  const std::string stream = in.ConsumeRemainingBytesAsString();

  std::string keys;
  TelnetCodec codec;
  codec.TakeOutgoing();
  size_t at = 0;
  for (size_t i = 0; at < stream.size(); ++i) {
    size_t n = std::min(packets.empty() ? stream.size() : packets[i % packets.size()],
                        stream.size() - at);
    n = std::min<size_t>(n, 512);  // as the link reads a socket
    codec.Receive(std::string_view(stream).substr(at, n), keys);
    at += n;
    codec.TakeOutgoing();  // the codec's answers to negotiations
  }
  bool malformed;
  std::string expected = TelnetData(stream, malformed);
  if (!malformed) {
    if (keys != expected) std::abort();
    return 0;
  }
  // Whatever the recovery, a data 0xFF needs an IAC IAC, and nothing is
  // made up.
  size_t iacPairs = 0;
  for (size_t i = 1; i < stream.size(); ++i) {
    iacPairs += stream[i - 1] == '\xff' && stream[i] == '\xff';
  }
  if (keys.size() > stream.size() || size_t(std::count(keys.begin(), keys.end(), '\xff')) > iacPairs)
    std::abort();
  return 0;
}
