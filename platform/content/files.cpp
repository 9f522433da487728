#include "platform/content/files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace ph {

bool readFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // A regular file is read straight into the string at its size (a sound is hundreds
    // of kB, read at every load); anything else goes through a stream, which needs no size.
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(path, ec); !ec && std::filesystem::is_regular_file(path, ec)) {
        out.resize(size_t(size));
        in.read(out.data(), std::streamsize(size));
        out.resize(size_t(in.gcount()));  // a file cut short while read keeps what was there
        return !in.bad();
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

bool readFileWithin(const std::filesystem::path& path, size_t limit, const char* what, std::string& out,
                    std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);  // follows links
    if (st.type() == fs::file_type::not_found) {
        why = "does not exist";
        return false;
    }
    if (ec) {
        why = ec.message();
        return false;
    }
    if (st.type() == fs::file_type::directory) {
        why = "is a folder, not a file";
        return false;
    }
    if (st.type() != fs::file_type::regular) {
        why = "is not a regular file";
        return false;
    }
    auto tooLarge = [&] {
        why = "is larger than " + std::to_string(limit >> 20) + " MiB, the most " + what + " may hold";
        return false;
    };
    const auto size = fs::file_size(path, ec);
    if (!ec && size > limit) return tooLarge();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    // Read in pieces up to the limit: the file may grow while it is read.
    out.clear();
    if (!ec) out.reserve(size_t(size));  // the usual case: read at the size it had
    char buf[64 * 1024];
    while (in) {
        in.read(buf, sizeof buf);
        out.append(buf, size_t(in.gcount()));
        if (out.size() > limit) {
            out.clear();
            return tooLarge();
        }
    }
    if (in.bad()) {
        why = "cannot be read";
        return false;
    }
    return true;
}

}  // namespace ph
