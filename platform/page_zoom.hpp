#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The page's zoom as a browser steps through it and keeps it between runs: plain rules and one
// small file, with no toolkit in them.
namespace capsule::platform {

// In percent of the page's own size.
inline constexpr int kActualSize = 100;
inline constexpr int kZoomSteps[] = {30,  50,  67,  80,  90,  100, 110,
                                     120, 133, 150, 170, 200, 240, 300};

enum class ZoomStep { in, out, actual_size };

// Where `step` takes the level `percent`, which need not be a step itself: in and out to the
// next step above or below, the last step at either end staying.
int zoomed(int percent, ZoomStep step);

// The file holds the percentage in decimal digits and a newline ("110\n"). Text that is not a
// percentage from the first step to the last is damaged: actual size.
int parse_zoom_state(std::string_view text);
std::string format_zoom_state(int percent);

// The level kept in `file`: actual size when the file is missing or damaged.
int read_zoom_state(const std::filesystem::path& file);
// Replaces the file whole (readable by the user alone), so a run that ends half-way through
// leaves the old level; returns whether the new one was kept.
bool write_zoom_state(const std::filesystem::path& file, int percent);

}  // namespace capsule::platform
