#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "kit/mkdist/description.h"

namespace mkdist {

// Where the sources of a description are found.
struct BuildPlaces {
  std::filesystem::path description_folder;  // relative sources start here
  std::filesystem::path programs_folder;     // the suite's built programs
};

// The text of a DOS text file made from a host text: every line ended by CR LF.
std::string dos_text(std::string_view host_text);
// LINE with every byte turned by the installer's rotation.
std::string scrambled(std::string_view line);

// Builds the disks of DESCRIPTION as OUTPUT/disk1, OUTPUT/disk2, ... Everything is made in a
// new folder beside OUTPUT and put in OUTPUT's place only when it is complete, so a failed
// build leaves an earlier OUTPUT as it was. The error with the description line it concerns
// (0 for none), or none when built.
std::optional<DescriptionError> build_distribution(const Description& description,
                                                   const BuildPlaces& places,
                                                   const std::filesystem::path& output);

}  // namespace mkdist
