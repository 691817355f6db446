/*
 * Builds GL programs from source and keeps their linked binaries on disk for later runs. Link
 * derives a key from the driver's strings and the shader sources, and the key's hash names the
 * file. LoadKept tries that file first; on a miss the shaders are compiled and linked, and Keep
 * stores the result. The folder and the hit counter are process-wide, so KeepOnDisk has to come
 * before the Link calls that are to use it. Link needs a current OpenGL context.
 */
#include "app/ProgramCache.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include "engine/core/CheckedFile.h"

namespace hideseek::app {

namespace {

std::filesystem::path gFolder;
// Never reset, so a caller wanting the hits of one batch subtracts the value from before it, as
// Renderer's constructor does.
int gLoaded = 0;

constexpr char kMagic[8] = {'H', 'S', 'G', 'L', 'P', 'R', 'O', 'G'};
constexpr uint32_t kFormat = 1;

std::string GlString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on an error, and a std::string must not be built from null.
    return s ? s : "";
}

// What a binary depends on: the driver that made it and every source line.
std::string KeyOf(const char* vertex, const char* fragment, const char* prefix) {
    std::string key;
    for (const std::string& part : {GlString(GL_VENDOR), GlString(GL_RENDERER), GlString(GL_VERSION),
                                    GlString(GL_SHADING_LANGUAGE_VERSION), std::string(vertex),
                                    std::string(prefix ? prefix : ""), std::string(fragment)}) {
        key += part;
        // The terminator marks where each part ends: without it "ab" then "c" would give the same
        // key as "a" then "bc".
        key.push_back('\0');
    }
    return key;
}

// Lays out 8 bytes of magic, 4 of format and 8 of key length in the machine's byte order, then the
// whole key. Keep and LoadKept must build it identically.
std::string HeadOf(const std::string& key) {
    std::string head(kMagic, sizeof kMagic);
    head.append(reinterpret_cast<const char*>(&kFormat), sizeof kFormat);
    const uint64_t size = key.size();
    head.append(reinterpret_cast<const char*>(&size), sizeof size);
    return head + key;
}

std::filesystem::path FileFor(const std::string& key) {
    char name[32];
    // The hash is padded to 16 hex digits, so the name takes 23 characters and its terminator.
    // Different keys can share a hash, which is why the head carries the full key.
    std::snprintf(name, sizeof name, "%016llx.glprog",
                  static_cast<unsigned long long>(engine::CheckedFile::Fnv1a(key.data(), key.size())));
    return gFolder / name;
}

bool BinariesSupported() {
    if (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary")) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // A driver may offer the calls yet list no formats, and then nothing can be stored.
    return formats > 0;
}

bool Linked(unsigned program) {
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok != 0;
}

// A program from a kept file: its binary format, then the driver's bytes. 0 when there is none
// or the driver refuses it.
unsigned LoadKept(const std::filesystem::path& file, const std::string& key) {
    const auto bytes = engine::CheckedFile::Read(file, HeadOf(key));
    // A payload of four bytes or fewer holds at most the format number and no binary.
    if (!bytes || bytes->size() <= sizeof(uint32_t)) return 0;
    uint32_t format = 0;
    std::memcpy(&format, bytes->data(), sizeof format);
    const unsigned program = glCreateProgram();
    glProgramBinary(program, format, bytes->data() + sizeof format, static_cast<GLsizei>(bytes->size() - sizeof format));
    // A refused binary can leave a GL error queued; Keep would later read it as its own failure
    // and store nothing.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (Linked(program)) return program;
    glDeleteProgram(program);
    return 0;
}

void Keep(unsigned program, const std::filesystem::path& file, const std::string& key) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<unsigned char> bytes(sizeof(uint32_t) + static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, bytes.data() + sizeof(uint32_t));
    if (glGetError() != GL_NO_ERROR || written <= 0) return;
    const auto kept = static_cast<uint32_t>(format);
    std::memcpy(bytes.data(), &kept, sizeof kept);
    // The driver may write less than the length it announced, so the unused tail is cut off.
    bytes.resize(sizeof(uint32_t) + static_cast<size_t>(written));
    if (!engine::CheckedFile::Write(file, HeadOf(key), bytes.data(), bytes.size()))
        spdlog::debug("Cannot keep the shader binary {}", file.string());
}

unsigned Compile(GLenum type, const char* source, const char* prefix) {
    const unsigned shader = glCreateShader(type);
    // The prefix goes first because it can carry the #version line, which must precede other code.
    // A shader that fails is still returned; the link then fails and is logged too.
    const char* parts[2] = {prefix ? prefix : "", source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024];
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        spdlog::error("Shader does not compile: {}", info);
    }
    return shader;
}

}  // namespace

void ProgramCache::KeepOnDisk(const std::filesystem::path& folder) { gFolder = folder; }

int ProgramCache::Loaded() { return gLoaded; }

unsigned ProgramCache::Link(const char* vertex, const char* fragment, const char* fragmentPrefix) {
    const bool keep = !gFolder.empty() && BinariesSupported();
    std::string key;
    std::filesystem::path file;
    if (keep) {
        key = KeyOf(vertex, fragment, fragmentPrefix);
        file = FileFor(key);
        if (const unsigned program = LoadKept(file, key)) {
            ++gLoaded;
            return program;
        }
    }
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertex, nullptr);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment, fragmentPrefix);
    const unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The hint takes effect at the next link, so it must be set before glLinkProgram.
    if (keep) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // Attached shaders are only marked here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!Linked(program)) {
        char info[1024];
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        spdlog::error("Shaders do not link: {}", info);
        // The caller gets a nonzero id even after a failed link, but such a program is not stored.
        return program;
    }
    if (keep) Keep(program, file, key);
    return program;
}

}  // namespace hideseek::app
