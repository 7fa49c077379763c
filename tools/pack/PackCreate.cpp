// `tvtool pack create`: builds a pack from files and directories.
#include "tools/pack/PackCommands.h"

#include "resource/PackWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace torivela::tools {

namespace {

namespace fs = std::filesystem;

// Collects the named files into a PackWriter and writes them out as one pack. PackCreate first
// sorts the arguments into the method and the positional names, then expands each input with
// InputFiles, loads each file with ReadWholeFile and adds it under its bare file name. The first
// failure ends the command.
std::optional<PackMethodChoice> ParseMethod(const std::string& text) {
    if (text == "stored") return PackMethodChoice::Stored;
    if (text == "lzss") return PackMethodChoice::Lzss;
    if (text == "huffman") return PackMethodChoice::LzssHuffman;
    if (text == "best") return PackMethodChoice::Best;
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// The files an input names: itself, or a directory's regular files by name.
std::optional<std::vector<fs::path>> InputFiles(const fs::path& input) {
    std::error_code error;
    if (fs::is_regular_file(input, error)) return std::vector<fs::path>{input};
    if (!fs::is_directory(input, error)) return std::nullopt;
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(input, error))
        if (item.is_regular_file(error)) files.push_back(item.path());
    // A directory that cannot be opened gives an end iterator, so the loop does nothing and the
    // error is seen here. An empty directory sets no error and yields an empty list.
    if (error) return std::nullopt;
    // Sorting makes the order of entries independent of how the file system lists them.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return files;
}

} // namespace

int PackCreate(const Args& args) {
    PackMethodChoice method = PackMethodChoice::Best;
    std::vector<std::string> positional;
    // Files are added after this loop, so --method applies to all of them wherever it stands, and
    // the last one given wins. A trailing --method without a value becomes an empty string, which
    // ParseMethod refuses.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--method" || args[i].starts_with("--method=")) {
            std::string value =
                args[i] == "--method" ? (i + 1 < args.size() ? args[++i] : "") : args[i].substr(9);
            auto parsed = ParseMethod(value);
            if (!parsed)
                return Fail("pack create",
                            "unknown method '" + value + "' (stored, lzss, huffman, best)");
            method = *parsed;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() < 2)
        return Fail("pack create", "expected PACK and at least one FILE or DIR (see --help)");

    PackWriter writer;
    for (size_t i = 1; i < positional.size(); ++i) {
        auto files = InputFiles(positional[i]);
        if (!files) return Fail("pack create", positional[i] + ": no such file or directory");
        for (const auto& file : *files) {
            auto bytes = ReadWholeFile(file);
            if (!bytes) return Fail("pack create", file.string() + ": cannot read");
            std::string error = writer.Add(file.filename().string(), *bytes, method);
            if (!error.empty()) return Fail("pack create", file.string() + ": " + error);
        }
    }
    // The writer learns the output path here, so a failure on an input leaves an existing pack as
    // it was.
    if (!writer.Write(positional[0])) return Fail("pack create", positional[0] + ": cannot write");
    return 0;
}

} // namespace torivela::tools
