#pragma once
// TCP by "[HOST:]PORT": the door port tarn_door --connect reaches, and the
// port tarn_door --listen serves.
#include <string>

struct TcpAddress {
  std::string Host = "127.0.0.1";
  std::string Port;
};

// A connected socket (close-on-exec), trying each address the host has.
// Throws std::runtime_error naming the address.
int ConnectTcp(const TcpAddress& at);
// A listening socket (close-on-exec, SO_REUSEADDR) on the first address
// that takes it; port 0 takes a free port. Throws as above.
int ListenTcp(const TcpAddress& at);
