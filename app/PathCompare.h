#pragma once

#include <string_view>

// True when two UTF-8 paths are equal without regard to letter case, so a movie that
// is already listed is not listed again under another spelling. Folds ASCII and the
// simple one-to-one case pairs of the Latin-1, Latin Extended-A, Greek and Cyrillic
// letters; bytes that are not valid UTF-8 must match exactly.
bool PathsEqualIgnoringCase(std::string_view a, std::string_view b);
