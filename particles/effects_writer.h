#pragma once
// Writes effects libraries: the data builder authors "effects.eff" with it.
// The bytes depend only on the inputs (fixed member dates, fixed order), so a
// rebuilt library is byte for byte the same.
#include <cstdint>
#include <string>
#include <vector>

struct tlArchiveMember {
    std::string name;
    std::vector<uint8_t> bytes;
};

// A zip of the members in the given order. Throws std::invalid_argument for
// a missing, overlong or repeated name and std::runtime_error when minizip
// fails.
std::vector<uint8_t> WriteZipArchive(const std::vector<tlArchiveMember>& members);

// The library: "effects.xml" holding `xml`, then the shape pictures.
std::vector<uint8_t> WriteEffectsArchive(const std::string& xml, const std::vector<tlArchiveMember>& shapes);
// The same, written safely to path (temporary file, then rename).
bool WriteEffectsFile(const std::string& path, const std::string& xml,
                      const std::vector<tlArchiveMember>& shapes);
