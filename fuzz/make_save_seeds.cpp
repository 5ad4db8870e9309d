// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seeds for fuzz_saves into the folder given: the saves real
// engines wrote (the tests' fixtures), a GZDoom save (a zip, by libzip) and
// its info.json alone, so that the fuzzer starts from every format it reads.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <zip.h>

namespace {

const std::string kInfo = R"({"Software": "GZDoom", "Save Version": 4560, "Title": "Blue key run",)"
                          R"( "Current Map": "MAP07"})";

bool Write(const std::string& Path, const std::string& Bytes) {
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out << Bytes;
    return static_cast<bool>(out);
}

bool MakeZds(const std::string& Path) {
    std::remove(Path.c_str());
    int error = 0;
    zip_t* archive = zip_open(Path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        return false;
    }
    zip_source_t* source = zip_source_buffer(archive, kInfo.data(), kInfo.size(), 0);
    if (source == nullptr || zip_file_add(archive, "info.json", source, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_save_seeds CORPUS-FOLDER\n");
        return 2;
    }
    const std::filesystem::path corpus = argv[1];
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(KB_SOURCE_DIR "/tests/saves/data", error)) {
        std::filesystem::copy_file(entry.path(), corpus / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            return 1;
        }
    }
    if (error || !MakeZds((corpus / "save0001.zds").string()) ||
        !Write((corpus / "info.json").string(), kInfo)) {
        return 1;
    }
    return 0;
}
