#pragma once
// Raw keyboard mode on a terminal: keys arrive one at a time, unechoed, with
// no signal keys. The old mode comes back when the guard goes, at exit, and
// on a crash signal, so the sysop's terminal is never left raw.
class RawMode {
 public:
  // A no-op when fd is not a terminal.
  explicit RawMode(int fd);
  ~RawMode();
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  bool Active() const { return active_; }

 private:
  int fd_;
  bool active_ = false;
};

// Whether the locale (LC_ALL, else LC_CTYPE, else LANG) names UTF-8.
bool LocaleIsUtf8();
// Whether any of LC_ALL, LC_CTYPE and LANG is set at all.
bool LocaleIsSet();
