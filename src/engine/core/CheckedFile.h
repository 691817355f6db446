#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A file that keeps one blob under a head (magic, format and whatever key the blob was made from):
// the head, the blob's length, the blob, then FNV-1a over all of it. Such files are outside input:
// one that is missing, cut short, carries another head or differs in a single byte reads as nothing.
class CheckedFile {
public:
    static std::optional<std::vector<unsigned char>> Read(const std::filesystem::path& file, const std::string& head);
    // Written aside and renamed over, so a reader never sees half a file; false when it could not be
    // written (the folder is made when missing).
    static bool Write(const std::filesystem::path& file, const std::string& head, const unsigned char* data,
                      size_t size);
    static uint64_t Fnv1a(const void* data, size_t size);
};

}  // namespace engine
