// `tvtool pack list`, `cat` and `extract`.
#include "tools/pack/PackCommands.h"
#include "tools/pack/PackContents.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace torivela::tools {

namespace {

// Opens PACK for an action, reporting a pack that cannot be read.
bool OpenPack(const std::string& action, const std::string& path, PackArchive& pack) {
    if (pack.Open(path)) return true;
    Fail("pack " + action, path + ": cannot open (missing, or not a pack file; see pack verify)");
    return false;
}

// A length that is not known prints as a question mark, which keeps the number of columns the
// same.
std::string Number(const std::optional<uint32_t>& value) {
    return value ? std::to_string(*value) : "?";
}

// An entry name that is safe as a file name directly inside the target.
bool IsSafeFileName(const std::string& name) {
    // The explicit length 3 makes the zero byte part of the refused set; without it the literal
    // would end after the backslash. The empty name, "." and ".." are refused because they stand
    // for directories, not for a file in the target.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

// Writes `bytes` to dir/name without following a link planted at that name.
std::string WriteInside(const std::filesystem::path& dir, const std::string& name,
                        const std::vector<uint8_t>& bytes) {
    if (!IsSafeFileName(name)) return "unsafe entry name, not extracted";
    std::string target = (dir / name).string();
    // An existing regular file is emptied and rewritten, so if two entries share a name the later
    // one remains.
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    size_t done = 0;
    while (done < bytes.size()) {
        // A single write may take just part of the data, so done moves on by what was accepted. An
        // interrupted call is repeated; any other failure, or no progress at all, ends the loop.
        ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            ::close(fd);
            return std::strerror(errno);
        }
        done += static_cast<size_t>(put);
    }
    // Some file systems report a failed write no sooner than at close, so its result counts too.
    // An empty string means success.
    return ::close(fd) == 0 ? std::string() : std::strerror(errno);
}

} // namespace

// Prints one line per entry. The name comes last, so a name holding spaces can still be read as
// the rest of the line.
int PackList(const Args& args) {
    if (args.size() != 1) return Fail("pack list", "expected PACK (see tvtool pack list --help)");
    PackArchive pack;
    if (!OpenPack("list", args[0], pack)) return 1;
    for (const auto& e : ListEntries(pack))
        std::printf("%s %s %s %s\n", e.method.c_str(), Number(e.storedBytes).c_str(),
                    Number(e.decodedBytes).c_str(), e.name.c_str());
    return 0;
}

int PackCat(const Args& args) {
    if (args.size() != 2)
        return Fail("pack cat", "expected PACK NAME (see tvtool pack cat --help)");
    PackArchive pack;
    if (!OpenPack("cat", args[0], pack)) return 1;
    auto bytes = ReadNamed(pack, args[1]);
    if (!bytes) return Fail("pack cat", args[1] + ": no such entry in " + args[0]);
    // An empty entry skips fwrite, since the vector's data pointer may then be null. The flush
    // brings out errors of buffered output while the exit status can still show them.
    bool written =
        bytes->empty() || std::fwrite(bytes->data(), 1, bytes->size(), stdout) == bytes->size();
    if (!written || std::fflush(stdout) != 0) return Fail("pack cat", "cannot write to stdout");
    return 0;
}

int PackExtract(const Args& args) {
    if (args.size() < 2) return Fail("pack extract", "expected PACK DIR [NAME...] (see --help)");
    PackArchive pack;
    if (!OpenPack("extract", args[0], pack)) return 1;
    std::filesystem::path dir = args[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // This test decides rather than the result of the creation, so a directory that already exists
    // is accepted.
    if (!std::filesystem::is_directory(dir))
        return Fail("pack extract", args[1] + ": cannot create directory");

    int status = 0;
    // Reports a failure and records it in status but does not stop, so one bad entry does not keep
    // the others from being extracted.
    auto extract = [&](const std::string& fileName,
                       const std::optional<std::vector<uint8_t>>& bytes) {
        std::string why = bytes ? WriteInside(dir, fileName, *bytes) : "cannot be read";
        if (!why.empty()) status = Fail("pack extract", fileName + ": " + why);
    };
    if (args.size() == 2) {
        for (const auto& entry : ListEntries(pack))
            extract(entry.name, ReadListed(pack, entry));
        return status;
    }
    for (size_t i = 2; i < args.size(); ++i) {
        // A pack's entry keeps its table name; a directory's file keeps the name asked for.
        auto index = pack.Find(args[i]);
        std::string fileName = index ? std::string(pack.Entries()[*index].Name()) : args[i];
        auto bytes = ReadNamed(pack, args[i]);
        // The entry is called absent when a real pack has no row for it. A row that was found but
        // cannot be decoded, or a file lacking in directory mode, goes through extract and is
        // reported as "cannot be read".
        if (!bytes && !index && pack.Mode() == PackMode::Pack)
            status = Fail("pack extract", args[i] + ": no such entry in " + args[0]);
        else
            extract(fileName, bytes);
    }
    return status;
}

} // namespace torivela::tools
