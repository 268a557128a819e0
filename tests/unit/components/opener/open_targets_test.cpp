/*
 * Pins down how a target text becomes the URI given to the desktop, and how items map to the
 * folders that contain them. URLs pass through byte for byte, absolute paths become encoded file
 * URIs, and anything else is refused with a message naming the target.
 */
#include "components/opener/open_targets.hpp"

#include <gtest/gtest.h>

namespace capsule::components::opener {
namespace {

namespace fs = std::filesystem;

TEST(OpenerTargets, UrlsGoAsTheyAreAndPathsAsFileUris) {
  EXPECT_EQ(*target_uri("https://a.example/?q=$(rm -rf ~)&x='1' \"2\""),
            "https://a.example/?q=$(rm -rf ~)&x='1' \"2\"");
  EXPECT_EQ(*target_uri("mailto:-rf@example.com"), "mailto:-rf@example.com");
  EXPECT_EQ(*target_uri("x-my+app.1:go"), "x-my+app.1:go");
  EXPECT_EQ(*target_uri("/home/u/My Files/a;b.txt"), "file:///home/u/My%20Files/a%3Bb.txt");
  EXPECT_EQ(*target_uri("/srv/-rf"), "file:///srv/-rf");
}

TEST(OpenerTargets, RefusesTargetsThatWouldNotReachTheProgramAsThemselves) {
  // The explicit length of 4 keeps the NUL inside the string; a plain literal would end at "/a".
  // "1http" starts with a digit and "a b" contains a space, so neither counts as a scheme.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--help", "refusing to open --help: it reads as an option"},
      {"-rf", "refusing to open -rf: it reads as an option"},
      {std::string("/a\0b", 4),
       "refusing to open " + std::string("/a\0b", 4) + ": it contains a NUL character"},
      {"", "nothing to open"},
      {"relative/file.txt",
       "refusing to open relative/file.txt: it is neither a URL nor an absolute path"},
      {":nothing", "refusing to open :nothing: it is neither a URL nor an absolute path"},
      {"1http://a", "refusing to open 1http://a: it is neither a URL nor an absolute path"},
      {"a b:c", "refusing to open a b:c: it is neither a URL nor an absolute path"},
  };
  for (const auto& [target, message] : cases) {
    const auto uri = target_uri(target);
    ASSERT_FALSE(uri.ok()) << target;
    EXPECT_EQ(uri.error().message, message);
  }
}

TEST(OpenerTargets, FileUrisEncodeEverythingButUnreservedBytesAndSlashes) {
  EXPECT_EQ(file_uri("/a-b_c.d~e/F9"), "file:///a-b_c.d~e/F9");
  EXPECT_EQ(file_uri("/x:y?z#w&v=u"), "file:///x%3Ay%3Fz%23w%26v%3Du");
  EXPECT_EQ(file_uri("/srv/x y,z%.pdf"), "file:///srv/x%20y%2Cz%25.pdf");
  // Encoding works on bytes: each of the two characters gives three escapes, and 0xff, which is
  // not valid UTF-8, still becomes %FF.
  EXPECT_EQ(file_uri("/云舟/\xff"), "file:///%E4%BA%91%E8%88%9F/%FF");
}

TEST(OpenerTargets, ContainingFoldersComeOnceInItemOrder) {
  // /b/3 repeats /b and is dropped. The root counts as its own folder, so "/" gives "/" and "/a"
  // adds nothing new.
  EXPECT_EQ(containing_folders({"/b/1", "/a/2", "/b/3", "/", "/a"}),
            (std::vector<fs::path>{"/b", "/a", "/"}));
}

}  // namespace
}  // namespace capsule::components::opener
