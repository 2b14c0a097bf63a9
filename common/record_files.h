#pragma once
// Files of fixed-size records, read and written in place.
#include <cstdint>
#include <string>
#include <vector>

#include "common/file_system.h"

// Fixed-size records written in place, whole. Reading a record that the file
// does not hold whole is a short read (IoError 100).
std::string ReadRecord(FileSystem& disk, const std::string& name, uint32_t index, uint32_t size);
// OnDisk: the record is on the disk when the call returns (fdatasync).
void WriteRecord(FileSystem& disk, const std::string& name, uint32_t index,
                 const std::string& bytes, Durability durability = Durability::Cached);
uint32_t RecordCount(FileSystem& disk, const std::string& name, uint32_t size);
// Every whole record of the file, read in one pass, or only its first
// maxRecords; a partial record at the end is left out.
std::vector<std::string> ReadRecords(FileSystem& disk, const std::string& name, uint32_t size,
                                     uint32_t maxRecords = UINT32_MAX);
// The same records as one text, record k at k * size, for a reader that
// decodes them where they lie instead of copying each.
std::string ReadRecordBytes(FileSystem& disk, const std::string& name, uint32_t size,
                            uint32_t maxRecords = UINT32_MAX);
