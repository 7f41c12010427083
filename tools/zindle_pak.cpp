// zindle-pak: builds, lists and reads the game's resource archives, through
// the game's own reader so that what it shows is what the game sees.
#include "core/pak_file.h"
#include "platform/files.h"
#include "tools/pak_writer.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Turns a command line into one of three archive operations and an exit status: 0 for success, 1
// for a failed operation, 2 for a bad command line. main picks the command and hands over the
// remaining arguments; the handlers share no state and return their own status, while exceptions
// from the archive code travel up to main. Results go to stdout and messages to stderr, so output
// can be piped.
constexpr const char* kUsage = "usage:\n"
                               "  zindle-pak build [--v1] OUT.pak DIR [DIR...]\n"
                               "  zindle-pak list FILE.pak\n"
                               "  zindle-pak cat FOLDER NAME\n";

int Usage() {
    std::cerr << kUsage;
    return 2;
}

int Build(const std::vector<std::string>& args) {
    uint32_t version = PAK_VERSION_1_1;
    std::vector<std::string> positional;
    // Options are separated before positions are counted, so "a.pak dir --v1" works like "--v1
    // a.pak dir".
    for (const std::string& a : args) {
        if (a == "--v1")
            version = PAK_VERSION_1;
        else if (a.starts_with("--"))
            return Usage();
        else
            positional.push_back(a);
    }
    if (positional.size() < 2) return Usage();
    const std::string out = positional[0];
    const std::vector<std::string> folders(positional.begin() + 1, positional.end());
    // The whole archive is built in memory before the output path is used, so an exception here
    // leaves an existing file as it was.
    const std::vector<uint8_t> bytes = PakWriteArchive(PakCollectFolders(folders), version);
    const std::string parent = plat::RealPath(out + "/..");
    if (!plat::CreateFolders(parent) || !plat::WriteFileAtomic(out, bytes, 0644)) {
        std::cerr << "zindle-pak: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}

int List(const std::string& path) {
    plat::ReadFailure why;
    const TPakFilePtr pak = TPakFile::Create(path, &why);
    if (!pak) {
        std::cerr << "zindle-pak: cannot open " << path << ": " << why.reason << "\n";
        return 1;
    }
    for (const TPakItemPtr& item : pak->Items)
        std::cout << item->Name << '\t' << item->VarType << '\t' << item->Bytes().size() << '\n';
    // The stream stays failed after any earlier bad write, so this one test covers the whole
    // listing.
    return std::cout.flush() ? 0 : 1;
}

int Cat(const std::string& folder, const std::string& name) {
    const TPakFileManagerPtr manager = TPakFileManager::Create(folder, ".pak");
    const TPakItemPtr item = manager->GetItem(name);
    if (!item) {
        std::cerr << "not found: " << name << "\n";
        return 1;
    }
    const auto bytes = item->Bytes();
    // A full count only means stdio took the bytes; the flush exposes errors still hidden in its
    // buffer. An empty item passes, as 0 equals 0.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
        std::cerr << "zindle-pak: cannot write to stdout\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    try {
        if (command == "build") return Build(rest);
        // A wrong argument count falls through to the usage text: "list a b" returns 2.
        if (command == "list" && rest.size() == 1) return List(rest[0]);
        if (command == "cat" && rest.size() == 2) return Cat(rest[0], rest[1]);
        return Usage();
    } catch (const TPakError& e) {
        std::cerr << e.what() << "\n";
    } catch (const TPakWriteError& e) {
        std::cerr << "zindle-pak: " << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "zindle-pak: " << e.what() << "\n";
    }
    return 1;
}
