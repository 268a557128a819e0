#include "platform/appkit/load_error.hpp"

namespace capsule::platform::appkit {

namespace {

// NSURLErrorDomain's codes, as Apple's Foundation documents them (NSURLError.h).
constexpr long kCancelled = -999;
constexpr long kUnsupportedURL = -1002;
constexpr long kTimedOut = -1001;
constexpr long kNotConnectedToInternet = -1009;
constexpr long kInternationalRoamingOff = -1018;
constexpr long kDataNotAllowed = -1020;
constexpr long kFileDoesNotExist = -1100;
// SecureConnectionFailed, then the server's certificate: bad date, untrusted, unknown root,
// not yet valid; then the client's: rejected, required.
constexpr long kFirstCertificateError = -1206;
constexpr long kLastCertificateError = -1200;

// WebKitErrorDomain's codes (WKError.h, WebKitErrors.h): a type the frame cannot show, a URL
// it cannot show, a load that a policy decision stopped, a load a plug-in took over.
constexpr long kCannotShowMIMEType = 100;
constexpr long kCannotShowURL = 101;
constexpr long kFrameLoadInterruptedByPolicyChange = 102;
constexpr long kPlugInWillHandleLoad = 204;

}  // namespace

std::optional<LoadFailure> classify_load_error(std::string_view domain, long code) {
  if (domain == "WebKitErrorDomain") {
    switch (code) {
      case kCannotShowMIMEType:
      case kCannotShowURL:
      case kFrameLoadInterruptedByPolicyChange:
      case kPlugInWillHandleLoad:
        return std::nullopt;
      default:
        return LoadFailure::unreachable;
    }
  }
  if (domain == "NSURLErrorDomain") {
    switch (code) {
      case kCancelled:
      case kUnsupportedURL:
      case kFileDoesNotExist:
        return std::nullopt;
      case kTimedOut:
        return LoadFailure::timed_out;
      case kNotConnectedToInternet:
      case kInternationalRoamingOff:
      case kDataNotAllowed:
        return LoadFailure::no_network;
      default:
        if (code >= kFirstCertificateError && code <= kLastCertificateError)
          return LoadFailure::certificate;
        break;
    }
  }
  // A name that does not resolve, a host that refuses or does not answer, a connection lost.
  return LoadFailure::unreachable;
}

}  // namespace capsule::platform::appkit
