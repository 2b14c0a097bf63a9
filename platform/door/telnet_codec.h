#pragma once
// Telnet as bytes in and bytes out, through libtelnet, touching no
// descriptor: the caller's bytes become key bytes, the module's become wire
// bytes (0xFF doubled), and the answers to the caller's negotiations wait
// among the outgoing bytes. The door's telnet link (telnet_link.h) moves
// them over the socket; a fuzzer or a test feeds it directly.
#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

class TelnetCodec {
 public:
  // Queues the opening offers: the kit echoes and goes character at a time,
  // as every BBS does; anything else the caller asks for is refused.
  TelnetCodec();
  ~TelnetCodec();
  TelnetCodec(const TelnetCodec&) = delete;
  TelnetCodec& operator=(const TelnetCodec&) = delete;

  // Appends the key bytes among bytes from the caller: negotiations and
  // subnegotiations stripped, CR NUL and CR LF one CR, a bare LF a CR.
  void Receive(std::string_view bytes, std::string& keys);
  // Queues the module's bytes for the wire.
  void Send(std::string_view bytes);
  // The bytes waiting to go to the caller; the queue is empty after.
  std::string TakeOutgoing();

 private:
  static void OnEvent(telnet_t*, telnet_event_t* ev, void* self);
  void Handle(const telnet_event_t& ev);
  void NeutraliseSubnegotiations(std::string& bytes);
  void Data(char ch);

  enum class Scan { Data, Iac, Option, SbOption, Sb, SbIac };
  // Where the scan goes after an IAC and the byte after it.
  static Scan AfterIac(unsigned char b);
  Scan scan_ = Scan::Data;
  telnet_t* telnet_ = nullptr;
  std::string* keys_ = nullptr;
  std::string out_;
  bool afterCr_ = false;
};
