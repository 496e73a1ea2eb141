// The engine against hostile and broken peers on the scripted loopback server: peers that trickle or stall,
// answers that would grow without bound, framing that would desynchronise a kept connection, and requests
// that must say exactly what was meant.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "http/exceptions.h"
#include "http/counting_pump.h"
#include "http/http_answers.h"
#include "http/http_client.h"
#include "http/idle_pump.h"
#include "http/net_stack.h"
#include "http/net_stream.h"
#include "support/plain/failure_text.h"
#include "support/plain/scripted_server.h"

namespace dorvanel::http {
namespace {

using test::AnswerAndClose;
using test::ok;
using test::ScriptedServer;
using test::ServerScript;
using test::ServerStep;

using test::CountingPump;

std::string fetchText(TNetHTTP& http, const std::string& url) {
    TNetMemoryStream page;
    http.FetchToStream(url, page);
    return page.DataString();
}

// ---- The window never freezes and Stop always works ----

TEST(HostilePeer, TricklingHeadOrBodyKeepsThePumpRunningByTheClock) {
    const std::string body(48, 'b');
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 48\r\n\r\n";
    // Bytes 20 ms apart with a 250 ms slice: no wait ever ends idle, so only the clock can bring the pump.
    const std::vector<ServerScript> scripts = {
        {ServerStep::ReadHead(), ServerStep::Trickle(head, 20), ServerStep::Send(body), ServerStep::WaitClose()},
        {ServerStep::ReadHead(), ServerStep::Send(head), ServerStep::Trickle(body, 20), ServerStep::WaitClose()},
    };
    for (const ServerScript& script : scripts) {
        ScriptedServer server;
        server.AddConnection(script);
        server.Start();
        CountingPump pump(250, true);
        TNetHTTP http;
        EXPECT_EQ(fetchText(http, server.Url("/")), body);
        // At least one run per IdleTimeOut of the pump's clock while the trickle ran.
        // Many short waits (bytes that arrive together on a busy machine make fewer, never none).
        EXPECT_GT(pump.clockReads, 5);
        EXPECT_TRUE(pump.RanByTheClock()) << pump.pumps << " runs for " << pump.clockReads << " readings";
    }
}

TEST(HostilePeer, StopReachesAPeerThatTrickles) {
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
    for (const bool inBody : {false, true}) {
        ScriptedServer server;
        server.AddConnection({ServerStep::ReadHead(), inBody ? ServerStep::Send(head) : ServerStep::Trickle(head, 20),
                              ServerStep::Trickle(std::string(100000, 'b'), 20), ServerStep::WaitClose()});
        server.Start();
        CountingPump pump(250, true);
        TNetHTTP http;
        pump.onPump = [&](int runs) {
            if (runs == 3) http.CloseConnection();
        };
        TNetMemoryStream page;
        // Stop in the head fails the call ("Not Connected"); in the body it ends the read too.
        try {
            http.FetchToStream(server.Url("/"), page);
        } catch (const ENetException&) {}
        EXPECT_GE(pump.pumps, 3);
        EXPECT_LT(page.Size(), 100000);
        EXPECT_FALSE(http.IsConnected());
    }
}

TEST(HostilePeer, StopReachesASilentPeerUnderALongReadTimeout) {
    // The program's own client waits up to a minute for a silent peer: the pump still runs all along, so
    // Stop (here the fifth run) ends the wait long before the limit.
    ScriptedServer server;
    server.AddConnection({ServerStep::ReadHead(), ServerStep::Stall()});
    server.Start();
    CountingPump pump(20);
    TNetHTTP http;
    http.ReadTimeout = 60000;
    pump.onPump = [&](int runs) {
        if (runs == 5) http.CloseConnection();
    };
    TNetMemoryStream page;
    EXPECT_THROW(http.FetchToStream(server.Url("/"), page), ENetException);
    EXPECT_EQ(pump.pumps, 5);
    EXPECT_FALSE(http.IsConnected());
}

TEST(HostilePeer, PeerThatStopsReadingCannotBlockTheSend) {
    // A body far larger than both sides' socket buffers, to a peer that reads the head and then nothing.
    const std::string upload(32 * 1024 * 1024, 'u');
    {
        ScriptedServer server;
        server.AddConnection({ServerStep::ReadHead(), ServerStep::Stall()});
        server.Start();
        CountingPump pump(50);
        TNetHTTP http;
        pump.onPump = [&](int runs) {
            if (runs == 3) http.CloseConnection();
        };
        TNetMemoryStream body;
        body.Write(upload);
        TNetMemoryStream page;
        EXPECT_THROW(http.PerformRequest(TNetHTTPMethod::hmPost, server.Url("/"), &body, &page), ENetNotConnected);
        EXPECT_GE(pump.pumps, 3);
    }
    {
        // Without the pump, a read timeout bounds the wait for room too.
        ScriptedServer server;
        server.AddConnection({ServerStep::ReadHead(), ServerStep::Stall()});
        server.Start();
        TNetHTTP http;
        http.ReadTimeout = 200;
        TNetMemoryStream body;
        body.Write(upload);
        TNetMemoryStream page;
        const std::string text = test::FailureText<ENetSocketError>(
            [&] { http.PerformRequest(TNetHTTPMethod::hmPost, server.Url("/"), &body, &page); });
        EXPECT_EQ(text, ENetSocketError(10060).what());
    }
}

TEST(HostilePeer, PeerThatFallsSilentEndsTheFetchWithTheReadTimeout) {
    ScriptedServer server;
    server.AddConnection({ServerStep::ReadHead(), ServerStep::Send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n12"),
                          ServerStep::Stall()});
    server.Start();
    CountingPump pump(50);
    TNetHTTP http;
    http.ReadTimeout = 300;
    TNetMemoryStream page;
    EXPECT_THROW(http.FetchToStream(server.Url("/"), page), ENetReadTimeout);
    EXPECT_EQ(page.DataString(), "12");
    EXPECT_GT(pump.pumps, 0);
}

// A name lookup that blocks until the test opens the gate; it runs on the lookup thread, which may outlive
// the call that started it, so everything it touches is shared.
struct LookupGate {
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    int inside = 0;
    int entered = 0;

    static std::shared_ptr<LookupGate> Install() {
        auto gate = std::make_shared<LookupGate>();
        TNetStack::SetHostLookup([gate](const std::string&) {
            std::unique_lock<std::mutex> guard(gate->lock);
            ++gate->inside;
            ++gate->entered;
            gate->changed.notify_all();
            gate->changed.wait(guard, [&] { return gate->open; });
            --gate->inside;
            gate->changed.notify_all();
            return std::string("127.0.0.1");
        });
        return gate;
    }
    void OpenAndWait() {
        std::unique_lock<std::mutex> guard(lock);
        open = true;
        changed.notify_all();
        // Only once the lookup has run through the hook may the system's lookup come back.
        changed.wait(guard, [&] { return entered > 0 && inside == 0; });
        TNetStack::SetHostLookup({});
    }
};

TEST(HostilePeer, SlowNameLookupKeepsThePumpRunningAndStopEndsIt) {
    struct Case {
        bool stop;
        int32_t readTimeout;
    };
    for (const Case c : {Case{true, 0}, Case{false, 300}}) {
        auto gate = LookupGate::Install();
        CountingPump pump(50);
        TNetHTTP http;
        http.ReadTimeout = c.readTimeout;
        pump.onPump = [&](int runs) {
            if (c.stop && runs == 3) http.CloseConnection();
        };
        TNetMemoryStream page;
        if (c.stop) {
            EXPECT_THROW(http.FetchToStream("http://slow.test:9/", page), ENetNotConnected);
        } else {
            EXPECT_THROW(http.FetchToStream("http://slow.test:9/", page), ENetConnectTimeout);
        }
        EXPECT_GE(pump.pumps, 3);
        gate->OpenAndWait();
    }
}

TEST(HostilePeer, NameLookedUpOffTheWindowThreadIsUsed) {
    ScriptedServer server;
    server.AddConnection(AnswerAndClose(ok("found")));
    server.Start();
    TNetStack::SetHostLookup([](const std::string& host) {
        if (host != "service.test") throw ENetSocketError(11001);
        return std::string("127.0.0.1");
    });
    CountingPump pump(50);
    TNetHTTP http;
    EXPECT_EQ(fetchText(http, "http://service.test:" + std::to_string(server.Port()) + "/"), "found");
    EXPECT_EQ(test::FailureText<ENetSocketError>([&] { fetchText(http, "http://other.test/"); }),
              ENetSocketError(11001).what());
    TNetStack::SetHostLookup({});
}

// ---- Nothing grows without bound ----

std::string interim(int code, const std::string& extra = {}) {
    return "HTTP/1.1 " + std::to_string(code) + " Interim\r\n" + extra + "\r\n";
}

TEST(HostilePeer, InterimAnswersAreDroppedWithinTheirLimits) {
    const std::string bigLine = "X-Pad: " + std::string(16000, 'p') + "\r\n";
    std::string bigInterim = "HTTP/1.1 103 Early Hints\r\n";
    for (int i = 0; i < 9; ++i) bigInterim += bigLine;
    bigInterim += "\r\n";  // 144 KiB: one fits, two together pass 256 KiB
    struct Case {
        std::string interims;
        bool fails;
    };
    std::string eight, nine;
    for (int i = 0; i < 8; ++i) eight += interim(100 + (i % 4));
    nine = eight + interim(102);
    const std::vector<Case> cases = {
        {eight, false},
        {nine, true},
        {bigInterim, false},
        {bigInterim + bigInterim, true},
    };
    for (const Case& c : cases) {
        ScriptedServer server;
        server.AddConnection(AnswerAndClose(c.interims + ok("final")));
        server.Start();
        TNetHTTP http;
        if (c.fails) {
            EXPECT_EQ(test::FailureText<ENetProtocolError>([&] { fetchText(http, server.Url("/")); }),
                      "Too many interim answers.");
        } else {
            EXPECT_EQ(fetchText(http, server.Url("/")), "final");
        }
    }
}

TEST(HostilePeer, InterimAnswerCookiesAreNotTaken) {
    ScriptedServer server;
    server.AddConnection(
        {ServerStep::ReadHead(),
         ServerStep::Send(interim(103, "Set-Cookie: hint=1; path=/\r\n") + ok("one", "Set-Cookie: real=2; path=/\r\n")),
         ServerStep::ReadHead(), ServerStep::Send(ok("two")), ServerStep::WaitClose()});
    server.Start();
    TNetHTTP http;
    fetchText(http, server.Url("/"));
    fetchText(http, server.Url("/"));
    EXPECT_EQ(server.Heads()[1], test::expectedHead(server.Port(), "/", "Cookie: real=2\r\n"));
}

TEST(HostilePeer, PageFetchStopsAtTheBodyCap) {
    const std::string body(5000, 'c');
    const std::vector<std::string> answers = {
        ok(body),
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1388\r\n" + body + "\r\n0\r\n\r\n",
        "HTTP/1.0 200 OK\r\n\r\n" + body,
    };
    for (const std::string& answer : answers) {
        for (const int64_t cap : {int64_t{5000}, int64_t{4999}}) {
            ScriptedServer server;
            server.AddConnection(AnswerAndClose(answer));
            server.Start();
            TNetHTTP http;
            http.MaxBodyBytes = cap;
            TNetMemoryStream page;
            if (cap == 5000) {
                http.FetchToStream(server.Url("/"), page);
            } else {
                EXPECT_EQ(test::FailureText<ENetProtocolError>([&] { http.FetchToStream(server.Url("/"), page); }),
                          "Response body larger than 4999 bytes.");
                EXPECT_FALSE(http.IsConnected());
            }
            // The stream holds what came, up to the cap.
            EXPECT_EQ(page.DataString(), body.substr(0, static_cast<size_t>(cap))) << answer.substr(0, 30);
        }
    }
}

TEST(HostilePeer, LongRedirectBodyIsCutOffWithTheConnection) {
    // Up to 1 MiB of a redirect's body is read and the connection kept; past it the connection is closed and
    // the redirect followed on a new one.
    for (const size_t extra : {0u, 1u}) {
        const std::string body(1024 * 1024 + extra, 'r');
        ScriptedServer server;
        server.AddConnection({ServerStep::ReadHead(),
                              ServerStep::Send("HTTP/1.1 302 Found\r\nLocation: /next\r\nContent-Length: " +
                                               std::to_string(body.size()) + "\r\n\r\n" + body),
                              ServerStep::ReadHead(), ServerStep::Send(ok("same")), ServerStep::WaitClose()});
        server.AddConnection(AnswerAndClose(ok("new")));
        server.Start();
        TNetHTTP http;
        http.HandleRedirects = true;
        EXPECT_EQ(fetchText(http, server.Url("/")), extra == 0 ? "same" : "new");
    }
}

TEST(HostilePeer, ManyContinuationLinesAreJoinedInOnePass) {
    std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX-Long: start\r\n";
    for (int i = 0; i < 60000; ++i) head += " x\r\n";
    ScriptedServer server;
    server.AddConnection(AnswerAndClose(head + "\r\nok"));
    server.Start();
    TNetHTTP http;
    EXPECT_EQ(fetchText(http, server.Url("/")), "ok");
    const std::string value = http.LastResponse().HeaderLines.ValueOf("X-Long");
    EXPECT_EQ(value.size(), 5u + 60000u * 2u);
    EXPECT_EQ(value.substr(0, 9), "start x x");
}

// ---- The connection never desynchronises ----

TEST(HostilePeer, BrokenDiscardedBodyClosesTheConnection) {
    // A redirect whose body breaks off (a bad chunk line, a close mid-body): nothing of it may be read as the
    // next answer, so the redirect is followed on a new connection.
    const std::vector<std::string> redirects = {
        "HTTP/1.1 302 Found\r\nLocation: /next\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nHTTP/1.1 200 OK\r\n"
        "Content-Length: 5\r\n\r\nforgd",
        "HTTP/1.1 302 Found\r\nLocation: /next\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcdHTTP/1.1 200 OK\r\n"
        "Content-Length: 5\r\n\r\nforgd",
    };
    for (const std::string& redirect : redirects) {
        ScriptedServer server;
        server.AddConnection({ServerStep::ReadHead(), ServerStep::Send(redirect), ServerStep::WaitClose()});
        server.AddConnection(AnswerAndClose(ok("clean")));
        server.Start();
        TNetHTTP http;
        http.HandleRedirects = true;
        EXPECT_EQ(fetchText(http, server.Url("/")), "clean");
        EXPECT_EQ(server.Accepted(), 2);
    }
}

TEST(HostilePeer, BrokenErrorBodyFailsAndClosesTheConnection) {
    ScriptedServer server;
    server.AddConnection({ServerStep::ReadHead(),
                          ServerStep::Send("HTTP/1.1 404 Not Found\r\nTransfer-Encoding: chunked\r\n\r\n-1\r\nx"),
                          ServerStep::WaitClose()});
    server.Start();
    TNetHTTP http;
    EXPECT_EQ(test::FailureText<ENetProtocolError>([&] { fetchText(http, server.Url("/")); }),
              "Unreadable chunk size line: '-1'");
    EXPECT_FALSE(http.IsConnected());
}

TEST(HostilePeer, FramingFollowsHttp11) {
    struct Case {
        std::string head;  // header lines after the status line
        std::string body;
        std::string result;  // the page, or the failure message
    };
    const std::vector<Case> cases = {
        // Chunked wins over a length.
        {"Content-Length: 3\r\nTransfer-Encoding: chunked\r\n", "5\r\nhello\r\n0\r\n\r\n", "hello"},
        {"Content-Length: 5\r\nContent-Length: 5\r\n", "hello", "hello"},
        {"Content-Length: 5, 5\r\n", "hello", "hello"},
        {"Content-Length: 5\r\nContent-Length: 6\r\n", "hello!", "Conflicting Content-Length values: '6'"},
        {"Content-Length: 5, 6\r\n", "hello!", "Conflicting Content-Length values: '5, 6'"},
        {"Content-Length: +5\r\n", "hello", "Unreadable Content-Length: '+5'"},
        {"Content-Length: -1\r\n", "hello", "Unreadable Content-Length: '-1'"},
        {"Content-Length: 5 5\r\n", "hello", "Unreadable Content-Length: '5 5'"},
        {"Content-Length: 0x5\r\n", "hello", "Unreadable Content-Length: '0x5'"},
        {"Content-Length: 99999999999999999999\r\n", "hello", "Unreadable Content-Length: '99999999999999999999'"},
        // Chunk-size lines: an extension may follow after blanks; nothing else may.
        {"Transfer-Encoding: chunked\r\n", "5 ;ext=1\r\nhello\r\n0\r\n\r\n", "hello"},
        {"Transfer-Encoding: chunked\r\n", "\r\nhello\r\n0\r\n\r\n", "Unreadable chunk size line: ''"},
        {"Transfer-Encoding: chunked\r\n", "zz\r\nhello\r\n0\r\n\r\n", "Unreadable chunk size line: 'zz'"},
        {"Transfer-Encoding: chunked\r\n", "+5\r\nhello\r\n0\r\n\r\n", "Unreadable chunk size line: '+5'"},
        {"Transfer-Encoding: chunked\r\n", " 5\r\nhello\r\n0\r\n\r\n", "Unreadable chunk size line: ' 5'"},
        {"Transfer-Encoding: chunked\r\n", "5 5\r\nhello\r\n0\r\n\r\n", "Unreadable chunk size line: '5 5'"},
        {"Transfer-Encoding: chunked\r\n", "5 \r\nhello\r\n0\r\n\r\n", "Unreadable chunk size line: '5 '"},
        {"Transfer-Encoding: chunked\r\n", "5\r\nhello!\r\n0\r\n\r\n", "Chunk data not followed by a line end."},
    };
    for (const Case& c : cases) {
        ScriptedServer server;
        server.AddConnection(AnswerAndClose("HTTP/1.1 200 OK\r\n" + c.head + "\r\n" + c.body));
        server.Start();
        TNetHTTP http;
        try {
            EXPECT_EQ(fetchText(http, server.Url("/")), c.result) << c.head << c.body;
        } catch (const ENetProtocolError& e) {
            EXPECT_EQ(e.what(), c.result) << c.head << c.body;
        }
    }
}

TEST(HostilePeer, LengthBeyondThirtyTwoBitsIsALengthAndACutOffIsAFailure) {
    ScriptedServer server;
    server.AddConnection(AnswerAndClose("HTTP/1.1 200 OK\r\nContent-Length: 5000000000\r\n\r\npart"));
    server.Start();
    TNetHTTP http;
    TNetMemoryStream page;
    EXPECT_THROW(http.FetchToStream(server.Url("/"), page), ENetConnClosedGracefully);
    EXPECT_EQ(http.LastResponse().ContentLength, 5000000000);
    EXPECT_EQ(page.DataString(), "part");
}

TEST(HostilePeer, TrailersCountTowardTheHeaderCap) {
    for (const int lines : {15, 17}) {
        std::string answer = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n";
        for (int i = 0; i < lines; ++i) answer += "X-T: " + std::string(16000, 't') + "\r\n";
        ScriptedServer server;
        server.AddConnection(AnswerAndClose(answer + "\r\n"));
        server.Start();
        TNetHTTP http;
        if (lines == 15) {
            EXPECT_EQ(fetchText(http, server.Url("/")), "ok");
        } else {
            EXPECT_EQ(test::FailureText<ENetProtocolError>([&] { fetchText(http, server.Url("/")); }),
                      "Response header too large.");
        }
    }
}

TEST(HostilePeer, StatusLineMustBeHttp1AndIsQuotedEscapedAndCut) {
    struct Case {
        std::string line;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"ICY 200 OK", "Invalid status line: 'ICY 200 OK'"},
        {"HTTP/2 200 OK", "Invalid status line: 'HTTP/2 200 OK'"},
        {"http/1.1 200 OK", "Invalid status line: 'http/1.1 200 OK'"},
        {"HTTP/1.1 20 OK", "Invalid status line: 'HTTP/1.1 20 OK'"},
        {"\x1b[2J\x01\\HTTP", "Invalid status line: '\\x1B[2J\\x01\\\\HTTP'"},
        {std::string(200, 'A'), "Invalid status line: '" + std::string(128, 'A') + "...'"},
    };
    for (const Case& c : cases) {
        ScriptedServer server;
        server.AddConnection(AnswerAndClose(c.line + "\r\nContent-Length: 0\r\n\r\n"));
        server.Start();
        TNetHTTP http;
        EXPECT_EQ(test::FailureText<ENetProtocolError>([&] { fetchText(http, server.Url("/")); }), c.message);
    }
    // A failure status quotes its line the same way.
    ScriptedServer server;
    server.AddConnection(
        AnswerAndClose("HTTP/1.1 500 Bad\x07" + std::string(200, 'x') + "\r\nContent-Length: 0\r\n\r\n"));
    server.Start();
    TNetHTTP http;
    const std::string text = test::FailureText<ENetHTTPProtocolException>([&] { fetchText(http, server.Url("/")); });
    EXPECT_EQ(text, "HTTP/1.1 500 Bad\\x07" + std::string(128 - 17, 'x') + "...");
}

TEST(HostilePeer, Http10AnswerClosesUnlessItKeepsAlive) {
    for (const bool keepAlive : {false, true}) {
        const std::string extra = keepAlive ? "Connection: keep-alive\r\n" : "";
        ScriptedServer server;
        server.AddConnection({ServerStep::ReadHead(),
                              ServerStep::Send("HTTP/1.0 200 OK\r\nContent-Length: 3\r\n" + extra + "\r\none"),
                              ServerStep::ReadHead(), ServerStep::Send(ok("two")), ServerStep::WaitClose()});
        server.AddConnection(AnswerAndClose(ok("new")));
        server.Start();
        TNetHTTP http;
        EXPECT_EQ(fetchText(http, server.Url("/")), "one");
        EXPECT_EQ(http.IsConnected(), keepAlive);
        EXPECT_EQ(fetchText(http, server.Url("/")), keepAlive ? "two" : "new");
    }
}

TEST(HostilePeer, GetOnAReusedConnectionWithoutAnswerIsSentOnceMore) {
    // The kept connection is closed (or reset) by the server as the next request arrives.
    for (const bool reset : {false, true}) {
        ScriptedServer server;
        server.AddConnection({ServerStep::ReadHead(), ServerStep::Send(ok("first")), ServerStep::ReadHead(),
                              reset ? ServerStep::Reset() : ServerStep::Close()});
        server.AddConnection(AnswerAndClose(ok("again")));
        server.Start();
        TNetHTTP http;
        EXPECT_EQ(fetchText(http, server.Url("/")), "first");
        EXPECT_EQ(fetchText(http, server.Url("/x")), "again");
        ASSERT_EQ(server.Heads().size(), 3u);
        EXPECT_EQ(server.Heads()[2], test::expectedHead(server.Port(), "/x"));
    }
    // Once only: a new connection that again brings nothing is the failure it is.
    ScriptedServer server;
    server.AddConnection(
        {ServerStep::ReadHead(), ServerStep::Send(ok("first")), ServerStep::ReadHead(), ServerStep::Close()});
    server.AddConnection({ServerStep::ReadHead(), ServerStep::Close()});
    server.Start();
    TNetHTTP http;
    fetchText(http, server.Url("/"));
    EXPECT_THROW(fetchText(http, server.Url("/")), ENetConnClosedGracefully);
    EXPECT_EQ(server.Accepted(), 2);
}

// ---- Requests say exactly what was meant ----

TEST(HostilePeer, ControlBytesInTargetOrHeaderAreRefusedBeforeSending) {
    struct Case {
        std::string url;
        std::string custom;
    };
    const std::vector<Case> cases = {
        {"/a\rb", ""},
        {"/a\nGET /b", ""},
        {"/a\x7f", ""},
        {"/", "X-Mine: one\r\nX-Injected: two"},
        {"/", "X-Mine: bell\x07"},
        {"/", " folded onto the previous line"},
    };
    for (const Case& c : cases) {
        ScriptedServer server;
        server.AddConnection({ServerStep::ReadHead(), ServerStep::Send(ok("no")), ServerStep::Close()});
        server.Start();
        TNetHTTP http;
        if (!c.custom.empty()) http.Request.CustomHeaders.Add(c.custom);
        EXPECT_THROW(fetchText(http, server.Url(c.url)), ENetInvalidRequest) << c.url << c.custom;
        EXPECT_EQ(server.Received(0), "");
    }
    // A tab inside a value is a value.
    ScriptedServer server;
    server.AddConnection(AnswerAndClose(ok("yes")));
    server.Start();
    TNetHTTP http;
    http.Request.CustomHeaders.Add("X-Mine: a\tb");
    EXPECT_EQ(fetchText(http, server.Url("/")), "yes");
}

TEST(HostilePeer, LocationOrCookieWithControlBytesCannotReachTheWire) {
    ScriptedServer server;
    server.AddConnection(
        AnswerAndClose("HTTP/1.1 302 Found\r\nLocation: /a\rX-Injected: 1\r\nContent-Length: 0\r\n\r\n"));
    server.Start();
    TNetHTTP http;
    http.HandleRedirects = true;
    EXPECT_THROW(fetchText(http, server.Url("/")), ENetInvalidRequest);

    ScriptedServer cookies;
    cookies.AddConnection({ServerStep::ReadHead(),
                           ServerStep::Send(ok("one",
                                               "Set-Cookie: bad=1\rX-Injected: 1; path=/\r\n"
                                               "Set-Cookie: good=2; path=/\r\n")),
                           ServerStep::ReadHead(), ServerStep::Send(ok("two")), ServerStep::WaitClose()});
    cookies.Start();
    TNetHTTP client;
    fetchText(client, cookies.Url("/"));
    fetchText(client, cookies.Url("/"));
    EXPECT_EQ(cookies.Heads()[1], test::expectedHead(cookies.Port(), "/", "Cookie: good=2\r\n"));
}

TEST(HostilePeer, LongCookieHeaderGoesOnOneLine) {
    std::string setCookies;
    for (int i = 0; i < 20; ++i)
        setCookies += "Set-Cookie: c" + std::to_string(i) + "=" + std::string(100, 'v') + "; path=/\r\n";
    ScriptedServer server;
    server.AddConnection({ServerStep::ReadHead(), ServerStep::Send(ok("one", setCookies)), ServerStep::ReadHead(),
                          ServerStep::Send(ok("two")), ServerStep::WaitClose()});
    server.Start();
    TNetHTTP http;
    fetchText(http, server.Url("/"));
    fetchText(http, server.Url("/"));
    // Equal paths: the most recently set first.
    std::string line = "Cookie: ";
    for (int i = 19; i >= 0; --i) line += "c" + std::to_string(i) + "=" + std::string(100, 'v') + (i ? "; " : "");
    EXPECT_EQ(server.Heads()[1], test::expectedHead(server.Port(), "/", line + "\r\n"));
}

TEST(HostilePeer, FormEncodedKeywordArrivesAsTyped) {
    ScriptedServer server;
    server.AddConnection(AnswerAndClose(ok("done")));
    server.Start();
    TNetHTTP http;
    fetchText(http, server.Url("/search?q=%22" + FormEncode("AT&T c++ #1 caf\xc3\xa9") + "%22"));
    EXPECT_EQ(server.Heads()[0], test::expectedHead(server.Port(), "/search?q=%22AT%26T+c%2B%2B+%231+caf%C3%A9%22"));
}

TEST(HostilePeer, HostWithoutPortUsesTheSchemePort) {
    ScriptedServer proxy;
    proxy.AddConnection({ServerStep::ReadHead(), ServerStep::Send(ok("a")), ServerStep::ReadHead(),
                         ServerStep::Send(ok("b")), ServerStep::WaitClose()});
    proxy.Start();
    TNetHTTP http;
    http.ProxyParams.SetProxyServer("127.0.0.1");
    http.ProxyParams.SetProxyPort(proxy.Port());
    fetchText(http, "http://example.test:8080/a");
    fetchText(http, "http://example.test/b");
    const auto heads = proxy.Heads();
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[0].rfind("GET http://example.test:8080/a HTTP/1.1\r\n", 0), 0u) << heads[0];
    EXPECT_EQ(heads[1].rfind("GET http://example.test:80/b HTTP/1.1\r\n", 0), 0u) << heads[1];
    for (const char* url : {"http://example.test:0/", "http://example.test:65536/", "http://example.test:99999999/"}) {
        EXPECT_THROW(fetchText(http, url), ENetURIException) << url;
    }
    EXPECT_EQ(proxy.Heads().size(), 2u);
}

TEST(HostilePeer, RedirectsResolveForEveryReferenceForm) {
    struct Case {
        std::string location;
        std::string target;  // as the second request line carries it
    };
    const std::vector<Case> cases = {
        {"/x/y?z=1#frag", "/x/y?z=1"},      {"c.html", "/a/b/c.html"},
        {"../c.html", "/a/c.html"},         {"?page=2", "/a/b/doc.html?page=2"},
        {"#top", "/a/b/doc.html?q=1"},      {"next?u=http://elsewhere.test/x", "/a/b/next?u=http://elsewhere.test/x"},
        {"/next\r\n page", "/next%20page"}, {"/caf\xc3\xa9 menu", "/caf%C3%A9%20menu"},
    };
    for (const Case& c : cases) {
        ScriptedServer server;
        server.AddConnection(
            {ServerStep::ReadHead(),
             ServerStep::Send("HTTP/1.1 302 Found\r\nLocation: " + c.location + "\r\nContent-Length: 0\r\n\r\n"),
             ServerStep::ReadHead(), ServerStep::Send(ok("there")), ServerStep::WaitClose()});
        server.Start();
        TNetHTTP http;
        http.HandleRedirects = true;
        EXPECT_EQ(fetchText(http, server.Url("/a/b/doc.html?q=1")), "there") << c.location;
        ASSERT_EQ(server.Heads().size(), 2u) << c.location;
        EXPECT_EQ(server.Heads()[1], test::expectedHead(server.Port(), c.target)) << c.location;
    }
    // Absolute and network-path references reach the other server, on the port they name.
    ScriptedServer second;
    second.AddConnection(AnswerAndClose(ok("2")));
    second.AddConnection(AnswerAndClose(ok("3")));
    second.Start();
    for (const std::string& location : {"http://127.0.0.1:" + std::to_string(second.Port()) + "/abs",
                                        "//127.0.0.1:" + std::to_string(second.Port()) + "/net"}) {
        ScriptedServer first;
        first.AddConnection(
            AnswerAndClose("HTTP/1.1 301 Moved\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n"));
        first.Start();
        TNetHTTP http;
        http.HandleRedirects = true;
        EXPECT_FALSE(fetchText(http, first.Url("/")).empty()) << location;
    }
    EXPECT_EQ(second.Heads()[0], test::expectedHead(second.Port(), "/abs"));
    EXPECT_EQ(second.Heads()[1], test::expectedHead(second.Port(), "/net"));
}

TEST(HostilePeer, RedirectToAnotherSchemeIsNotFollowed) {
    for (const std::string scheme : {"ftp", "file", "javascript", "data"}) {
        ScriptedServer server;
        server.AddConnection(
            AnswerAndClose("HTTP/1.1 302 Found\r\nLocation: " + scheme + ":somewhere/x\r\nContent-Length: 0\r\n\r\n"));
        server.Start();
        TNetHTTP http;
        http.HandleRedirects = true;
        EXPECT_EQ(test::FailureText<ENetUnknownProtocol>([&] { fetchText(http, server.Url("/")); }),
                  "Unknown protocol \"" + scheme + "\".");
        EXPECT_EQ(server.Heads().size(), 1u);
    }
}

TEST(HostilePeer, ChallengeWithoutAHandlerLeavesNoAuthorizationBehind) {
    ScriptedServer server;
    server.AddConnection({ServerStep::ReadHead(),
                          ServerStep::Send("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"r\"\r\n"
                                           "Content-Length: 0\r\n\r\n"),
                          ServerStep::ReadHead(), ServerStep::Send(ok("open")), ServerStep::WaitClose()});
    server.Start();
    TNetHTTP http;
    EXPECT_THROW(fetchText(http, server.Url("/")), ENetHTTPProtocolException);
    EXPECT_EQ(http.Request.AuthScheme, nullptr);
    EXPECT_EQ(fetchText(http, server.Url("/")), "open");
    EXPECT_EQ(server.Heads()[1], test::expectedHead(server.Port(), "/"));
}

TEST(HostilePeer, AuthorizationNeverGoesToAnotherHost) {
    // The second server is named "localhost", the first "127.0.0.1": another host to the client.
    ScriptedServer other;
    other.AddConnection(AnswerAndClose(ok("elsewhere")));
    other.Start();
    ScriptedServer server;
    server.AddConnection({ServerStep::ReadHead(),
                          ServerStep::Send("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"r\"\r\n"
                                           "Content-Length: 0\r\n\r\n"),
                          ServerStep::ReadHead(),
                          ServerStep::Send("HTTP/1.1 302 Found\r\nLocation: http://localhost:" +
                                           std::to_string(other.Port()) + "/\r\nContent-Length: 0\r\n\r\n"),
                          ServerStep::WaitClose()});
    server.Start();
    TNetHTTP http;
    http.HandleRedirects = true;
    http.HTTPOptions.insert(TNetHTTPOption::hoInProcessAuth);
    http.OnAuthorization = [](TNetCustomHTTP&, TNetAuthentication& scheme, bool& handled) {
        scheme.SetUsername("Aladdin");
        scheme.SetPassword("open sesame");
        handled = true;
    };
    EXPECT_EQ(fetchText(http, server.Url("/")), "elsewhere");
    ASSERT_EQ(server.Heads().size(), 2u);
    EXPECT_NE(server.Heads()[1].find("Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="), std::string::npos);
    ASSERT_EQ(other.Heads().size(), 1u);
    EXPECT_EQ(other.Heads()[0].find("Authorization"), std::string::npos) << other.Heads()[0];
    EXPECT_EQ(http.Request.AuthScheme, nullptr);
}

TEST(HostilePeer, DomainCookieReachesSiblingHostsButNoPublicSuffix) {
    ScriptedServer server;
    server.AddConnection({ServerStep::ReadHead(),
                          ServerStep::Send(ok("set",
                                              "Set-Cookie: shop=1; path=/; Domain=shop.test\r\n"
                                              "Set-Cookie: wide=1; path=/; Domain=test\r\n")),
                          ServerStep::WaitClose()});
    server.AddConnection(AnswerAndClose(ok("img")));
    server.Start();
    TNetStack::SetHostLookup([](const std::string&) { return std::string("127.0.0.1"); });
    TNetHTTP http;
    const std::string port = ":" + std::to_string(server.Port());
    fetchText(http, "http://www.shop.test" + port + "/");
    fetchText(http, "http://IMG.Shop.Test" + port + "/");
    TNetStack::SetHostLookup({});
    ASSERT_EQ(server.Heads().size(), 2u);
    EXPECT_NE(server.Heads()[1].find("\r\nCookie: shop=1\r\n"), std::string::npos) << server.Heads()[1];
}

}  // namespace
}  // namespace dorvanel::http
