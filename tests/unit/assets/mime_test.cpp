/*
 * Table tests for choosing the MIME type of content. One function reads only the path's extension,
 * one looks only at the leading bytes, and the third combines them, with the sniffed type normally
 * winning. Each row streams its input into the failure message, so a broken row can be found
 * without a debugger.
 */
#include "assets/mime.hpp"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "assets/sniff.hpp"

namespace capsule::assets {
namespace {

using namespace std::string_literals;

// An extension that is unknown or absent gives text/html, not an error. The last dot is searched
// in the whole path, not just in the file name: "v1.2/notes" yields "2/notes", which no type
// matches, so it ends as text/html just like "README".
TEST(MimeForExtension, MapsTheTextAfterTheLastDot) {
  const struct {
    const char* path;
    const char* mime;
  } cases[] = {
      {"a.css", "text/css"},          {"a.less", "text/css"},
      {"a.sass", "text/css"},         {"a.styl", "text/css"},
      {"a.csv", "text/csv"},          {"a.html", "text/html"},
      {"a.ico", "image/vnd.microsoft.icon"},
      {"a.js", "text/javascript"},    {"a.mjs", "text/javascript"},
      {"a.json", "application/json"}, {"a.jsonld", "application/ld+json"},
      {"a.mp4", "video/mp4"},         {"a.bin", "application/octet-stream"},
      {"a.rtf", "application/rtf"},   {"a.svg", "image/svg+xml"},
      {"a.txt", "text/plain"},        {"dir/app.min.js", "text/javascript"},
      {"archive.tar.gz", "text/html"}, {"README", "text/html"},
      {"v1.2/notes", "text/html"},    {"trailing.", "text/html"},
  };
  for (const auto& c : cases) EXPECT_EQ(mime_for_extension(c.path), c.mime) << c.path;
}

// Whitespace may precede markup but not other signatures, so " %PDF-1.7" is refused. HTML tags
// match in either case, while "<?xml" must be lower case. For MP4 the box length must fit the data
// and a brand must match: 0x18 is 24 bytes, which covers the 16 bytes up to the compatible brands
// and two brands of four. There "mp41" is accepted after "iso2", but "avc1" is not.
TEST(SniffMime, RecognisesLeadingSignatures) {
  const struct {
    // A std::string, because many signatures hold zero bytes. Such rows need the s suffix, since a
    // plain literal would end at its first zero. Literals split after a hex escape, as in "\x18"
    // "ftyp", keep the following letter from being read as another hex digit.
    std::string bytes;
    // Empty when no signature matches, which leaves the fallback to the caller.
    std::optional<std::string_view> mime;
  } cases[] = {
      {"<!DOCTYPE html><html>", "text/html"},
      {" \t\r\n\f<!doctype HTML >", "text/html"},
      {"<html lang=zh>", "text/html"},
      {"<HEAD>", "text/html"},
      {"<script>x</script>", "text/html"},
      {"<iframe src>", "text/html"},
      {"<h1>Title", "text/html"},
      {"<div>", "text/html"},
      {"<font >", "text/html"},
      {"<table>", "text/html"},
      {"<a href=x>", "text/html"},
      {"<style>", "text/html"},
      {"<title>", "text/html"},
      {"<b>", "text/html"},
      {"<body>", "text/html"},
      {"<br>", "text/html"},
      {"<p>", "text/html"},
      {"<!-- note -->", "text/html"},
      // A tag needs its terminating byte.
      {"<htmlx>", std::nullopt},
      {"<html", std::nullopt},
      {"<!--x-->", std::nullopt},
      {"<!DOCTYPEhtml>", std::nullopt},
      {"<?xml version=\"1.0\"?>", "text/xml"},
      {"\n<?xml ", "text/xml"},
      {"<?XML ", std::nullopt},
      {"%PDF-1.7", "application/pdf"},
      {" %PDF-1.7", std::nullopt},
      {"#!/bin/sh\necho hi\n", "text/x-shellscript"},
      {"%!PS-Adobe-3.0", "application/postscript"},
      {"\xEF\xBB\xBFtext", "text/plain"},
      {"\xFE\xFF\0t"s, "text/plain"},
      {"\xFF\xFEt\0"s, "text/plain"},
      {"\0\0\1\0\1\0"s, "image/x-icon"},
      {"\0\0\2\0\1\0"s, "image/x-icon"},
      {"BM6\0\0\0"s, "image/bmp"},
      {"GIF87a..", "image/gif"},
      {"GIF89a..", "image/gif"},
      {"RIFF\x24\0\0\0WEBPVP8 "s, "image/webp"},
      {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, "image/png"},
      {"\xFF\xD8\xFF\xE0", "image/jpeg"},
      {"FORM\0\0\0\x10" "AIFFCOMM"s, "audio/aiff"},
      {"ID3\x04\0"s, "audio/mpeg"},
      {"OggS\0\2"s, "application/ogg"},
      {"MThd\0\0\0\6\0\1"s, "audio/midi"},
      {"RIFF\x10\0\0\0" "AVI LIST"s, "video/avi"},
      {"RIFF\x10\0\0\0WAVEfmt "s, "audio/wave"},
      {"\0\0\0\x18" "ftypmp42\0\0\0\0" "isommp42"s, "video/mp4"},
      {"\0\0\0\x18" "ftypisom\0\0\0\0" "iso2mp41"s, "video/mp4"},
      {"\0\0\0\x18" "ftypisom\0\0\0\0" "iso2avc1"s, std::nullopt},
      {"\0\0\0\x40" "ftypmp42\0\0\0\0"s, std::nullopt},  // box longer than the data
      {"\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\x82\x84webm\x42\x87"s, "video/webm"},
      {"\x1A\x45\xDF\xA3\x9F\x42\x82\x88matroska\x42\x87"s, std::nullopt},
      {"\x1F\x8B\x08\0"s, "application/x-gzip"},
      {"PK\3\4\x14\0"s, "application/zip"},
      {"Rar \x1A\x07\0\xCF"s, "application/x-rar-compressed"},
      {"", std::nullopt},
      {"plain words", std::nullopt},
      {"body { color: red }", std::nullopt},
      {"\0\0\1"s, std::nullopt},
      // Only the first 1445 bytes are looked at.
      {std::string(1000, ' ') + "<html>", "text/html"},
      {std::string(1445, ' ') + "<html>", std::nullopt},
  };
  // The last two rows pin the edge of the window: after 1445 spaces the tag starts at offset 1445,
  // the first byte that is no longer looked at.
  for (const auto& c : cases) EXPECT_EQ(sniff_mime(c.bytes), c.mime) << c.bytes;
}

// Two sniffed results do not settle the matter: XML with an .svg path, and plain text. "hello"
// with the path "notes" has neither a signature nor an extension, so it falls through to
// text/html.
TEST(ChooseMime, SniffedTypeFirstThenTheExtension) {
  const struct {
    std::string bytes;
    const char* path;
    const char* mime;
  } cases[] = {
      {"<!DOCTYPE html><html>", "style.css", "text/html"},
      {"\x89PNG\r\n\x1A\n"s, "image.txt", "image/png"},
      {"<?xml version=\"1.0\"?><rss/>", "feed.rss", "text/xml"},
      // SVG documents would sniff as XML.
      {"<?xml version=\"1.0\"?><svg/>", "logo.svg", "image/svg+xml"},
      // Plain text yields to the extension, with or without a byte-order mark.
      {"\xEF\xBB\xBF" "a,b\n", "data.csv", "text/csv"},
      {"body { color: red }", "site.css", "text/css"},
      {"hello", "notes", "text/html"},
  };
  for (const auto& c : cases) EXPECT_EQ(choose_mime(c.bytes, c.path), c.mime) << c.path;
}

}  // namespace
}  // namespace capsule::assets
