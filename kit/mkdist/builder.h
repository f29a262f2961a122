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

// The file in the root of every distribution that mkdist builds; a rebuild replaces only a
// folder that holds it (or an empty one).
inline constexpr std::string_view built_mark_name = ".mkdist";

// Builds the disks of DESCRIPTION as OUTPUT/disk1, OUTPUT/disk2, ... Everything is made in a
// new folder beside OUTPUT and put in OUTPUT's place only when it is complete, so a failed
// build leaves an earlier OUTPUT as it was. An OUTPUT that mkdist did not make, or that holds
// the description, is refused and left alone. Programs are placed without their symbols, and a
// disk with a medium must fit it. The error with the description line it concerns
// (0 for none), or none when built.
// Whether a disk must fit the medium it declares; programs built with instrumentation are too
// big for any floppy, and their tests still need the disks.
enum class MediumFit { required, not_required };

std::optional<DescriptionError> build_distribution(const Description& description,
                                                   const BuildPlaces& places,
                                                   const std::filesystem::path& output,
                                                   MediumFit fit = MediumFit::required);

}  // namespace mkdist
