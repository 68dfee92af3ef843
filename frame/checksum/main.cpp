// write-module-checksum FILE: writes into a linked module the checksum that
// the frame library compares before it loads the module (frame/checksum.h).
// The build runs it on every module it links, after the last change to the
// file.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "frame/checksum.h"
#include "frame/elf_file.h"
#include "posix/file_descriptor.h"

namespace {

int refuse(const char* path, const std::string& cause)
{
    std::cerr << "write-module-checksum: " << path << ": " << cause << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: write-module-checksum FILE\n";
        return 2;
    }
    const char* path = argv[1];
    try {
        const dtmframe::ElfFile file{std::filesystem::path(path)};
        if (const std::string problem = dtmframe::loadProblem(file); !problem.empty()) return refuse(path, problem);
        const std::optional<std::uint64_t> offset = dtmframe::checksumOffset(file);
        if (!offset) return refuse(path, "no " + std::string(dtmframe::kChecksumSection) + " section to write into");
        if (const std::string problem = dtmframe::checksumSlotProblem(file, *offset); !problem.empty())
            return refuse(path, problem);
        const std::string checksum = dtmframe::loadedChecksum(file);
        const posixio::FileDescriptor out(::open(path, O_WRONLY | O_CLOEXEC));
        if (out.get() < 0 || ::pwrite(out.get(), checksum.data(), checksum.size(), off_t(*offset)) != ssize_t(checksum.size()))
            return refuse(path, "cannot write the checksum: " + posixio::systemCause(errno));
    } catch (const dtmframe::ElfError& error) {
        return refuse(path, error.what());
    }
    return 0;
}
