// Temporary file, flush, fsync, rename.
#include "resource/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace torivela {

namespace {

std::string Reason(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               std::span<const uint8_t> bytes) {
    // Same folder as the target, so the rename never crosses file systems; the
    // process id keeps two running games from sharing a temporary file.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Reason("cannot create a file there");
    std::optional<std::string> failure;
    if (!WriteAll(fd, bytes.data(), bytes.size()))
        failure = Reason("cannot write");
    else if (::fsync(fd) != 0 && errno != EINVAL)
        failure = Reason("cannot flush to disk");
    if (::close(fd) != 0 && !failure) failure = Reason("cannot close");
    if (!failure && std::rename(temp.c_str(), path.c_str()) != 0) failure = Reason("cannot rename");
    if (failure) {
        ::unlink(temp.c_str());
        return failure;
    }
    // The rename itself is made durable by flushing the folder's entry.
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return std::nullopt;
}

std::optional<std::string> WriteFileAtomically(const std::string& path, const std::string& text) {
    return WriteFileAtomically(
        path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace torivela
