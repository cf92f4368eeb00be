#pragma once
#include <string>

namespace engine {

// The length in seconds that an MP4 (ISO/QuickTime) file declares in its movie header ("moov" /
// "mvhd"), read from the boxes alone: the player needs no decoder to know when a clip ends. 0 when
// the file cannot be read as such a container or declares no length.
double clipDuration(const std::string& fullPath);

}  // namespace engine
