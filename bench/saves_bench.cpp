// SPDX-License-Identifier: GPL-3.0-or-later
// Listing a folder of 1,000 saves with their descriptions and maps, as the
// saves list does: Doom-format saves (copies of the ones real engines wrote,
// the four layouts in turn) and GZDoom zips. Target: the list within 100 ms.
// The files are in the system's cache after the first round, as a folder
// the player just saved into is.
//
//     build/bench/saves_bench [--benchmark_filter=...]

#include "saves/SaveFiles.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <minizip/zip.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int kSaves = 1000;

const char* const kFixtures[] = {"chocolate-slot2.dsg", "crispy-slot2.dsg", "dsda-slot2.dsg",
                                 "woof-slot2.dsg"};

std::filesystem::path Folder(const char* Name) {
    return std::filesystem::temp_directory_path() /
           ("kestrelbay-bench-" + std::to_string(::getpid()) + "-" + Name);
}

void WriteZds(const std::string& Path) {
    const std::string info =
        R"({"Software": "GZDoom", "Title": "Blue key run", "Current Map": "MAP07"})";
    const std::string level(30000, 'x'); // the level's state, deflated
    zipFile zip = zipOpen64(Path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        std::abort();
    }
    for (const auto& [name, bytes] : {std::pair{"info.json", &info}, {"map07.json", &level}}) {
        if (zipOpenNewFileInZip64(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, 0) != ZIP_OK ||
            zipWriteInFileInZip(zip, bytes->data(), static_cast<unsigned>(bytes->size())) !=
                ZIP_OK ||
            zipCloseFileInZip(zip) != ZIP_OK) {
            std::abort();
        }
    }
    zipClose(zip, nullptr);
}

// A folder of kSaves saves, made once per run and removed at the end.
class SaveFolder {
public:
    explicit SaveFolder(bool Zds) : path_(Folder(Zds ? "zds" : "dsg")) {
        std::filesystem::create_directories(path_);
        for (int i = 0; i < kSaves; ++i) {
            if (Zds) {
                WriteZds((path_ / ("save" + std::to_string(i) + ".zds")).string());
            } else {
                std::filesystem::copy_file(std::string(KB_SOURCE_DIR) + "/tests/saves/data/" +
                                               kFixtures[i % 4],
                                           path_ / ("doomsav" + std::to_string(i) + ".dsg"));
            }
        }
    }
    ~SaveFolder() { std::filesystem::remove_all(path_); }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

void List(benchmark::State& State, bool Zds, const char* Pattern) {
    static const SaveFolder dsg(false);
    static const SaveFolder zds(true);
    const std::string folder = Zds ? zds.str() : dsg.str();
    for (auto _ : State) {
        const std::vector<kb::SaveGame> saves = kb::ListSaves(folder, Pattern);
        if (saves.size() != kSaves || !saves.front().Understood) {
            State.SkipWithError("the saves were not read");
        }
        benchmark::DoNotOptimize(saves.data());
    }
}

void ListDoomSaves(benchmark::State& State) {
    List(State, false, "doomsav*.dsg");
}
void ListGZDoomSaves(benchmark::State& State) {
    List(State, true, "*.zds");
}

BENCHMARK(ListDoomSaves)->Unit(benchmark::kMillisecond);
BENCHMARK(ListGZDoomSaves)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
