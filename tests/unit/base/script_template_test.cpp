#include "base/script_template.hpp"

#include <gtest/gtest.h>

#include "base/fatal.hpp"

namespace capsule {
namespace {

TEST(ScriptTemplate, ReplacesEveryPlaceholderInOnePass) {
  EXPECT_EQ(fill_template("a(__TEMPLATE_x__, __TEMPLATE_y__, __TEMPLATE_x__)",
                          {{"x", "1"}, {"y", "'__TEMPLATE_x__'"}}),
            "a(1, '__TEMPLATE_x__', 1)");
  EXPECT_EQ(fill_template("{ braces } stay", {}), "{ braces } stay");
}

TEST(ScriptTemplate, MismatchesAreFaultsOfTheBuild) {
  EXPECT_THROW((void)fill_template("__TEMPLATE_missing__", {}), FatalError);
  EXPECT_THROW((void)fill_template("no placeholder", {{"unused", "1"}}), FatalError);
  EXPECT_THROW((void)fill_template("__TEMPLATE_open", {}), FatalError);
}

}  // namespace
}  // namespace capsule
