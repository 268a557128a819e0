/*
 * Checks that a recording opener writes its calls to a log file in the order they were made, with
 * their arguments, and that a call it cannot write down comes back as an error.
 */
#include "components/opener/testing/recording_opener.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/unit/components/opener/temp_folder.hpp"

namespace capsule::components::opener {
namespace {

TEST(RecordingOpener, AppendsOneJsonLinePerCall) {
  const testing::TempFolder folder;
  const auto log = folder / "opener.log";
  const auto opener = testing::make_recording_opener(log);
  ASSERT_TRUE(opener->open("https://a.example/", std::nullopt).ok());
  ASSERT_TRUE(opener->open("/srv/film.mkv", "vlc").ok());
  ASSERT_TRUE(opener->reveal({"/srv/a", "/srv/b"}).ok());

  std::ifstream in(log);
  std::vector<nlohmann::json> lines;
  // Each line is parsed on its own, so a record broken over two lines, or two records on one line,
  // would throw here.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  EXPECT_EQ(lines, (std::vector<nlohmann::json>{
                       {{"call", "open"}, {"target", "https://a.example/"}, {"with", nullptr}},
                       {{"call", "open"}, {"target", "/srv/film.mkv"}, {"with", "vlc"}},
                       {{"call", "reveal"}, {"paths", {"/srv/a", "/srv/b"}}}}));

  // The `missing` folder is not there, so making the opener works and its first call is what
  // fails.
  const auto unwritable = testing::make_recording_opener(folder / "missing/opener.log");
  const auto failed = unwritable->open("https://a.example/", std::nullopt);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().message,
            "failed to record the call in " + (folder / "missing/opener.log").string());
}

}  // namespace
}  // namespace capsule::components::opener
