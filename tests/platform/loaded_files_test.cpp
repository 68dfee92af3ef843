// The files a host loads, the module and its object library, ask the loader
// for no static TLS (DF_STATIC_TLS): a host that has used up the loader's
// spare static TLS could not load them.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include <elf.h>

#include "support/file_bytes.h"

namespace {

// The DT_FLAGS of a 64-bit ELF file's dynamic section (0 without one); none
// when the file is no such file.
std::optional<Elf64_Xword> dynamicFlags(const std::string& path) {
    const std::string bytes = test_support::fileBytes(path);
    Elf64_Ehdr header{};
    if (bytes.size() < sizeof header) return std::nullopt;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) {
        return std::nullopt;
    }
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        const std::size_t at = header.e_phoff + std::size_t{i} * header.e_phentsize;
        if (at + sizeof segment > bytes.size()) return std::nullopt;
        std::memcpy(&segment, bytes.data() + at, sizeof segment);
        if (segment.p_type != PT_DYNAMIC) continue;
        for (std::size_t entry = segment.p_offset; entry + sizeof(Elf64_Dyn) <= segment.p_offset + segment.p_filesz &&
                                                   entry + sizeof(Elf64_Dyn) <= bytes.size();
             entry += sizeof(Elf64_Dyn)) {
            Elf64_Dyn dynamic{};
            std::memcpy(&dynamic, bytes.data() + entry, sizeof dynamic);
            if (dynamic.d_tag == DT_NULL) break;
            if (dynamic.d_tag == DT_FLAGS) return dynamic.d_un.d_val;
        }
        return 0;
    }
    return std::nullopt;
}

TEST(LoadedFiles, NeitherTheModuleNorItsObjectLibraryAsksForStaticTls) {
    for (const char* path : {TVQ_MODULE_PATH, TVQ_BINARY_DIR "/" TVQ_OBJECT_LIBRARY}) {
        SCOPED_TRACE(path);
        const std::optional<Elf64_Xword> flags = dynamicFlags(path);
        ASSERT_TRUE(flags.has_value()) << "not a 64-bit ELF file with a dynamic section";
        EXPECT_EQ(*flags & DF_STATIC_TLS, 0u) << "asks for static TLS";
    }
}

}  // namespace
