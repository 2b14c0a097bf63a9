/*
 * Reads and writes records by position, record k starting at k times the record size, counted from
 * 0. Each call starts again from the file's name and keeps no position for the next. The two bulk
 * readers share one whole-file read, trimmed to complete records.
 */
#include "common/record_files.h"

#include "common/files.h"
#include "common/text_files.h"
#include "platform/system/program_end.h"

std::string ReadRecord(FileSystem& disk, const std::string& name, uint32_t index, uint32_t size) {
  const std::string path = ResolveName(disk, name);
  OpenFile file;
  if (int code = disk.Open(path, OpenMode::Read, file)) ThrowFileError(disk, code, path, "open");
  std::string record(size, '\0');
  // Widened before multiplying, since a 32-bit product would wrap: record 50,000,000 of 86 bytes
  // starts at 4,300,000,000.
  const int64_t offset = int64_t{index} * size;
  size_t got = 0;
  while (got < size) {
    size_t n = 0;
    // A record the file does not hold whole is a short read, never zeros.
    if (int code =
            disk.Read(file, record.data() + got, size - got, offset + static_cast<int64_t>(got), n))
      ThrowIoError(code, path, "read");
    if (n == 0) ThrowIoError(ShortReadCode, path, "read");
    got += n;
  }
  return record;
}

void WriteRecord(FileSystem& disk, const std::string& name, uint32_t index,
                 const std::string& bytes, Durability durability) {
  const std::string path = ResolveName(disk, name);
  OpenFile file;
  if (int code = disk.Open(path, OpenMode::WriteInPlace, file)) ThrowFileError(disk, code, path, "open");
  // The record size comes from bytes itself, so bytes must be exactly one record long to land on
  // its place.
  const int64_t offset = int64_t{index} * static_cast<int64_t>(bytes.size());
  if (int code = WriteWhole(disk, file, bytes, offset)) ThrowIoError(code, path, "write");
  if (durability == Durability::OnDisk) {
    if (int code = disk.SyncData(file)) ThrowIoError(code, path, "sync");
  }
  // Closed explicitly so that an error reported only at close still reaches the caller.
  if (int code = disk.Close(file)) ThrowIoError(code, path, "write");
}

uint32_t RecordCount(FileSystem& disk, const std::string& name, uint32_t size) {
  uint64_t bytes = FileSize(disk, name);
  if (size == 0) return 0;
  return static_cast<uint32_t>(bytes / size);
}

std::string ReadRecordBytes(FileSystem& disk, const std::string& name, uint32_t size,
                            uint32_t maxRecords) {
  std::string bytes = ReadWholeFile(disk, name, uint64_t{size} * maxRecords);
  // The division drops a partial tail: 200 bytes of 86-byte records keep 172. Size 0 gives an
  // empty text.
  bytes.resize(size > 0 ? bytes.size() / size * size : 0);
  return bytes;
}

std::vector<std::string> ReadRecords(FileSystem& disk, const std::string& name, uint32_t size,
                                     uint32_t maxRecords) {
  const std::string bytes = ReadRecordBytes(disk, name, size, maxRecords);
  std::vector<std::string> records;
  records.reserve(size > 0 ? bytes.size() / size : 0);
  for (size_t at = 0; at < bytes.size(); at += size) records.push_back(bytes.substr(at, size));
  return records;
}
