#include "wbem_url.h"

#include <gtest/gtest.h>

namespace testbed {
namespace {

TEST(WbemUrl, HasDefaults) {
    const WbemUrl url = parseWbemUrl("http://host");
    EXPECT_FALSE(url.tls);
    EXPECT_EQ(url.host, "host");
    EXPECT_EQ(url.port, 5988);
    EXPECT_EQ(url.path, "/cimom");
    EXPECT_FALSE(url.credentials);
    EXPECT_EQ(url.authority(), "host:5988");
    const WbemUrl secure = parseWbemUrl("HTTPS://host/");
    EXPECT_TRUE(secure.tls);
    EXPECT_EQ(secure.port, 5989);
    EXPECT_EQ(secure.path, "/cimom");
}

TEST(WbemUrl, TakesEveryPart) {
    const WbemUrl url = parseWbemUrl("http://admin:se%40cr%2fet@array.example.com:15988/root/x/");
    ASSERT_TRUE(url.credentials);
    EXPECT_EQ(url.credentials->user, "admin");
    EXPECT_EQ(url.credentials->password, "se@cr/et");
    EXPECT_EQ(url.host, "array.example.com");
    EXPECT_EQ(url.port, 15988);
    EXPECT_EQ(url.path, "/cimom");
    EXPECT_EQ(url.nameSpace, "root/x");
    EXPECT_EQ(url.authority(), "array.example.com:15988");
}

TEST(WbemUrl, PasswordsMayHoldWhatEndsUsersAndPorts) {
    const WbemUrl url = parseWbemUrl("http://u:a:b%2Fc@d@host:1");
    ASSERT_TRUE(url.credentials);
    EXPECT_EQ(url.credentials->user, "u");
    EXPECT_EQ(url.credentials->password, "a:b/c@d");
    EXPECT_TRUE(url.hasPassword);
    EXPECT_EQ(url.host, "host");
}

TEST(WbemUrl, PasswordsCanBeLeftOutOrEmpty) {
    EXPECT_EQ(parseWbemUrl("http://u@host").credentials->user, "u");
    EXPECT_FALSE(parseWbemUrl("http://u@host").hasPassword);
    EXPECT_EQ(parseWbemUrl("http://u:@host").credentials->password, "");
    EXPECT_TRUE(parseWbemUrl("http://u:@host").hasPassword);
}

TEST(WbemUrl, HostEndsAtTheFirstSlash) {
    const WbemUrl url = parseWbemUrl("http://127.0.0.1:5988/x@other");
    EXPECT_EQ(url.host, "127.0.0.1");
    EXPECT_EQ(url.port, 5988);
    EXPECT_FALSE(url.credentials);
}

TEST(WbemUrl, PathIsTheNamespace) {
    EXPECT_EQ(parseWbemUrl("http://host/root/nope").nameSpace, "root/nope");
    EXPECT_EQ(parseWbemUrl("http://host/root%2Fx").nameSpace, "root/x");
    for (const char* text :
         {"http://host", "http://host/", "http://host/cimom", "http://host/cimom/"})
        EXPECT_EQ(parseWbemUrl(text).nameSpace, "") << text;
}

TEST(WbemUrl, KnowsAddresses) {
    const WbemUrl url = parseWbemUrl("http://[fe80::1]:99");
    EXPECT_EQ(url.host, "fe80::1");
    EXPECT_EQ(url.port, 99);
    EXPECT_EQ(url.authority(), "[fe80::1]:99");
    EXPECT_EQ(parseWbemUrl("https://[::1]/cimom").port, 5989);
}

TEST(WbemUrl, RefusesOthersWithoutRepeatingThem) {
    for (const char* text : {"",
                             "host",
                             "ftp://host",
                             "http://",
                             "http:///cimom",
                             "http://host:",
                             "http://host:0",
                             "http://host:65536",
                             "http://host:5988x",
                             "http://[::1",
                             "http://[::1]x",
                             "http://u:secret%4@host",
                             "http://u:secret%zz@host",
                             "http://ho st",
                             "http://host/a\nb",
                             "http://u:secret@:5988",
                             "http://host:-1",
                             "http://u:sec#secret@host",
                             "http://u:12?secret@host",
                             "http://u:sec/secret@host",
                             "http://host?secret",
                             "http://host/root/cimv2:secret",
                             "http://host/a%0Asecret",
                             "http://127.0.0.1:5988/x@secret:1"}) {
        try {
            parseWbemUrl(text);
            ADD_FAILURE() << text;
        } catch (const WbemError& error) {
            EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace testbed
