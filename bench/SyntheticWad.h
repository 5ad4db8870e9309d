// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A big synthetic WAD for the benchmarks: a PWAD of the given number of
// lumps, most of them empty fillers, with a map (marker, THINGS and nine map
// lumps) every thousand lumps so that the map scans find something. With
// mapEvery 11 the file is nothing but maps.

#include <cstdint>
#include <string>

namespace kb::bench {

// The file's bytes.
std::string SyntheticWad(std::int32_t lumps, std::int32_t mapEvery = 1000);
// Writes SyntheticWad(lumps, mapEvery) to path; false when it cannot.
bool WriteSyntheticWad(const std::string& path, std::int32_t lumps, std::int32_t mapEvery = 1000);

} // namespace kb::bench
