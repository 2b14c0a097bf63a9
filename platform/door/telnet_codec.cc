// Telnet through libtelnet: it knows the protocol's corners (IAC inside
// subnegotiations, option state) better than a few lines of our own would.
#include "platform/door/telnet_codec.h"

#include <cstdarg>
#include <cstddef>

#include <libtelnet.h>

namespace {

// We echo and go character at a time; the rest is refused.
const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

constexpr unsigned char kUnassignedOption = 200;

}  // namespace

TelnetCodec::TelnetCodec() {
  telnet_ = telnet_init(kOptions, &TelnetCodec::OnEvent, 0, this);
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_ECHO);
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
}

TelnetCodec::~TelnetCodec() { telnet_free(telnet_); }

void TelnetCodec::Receive(std::string_view bytes, std::string& keys) {
  std::string in(bytes);
  keys_ = &keys;
  NeutraliseSubnegotiations(in);
  telnet_recv(telnet_, in.data(), in.size());
  keys_ = nullptr;
}

void TelnetCodec::Send(std::string_view bytes) { telnet_send(telnet_, bytes.data(), bytes.size()); }

std::string TelnetCodec::TakeOutgoing() {
  std::string out;
  out.swap(out_);
  return out;
}

void TelnetCodec::OnEvent(telnet_t*, telnet_event_t* ev, void* self) {
  static_cast<TelnetCodec*>(self)->Handle(*ev);
}

void TelnetCodec::Handle(const telnet_event_t& ev) {
  switch (ev.type) {
    case TELNET_EV_DATA:
      for (size_t i = 0; i < ev.data.size; ++i) Data(ev.data.buffer[i]);
      break;
    case TELNET_EV_SEND:
      // libtelnet hands the bytes over in pieces (a doubled IAC is one);
      // they leave together.
      out_.append(ev.data.buffer, ev.data.size);
      break;
    default:
      // Negotiations, subnegotiations and commands are the protocol's
      // business, never keys.
      break;
  }
}

TelnetCodec::Scan TelnetCodec::AfterIac(unsigned char b) {
  return b == TELNET_SB                           ? Scan::SbOption
         : b >= TELNET_WILL && b <= TELNET_DONT ? Scan::Option
                                                  : Scan::Data;
}

// libtelnet acts on some subnegotiations whatever was agreed: COMPRESS2
// starts inflating the input, and a broken ENVIRON or NEW-ENVIRON one
// leaves a lone IAC behind as data. We agree to none of them, so their
// option byte is renamed to an unassigned one that libtelnet only reports.
void TelnetCodec::NeutraliseSubnegotiations(std::string& bytes) {
  for (char& c : bytes) {
    unsigned char b = static_cast<unsigned char>(c);
    switch (scan_) {
      case Scan::Data:
        if (b == TELNET_IAC) scan_ = Scan::Iac;
        break;
      case Scan::Iac:
        scan_ = AfterIac(b);
        break;
      case Scan::Option:
        scan_ = Scan::Data;
        break;
      case Scan::SbOption:
        if (b == TELNET_TELOPT_COMPRESS2 || b == TELNET_TELOPT_ENVIRON ||
            b == TELNET_TELOPT_NEW_ENVIRON) {
          c = static_cast<char>(kUnassignedOption);
        }
        scan_ = Scan::Sb;
        break;
      case Scan::Sb:
        if (b == TELNET_IAC) scan_ = Scan::SbIac;
        break;
      case Scan::SbIac:
        // IAC SE ends the subnegotiation and IAC IAC is a 0xFF inside it;
        // libtelnet ends it at any other byte too, and takes that byte as
        // the command of the IAC (IAC SB opening the next one).
        scan_ = b == TELNET_SE ? Scan::Data : b == TELNET_IAC ? Scan::Sb : AfterIac(b);
        break;
    }
  }
}

// Enter is CR LF or CR NUL on the wire; either is one CR. A bare LF, as
// nc and many scripts send it, is Enter too.
void TelnetCodec::Data(char ch) {
  bool afterCr = afterCr_;
  afterCr_ = ch == '\r';
  if (afterCr && (ch == '\n' || ch == '\0')) return;
  if (ch == '\n') ch = '\r';
  if (keys_) *keys_ += ch;
}
