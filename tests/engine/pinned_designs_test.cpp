// The report is reproducible to the last printed digit only as long as the
// arithmetic of the design is carried out in exactly the same order. These
// designs pin the result bit for bit: the iteration count, the deviation and
// every coefficient. The first three are the reference runs whose printed
// listings are checked elsewhere; the other two take paths those runs do
// not. A change here means the order of operations changed: check the
// reference listings before accepting new values.

#include <gtest/gtest.h>

#include <vector>

#include "engine/design.hpp"
#include "problem_builder.hpp"

namespace morvane {
namespace {

using testing::make_problem;

struct PinnedDesign {
  const char* name;
  DesignProblem problem;
  int iterations;
  double deviation;
  std::vector<double> c;
};

std::vector<PinnedDesign> pinned_designs() {
  return {
      {"lowpass 24, whole range",
       make_problem(kMultibandFilter, 24, {{0.0, 0.08, 1.0, 1.0}, {0.16, 0.5, 0.0, 1.0}}),
       5,
       0x1.976cebf49c454p-7,
       {0x1.ba3f5b83bfecep-9, 0x1.e97f80e3af33ep-7, 0x1.5a563a07a3258p-7, 0x1.4d1ee28c803cep-9,
        -0x1.04ff3615cc145p-6, -0x1.173a238af4ad1p-5, -0x1.383706710c133p-5, -0x1.df5e662990b8p-7,
        0x1.4869d93c133f4p-5, 0x1.d8b523585ce27p-4, 0x1.82103a30a4404p-3, 0x1.de4d653396f8cp-3}},
      {"Hilbert transformer 20, change of variable",
       make_problem(kHilbertTransformer, 20, {{0.05, 0.2, 1.0, 1.0}, {0.3, 0.45, 1.0, 1.0}}),
       3,
       0x1.18764838e7227p-6,
       {0x1.917300c310f84p-6, 0x1.69a30d8c15594p-7, 0x1.47f27ab0ea6dcp-6, 0x1.164187d5ff962p-6,
        0x1.e54c8f1eafb0ap-5, 0x1.a3ac01b178018p-5, 0x1.4816b0e7b22ccp-4, 0x1.965c50932c64cp-4,
        0x1.d4d00cc2f91eap-3, 0x1.43395c9006fc2p-1}},
      {"differentiator 20",
       make_problem(kDifferentiator, 20, {{0.0, 0.3, 1.0, 1.0}, {0.35, 0.5, 0.0, 1.0}}),
       5,
       0x1.8c0d48bb57e52p-5,
       {0x1.087784d383f6cp-11, -0x1.3f24269e41d16p-7, 0x1.235572bc22c81p-6, -0x1.58a7dc6d033f3p-7,
        -0x1.c2e747a933b5p-8, 0x1.66daaa94cceddp-6, -0x1.c7bc1960b4b8cp-7, -0x1.949a5cd75610ap-6,
        0x1.1f18351dd245fp-4, 0x1.103e9c23f6798p-4}},
      // A low-end search that finds no candidate leaves m1 as the sweep left
      // it; raising m1 to the low-end reference anyway takes 8 iterations.
      {"four bands 18",
       make_problem(kMultibandFilter, 18,
                    {{0.0125, 0.0325, 1.0, 2.0},
                     {0.0625, 0.0925, 0.0, 1.0},
                     {0.1125, 0.1325, 1.0, 1.0},
                     {0.1575, 0.5, 0.0, 3.0}}),
       6,
       0x1.d8b3835411951p-2,
       {0x1.9bbe825f4da5ap-4, 0x1.5cf47337f232ep-5, 0x1.b9be22055b534p-6, 0x1.b8322210dc88p-8,
        0x1.7bb4aa6c6ecp-10, 0x1.9e57d54a7264p-6, 0x1.396f5e4bccd84p-4, 0x1.15bd23dd77989p-3,
        0x1.66290842edd63p-3}},
      // A sample node falls within the tolerance of an extremal abscissa and
      // takes the extremal's value instead of an interpolated one.
      {"differentiator 9",
       make_problem(kDifferentiator, 9, {{0.0925, 0.14, 0.0, 1.0}, {0.1925, 0.225, 1.0, 1.0}}),
       4,
       0x1.145f8fd69efdcp-5,
       {0x1.63684cedac08fp-4, -0x1.40780288e0d6ap-2, 0x1.941fac0fd3c2dp-2, -0x1.f3eafbd842e28p-3}},
  };
}

TEST(PinnedDesigns, ResultsAreReproducedBitForBit) {
  for (const PinnedDesign& pinned : pinned_designs()) {
    const DesignOutcome outcome = design_filter(pinned.problem);
    ASSERT_EQ(outcome.refusal, Refusal::none) << pinned.name;
    EXPECT_EQ(outcome.exchange.ending, ExchangeEnding::converged) << pinned.name;
    EXPECT_EQ(outcome.exchange.iterations, pinned.iterations) << pinned.name;
    EXPECT_EQ(outcome.exchange.deviation, pinned.deviation) << pinned.name;
    ASSERT_EQ(static_cast<std::size_t>(outcome.symmetry.term_count), pinned.c.size())
        << pinned.name;
    for (std::size_t j = 0; j < pinned.c.size(); ++j) {
      EXPECT_EQ(outcome.c(static_cast<int>(j) + 1), pinned.c[j])
          << pinned.name << " C(" << j + 1 << ")";
    }
  }
}

}  // namespace
}  // namespace morvane
