#pragma once

#include <string>
#include <vector>

#include "morvane/design.hpp"

namespace morvane::svg {

// Where the plot of a response lies in the picture, and the range of gains
// and frequencies it shows.
struct PlotFrame {
  double left = 0.0;  // the plot's rectangle, in the picture's units
  double top = 0.0;
  double width = 0.0;
  double height = 0.0;
  double db_top = 0.0;  // the gain at the top edge, and at the bottom edge
  double db_bottom = 0.0;
  double db_step = 0.0;         // between ticks of the gain axis
  double rate = 1.0;            // the sampling rate in the frequency axis' unit (1: fractions)
  double frequency_step = 0.0;  // between ticks of the frequency axis, in its unit

  // The picture's coordinates of a frequency (a fraction of the sampling
  // rate) and of a gain, which is held to the range shown: minus infinity and
  // a gain not a number lie on the bottom edge.
  double x(double frequency) const;
  double y(double db) const;
};

inline constexpr double kPictureWidth = 800.0;
inline constexpr double kPictureHeight = 500.0;

// The frame for this design and its response: gains from a little above the
// highest to well below the deepest stopband the design or its words reach.
PlotFrame plot_frame(const Design& design, const std::vector<ResponsePoint>& response);

// The picture of a designed filter: the magnitude response in dB of the
// design and of its 16-bit words over 0 to half the sampling rate
// (dense_response()), the bands shaded, each band's deviation as dashed
// limits, axes, a legend and a title. A self-contained SVG 1.1 document.
std::string response_svg(const Design& design);

}  // namespace morvane::svg
