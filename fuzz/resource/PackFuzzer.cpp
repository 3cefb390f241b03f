// The pack reader on any file: the directory parser in memory, and the
// file-based reader, which must agree with it and read members in bounds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "resource/PackArchive.h"
#include "resource/ResourceFile.h"
#include "support/ScratchDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> file(data, size);
  std::vector<sce::PackEntry> entries;
  // The in-memory result is the reference: opening the file must succeed or fail alike and list as
  // many entries.
  bool parsed = sce::CPackArchive::ParseDirectory(file, entries);

  static const sce::fuzz::ScratchDir scratch("sce_fuzz_pack");
  static const std::string dir = scratch.Path().string();
  static sce::FileSystem fs;
  static bool made = fs.CreateDirectories(dir);
  if (!made) std::abort();
  const std::string path = dir + "/pack";
  // A failed write says nothing about the reader, so the input is skipped.
  if (!fs.WriteAll(path, data, size)) return 0;

  sce::CPackArchive archive(fs);
  bool opened = archive.Open(path);
  if (opened != parsed) std::abort();
  if (!opened) return 0;
  if (archive.entries().size() != entries.size()) std::abort();
  for (size_t i = 0; i < entries.size(); ++i) {
    std::vector<uint8_t> member;
    if (!archive.ReadMember(static_cast<int>(i), member)) std::abort();
    if (member.size() != size_t(entries[i].size)) std::abort();
    // With duplicate names the earliest entry must win. If entries 2 and 5 share a name, finding 2
    // passes for both, while finding 5 aborts at i = 2.
    if (archive.Find(entries[i].name) > static_cast<int>(i)) std::abort();
    // Lookup by path is limited to four entries to bound the cost. Empty names and names with
    // separators may fail to resolve, since they don't form a plain pack/member path.
    if (i < 4) {
      auto where = sce::LocateResource(fs, path + "/" + entries[i].name);
      if (!entries[i].name.empty() && entries[i].name.find_first_of("/\\") == std::string::npos && !where) std::abort();
    }
  }
  return 0;
}
