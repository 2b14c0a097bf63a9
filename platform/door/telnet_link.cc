// Telnet on the caller's socket, through libtelnet: it knows the protocol's
// corners (IAC inside subnegotiations, option state) better than a few lines
// of our own would.
#include "platform/door/telnet_link.h"

#include <cstddef>
#include <cstdarg>

#include <libtelnet.h>
#include <unistd.h>

#include <cerrno>
#include <string>


namespace {

// We echo and go character at a time, as every BBS does; the rest is refused.
const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

class TelnetLink final : public DoorLink {
 public:
  TelnetLink(int fd, int wakeFd) : fd_(fd), wake_(wakeFd), how_(WriteCallFor(fd)) {
    telnet_ = telnet_init(kOptions, &TelnetLink::OnEvent, 0, this);
    telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_ECHO);
    telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
    SendGathered();
  }
  ~TelnetLink() override { telnet_free(telnet_); }

  int InputFd() const override { return fd_; }

  bool Receive(std::string& keys) override {
    char buf[512];
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n <= 0) return false;
    keys_ = &keys;
    NeutraliseSubnegotiations(buf, static_cast<size_t>(n));
    telnet_recv(telnet_, buf, static_cast<size_t>(n));
    keys_ = nullptr;
    SendGathered();  // the answers to the caller's negotiations
    return !broken_;
  }

  bool Send(std::string_view bytes) override {
    telnet_send(telnet_, bytes.data(), bytes.size());
    SendGathered();
    return !broken_;
  }

 private:
  static void OnEvent(telnet_t*, telnet_event_t* ev, void* self) {
    static_cast<TelnetLink*>(self)->Handle(*ev);
  }

  void Handle(const telnet_event_t& ev) {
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

  // libtelnet acts on some subnegotiations whatever was agreed: COMPRESS2
  // starts inflating the input, and a broken ENVIRON or NEW-ENVIRON one
  // leaves a lone IAC behind as data. We agree to none of them, so their
  // option byte is renamed to an unassigned one that libtelnet only reports.
  void NeutraliseSubnegotiations(char* buf, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      unsigned char b = static_cast<unsigned char>(buf[i]);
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
            buf[i] = static_cast<char>(kUnassignedOption);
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

  enum class Scan { Data, Iac, Option, SbOption, Sb, SbIac };

  static Scan AfterIac(unsigned char b) {
    return b == TELNET_SB                        ? Scan::SbOption
           : b >= TELNET_WILL && b <= TELNET_DONT ? Scan::Option
                                                  : Scan::Data;
  }

  void SendGathered() {
    if (!broken_ && !out_.empty() && !WriteAll(fd_, how_, out_, wake_)) broken_ = true;
    out_.clear();
  }

  // Enter is CR LF or CR NUL on the wire; either is one CR. A bare LF, as
  // nc and many scripts send it, is Enter too.
  void Data(char ch) {
    bool afterCr = afterCr_;
    afterCr_ = ch == '\r';
    if (afterCr && (ch == '\n' || ch == '\0')) return;
    if (ch == '\n') ch = '\r';
    if (keys_) *keys_ += ch;
  }

  static constexpr unsigned char kUnassignedOption = 200;

  int fd_;
  int wake_;
  WriteCall how_;
  Scan scan_ = Scan::Data;
  telnet_t* telnet_ = nullptr;
  std::string* keys_ = nullptr;
  std::string out_;
  bool afterCr_ = false;
  bool broken_ = false;
};

}  // namespace

std::unique_ptr<DoorLink> MakeTelnetLink(int fd, int wakeFd) {
  return std::make_unique<TelnetLink>(fd, wakeFd);
}
