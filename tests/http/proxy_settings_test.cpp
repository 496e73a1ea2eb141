// Proxies taken from the environment by curl's rules, the program's own setting over them, and which hosts
// go direct.
#include "http/proxy_settings.h"

#include <gtest/gtest.h>

#include <map>

namespace dorvanel::http {
namespace {

TEST(ProxySettings, ProxyUrls) {
    const struct {
        std::string text;
        bool usable;
        std::string host;
        int32_t port;
        std::string user;
        std::string password;
    } cases[] = {
        {"http://proxy.corp:3128", true, "proxy.corp", 3128, "", ""},
        {"proxy.corp", true, "proxy.corp", 1080, "", ""},
        {"HTTP://u%40x:p%3Aw@10.0.0.1:8080/", true, "10.0.0.1", 8080, "u@x", "p:w"},
        {"http://[::1]:3128", true, "::1", 3128, "", ""},
        {"socks5://proxy.corp:1080", false, "", 0, "", ""},
        {"https://proxy.corp", false, "", 0, "", ""},
        {"http://proxy.corp:99999", false, "", 0, "", ""},
        {"http://:3128", false, "", 0, "", ""},
        {"", false, "", 0, "", ""},
    };
    for (const auto& c : cases) {
        const auto proxy = ParseProxyUrl(c.text);
        ASSERT_EQ(proxy.has_value(), c.usable) << c.text;
        if (!proxy) continue;
        EXPECT_EQ(proxy->Host, c.host) << c.text;
        EXPECT_EQ(proxy->Port, c.port) << c.text;
        EXPECT_EQ(proxy->Username, c.user) << c.text;
        EXPECT_EQ(proxy->Password, c.password) << c.text;
    }
}

TEST(ProxySettings, NoProxyEntries) {
    const struct {
        std::string list;
        std::string host;
        bool direct;
    } cases[] = {
        {"*", "anything.test", true},
        {"example.com", "example.com", true},
        {"example.com", "www.EXAMPLE.com", true},
        {".example.com", "www.example.com", true},
        {".example.com", "example.com", true},
        {"example.com", "notexample.com", false},
        {"localhost, 127.0.0.1", "127.0.0.1", true},
        {"127.0.0.1", "127.0.0.10", false},
        {"0.0.1", "127.0.0.1", false},
        {"a.test,,b.test", "b.test", true},
        {"", "example.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(NoProxyMatches(c.list, c.host), c.direct) << c.list << " / " << c.host;
}

TEST(ProxySettings, EnvironmentByCurlsRulesAndTheProgramsSettingOverIt) {
    const std::map<std::string, std::string> environment = {
        {"http_proxy", "http://plain.proxy:3128"},
        {"HTTP_PROXY", "http://from.a.request.header:1"},
        {"HTTPS_PROXY", "http://user:pw@secure.proxy:3129"},
        {"NO_PROXY", "direct.test"},
    };
    const auto getEnv = [&environment](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    };
    TNetProxySettings settings = TNetProxySettings::FromEnvironment(getEnv);
    EXPECT_EQ(settings.For("http://svc.test/")->Host, "plain.proxy");
    EXPECT_EQ(settings.For("https://svc.test/")->Host, "secure.proxy");
    EXPECT_FALSE(settings.For("https://www.direct.test/"));

    TNetProxyConnectionInfo params;
    settings.Apply("https://svc.test/", params);
    EXPECT_EQ(params.ProxyServer(), "secure.proxy");
    EXPECT_EQ(params.ProxyPort(), 3129);
    TNetHeaderList lines;
    params.WriteToLines(lines);
    EXPECT_EQ(lines.ValueOf("Proxy-Authorization"), "Basic dXNlcjpwdw==");

    // Only the lower-case name counts for http.
    const auto upperOnly = [](const char* name) -> const char* {
        return std::string(name) == "HTTP_PROXY" ? "http://p:1" : nullptr;
    };
    EXPECT_FALSE(TNetProxySettings::FromEnvironment(upperOnly).For("http://svc.test/"));

    settings.Override("http://mine:8080");
    EXPECT_EQ(settings.For("http://svc.test/")->Host, "mine");
    EXPECT_EQ(settings.For("https://svc.test/")->Port, 8080);
    settings.Override("");
    EXPECT_FALSE(settings.For("https://svc.test/"));
    settings.Apply("https://svc.test/", params);
    EXPECT_EQ(params.ProxyServer(), "");
    lines.Clear();
    params.WriteToLines(lines);
    EXPECT_EQ(lines.ValueOf("Proxy-Authorization"), "");
}

}  // namespace
}  // namespace dorvanel::http
