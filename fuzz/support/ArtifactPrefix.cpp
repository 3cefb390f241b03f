// For fuzz targets that run each input inside a scratch directory: crash files
// go to libFuzzer's artifact prefix, "./" unless given, which would put them
// in that scratch directory; the directory the fuzzer started in is made the
// default.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> args(*argv, *argv + *argc);
  static std::string prefix = "-artifact_prefix=" + std::filesystem::current_path().string() + "/";
  for (char* a : args)
    if (std::string_view(a).starts_with("-artifact_prefix=")) return 0;
  args.push_back(prefix.data());
  *argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  *argv = args.data();
  return 0;
}
