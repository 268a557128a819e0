#include <gtest/gtest.h>

#include "platform/appkit/retained.hpp"

// Counts its deallocations.
@interface CapsuleCountedObject : NSObject
@end

namespace {
int deallocated = 0;
}  // namespace

@implementation CapsuleCountedObject
- (void)dealloc {
  ++deallocated;
  [super dealloc];
}
@end

namespace capsule::appkit_test {
namespace {

using platform::appkit::Retained;

NSObject* new_object() { return [[CapsuleCountedObject alloc] init]; }

// A new object that only `held` keeps: WebKit lets go of a navigation once it ends.
NSObject* held_alone(Retained& held) {
  NSObject* object = new_object();
  held.reset(object);
  [object release];
  return object;
}

// The next navigation must not pass for the one held.
TEST(Retained, TheObjectHeldOutlivesItsOwnerAndNoLaterObjectPassesForIt) {
  deallocated = 0;
  Retained held;
  NSObject* navigation = held_alone(held);
  EXPECT_EQ(deallocated, 0);
  EXPECT_TRUE(held.is(navigation));
  for (int i = 0; i < 100; ++i) {
    NSObject* later = new_object();
    EXPECT_FALSE(held.is(later));
    [later release];
  }
  EXPECT_EQ(deallocated, 100);
}

TEST(Retained, NilIsNeverTheObjectHeld) {
  Retained held;
  EXPECT_FALSE(held.is(nil));
  held_alone(held);
  EXPECT_FALSE(held.is(nil));
}

TEST(Retained, AnObjectIsReleasedWhenAnotherTakesItsPlaceOrTheHolderGoes) {
  deallocated = 0;
  {
    Retained held;
    held_alone(held);
    NSObject* second = held_alone(held);
    EXPECT_EQ(deallocated, 1);
    held.reset(second);
    EXPECT_EQ(deallocated, 1) << "holding the same object again keeps it";
  }
  EXPECT_EQ(deallocated, 2);
}

}  // namespace
}  // namespace capsule::appkit_test
