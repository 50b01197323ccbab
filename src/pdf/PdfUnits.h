#pragma once

namespace zorbin {

// The PDF writer's device units: positions to 1/1200 inch, from the top left corner of the
// printable area (inside the margins).
inline constexpr int PdfResolution = 1200;
inline constexpr double UnitsPerPoint = PdfResolution / 72.0;
inline constexpr double UnitsPerMillimetre = PdfResolution / 25.4;
inline constexpr double PdfMarginMillimetres = 10; // on every side of every page

} // namespace zorbin
