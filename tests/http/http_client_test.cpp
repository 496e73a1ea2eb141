// The HTTP engine against a scripted loopback server: the exact request bytes, connection reuse, redirects,
// error statuses, bodies by length, by chunks and until close, aborts, cookies, authentication and the caps
// on what a server may send.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "http/exceptions.h"
#include "http/http_client.h"
#include "http/net_stream.h"
#include "http/http_answers.h"
#include "support/plain/failure_text.h"
#include "support/plain/scripted_server.h"

namespace dorvanel::http {
namespace {

using test::AnswerAndClose;
using test::ScriptedServer;
using test::ServerScript;
using test::ServerStep;

using test::expectedHead;
using test::ok;

// The status failure a one-connection server answering `response` makes a fresh client fail with; the
// client's stream must hold nothing of the error body.
ENetHTTPProtocolException statusFailure(const std::string& response, std::string* statusLine = nullptr) {
    ScriptedServer server;
    server.AddConnection(AnswerAndClose(response));
    server.Start();
    TNetHTTP http;
    TNetMemoryStream page;
    try {
        http.FetchToStream(server.Url("/"), page);
    } catch (const ENetHTTPProtocolException& e) {
        EXPECT_EQ(page.Size(), 0);
        if (statusLine) *statusLine = http.StatusLine();
        return e;
    }
    ADD_FAILURE() << "no status failure for " << response.substr(0, 40);
    return ENetHTTPProtocolException("", 0, "");
}

// Work cycles as the program's gauge sees them: the expected size of each, and the last total reported.
struct WorkLog {
    explicit WorkLog(TNetHTTP& http) {
        http.OnWorkBegin = [this](TNetComponent&, TWorkMode mode, int64_t max) {
            if (mode == TWorkMode::wmRead) begins.push_back(max);
        };
        http.OnWork = [this](TNetComponent&, TWorkMode mode, int64_t count) {
            if (mode == TWorkMode::wmRead) totals.push_back(count);
        };
        http.OnWorkEnd = [this](TNetComponent&, TWorkMode mode) {
            if (mode == TWorkMode::wmRead) ++ends;
        };
    }
    std::vector<int64_t> begins;
    std::vector<int64_t> totals;
    int ends = 0;
};

TEST(HttpClient, RequestHeadIsExact) {
    ScriptedServer server;
    server.AddConnection(AnswerAndClose(ok("hello")));
    server.Start();
    TNetHTTP http;
    TNetMemoryStream page;
    http.FetchToStream(server.Url("/search?q=a+b"), page);
    EXPECT_EQ(page.DataString(), "hello");
    ASSERT_EQ(server.Heads().size(), 1u);
    EXPECT_EQ(server.Heads()[0], expectedHead(server.Port(), "/search?q=a+b"));
    EXPECT_EQ(http.StatusLine(), "HTTP/1.1 200 OK");
}

TEST(HttpClient, KeepAliveReusesTheConnection) {
    ScriptedServer server;
    server.AddConnection({ServerStep::ReadHead(), ServerStep::Send(ok("one")), ServerStep::ReadHead(),
                          ServerStep::Send(ok("two")), ServerStep::WaitClose()});
    server.Start();
    TNetHTTP http;
    TNetMemoryStream first, second;
    http.FetchToStream(server.Url("/a"), first);
    http.FetchToStream(server.Url("/b"), second);
    EXPECT_EQ(first.DataString(), "one");
    EXPECT_EQ(second.DataString(), "two");
    EXPECT_EQ(server.Accepted(), 1);
    EXPECT_TRUE(http.IsConnected());
}

TEST(HttpClient, ConnectionCloseMakesTheNextCallConnectAgain) {
    ScriptedServer server;
    server.AddConnection(
        {ServerStep::ReadHead(), ServerStep::Send(ok("one", "Connection: close\r\n")), ServerStep::WaitClose()});
    server.AddConnection(AnswerAndClose(ok("two")));
    server.Start();
    TNetHTTP http;
    TNetMemoryStream first, second;
    http.FetchToStream(server.Url("/a"), first);
    EXPECT_FALSE(http.IsConnected());
    http.FetchToStream(server.Url("/b"), second);
    EXPECT_EQ(second.DataString(), "two");
    EXPECT_EQ(server.Accepted(), 2);
}

TEST(HttpClient, ContinueHeadIsSkippedWithItsCookies) {
    ScriptedServer server;
    server.AddConnection({ServerStep::ReadHead(),
                          ServerStep::Send("HTTP/1.1 100 Continue\r\nSet-Cookie: early=1; path=/\r\n\r\n"),
                          ServerStep::Pause(20), ServerStep::Send(ok("body", "Set-Cookie: late=2; path=/\r\n")),
                          ServerStep::ReadHead(), ServerStep::Send(ok("again")), ServerStep::WaitClose()});
    server.Start();
    TNetHTTP http;
    TNetMemoryStream page;
    http.FetchToStream(server.Url("/"), page);
    EXPECT_EQ(page.DataString(), "body");
    EXPECT_EQ(http.LastResponse().StatusCode(), 200);
    TNetMemoryStream again;
    http.FetchToStream(server.Url("/"), again);
    ASSERT_EQ(server.Heads().size(), 2u);
    // An interim answer is no answer: its cookies are not taken.
    EXPECT_EQ(server.Heads()[1], expectedHead(server.Port(), "/", "Cookie: late=2\r\n"));
}

TEST(HttpClient, CookieLineFollowsTheUserAgent) {
    ScriptedServer server;
    server.AddConnection({ServerStep::ReadHead(), ServerStep::Send(ok("x", "Set-Cookie: SID=abc=1; path=/\r\n")),
                          ServerStep::ReadHead(), ServerStep::Send(ok("y")), ServerStep::WaitClose()});
    server.Start();
    TNetHTTP http;
    TNetMemoryStream page;
    http.FetchToStream(server.Url("/"), page);
    http.FetchToStream(server.Url("/next"), page);
    ASSERT_EQ(server.Heads().size(), 2u);
    EXPECT_EQ(server.Heads()[1], expectedHead(server.Port(), "/next", "Cookie: SID=abc=1\r\n"));
}

TEST(HttpClient, RelativeRedirectsResolveAgainstThePreviousPath) {
    ScriptedServer server;
    server.AddConnection({ServerStep::ReadHead(),
                          ServerStep::Send("HTTP/1.1 302 Found\r\nLocation: c.html\r\nContent-Length: 5\r\n\r\nmoved"),
                          ServerStep::ReadHead(),
                          ServerStep::Send("HTTP/1.1 301 Moved\r\nLocation: ../d.html\r\nContent-Length: 0\r\n\r\n"),
                          ServerStep::ReadHead(),
                          ServerStep::Send("HTTP/1.1 302 Found\r\nLocation: /next\r\nContent-Length: 0\r\n\r\n"),
                          ServerStep::ReadHead(), ServerStep::Send(ok("final")), ServerStep::WaitClose()});
    server.Start();
    TNetHTTP http;
    http.HandleRedirects = true;
    TNetMemoryStream page("XYZ");
    page.SetPosition(3);
    http.FetchToStream(server.Url("/a/b/x.html"), page);
    EXPECT_EQ(page.DataString(), "XYZfinal");
    const auto heads = server.Heads();
    ASSERT_EQ(heads.size(), 4u);
    EXPECT_EQ(heads[1], expectedHead(server.Port(), "/a/b/c.html"));
    EXPECT_EQ(heads[2], expectedHead(server.Port(), "/a/d.html"));
    EXPECT_EQ(heads[3], expectedHead(server.Port(), "/next"));
    EXPECT_EQ(server.Accepted(), 1);
}

TEST(HttpClient, AbsoluteRedirectGoesToTheOtherServer) {
    ScriptedServer second;
    second.AddConnection(AnswerAndClose(ok("there")));
    second.Start();
    ScriptedServer first;
    first.AddConnection(
        {ServerStep::ReadHead(),
         ServerStep::Send("HTTP/1.1 302 Found\r\nLocation: " + second.Url("/p?q=1") + "\r\nContent-Length: 0\r\n\r\n"),
         ServerStep::WaitClose()});
    first.Start();
    TNetHTTP http;
    http.HandleRedirects = true;
    TNetMemoryStream page;
    http.FetchToStream(first.Url("/"), page);
    EXPECT_EQ(page.DataString(), "there");
    ASSERT_EQ(second.Heads().size(), 1u);
    EXPECT_EQ(second.Heads()[0], expectedHead(second.Port(), "/p?q=1"));
}

TEST(HttpClient, RedirectWithoutHandlingFailsWithTheStatus) {
    const auto e = statusFailure("HTTP/1.1 302 Found\r\nLocation: /x\r\nContent-Length: 3\r\n\r\nabc");
    EXPECT_EQ(e.ReplyCode, 302);
    EXPECT_EQ(e.ReplyBody, "abc");
}

TEST(HttpClient, FifteenChainedRedirectsFailAtTheLimit) {
    ServerScript script;
    for (int i = 1; i <= 15; ++i) {
        script.push_back(ServerStep::ReadHead());
        script.push_back(ServerStep::Send("HTTP/1.1 302 Found\r\nLocation: /r" + std::to_string(i) +
                                          "\r\nContent-Length: 4\r\n\r\nskip"));
    }
    script.push_back(ServerStep::WaitClose());
    ScriptedServer server;
    server.AddConnection(script);
    server.Start();
    TNetHTTP http;
    http.HandleRedirects = true;
    TNetMemoryStream page;
    EXPECT_EQ(test::FailureText<ENetProtocolError>([&] { http.FetchToStream(server.Url("/r0"), page); }),
              "Too many redirects.");
    EXPECT_EQ(page.Size(), 0);
    EXPECT_EQ(server.Heads().size(), 15u);
    EXPECT_FALSE(http.IsConnected());
}

TEST(HttpClient, NotFoundCarriesStatusAndBody) {
    const std::string body(300, 'n');
    std::string statusLine;
    const auto e = statusFailure("HTTP/1.1 404 Not Found\r\nContent-Length: 300\r\n\r\n" + body, &statusLine);
    EXPECT_STREQ(e.what(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(e.ReplyCode, 404);
    EXPECT_EQ(e.ReplyBody, body);
    EXPECT_NE(statusLine.find("404"), std::string::npos);
}

TEST(HttpClient, ErrorBodyIsKeptUpToOneMebibyteAndTheRestCutOff) {
    // A body of exactly the cap is read whole and the connection serves on; one byte more and the rest is not
    // read: the connection is closed and the next request opens a new one.
    for (const size_t extra : {0u, 1u}) {
        const std::string body(1024 * 1024 + extra, 'e');
        ScriptedServer server;
        server.AddConnection({ServerStep::ReadHead(),
                              ServerStep::Send("HTTP/1.1 500 Oops\r\nContent-Length: " + std::to_string(body.size()) +
                                               "\r\n\r\n" + body),
                              ServerStep::ReadHead(), ServerStep::Send(ok("next")), ServerStep::WaitClose()});
        server.AddConnection(AnswerAndClose(ok("fresh")));
        server.Start();
        TNetHTTP http;
        TNetMemoryStream page;
        try {
            http.FetchToStream(server.Url("/"), page);
            ADD_FAILURE() << "no failure";
        } catch (const ENetHTTPProtocolException& e) {
            EXPECT_EQ(e.ReplyBody.size(), 1024u * 1024u);
        }
        EXPECT_EQ(http.IsConnected(), extra == 0);
        http.FetchToStream(server.Url("/"), page);
        EXPECT_EQ(page.DataString(), extra == 0 ? "next" : "fresh");
    }
}

TEST(HttpClient, NotModifiedIsAFailure) {
    EXPECT_EQ(statusFailure("HTTP/1.1 304 Not Modified\r\nContent-Length: 0\r\n\r\n").ReplyCode, 304);
}

TEST(HttpClient, ChunkedBodySplitAtAwkwardPoints) {
    const std::string response =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n3\r\nabc\r\n0\r\n\r\n";
    // Cuts inside the first size line's CR LF, inside the data, between data and its CR LF, inside "0\r\n".
    ScriptedServer server;
    ServerScript script = {ServerStep::ReadHead()};
    for (const auto& step : test::SendInPieces(response, {48, 52, 54, 60, 63, 68, 71}, 15)) script.push_back(step);
    script.push_back(ServerStep::WaitClose());
    server.AddConnection(script);
    server.Start();
    TNetHTTP http;
    WorkLog work(http);
    std::vector<std::string> statuses;
    http.OnStatus = [&](TNetComponent&, TNetStatus, const std::string& text) { statuses.push_back(text); };
    TNetMemoryStream page;
    http.FetchToStream(server.Url("/"), page);
    EXPECT_EQ(page.DataString(), "helloabc");
    EXPECT_EQ(work.begins, (std::vector<int64_t>{5, 3}));
    EXPECT_EQ(work.ends, 2);
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Chunk Started"), statuses.end());
    EXPECT_TRUE(http.IsConnected());
}

TEST(HttpClient, ChunkSizesAreHexInEitherCase) {
    // The peer keeps the connection open: a size misread as larger would wait for bytes that never come, so
    // a short read timeout ends such a regression instead of the test's own time limit.
    const std::string ten = "0123456789", twentySix = "abcdefghijklmnopqrstuvwxyz";
    struct Case {
        std::string body, page;
    };
    for (const Case& c : {Case{"a\r\n" + ten + "\r\n0\r\n\r\n", ten},
                          Case{"A\r\n" + ten + "\r\n0\r\n\r\n", ten},
                          Case{"1a\r\n" + twentySix + "\r\n0\r\n\r\n", twentySix},
                          Case{"1A;x=y\r\n" + twentySix + "\r\n0\r\n\r\n", twentySix},
                          Case{"00000000000000a\r\n" + ten + "\r\n0\r\n\r\n", ten}}) {
        ScriptedServer server;
        server.AddConnection({ServerStep::ReadHead(),
                              ServerStep::Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + c.body),
                              ServerStep::WaitClose()});
        server.Start();
        TNetHTTP http;
        http.ReadTimeout = 5000;
        TNetMemoryStream page;
        http.FetchToStream(server.Url("/"), page);
        EXPECT_EQ(page.DataString(), c.page) << c.body;
        EXPECT_TRUE(http.IsConnected());
    }
}

TEST(HttpClient, ChunkTrailersAreConsumed) {
    ScriptedServer server;
    server.AddConnection({ServerStep::ReadHead(),
                          ServerStep::Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                           "4;name=value\r\nabcd\r\n0\r\nX-Trailer: 1\r\n\r\n"),
                          ServerStep::ReadHead(), ServerStep::Send(ok("second")), ServerStep::WaitClose()});
    server.Start();
    TNetHTTP http;
    TNetMemoryStream page, next;
    http.FetchToStream(server.Url("/"), page);
    EXPECT_EQ(page.DataString(), "abcd");
    http.FetchToStream(server.Url("/"), next);
    EXPECT_EQ(next.DataString(), "second");
    EXPECT_EQ(http.StatusLine(), "HTTP/1.1 200 OK");
}

TEST(HttpClient, ChunkSizeBeyondSixteenDigitsOrRangeFails) {
    // Sixteen digits are read (below); a seventeenth, or a value past the signed 64-bit range, fails.
    for (const std::string& size : {std::string("00000000000000001"), std::string("8000000000000000")}) {
        ScriptedServer server;
        server.AddConnection(
            AnswerAndClose("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + size + "\r\nabc\r\n0\r\n\r\n"));
        server.Start();
        TNetHTTP http;
        TNetMemoryStream page;
        EXPECT_THROW(http.FetchToStream(server.Url("/"), page), ENetException) << size;
        EXPECT_EQ(page.Size(), 0) << size;
    }
}

TEST(HttpClient, SixteenDigitChunkSizeIsRead) {
    ScriptedServer server;
    server.AddConnection(
        AnswerAndClose("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0000000000000003\r\nabc\r\n0\r\n\r\n"));
    server.Start();
    TNetHTTP http;
    TNetMemoryStream page;
    http.FetchToStream(server.Url("/"), page);
    EXPECT_EQ(page.DataString(), "abc");
}

TEST(HttpClient, HugeChunkSizeStreamsOnlyWhatArrives) {
    ScriptedServer server;
    server.AddConnection(
        AnswerAndClose("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7FFFFFFFFFFFFFFF\r\nonly this"));
    server.Start();
    TNetHTTP http;
    TNetMemoryStream page;
    EXPECT_THROW(http.FetchToStream(server.Url("/"), page), ENetConnClosedGracefully);
    EXPECT_EQ(page.DataString(), "only this");
}

TEST(HttpClient, BodyUntilCloseIsOneWorkCycle) {
    ScriptedServer server;
    server.AddConnection({ServerStep::ReadHead(), ServerStep::Send("HTTP/1.0 200 OK\r\n\r\nfirst "),
                          ServerStep::Pause(20), ServerStep::Send("second"), ServerStep::Close()});
    server.Start();
    TNetHTTP http;
    WorkLog work(http);
    TNetMemoryStream page;
    http.FetchToStream(server.Url("/"), page);
    EXPECT_EQ(page.DataString(), "first second");
    EXPECT_EQ(work.begins, (std::vector<int64_t>{0}));
    EXPECT_EQ(work.ends, 1);
    EXPECT_FALSE(http.IsConnected());
}

TEST(HttpClient, BodyCutShortKeepsWhatArrivedAndFails) {
    const std::string sixty(60, 's');
    // Once with the bytes in the same write as the head, once in a later one.
    for (bool together : {true, false}) {
        ScriptedServer server;
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n";
        if (together) {
            server.AddConnection({ServerStep::ReadHead(), ServerStep::Send(head + sixty), ServerStep::Close()});
        } else {
            server.AddConnection({ServerStep::ReadHead(), ServerStep::Send(head), ServerStep::Pause(20),
                                  ServerStep::Send(sixty), ServerStep::Close()});
        }
        server.Start();
        TNetHTTP http;
        TNetMemoryStream page;
        EXPECT_THROW(http.FetchToStream(server.Url("/"), page), ENetConnClosedGracefully);
        EXPECT_EQ(page.DataString(), sixty);
        EXPECT_FALSE(http.IsConnected());
    }
}

TEST(HttpClient, AbortFromWorkEventForEachBodyKind) {
    const std::string big(200000, 'b');
    struct Case {
        std::string head;
        std::string body;
        bool fails;
    };
    const std::vector<Case> cases = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 200000\r\n\r\n", big, false},
        {"HTTP/1.0 200 OK\r\n\r\n", big, false},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "30D40\r\n" + big + "\r\n0\r\n\r\n", true},
    };
    for (const Case& c : cases) {
        ScriptedServer server;
        server.AddConnection({ServerStep::ReadHead(), ServerStep::Send(c.head), ServerStep::Pause(10),
                              ServerStep::Send(c.body.substr(0, 40000)), ServerStep::Pause(100),
                              ServerStep::Send(c.body.substr(40000)), ServerStep::WaitClose()});
        server.Start();
        TNetHTTP http;
        http.RecvBufferSize = 8192;
        int works = 0;
        http.OnWork = [&](TNetComponent&, TWorkMode, int64_t total) {
            ++works;
            if (total >= 16384) http.CloseConnection();
        };
        TNetMemoryStream page;
        if (c.fails) {
            EXPECT_THROW(http.FetchToStream(server.Url("/"), page), ENetNotConnected) << c.head;
        } else {
            EXPECT_NO_THROW(http.FetchToStream(server.Url("/"), page)) << c.head;
        }
        EXPECT_GE(page.Size(), 16384) << c.head;
        EXPECT_LT(page.Size(), 200000) << c.head;
        EXPECT_EQ(page.DataString(), big.substr(0, static_cast<size_t>(page.Size())));
        EXPECT_FALSE(http.IsConnected());
    }
}

TEST(HttpClient, UnauthorizedWithoutHandlerFails) {
    const auto e = statusFailure(
        "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"r\"\r\nContent-Length: 6\r\n\r\ndenied");
    EXPECT_EQ(e.ReplyCode, 401);
    EXPECT_EQ(e.ReplyBody, "denied");
}

TEST(HttpClient, AuthorizationHandlerMakesTheRetryCarryCredentials) {
    ScriptedServer server;
    server.AddConnection({ServerStep::ReadHead(),
                          ServerStep::Send("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"r\"\r\n"
                                           "Content-Length: 6\r\n\r\ndenied"),
                          ServerStep::ReadHead(), ServerStep::Send(ok("secret")), ServerStep::WaitClose()});
    server.Start();
    TNetHTTP http;
    http.HTTPOptions.insert(TNetHTTPOption::hoInProcessAuth);
    int asked = 0;
    http.OnAuthorization = [&](TNetCustomHTTP&, TNetAuthentication& scheme, bool& handled) {
        ++asked;
        scheme.SetUsername("Aladdin");
        scheme.SetPassword("open sesame");
        handled = true;
    };
    TNetMemoryStream page;
    http.FetchToStream(server.Url("/"), page);
    EXPECT_EQ(page.DataString(), "secret");
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(server.Heads().size(), 2u);
    // RFC 7617's example credentials.
    EXPECT_EQ(server.Heads()[1],
              expectedHead(server.Port(), "/", "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"));
}

TEST(HttpClient, ProxyChallengeIsAnsweredThroughTheProxyHandler) {
    ScriptedServer proxy;
    proxy.AddConnection({ServerStep::ReadHead(),
                         ServerStep::Send("HTTP/1.1 407 Proxy Authentication Required\r\n"
                                          "Proxy-Authenticate: Basic realm=\"p\"\r\nContent-Length: 0\r\n\r\n"),
                         ServerStep::ReadHead(), ServerStep::Send(ok("through")), ServerStep::WaitClose()});
    proxy.Start();
    TNetHTTP http;
    http.ProxyParams.SetProxyServer("127.0.0.1");
    http.ProxyParams.SetProxyPort(proxy.Port());
    http.HTTPOptions.insert(TNetHTTPOption::hoInProcessAuth);
    http.OnProxyAuthorization = [](TNetCustomHTTP&, TNetAuthentication& scheme, bool& handled) {
        scheme.SetUsername("Aladdin");
        scheme.SetPassword("open sesame");
        handled = true;
    };
    TNetMemoryStream page;
    http.FetchToStream("http://example.test/", page);
    EXPECT_EQ(page.DataString(), "through");
    ASSERT_EQ(proxy.Heads().size(), 2u);
    EXPECT_NE(proxy.Heads()[1].find("\r\nProxy-Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"),
              std::string::npos)
        << proxy.Heads()[1];
    EXPECT_EQ(http.ProxyParams.ProxyUsername, "Aladdin");
}

TEST(HttpClient, HandlerThatNeverGivesANameDoesNotLoop) {
    ScriptedServer server;
    server.AddConnection(AnswerAndClose(
        "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"r\"\r\nContent-Length: 0\r\n\r\n"));
    server.Start();
    TNetHTTP http;
    http.OnAuthorization = [](TNetCustomHTTP&, TNetAuthentication&, bool& handled) { handled = true; };
    TNetMemoryStream page;
    EXPECT_THROW(http.FetchToStream(server.Url("/"), page), ENetHTTPProtocolException);
}

TEST(HttpClient, SilentServerTimesOutAndKeepsThePreviousStatusLine) {
    ScriptedServer server;
    server.AddConnection({ServerStep::ReadHead(), ServerStep::Send(ok("a")), ServerStep::ReadHead(),
                          ServerStep::Pause(400), ServerStep::Send(ok("late")), ServerStep::WaitClose()});
    server.AddConnection(AnswerAndClose(ok("fresh")));
    server.Start();
    TNetHTTP http;
    http.ReadTimeout = 150;
    TNetMemoryStream page;
    http.FetchToStream(server.Url("/"), page);
    EXPECT_THROW(http.FetchToStream(server.Url("/"), page), ENetReadTimeout);
    EXPECT_EQ(http.StatusLine(), "HTTP/1.1 200 OK");
    // The late answer to the timed-out request must not be taken for the next one's.
    EXPECT_FALSE(http.IsConnected());
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    TNetMemoryStream next;
    http.FetchToStream(server.Url("/"), next);
    EXPECT_EQ(next.DataString(), "fresh");
}

TEST(HttpClient, FailedConnectKeepsThePreviousStatusLine) {
    int port = 0;
    TNetHTTP http;
    TNetMemoryStream page;
    {
        ScriptedServer server;
        server.AddConnection(AnswerAndClose("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
        server.Start();
        port = server.Port();
        EXPECT_THROW(http.FetchToStream(server.Url("/"), page), ENetHTTPProtocolException);
    }
    // The server is gone: its port refuses now.
    EXPECT_THROW(http.FetchToStream("http://127.0.0.1:" + std::to_string(port) + "/", page), ENetSocketError);
    EXPECT_EQ(http.StatusLine(), "HTTP/1.1 404 Not Found");
}

TEST(HttpClient, HeaderBlockCapIsExactly256KiB) {
    // Sixteen lines of 16384 bytes with their CR LF make exactly 256 KiB; one more byte goes past.
    auto block = [](size_t extra) {
        std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n";
        for (int i = 0; i < 15; ++i) head += "X-" + std::string(16380, static_cast<char>('a' + i)) + "\r\n";
        return head + "Y-" + std::string(16380 - 19 + extra, 'z') + "\r\n\r\nok";  // 19: the length line and its CR LF
    };
    for (size_t extra : {0u, 1u}) {
        ScriptedServer server;
        server.AddConnection(AnswerAndClose(block(extra)));
        server.Start();
        TNetHTTP http;
        TNetMemoryStream page;
        if (extra == 0) {
            http.FetchToStream(server.Url("/"), page);
            EXPECT_EQ(page.DataString(), "ok");
            continue;
        }
        EXPECT_EQ(test::FailureText<ENetException>([&] { http.FetchToStream(server.Url("/"), page); }),
                  "Response header too large.");
    }
}

TEST(HttpClient, OverlongStatusLineFails) {
    ScriptedServer server;
    server.AddConnection(AnswerAndClose("HTTP/1.1 200 " + std::string(20000, 'O') + "\r\n\r\n"));
    server.Start();
    TNetHTTP http;
    TNetMemoryStream page;
    EXPECT_THROW(http.FetchToStream(server.Url("/"), page), ENetReadLnMaxLineLengthExceeded);
}

TEST(HttpClient, HostileHeadsFailCleanly) {
    struct Case {
        std::string bytes;
        std::string message;
    };
    const std::vector<Case> cases = {
        // The head never ends: the connection is gone before any body, which the engine cannot place.
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", "Undefined situation"},
        // No status line at all.
        {"garbage\r\n\r\n", "Invalid status line: 'garbage'"},
        {"HTTP/1.1 abc\r\nContent-Length: 0\r\n\r\n", "Invalid status line: 'HTTP/1.1 abc'"},
        {"\r\n\r\n", "Invalid status line: ''"},
    };
    for (const Case& c : cases) {
        ScriptedServer server;
        server.AddConnection(AnswerAndClose(c.bytes));
        server.Start();
        TNetHTTP http;
        TNetMemoryStream page;
        try {
            http.FetchToStream(server.Url("/"), page);
            ADD_FAILURE() << "no failure for " << c.bytes;
        } catch (const ENetException& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.bytes;
        }
        EXPECT_EQ(page.Size(), 0);
    }
}

TEST(HttpClient, SchemesOtherThanHttp) {
    TNetHTTP http;
    TNetMemoryStream page;
    EXPECT_THROW(http.FetchToStream("ftp://127.0.0.1/x", page), ENetUnknownProtocol);
    // A plain transport the program assigned itself cannot carry https.
    http.SetIOHandler(std::make_shared<TNetIOHandlerSocket>());
    EXPECT_EQ(test::FailureText<ENetIOHandlerPropInvalid>([&] { http.FetchToStream("https://127.0.0.1/x", page); }),
              "IOHandler value is not valid");
}

TEST(HttpClient, ProxyRouteSendsTheAbsoluteAddress) {
    // The absolute address carries the port the engine settled on, and neither the login nor the fragment.
    ScriptedServer proxy;
    proxy.AddConnection(AnswerAndClose(ok("via proxy")));
    proxy.Start();
    TNetHTTP http;
    http.ProxyParams.SetProxyServer("127.0.0.1");
    http.ProxyParams.SetProxyPort(proxy.Port());
    TNetMemoryStream page;
    http.FetchToStream("http://user:pw@example.test/dir/page.html?x=1#frag", page);
    EXPECT_EQ(page.DataString(), "via proxy");
    ASSERT_EQ(proxy.Heads().size(), 1u);
    EXPECT_EQ(
        proxy.Heads()[0],
        "GET http://example.test:80/dir/page.html?x=1 HTTP/1.1\r\nContent-Type: text/html\r\nHost: example.test\r\n"
        "Accept: text/html, */*\r\nUser-Agent: Mozilla/3.0 (compatible; Dorvanel)\r\n\r\n");
}

TEST(HttpClient, SecureAddressThroughAProxyOpensATunnelFirst) {
    // A transport that claims to be a TLS one but passes bytes through, to see the tunnel's requests.
    struct PassThroughTls : TNetIOHandlerSocket {
        bool IsTLSHandler() const override { return true; }
    };
    ScriptedServer proxy;
    proxy.AddConnection({ServerStep::ReadHead(), ServerStep::Send("HTTP/1.1 200 Connection established\r\n\r\n"),
                         ServerStep::ReadHead(), ServerStep::Send(ok("secret page")), ServerStep::WaitClose()});
    proxy.Start();
    TNetHTTP http;
    http.SetIOHandler(std::make_shared<PassThroughTls>());
    http.ProxyParams.SetProxyServer("127.0.0.1");
    http.ProxyParams.SetProxyPort(proxy.Port());
    TNetMemoryStream page;
    http.FetchToStream("https://example.test/inside", page);
    EXPECT_EQ(page.DataString(), "secret page");
    const auto heads = proxy.Heads();
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[0],
              "CONNECT example.test:443 HTTP/1.1\r\nContent-Type: text/html\r\nPragma: no-cache\r\n"
              "Proxy-Connection: keep-alive\r\nHost: example.test:443\r\nAccept: text/html, */*\r\n"
              "User-Agent: Mozilla/3.0 (compatible; Dorvanel)\r\n\r\n");
    EXPECT_EQ(heads[1].rfind("GET /inside HTTP/1.1\r\n", 0), 0u) << heads[1];
    EXPECT_EQ(proxy.Accepted(), 1);
}

TEST(HttpClient, FileStreamReceivesTheBody) {
    const std::string body(100000, 'f');
    ScriptedServer server;
    server.AddConnection(AnswerAndClose(ok(body)));
    server.Start();
    const std::string path = testing::TempDir() + "/dorvanel-fetch.html";
    {
        TNetFileStream seed(path, TNetFileStream::TOpenMode::Create);
        seed.Write(std::string(300000, 'o'));  // an older, longer page
    }
    TNetHTTP http;
    {
        TNetFileStream file(path, TNetFileStream::TOpenMode::OpenExisting);
        http.FetchToStream(server.Url("/"), file);
        EXPECT_EQ(file.Size(), 100000);
    }
    TNetFileStream check(path, TNetFileStream::TOpenMode::OpenExisting);
    std::string back(100000, '\0');
    EXPECT_EQ(check.Read(back.data(), 100000), 100000);
    EXPECT_EQ(back, body);
}

TEST(HttpClient, FileKeepsOnlyTheFinalBodyAfterALongerRedirectBody) {
    const std::string path = testing::TempDir() + "/dorvanel-redirected.html";
    {
        TNetFileStream seed(path, TNetFileStream::TOpenMode::Create);
        seed.Write(std::string(5000, 'o'));  // the page of an earlier fetch
    }
    ScriptedServer server;
    server.AddConnection({ServerStep::ReadHead(),
                          ServerStep::Send("HTTP/1.1 302 Found\r\nLocation: /there\r\nContent-Length: 2000\r\n\r\n" +
                                           std::string(2000, 'm')),
                          ServerStep::ReadHead(), ServerStep::Send(ok("final")), ServerStep::WaitClose()});
    server.Start();
    TNetHTTP http;
    http.HandleRedirects = true;
    {
        TNetFileStream file(path, TNetFileStream::TOpenMode::OpenOrCreate);
        http.FetchToStream(server.Url("/"), file);
    }
    TNetFileStream check(path, TNetFileStream::TOpenMode::OpenExisting);
    std::string back(16, '\0');
    back.resize(static_cast<size_t>(check.Read(back.data(), 16)));
    EXPECT_EQ(back, "final");
}

TEST(HttpClient, FailedFetchLeavesNothingOfAnEarlierPage) {
    const std::string path = testing::TempDir() + "/dorvanel-failed.html";
    {
        TNetFileStream seed(path, TNetFileStream::TOpenMode::Create);
        seed.Write(std::string(5000, 'o'));
    }
    ScriptedServer server;
    server.AddConnection({ServerStep::ReadHead(),
                          ServerStep::Send("HTTP/1.1 302 Found\r\nLocation: /gone\r\nContent-Length: 4\r\n\r\nmove"),
                          ServerStep::ReadHead(),
                          ServerStep::Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart")});
    server.Start();
    TNetHTTP http;
    http.HandleRedirects = true;
    {
        TNetFileStream file(path, TNetFileStream::TOpenMode::OpenOrCreate);
        EXPECT_THROW(http.FetchToStream(server.Url("/"), file), ENetConnClosedGracefully);
        EXPECT_EQ(file.Size(), 4);  // what arrived of the final body, and nothing else
    }
    TNetFileStream check(path, TNetFileStream::TOpenMode::OpenExisting);
    std::string back(16, '\0');
    back.resize(static_cast<size_t>(check.Read(back.data(), 16)));
    EXPECT_EQ(back, "part");
}

}  // namespace
}  // namespace dorvanel::http
