#pragma once
// The host's file operations underneath FileSystem. The default one is the
// operating system's; tests put in their own to make writes fail as they do on
// a full disk or a read-only folder, and to see what the engine writes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sce {

struct HostStat {
  bool isFile = false;
  bool isDirectory = false;
  int64_t size = 0;
  // Tell one version of a file from the next (caches of decoded data).
  int64_t mtimeNs = 0;
  uint64_t inode = 0;
};

class HostFiles {
 public:
  virtual ~HostFiles() = default;
  // False when nothing exists at path.
  virtual bool Stat(const std::string& path, HostStat& out);
  // Names of the entries of dir (unsorted); empty when it cannot be read.
  virtual std::vector<std::string> ListDirectory(const std::string& dir);
  virtual FILE* OpenRead(const std::string& path);
  // Creates or truncates path, writes all bytes and flushes them to the disk.
  // False on any failure; the file may then hold part of the data.
  virtual bool WriteDurable(const std::string& path, const void* data, size_t size);
  virtual bool Rename(const std::string& from, const std::string& to);
  virtual bool Unlink(const std::string& path);
  virtual bool MakeDirectories(const std::string& path);
  // True when files can be created in the existing directory dir.
  virtual bool CanWriteIn(const std::string& dir);
  virtual bool ChangeDirectory(const std::string& dir);
  // Part of the names of temporary files, so two processes never share one.
  virtual int ProcessId();
  // False only when no process with that id exists (a process of another
  // user counts as existing).
  virtual bool ProcessMayExist(int pid);
};

}  // namespace sce
