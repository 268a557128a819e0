#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/appkit/context_menu.hpp"

namespace capsule::appkit_test {
namespace {

using platform::appkit::ContextMenuItem;
using platform::appkit::kept_context_menu_items;

ContextMenuItem item(const std::string& name) { return {"WKMenuItemIdentifier" + name}; }
const ContextMenuItem kSeparator{"", true};

TEST(ContextMenu, ItemsThatOpenWindowsOrSaveFilesGoWithTheSeparatorsTheyStrand) {
  struct Case {
    std::vector<ContextMenuItem> menu;
    std::vector<bool> kept;
  };
  const Case cases[] = {
      {{}, {}},
      {{item("OpenLinkInNewWindow"), item("DownloadLinkedFile"), item("OpenImageInNewWindow"),
        item("DownloadImage"), item("OpenFrameInNewWindow"), item("OpenMediaInNewWindow"),
        item("DownloadMedia"), item("Copy")},
       {false, false, false, false, false, false, false, true}},
      // An item without an identifier (the page's own, or an inspector's) stays.
      {{{""}, item("Reload")}, {true, true}},
      {{kSeparator, item("Copy"), kSeparator, kSeparator, item("Reload"), kSeparator},
       {false, true, false, true, true, false}},
      {{item("Copy"), kSeparator, item("DownloadImage"), kSeparator, item("Reload")},
       {true, false, false, true, true}},
      {{item("OpenLinkInNewWindow"), kSeparator, item("Copy"), kSeparator, item("DownloadImage")},
       {false, false, true, false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(kept_context_menu_items(c.menu), c.kept);
}

}  // namespace
}  // namespace capsule::appkit_test
