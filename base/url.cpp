/*
 * Parses URLs into their parts and writes them back as text. `parse_url` cleans the input and
 * hands it to `Parser`, whose `run` feeds one byte at a time to the method of the current state.
 * The states share `pointer_`, `buffer_` and the `url_` being built. A state that leaves its byte
 * to the next one steps `pointer_` back, because `run` moves on after a step. Relative input takes
 * its missing parts from the base, which has to stay alive during the parse.
 */
#include "base/url.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "base/percent_encode.hpp"
#include "base/text.hpp"
#include "base/url_host.hpp"

namespace capsule {

namespace {

// Lies outside 0 to 255, the range in which `run` passes bytes, so no input byte can be taken for
// the end.
constexpr int kEof = -1;

bool is_special_scheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
         scheme == "ftp" || scheme == "file";
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

bool is_alpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
char to_lower(int c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

// Accepts "C|" as well as "C:"; `path` rewrites the first form to the second.
bool is_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && is_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && is_alpha(s[0]) && s[1] == ':';
}

// The letter must be a whole segment: "C:" and "C:/x" match, "C:x" does not.
bool starts_with_windows_drive_letter(std::string_view s) {
  return s.size() >= 2 && is_windows_drive_letter(s.substr(0, 2)) &&
         (s.size() == 2 || s[2] == '/' || s[2] == '\\' || s[2] == '?' || s[2] == '#');
}

bool is_single_dot_segment(std::string_view s) { return s == "." || ascii_iequals(s, "%2e"); }

// The parser keeps escapes as they are, so the escaped spellings of a dot have to be recognized
// here in either case.
bool is_double_dot_segment(std::string_view s) {
  return s == ".." || ascii_iequals(s, ".%2e") || ascii_iequals(s, "%2e.") ||
         ascii_iequals(s, "%2e%2e");
}

// Invalid UTF-8 is decoded first, the way the input reaches the parser as a string of scalar
// values; then leading and trailing C0 controls and spaces go, and every tab and newline.
std::string preprocess(std::string_view input) {
  // Declared out here because `input` may point into it for the rest of the function.
  std::string decoded;
  if (!is_valid_utf8(input)) {
    decoded = utf8_lossy(input);
    input = decoded;
  }
  while (!input.empty() && static_cast<unsigned char>(input.front()) <= 0x20) {
    input.remove_prefix(1);
  }
  while (!input.empty() && static_cast<unsigned char>(input.back()) <= 0x20) {
    input.remove_suffix(1);
  }
  std::string out;
  out.reserve(input.size());
  for (const char c : input) {
    if (c != '\t' && c != '\n' && c != '\r') out += c;
  }
  return out;
}

// What the parser expects next. `step` maps each value to its method, so a new state needs a case
// there.
enum class State {
  kSchemeStart,
  kScheme,
  kNoScheme,
  kSpecialRelativeOrAuthority,
  kPathOrAuthority,
  kRelative,
  kRelativeSlash,
  kSpecialAuthoritySlashes,
  kSpecialAuthorityIgnoreSlashes,
  kAuthority,
  kHost,
  kPort,
  kFile,
  kFileSlash,
  kFileHost,
  kPathStart,
  kPath,
  kOpaquePath,
  kQuery,
  kFragment,
};

// The basic URL parser without a state override. The input is UTF-8 and is walked byte by
// byte: every code point the states compare is ASCII, and percent-encoding a non-ASCII code
// point is percent-encoding each byte of its UTF-8.
class Parser {
 public:
  Parser(std::string input, const Url* base) : input_(std::move(input)), base_(base) {}

  Result<Url> run() {
    const auto end = static_cast<std::ptrdiff_t>(input_.size());
    for (;;) {
      // Without the cast, byte 0xFF could turn into -1 and read as the end of input.
      const int c = pointer_ < end ? static_cast<unsigned char>(input_[pointer_]) : kEof;
      if (!step(c)) return make_error(std::move(error_));
      if (pointer_ >= end) return std::move(url_);
      ++pointer_;
    }
  }

 private:
  // Each state consumes the code point `c` at `pointer_` (kEof past the end) and returns false
  // with `error_` set when the input is no URL.
  bool step(int c) {
    switch (state_) {
      case State::kSchemeStart: return scheme_start(c);
      case State::kScheme: return scheme(c);
      case State::kNoScheme: return no_scheme(c);
      case State::kSpecialRelativeOrAuthority: return special_relative_or_authority(c);
      case State::kPathOrAuthority: return path_or_authority(c);
      case State::kRelative: return relative(c);
      case State::kRelativeSlash: return relative_slash(c);
      case State::kSpecialAuthoritySlashes: return special_authority_slashes(c);
      case State::kSpecialAuthorityIgnoreSlashes: return special_authority_ignore_slashes(c);
      case State::kAuthority: return authority(c);
      case State::kHost: return host(c);
      case State::kPort: return port(c);
      case State::kFile: return file(c);
      case State::kFileSlash: return file_slash(c);
      case State::kFileHost: return file_host(c);
      case State::kPathStart: return path_start(c);
      case State::kPath: return path(c);
      case State::kOpaquePath: return opaque_path(c);
      case State::kQuery: return query(c);
      case State::kFragment: return fragment(c);
    }
    return fail("unknown parser state");
  }

  bool scheme_start(int c) {
    if (is_alpha(c)) {
      buffer_ += to_lower(c);
      state_ = State::kScheme;
    } else {
      state_ = State::kNoScheme;
      --pointer_;
    }
    return true;
  }

  bool scheme(int c) {
    if (is_alpha(c) || is_digit(c) || c == '+' || c == '-' || c == '.') {
      buffer_ += to_lower(c);
    } else if (c == ':') {
      // The exchange also empties the buffer, which the later states expect to find empty.
      set_scheme(std::exchange(buffer_, {}));
      if (url_.scheme == "file") {
        state_ = State::kFile;
      } else if (special_ && base_ != nullptr && base_->scheme == url_.scheme) {
        state_ = State::kSpecialRelativeOrAuthority;
      } else if (special_) {
        state_ = State::kSpecialAuthoritySlashes;
      } else if (remaining().starts_with('/')) {
        state_ = State::kPathOrAuthority;
        // Takes the slash along with the colon, so the next state starts on the byte after it.
        ++pointer_;
      } else {
        // The one element has to exist, since `opaque_path` appends to `path.front()`.
        url_.path = {""};
        url_.opaque_path = true;
        state_ = State::kOpaquePath;
      }
    } else {
      // No scheme after all: start over as a relative URL.
      buffer_.clear();
      state_ = State::kNoScheme;
      // The increment in `run` brings this back to 0. For "a/b", the '/' shows that "a" was no
      // scheme, and reading starts again at the "a".
      pointer_ = -1;
    }
    return true;
  }

  bool no_scheme(int c) {
    if (base_ == nullptr) return fail("relative URL without a base");
    if (base_->opaque_path && c != '#') {
      return fail("relative URL against a base URL with an opaque path");
    }
    if (base_->opaque_path) {
      // `c` is '#' here and is used up, so there is no step back: only a fragment can be added to
      // such a base.
      set_scheme(base_->scheme);
      url_.path = base_->path;
      url_.opaque_path = true;
      url_.query = base_->query;
      url_.fragment = "";
      state_ = State::kFragment;
    } else {
      state_ = base_->scheme == "file" ? State::kFile : State::kRelative;
      --pointer_;
    }
    return true;
  }

  bool special_relative_or_authority(int c) {
    if (c == '/' && remaining().starts_with('/')) {
      state_ = State::kSpecialAuthorityIgnoreSlashes;
      ++pointer_;
    } else {
      state_ = State::kRelative;
      --pointer_;
    }
    return true;
  }

  bool path_or_authority(int c) {
    if (c == '/') {
      state_ = State::kAuthority;
    } else {
      state_ = State::kPath;
      --pointer_;
    }
    return true;
  }

  bool relative(int c) {
    // `base_` is not null: `scheme` and `no_scheme` check it before they choose a state that leads
    // here.
    set_scheme(base_->scheme);
    if (c == '/' || (special_ && c == '\\')) {
      state_ = State::kRelativeSlash;
      return true;
    }
    copy_authority_from_base();
    url_.path = base_->path;
    url_.query = base_->query;
    if (c == '?') {
      start_query();
    } else if (c == '#') {
      start_fragment();
    } else if (c != kEof) {
      // A path in the input drops the base's query and last segment: "c" against "/a/b?q" gives
      // "/a/c". Empty input keeps both path and query.
      url_.query.reset();
      shorten_path();
      state_ = State::kPath;
      --pointer_;
    }
    return true;
  }

  bool relative_slash(int c) {
    if (special_ && (c == '/' || c == '\\')) {
      state_ = State::kSpecialAuthorityIgnoreSlashes;
    } else if (c == '/') {
      state_ = State::kAuthority;
    } else {
      // `url_.path` is still empty, so "/x" replaces the base's whole path and keeps only its
      // authority.
      copy_authority_from_base();
      state_ = State::kPath;
      --pointer_;
    }
    return true;
  }

  bool special_authority_slashes(int c) {
    state_ = State::kSpecialAuthorityIgnoreSlashes;
    if (c == '/' && remaining().starts_with('/')) {
      ++pointer_;
    } else {
      --pointer_;
    }
    return true;
  }

  bool special_authority_ignore_slashes(int c) {
    if (c != '/' && c != '\\') {
      state_ = State::kAuthority;
      --pointer_;
    }
    return true;
  }

  bool authority(int c) {
    if (c == '@') {
      // An earlier '@' turns out to belong to the credentials. "a@b@h" first yields the username
      // "a", then appends "%40b", and leaves "h" as the host.
      if (at_sign_seen_) buffer_.insert(0, "%40");
      at_sign_seen_ = true;
      for (const char byte : buffer_) {
        // Only the first ':' splits: "u:p:q@h" gives the username "u" and the password "p%3Aq".
        if (byte == ':' && !password_token_seen_) {
          password_token_seen_ = true;
          continue;
        }
        append_percent_encoded(password_token_seen_ ? url_.password : url_.username, byte,
                               PercentEncodeSet::kUserinfo);
      }
      buffer_.clear();
    } else if (ends_authority(c)) {
      if (at_sign_seen_ && buffer_.empty()) return fail("URL has credentials but no host");
      pointer_ -= static_cast<std::ptrdiff_t>(buffer_.size()) + 1;
      buffer_.clear();
      state_ = State::kHost;
    } else {
      buffer_ += static_cast<char>(c);
    }
    return true;
  }

  bool host(int c) {
    // Inside brackets a colon is part of an IPv6 address, as in "[::1]".
    if (c == ':' && !inside_brackets_) {
      if (buffer_.empty()) return fail("URL has a port but no host");
      if (!take_host(std::exchange(buffer_, {}))) return false;
      state_ = State::kPort;
    } else if (ends_authority(c)) {
      --pointer_;
      if (special_ && buffer_.empty()) return fail("URL has no host");
      if (!take_host(std::exchange(buffer_, {}))) return false;
      state_ = State::kPathStart;
    } else {
      if (c == '[') inside_brackets_ = true;
      if (c == ']') inside_brackets_ = false;
      buffer_ += static_cast<char>(c);
    }
    return true;
  }

  bool port(int c) {
    if (is_digit(c)) {
      buffer_ += static_cast<char>(c);
      return true;
    }
    if (!ends_authority(c)) return fail("URL has an invalid port");
    if (!buffer_.empty()) {
      unsigned value = 0;
      for (const char digit : buffer_) {
        value = value * 10 + static_cast<unsigned>(digit - '0');
        // Checked after each digit, so `value` never exceeds 655359 and a long run of digits
        // cannot overflow it.
        if (value > 65535) return fail("URL has a port out of range (above 65535)");
      }
      if (default_port(url_.scheme) == value) {
        url_.port.reset();
      } else {
        url_.port = static_cast<std::uint16_t>(value);
      }
      buffer_.clear();
    }
    state_ = State::kPathStart;
    --pointer_;
    return true;
  }

  bool file(int c) {
    set_scheme("file");
    // Set even when empty, because `href` writes the "//" only when there is a host.
    url_.host = "";
    if (c == '/' || c == '\\') {
      state_ = State::kFileSlash;
      return true;
    }
    if (base_ == nullptr || base_->scheme != "file") {
      state_ = State::kPath;
      --pointer_;
      return true;
    }
    url_.host = base_->host;
    url_.path = base_->path;
    url_.query = base_->query;
    if (c == '?') {
      start_query();
    } else if (c == '#') {
      start_fragment();
    } else if (c != kEof) {
      url_.query.reset();
      if (starts_with_windows_drive_letter(from_pointer())) {
        url_.path.clear();
      } else {
        shorten_path();
      }
      state_ = State::kPath;
      --pointer_;
    }
    return true;
  }

  bool file_slash(int c) {
    if (c == '/' || c == '\\') {
      state_ = State::kFileHost;
      return true;
    }
    if (base_ != nullptr && base_->scheme == "file") {
      url_.host = base_->host;
      if (!starts_with_windows_drive_letter(from_pointer()) && !base_->path.empty() &&
          is_normalized_windows_drive_letter(base_->path.front())) {
        url_.path.push_back(base_->path.front());
      }
    }
    state_ = State::kPath;
    --pointer_;
    return true;
  }

  bool file_host(int c) {
    if (c != kEof && c != '/' && c != '\\' && c != '?' && c != '#') {
      buffer_ += static_cast<char>(c);
      return true;
    }
    --pointer_;
    if (is_windows_drive_letter(buffer_)) {
      // "file://C:/" names a drive, not a host: the buffer becomes the first path segment.
      state_ = State::kPath;
    } else if (buffer_.empty()) {
      url_.host = "";
      state_ = State::kPathStart;
    } else {
      if (!take_host(std::exchange(buffer_, {}))) return false;
      if (url_.host == "localhost") url_.host = "";
      state_ = State::kPathStart;
    }
    return true;
  }

  bool path_start(int c) {
    if (special_) {
      state_ = State::kPath;
      if (c != '/' && c != '\\') --pointer_;
    } else if (c == '?') {
      start_query();
    } else if (c == '#') {
      start_fragment();
    } else if (c != kEof) {
      state_ = State::kPath;
      if (c != '/') --pointer_;
    }
    return true;
  }

  bool path(int c) {
    const bool slash = c == '/' || (special_ && c == '\\');
    if (c != kEof && !slash && c != '?' && c != '#') {
      // Encoded while it is gathered. A '%' stays as it is, so the dot tests below still recognize
      // "%2e".
      append_percent_encoded(buffer_, static_cast<char>(c), PercentEncodeSet::kPath);
      return true;
    }
    if (is_double_dot_segment(buffer_)) {
      shorten_path();
      // With no slash after it, ".." leaves an empty last segment: "/a/b/.." becomes "/a/", while
      // "/a/b/../c" becomes "/a/c".
      if (!slash) url_.path.emplace_back();
    } else if (is_single_dot_segment(buffer_)) {
      if (!slash) url_.path.emplace_back();
    } else {
      if (url_.scheme == "file" && url_.path.empty() && is_windows_drive_letter(buffer_)) {
        // Normalized so that `shorten_path` and later parses against this URL recognize the drive.
        buffer_[1] = ':';
      }
      url_.path.push_back(std::move(buffer_));
    }
    // The dot branches leave their text in the buffer, and a moved-from string has no specified
    // value; the next segment needs it empty.
    buffer_.clear();
    if (c == '?') start_query();
    if (c == '#') start_fragment();
    return true;
  }

  bool opaque_path(int c) {
    if (c == '?') {
      start_query();
    } else if (c == '#') {
      start_fragment();
    } else if (c == ' ') {
      // Encoded before "?" or "#" so that the path keeps its space when the href is parsed.
      const std::string_view rest = remaining();
      url_.path.front() += rest.starts_with('?') || rest.starts_with('#') ? "%20" : " ";
    } else if (c != kEof) {
      append_percent_encoded(url_.path.front(), static_cast<char>(c),
                             PercentEncodeSet::kC0Control);
    }
    return true;
  }

  bool query(int c) {
    if (c == '#') {
      start_fragment();
    } else if (c != kEof) {
      append_percent_encoded(*url_.query, static_cast<char>(c),
                             special_ ? PercentEncodeSet::kSpecialQuery : PercentEncodeSet::kQuery);
    }
    return true;
  }

  bool fragment(int c) {
    if (c != kEof) {
      append_percent_encoded(*url_.fragment, static_cast<char>(c), PercentEncodeSet::kFragment);
    }
    return true;
  }

  // Returns false so that a state can record the message and stop the parse in one statement.
  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  void set_scheme(std::string scheme) {
    // Read before the move below empties `scheme`. Setting the scheme only through here keeps
    // `special_` in step with it.
    special_ = is_special_scheme(scheme);
    url_.scheme = std::move(scheme);
  }

  bool ends_authority(int c) const {
    // A backslash counts as a slash only in special URLs.
    return c == kEof || c == '/' || c == '?' || c == '#' || (special_ && c == '\\');
  }

  bool take_host(const std::string& input) {
    auto parsed = parse_url_host(input, !special_);
    if (!parsed.ok()) return fail(parsed.error().message);
    url_.host = std::move(parsed.value());
    return true;
  }

  void copy_authority_from_base() {
    url_.username = base_->username;
    url_.password = base_->password;
    url_.host = base_->host;
    url_.port = base_->port;
  }

  void start_query() {
    // Gives the optional a value, which `query` dereferences. A bare "?" thus leaves an empty
    // query, and `href` writes the "?" again.
    url_.query = "";
    state_ = State::kQuery;
  }

  void start_fragment() {
    url_.fragment = "";
    state_ = State::kFragment;
  }

  // A file URL's drive letter is never removed by "..".
  void shorten_path() {
    if (url_.scheme == "file" && url_.path.size() == 1 &&
        is_normalized_windows_drive_letter(url_.path.front())) {
      return;
    }
    if (!url_.path.empty()) url_.path.pop_back();
  }

  std::string_view from_pointer() const { return tail(pointer_); }
  std::string_view remaining() const { return tail(pointer_ + 1); }
  std::string_view tail(std::ptrdiff_t from) const {
    // `substr` throws when it starts past the end, so the start is held to the size. `from` must
    // not be negative, since the cast would make it huge and the tail empty.
    const auto start = std::min(static_cast<std::size_t>(from), input_.size());
    return std::string_view(input_).substr(start);
  }

  const std::string input_;
  const Url* const base_;
  Url url_;
  State state_ = State::kSchemeStart;
  // Signed, because stepping back from the first byte makes it -1 until `run` advances it.
  std::ptrdiff_t pointer_ = 0;
  // The text of the part being read, be it scheme, credentials, host, port or path segment. Each
  // state hands it on empty, except that `file_host` leaves a drive letter in it for `path`.
  std::string buffer_;
  bool special_ = false;
  bool at_sign_seen_ = false;
  bool inside_brackets_ = false;
  // Kept across '@' signs, so that text after a second '@' still goes to the password once a ':'
  // was seen.
  bool password_token_seen_ = false;
  std::string error_;
};

}  // namespace

bool Url::is_special() const { return is_special_scheme(scheme); }

std::string Url::pathname() const {
  // An opaque path is one string without a leading slash, such as the "a" of "foo:a".
  if (opaque_path) return path.empty() ? std::string() : path.front();
  std::string out;
  for (const auto& segment : path) {
    out += '/';
    out += segment;
  }
  return out;
}

std::string Url::href() const {
  std::string out = scheme + ':';
  if (host) {
    out += "//";
    // A password without a username is written as ":p@", which parses back to the same parts.
    if (!username.empty() || !password.empty()) {
      out += username;
      if (!password.empty()) out += ':' + password;
      out += '@';
    }
    out += *host;
    if (port) out += ':' + std::to_string(*port);
  } else if (!opaque_path && path.size() > 1 && path.front().empty()) {
    // Without it, a path starting with "//" would read back as a host.
    out += "/.";
  }
  out += pathname();
  if (query) out += '?' + *query;
  if (fragment) out += '#' + *fragment;
  return out;
}

std::string Url::origin() const {
  if (scheme == "blob") {
    const auto inner = parse_url(pathname());
    if (inner.ok() && (inner->scheme == "http" || inner->scheme == "https")) {
      return inner->origin();
    }
    return "null";
  }
  if (!is_special() || scheme == "file") return "null";
  std::string out = scheme + "://" + host.value_or("");
  if (port) out += ':' + std::to_string(*port);
  return out;
}

Result<Url> parse_url(std::string_view input, const Url* base) {
  return Parser(preprocess(input), base).run();
}

}  // namespace capsule
