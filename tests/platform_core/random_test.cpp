#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>

#include "platform/platform.h"

namespace {
// rand_int_range over the generator's whole span of states returns the
// state's rank, so the raw sequence can be checked against the standard
// library's copy of the same generator.
constexpr int kTopRank = 2147483645;

TEST(Random, FollowsTheMinimalStandardSequence) {
  seed_random(1);
  std::minstd_rand reference(1);
  for (int i = 0; i < 10000; ++i) ASSERT_EQ(static_cast<unsigned>(rand_int_range(0, kTopRank)) + 1u, reference()) << i;
}

TEST(Random, SameSeedSameSequence) {
  seed_random(987654);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(rand_int_range(-1000, 1000));
  seed_random(987654);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(rand_int_range(-1000, 1000), first[static_cast<std::size_t>(i)]);
}

TEST(Random, SeedZeroIsMappedToAWorkingSeed) {
  seed_random(0);
  std::set<int> seen;
  for (int i = 0; i < 100; ++i) seen.insert(rand_int_range(0, kTopRank));
  EXPECT_GT(seen.size(), 90u);
  seed_random(2147483647);  // reduces to 0 as well
  std::set<int> seen2;
  for (int i = 0; i < 100; ++i) seen2.insert(rand_int_range(0, kTopRank));
  EXPECT_GT(seen2.size(), 90u);
}

TEST(Random, NegativeSeedsWork) {
  seed_random(-5);
  std::minstd_rand reference(2147483647u - 5u);  // the seed's residue
  for (int i = 0; i < 100; ++i) ASSERT_EQ(static_cast<unsigned>(rand_int_range(0, kTopRank)) + 1u, reference());
  seed_random(INT_MIN);
  std::set<int> seen;
  for (int i = 0; i < 100; ++i) seen.insert(rand_int_range(0, 1000000));
  EXPECT_GT(seen.size(), 90u);
}

struct RangeCase {
  int a, b;
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.a << ".." << c.b; }
class RandIntRange : public ::testing::TestWithParam<RangeCase> {};
TEST_P(RandIntRange, InclusiveEitherOrderBothEndsReached) {
  const int lo = std::min(GetParam().a, GetParam().b), hi = std::max(GetParam().a, GetParam().b);
  seed_random(12345);
  bool low = false, high = false;
  for (int i = 0; i < 5000; ++i) {
    int v = rand_int_range(GetParam().a, GetParam().b);
    ASSERT_GE(v, lo);
    ASSERT_LE(v, hi);
    low |= v == lo;
    high |= v == hi;
  }
  EXPECT_TRUE(low);
  EXPECT_TRUE(high);
}
INSTANTIATE_TEST_SUITE_P(Cases, RandIntRange,
                         ::testing::Values(RangeCase{3, 7}, RangeCase{7, 3}, RangeCase{-2, 2}, RangeCase{0, 1},
                                           RangeCase{5, 5}, RangeCase{-1, -1}));

TEST(Random, FullIntRangeDoesNotOverflow) {
  seed_random(77);
  bool negative = false, positive = false;
  for (int i = 0; i < 200; ++i) {
    int v = rand_int_range(INT_MIN, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative);
  EXPECT_TRUE(positive);
}

TEST(Random, RealRangeStaysInside) {
  seed_random(4242);
  double mn = 1e9, mx = -1e9;
  for (int i = 0; i < 5000; ++i) {
    double v = rand_real_range(-2.5, 4.0);
    ASSERT_GE(v, -2.5);
    ASSERT_LE(v, 4.0);
    mn = std::min(mn, v);
    mx = std::max(mx, v);
  }
  EXPECT_LT(mn, -2.4);
  EXPECT_GT(mx, 3.9);
  double r = rand_real_range(10.0, 0.0);  // reversed bounds
  EXPECT_GE(r, 0.0);
  EXPECT_LE(r, 10.0);
}
}  // namespace
