#pragma once

// A big synthetic WAD for the benchmarks: a PWAD of the given number of
// lumps, most of them empty fillers, with a map (marker, THINGS and nine map
// lumps) every thousand lumps so that the map scans find something.

#include <cstdint>
#include <string>

namespace kb::bench {

// The file's bytes.
std::string SyntheticWad(std::int32_t lumps);
// Writes SyntheticWad(lumps) to path; false when it cannot.
bool WriteSyntheticWad(const std::string& path, std::int32_t lumps);

} // namespace kb::bench
