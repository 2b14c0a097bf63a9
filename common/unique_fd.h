#pragma once
// A descriptor owned by one object and closed when the object goes, on
// every path out of the code that opened it.

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Hands the descriptor over without closing it.
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now, for a writer that must hear of a failed write-back: 0, or
  // the error close() gave. The descriptor is gone either way.
  int Close();
  // Closes the descriptor held, if any, and takes fd instead.
  void Reset(int fd = -1);

 private:
  int fd_ = -1;
};
