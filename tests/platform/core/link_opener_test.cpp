/*
 * Runs a table of addresses through isOpenableLink and through a RecordingLinkOpener and requires
 * the same verdict from both. One opener serves all rows, so its record at the end must hold
 * exactly the accepted addresses, in table order.
 */
#include <gtest/gtest.h>

#include "platform/services/LinkOpener.h"

namespace vm {
namespace {

TEST(Links, OnlyHttpAndHttpsAddressesAreOpened) {
  struct Case {
    const char* url;
    bool openable;
  };
  const std::vector<Case> cases = {
      {"https://play.example.com/store/apps/details?id=1", true},
      {"http://example.com", true},
      {"HTTPS://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=1", false},
      {"https://", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {"-https://example.com", false},
      {"", false},
  };
  RecordingLinkOpener opener;
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    EXPECT_EQ(isOpenableLink(c.url), c.openable) << c.url;
    EXPECT_EQ(opener.open(c.url), c.openable) << c.url;
    // Refused addresses stay out of the list, so an opener that recorded before checking would
    // fail the last comparison.
    if (c.openable) expected.push_back(c.url);
  }
  EXPECT_EQ(opener.opened(), expected);
}

}  // namespace
}  // namespace vm
