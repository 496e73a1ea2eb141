#include "http/header_info.h"

#include <gtest/gtest.h>

#include <cmath>

#include "http/exceptions.h"
#include "http/zone_guard.h"

namespace dorvanel::http {
namespace {

using test::ZoneGuard;

TNetResponseHeaderInfo responseWith(std::vector<std::string> lines) {
    TNetResponseHeaderInfo response;
    response.HeaderLines.Lines = std::move(lines);
    response.ReadFromLines();
    return response;
}

TEST(RequestRecord, ProgramGetWritesFourLinesInOrder) {
    TNetRequestHeaderInfo request;
    request.Host = "127.0.0.1:8080";
    request.ContentLength = -1;
    request.WriteToLines();
    EXPECT_EQ(request.HeaderLines.Lines,
              (std::vector<std::string>{"Content-Type: text/html", "Host: 127.0.0.1:8080", "Accept: text/html, */*",
                                        "User-Agent: Mozilla/3.0 (compatible; Dorvanel)"}));
}

TEST(RequestRecord, EveryFieldInItsPlace) {
    ZoneGuard zone("UTC0");
    TNetRequestHeaderInfo request;
    request.Connection = "keep-alive";
    request.ContentVersion = "1";
    request.ContentEncoding = "gzip";
    request.ContentLanguage = "en";
    request.ContentLength = 0;
    request.CacheControl = "no-cache";
    request.Pragma = "no-cache";
    request.ProxyConnection = "keep-alive";
    request.Host = "h";
    request.AcceptCharSet = "utf-8";
    request.AcceptEncoding = "identity";
    request.AcceptLanguage = "en";
    request.From = "me@h";
    request.Referer = "http://h/";
    TryEncodeDate(1994, 11, 6, request.LastModified);
    request.ContentRangeStart = 100;
    request.WriteToLines();
    EXPECT_EQ(request.HeaderLines.Lines,
              (std::vector<std::string>{"Connection: keep-alive", "Content-Version: 1", "Content-Encoding: gzip",
                                        "Content-Language: en", "Content-Type: text/html", "Content-Length: 0",
                                        "Cache-control: no-cache", "Pragma: no-cache", "Proxy-Connection: keep-alive",
                                        "Host: h", "Accept: text/html, */*", "Accept-Charset: utf-8",
                                        "Accept-Encoding: identity", "Accept-Language: en", "From: me@h",
                                        "Referer: http://h/", "User-Agent: Mozilla/3.0 (compatible; Dorvanel)",
                                        "If-Modified-Since: Sun, 6 Nov 1994 00:00:00 +0000", "Range: bytes=100-"}));
}

TEST(RequestRecord, RangeWithBothEnds) {
    TNetRequestHeaderInfo request;
    request.ContentRangeStart = 0;
    request.ContentRangeEnd = 499;
    request.WriteToLines();
    EXPECT_EQ(request.HeaderLines.ValueOf("Range"), "bytes=0-499");
}

TEST(RequestRecord, CustomLinesFollowAndKnownNamesAreReplacedInPlace) {
    TNetRequestHeaderInfo request;
    request.CustomHeaders.Lines = {"X-Custom: 1", "user-agent: other"};
    request.WriteToLines();
    EXPECT_EQ(request.HeaderLines.Lines,
              (std::vector<std::string>{"Content-Type: text/html", "X-Custom: 1",
                                        "User-Agent: Mozilla/3.0 (compatible; Dorvanel)", "Accept: text/html, */*"}));
}

TEST(RequestRecord, BasicAuthenticationCreatesTheScheme) {
    TNetRequestHeaderInfo request;
    request.Username = "Aladdin";
    request.Password = "open sesame";
    request.WriteToLines();
    EXPECT_EQ(request.HeaderLines.FindHeader("Authorization"), -1);
    request.BasicAuthentication = true;
    request.WriteToLines();
    EXPECT_EQ(request.HeaderLines.ValueOf("Authorization"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    ASSERT_NE(request.AuthScheme, nullptr);
    // The scheme stays; later credentials in the record do not change what it sends.
    request.Username = "other";
    request.WriteToLines();
    EXPECT_EQ(request.HeaderLines.ValueOf("Authorization"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
}

TEST(RequestRecord, ResetKeepsCacheControlPragmaAndCustomLines) {
    TNetRequestHeaderInfo request;
    request.CacheControl = "no-cache";
    request.Pragma = "no-cache";
    request.CustomHeaders.Lines = {"X: 1"};
    request.Accept = "x";
    request.AcceptCharSet = "y";
    request.BasicAuthentication = true;
    request.ContentLength = 5;
    request.Referer = "kept";
    request.ResetFields();
    EXPECT_EQ(request.CacheControl, "no-cache");
    EXPECT_EQ(request.Pragma, "no-cache");
    EXPECT_EQ(request.CustomHeaders.Count(), 1);
    EXPECT_EQ(request.Accept, "text/html, */*");
    EXPECT_EQ(request.AcceptCharSet, "");
    EXPECT_FALSE(request.BasicAuthentication);
    EXPECT_EQ(request.ContentLength, -1);
    EXPECT_FALSE(request.LengthKnown());
    EXPECT_EQ(request.Referer, "kept");
}

TEST(ResponseRecord, ReadsTheTypedFields) {
    ZoneGuard zone("UTC0");
    const auto response =
        responseWith({"Location: /next", "Server: nginx", "Proxy-Connection: close", "Connection: keep-alive",
                      "Content-Type: text/plain", "Content-Length:  300 ", "Content-Encoding: gzip",
                      "Content-Language: de", "Content-Version: 2", "Pragma: no-cache",
                      "Date: Sun, 06 Nov 1994 08:49:37 GMT", "Last-Modified: Sunday, 06-Nov-94 08:49:37 GMT"});
    EXPECT_EQ(response.Location, "/next");
    EXPECT_EQ(response.Server, "nginx");
    EXPECT_EQ(response.ProxyConnection, "close");
    EXPECT_EQ(response.Connection, "keep-alive");
    EXPECT_EQ(response.ContentType, "text/plain");
    EXPECT_EQ(response.ContentLength, 300);
    EXPECT_TRUE(response.LengthKnown());
    EXPECT_EQ(response.ContentEncoding, "gzip");
    EXPECT_EQ(response.ContentLanguage, "de");
    EXPECT_EQ(response.ContentVersion, "2");
    EXPECT_EQ(response.Pragma, "no-cache");
    TDateTime day = 0;
    TryEncodeDate(1994, 11, 6, day);
    EXPECT_NEAR(response.Date, day + (8 * 3600 + 49 * 60 + 37) / 86400.0, 1e-8);
    EXPECT_NEAR(response.LastModified, response.Date, 1e-8);
}

TEST(ResponseRecord, ContentLengthAbsentZeroOrGarbage) {
    auto response = responseWith({"Server: x"});
    EXPECT_EQ(response.ContentLength, -1);
    EXPECT_FALSE(response.LengthKnown());
    EXPECT_EQ(response.ContentType, "");
    response = responseWith({"Content-Length: 0"});
    EXPECT_EQ(response.ContentLength, 0);
    EXPECT_TRUE(response.LengthKnown());
    // Lengths are 64-bit and digits only.
    EXPECT_EQ(responseWith({"Content-Length: 99999999999"}).ContentLength, 99999999999);
    EXPECT_EQ(responseWith({"Content-Length:  42 "}).ContentLength, 42);
    for (const char* bad : {"12abc", "0x10", "+5", "-5", "5 5", "9223372036854775808"}) {
        EXPECT_EQ(responseWith({std::string("Content-Length: ") + bad}).ContentLength, -1) << bad;
    }
}

TEST(ResponseRecord, ExpiresAsSecondsFromNowOrAsADate) {
    ZoneGuard zone("ZZZ-1");
    const TDateTime before = Now();
    auto response = responseWith({"Expires: 0"});
    EXPECT_NEAR(response.Expires, before, 5.0 / 86400);
    response = responseWith({"Expires: 90000"});
    EXPECT_NEAR(response.Expires, before + 25.0 / 24, 5.0 / 86400);
    response = responseWith({"Expires: Thu, 01 Jan 1970 00:00:00 GMT"});
    EXPECT_NEAR(response.Expires, 25569.0 + 1.0 / 24, 1e-8);
    response = responseWith({});
    EXPECT_EQ(response.Expires, 0.0);
}

TEST(ResponseRecord, ContentRangeBoundsMustBeNumbers) {
    auto response = responseWith({"Content-Range: bytes 21010-47021/47022"});
    EXPECT_EQ(response.ContentRangeStart, 21010u);
    EXPECT_EQ(response.ContentRangeEnd, 47021u);
    TNetResponseHeaderInfo bad;
    bad.HeaderLines.Lines = {"Content-Range: bytes */47022"};
    EXPECT_THROW(bad.ReadFromLines(), ENetConvertError);
    bad.HeaderLines.Lines = {"Content-Range: bytes 1-99999999999/5"};
    EXPECT_THROW(bad.ReadFromLines(), ENetConvertError);
}

TEST(ResponseRecord, ChallengesAreCollectedInOrderAndClearedEachTime) {
    auto response = responseWith(
        {"WWW-Authenticate: Basic realm=\"a\"", "www-authenticate: Other x", "Proxy-Authenticate: Basic realm=\"p\""});
    EXPECT_EQ(response.WWWAuthenticate.Lines, (std::vector<std::string>{"Basic realm=\"a\"", "Other x"}));
    EXPECT_EQ(response.ProxyAuthenticate.Lines, std::vector<std::string>{"Basic realm=\"p\""});
    response.HeaderLines.Lines = {"Server: y"};
    response.ReadFromLines();
    EXPECT_EQ(response.WWWAuthenticate.Count(), 0);
    EXPECT_EQ(response.ProxyAuthenticate.Count(), 0);
}

TEST(ProxyRecord, BasicProxyAuthorizationAndSchemeDroppedOnServerChange) {
    TNetProxyConnectionInfo proxy;
    proxy.SetProxyServer("proxy.test");
    proxy.SetProxyPort(3128);
    TNetHeaderList lines;
    proxy.WriteToLines(lines);
    EXPECT_EQ(lines.Count(), 0);
    proxy.BasicAuthentication = true;
    proxy.ProxyUsername = "u";
    proxy.ProxyPassword = "p";
    proxy.WriteToLines(lines);
    EXPECT_EQ(lines.ValueOf("Proxy-Authorization"), "Basic dTpw");
    ASSERT_NE(proxy.Authentication(), nullptr);
    proxy.SetProxyServer("PROXY.test");
    EXPECT_NE(proxy.Authentication(), nullptr);
    proxy.SetProxyPort(3128);
    EXPECT_NE(proxy.Authentication(), nullptr);
    proxy.SetProxyPort(8080);
    EXPECT_EQ(proxy.Authentication(), nullptr);
    proxy.WriteToLines(lines);
    proxy.SetProxyServer("other.test");
    EXPECT_EQ(proxy.Authentication(), nullptr);
}

}  // namespace
}  // namespace dorvanel::http
