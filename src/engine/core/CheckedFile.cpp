/*
 * Stores a blob between a caller-given head and a checksum, and reads it back only when everything
 * agrees. Write builds the whole image in memory, puts it in a part file and renames that over the
 * target. Read checks size, head, length and checksum in that order, each check relying on the
 * ones before it.
 */
#include "engine/core/CheckedFile.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>
#include <thread>

namespace engine {

namespace {

// The number goes out in the machine's own byte order, and Read copies it back the same way.
void AppendU64(std::string& out, uint64_t value) { out.append(reinterpret_cast<const char*>(&value), sizeof value); }

}  // namespace

uint64_t CheckedFile::Fnv1a(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

std::optional<std::vector<unsigned char>> CheckedFile::Read(const std::filesystem::path& file, const std::string& head) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t fixed = head.size() + sizeof(uint64_t);
    // Both number fields must fit before anything is compared or copied; this also keeps the
    // subtraction in the length check from wrapping below zero.
    if (bytes.size() < fixed + sizeof(uint64_t) || std::memcmp(bytes.data(), head.data(), head.size()) != 0)
        return std::nullopt;
    uint64_t length = 0, checksum = 0;
    std::memcpy(&length, bytes.data() + head.size(), sizeof length);
    // With a 4-byte head and a 10-byte blob the file has 4 + 8 + 10 + 8 = 30 bytes and fixed is
    // 12, so length must be 30 - 12 - 8 = 10.
    if (length != bytes.size() - fixed - sizeof(uint64_t)) return std::nullopt;
    std::memcpy(&checksum, bytes.data() + bytes.size() - sizeof checksum, sizeof checksum);
    if (checksum != Fnv1a(bytes.data(), bytes.size() - sizeof checksum)) return std::nullopt;
    return std::vector<unsigned char>(bytes.begin() + static_cast<std::ptrdiff_t>(fixed),
                                      bytes.end() - static_cast<std::ptrdiff_t>(sizeof checksum));
}

bool CheckedFile::Write(const std::filesystem::path& file, const std::string& head, const unsigned char* data,
                        size_t size) {
    std::error_code ec;
    // ec is not examined here: if the folder cannot be made, the part file fails to open and the
    // stream check returns false.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string bytes = head;
    AppendU64(bytes, static_cast<uint64_t>(size));
    if (size > 0) bytes.append(reinterpret_cast<const char*>(data), size);
    AppendU64(bytes, Fnv1a(bytes.data(), bytes.size()));
    std::filesystem::path part = file;
    // Process id and thread hash keep simultaneous writers of one target apart, and appending to
    // the full path keeps the part file in the target's folder, so the rename stays within it.
    part += "." + std::to_string(getpid()) + "-" +
            std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            out.close();
            std::filesystem::remove(part, ec);
            return false;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace engine
