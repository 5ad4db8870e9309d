// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seeds for fuzz_titles into the folder given: each kind of text
// lump as plain text, WADs holding them (by our own WAD writer) and a pk3
// (by libzip), so that the fuzzer starts from every format it reads; and
// hostile pk3s that once cost minutes: entries that fail their checksum
// after 4 MiB, thousands of entries at one local header, includes of a
// 4 MiB lump from 64 lumps.

#include "HostileZip.h"
#include "SeedZip.h"
#include "launch/WriteFile.h"
#include "text/AsciiText.h"
#include "wad/clsWad.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::vector<std::pair<std::string, std::string>> kLumps = {
    {"UMAPINFO", "MAP MAP01 { levelname = \"Gate\" next = \"MAP02\" }\n"},
    {"ZMAPINFO", "include INFO2\nmap MAP01 lookup HUSTR_1 { next = \"MAP02\" }\n"
                 "map MAP02 \"Two\" { }\ndefaultmap { sky1 = \"SKY1\" }\n"},
    {"MAPINFO", "; old style\nmap 1 \"WINNOWING HALL\"\nwarptrans 1\nnext 2\n"},
    {"EMAPINFO", "[MAP01]\nlevelname = Base Camp\n[E1M1]\nlevelname = \"Quoted\"\n"},
    {"DEHACKED", "Patch File for DeHackEd v3.0\nText 17 4\nlevel 1: entrywayGate\n"
                 "[STRINGS]\nHUSTR_1 = MAP01: One\nHUSTR_E1M1 = C1M1: Outer \\\n Prison\n"
                 "Thing 1 (Zombieman)\nHit points = 20\n"},
    {"LANGUAGE", "[enu default]\nHUSTR_1 = \"level 1: \" \"the gate\";\n[fr]\nHUSTR_1 = \"x\";\n"},
};

bool MakeWad(const std::string& path) {
    kb::clsWad wad;
    std::string type = "PWAD";
    if (!wad.CreateWad(path, type)) {
        return false;
    }
    wad.AddLump("MAP01", {});
    wad.AddLump("TEXTMAP", std::vector<std::uint8_t>{'x'});
    wad.AddLump("ENDMAP", {});
    for (const auto& [name, text] : kLumps) {
        wad.AddLump(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    wad.AddLump("INFO2", std::vector<std::uint8_t>{'m', 'a', 'p', ' ', '3', ' ', '"', 'T', '"'});
    return wad.WriteDirectory();
}

bool MakePk3(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> entries = {
        {"maps/map01.wad", "PWAD"},
        {"maps/e1m2.wad", "PWAD"},
        {"mapinfo/more.txt", "map MAP03 \"T\""}};
    for (const auto& [name, text] : kLumps) {
        entries.emplace_back(kb::AsciiLower(name) + ".txt", text);
    }
    return kb::fuzz::WriteSeedZip(path, entries);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_title_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;
    for (const auto& [name, text] : kLumps) {
        ok = !kb::WriteWholeFile(folder + "/" + name, text, 0644) && ok;
    }
    ok = MakeWad(folder + "/titles.wad") && ok;
    ok = MakePk3(folder + "/titles.pk3") && ok;
    constexpr std::size_t kBig = (4 << 20) - 1;
    // Kept small enough to fuzz quickly: 4,096 entries at one header show
    // what 65,535 do.
    const std::pair<const char*, std::string> hostile[] = {
        {"crc.pk3", kb::test::CrcFailingPk3(16, kBig)},
        {"crc-small.pk3", kb::test::CrcFailingPk3(100, 100)},
        {"one-header.pk3", kb::test::OneHeaderPk3(4096, kBig, kb::test::HostileZip::kBadCrc)},
        {"includes.pk3", kb::test::IncludingPk3(kBig)},
    };
    for (const auto& [name, bytes] : hostile) {
        ok = !kb::WriteWholeFile(folder + "/" + name, bytes, 0644) && ok;
    }
    return ok ? 0 : 1;
}
