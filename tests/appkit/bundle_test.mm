#import <Foundation/Foundation.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/language.hpp"

// The bundle's property lists as the macOS build configures them: the templates are property
// lists already, their placeholders inside strings. Parsed by GNUstep as Foundation would.
namespace capsule::appkit_test {
namespace {

NSString* bundle_file(const std::string& name) {
  return [NSString
      stringWithUTF8String:(CAPSULE_SOURCE_DIR "/platform/appkit/bundle/" + name).c_str()];
}

std::vector<std::string> strings_of(NSArray* array) {
  std::vector<std::string> out;
  for (NSUInteger i = 0; i < [array count]; ++i)
    out.emplace_back([[array objectAtIndex:i] UTF8String]);
  return out;
}

TEST(Bundle, EachLanguageOfTheCatalogueIsALocalizationWithTheSystemsTexts) {
  NSDictionary* info = [NSDictionary dictionaryWithContentsOfFile:bundle_file("Info.plist.in")];
  ASSERT_NE(info, nil);
  EXPECT_EQ(std::string([[info objectForKey:@"CFBundleDevelopmentRegion"] UTF8String]), "en");
  std::vector<std::string> languages;
  for (const messages::Language language : messages::kAllLanguages) {
    languages.emplace_back(messages::language_tag(language));
  }
  EXPECT_EQ(strings_of([info objectForKey:@"CFBundleLocalizations"]), languages);

  const std::vector<std::string> shown = {"CFBundleDisplayName", "CFBundleName",
                                          "NSCameraUsageDescription",
                                          "NSMicrophoneUsageDescription"};
  for (const std::string& language : languages) {
    if (language == "en") continue;
    SCOPED_TRACE(language);
    NSString* text =
        [NSString stringWithContentsOfFile:bundle_file(language + ".lproj/InfoPlist.strings.in")
                                  encoding:NSUTF8StringEncoding
                                     error:nullptr];
    ASSERT_NE(text, nil);
    NSDictionary* strings = [text propertyListFromStringsFileFormat];
    ASSERT_NE(strings, nil);
    EXPECT_EQ(strings_of([[strings allKeys] sortedArrayUsingSelector:@selector(compare:)]), shown);
    for (const std::string& key : shown) {
      NSString* ns_key = [NSString stringWithUTF8String:key.c_str()];
      EXPECT_NE([info objectForKey:ns_key], nil) << key << " is not in Info.plist";
      EXPECT_GT([[strings objectForKey:ns_key] length], 0u) << key;
    }
    EXPECT_FALSE([[strings objectForKey:@"NSCameraUsageDescription"]
        isEqualToString:[info objectForKey:@"NSCameraUsageDescription"]]);
  }
}

}  // namespace
}  // namespace capsule::appkit_test
