// Reads arbitrary text as a settings file, writes the tree back and reads
// that again: no input may crash the reader or the writer, or make them
// allocate without bound. (The written text need not read back the same:
// keys read from text may hold characters, or be empty in ways, that the
// format cannot write back faithfully.)

#include "settings/clsConfiguration.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kb::clsConfiguration tree;
    if (tree.InputConfiguration(std::string_view(reinterpret_cast<const char*>(data), size))) {
        return 0; // a duplicate key: refused, nothing to write
    }
    // Without whitespace the output stays linear in the input, however deep
    // the nesting.
    const std::string written = tree.OutputConfiguration("\r\n", false);
    kb::clsConfiguration again;
    (void)again.InputConfiguration(written);
    (void)again.OutputConfiguration("\r\n", false);
    (void)kb::CopyNode(*again.Root());
    return 0;
}
