#include "wbem_client.h"

#include <gtest/gtest.h>

#include <random>

#include "canned_answers.h"
#include "elements.h"
#include "scripted_server.h"

namespace testbed {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::steady_clock;

WbemClientOptions within(milliseconds time) {
    WbemClientOptions options;
    options.deadline = steady_clock::now() + time;
    return options;
}

/// A server with one answer, and a client that asks it for drives.
class Asked {
public:
    explicit Asked(std::string answer)
        : server([answer = std::move(answer)](const std::string&) { return answer; }) {}

    WbemClient client(WbemClientOptions options) const {
        return WbemClient(parseWbemUrl(server.url()), std::move(options));
    }
    Response drives() const { return client(within(seconds(20))).enumerateInstances(kDrive); }
    /// What keeps the answer away; "" when it arrives.
    std::string failure(milliseconds time = seconds(20)) const {
        try {
            client(within(time)).enumerateInstances(kDrive);
            return "";
        } catch (const WbemError& error) {
            return error.what();
        }
    }

    ScriptedServer server;
};

std::string drive(const std::string& name) {
    return namedInstance(kDrive, "DeviceID", "tvxStorageExtC0_0", name, 2, 5);
}

bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(WbemClient, ReadsInstances) {
    const Asked asked(http(cimInstances(drive("one &amp; only") + drive("<![CDATA[<two>]]>"))));
    const Response response = asked.drives();
    EXPECT_EQ(response.rc, CMPI_RC_OK);
    ASSERT_EQ(response.instances.size(), 2u);
    const Instance& first = response.instances[0];
    EXPECT_EQ(first.path.text(),
              "root/cimv2:Tovexa_PlexorStorageExtent.DeviceID=\"tvxStorageExtC0_0\"");
    EXPECT_EQ(*first.find("ElementName"), CimValue::string("one & only"));
    EXPECT_EQ(*first.find("OperationalStatus"), CimValue::uint16Array({2}));
    EXPECT_EQ(*first.find("HealthState"), CimValue::uint16(5));
    EXPECT_EQ(response.instances[1].find("ElementName")->asString(), "<two>");
}

TEST(WbemClient, SaysWhatItWants) {
    const Asked asked(http(cimInstances("")));
    WbemUrl url = parseWbemUrl(asked.server.url());
    url.path = "/door";
    url.credentials = Credentials{"Aladdin", "open sesame"};
    WbemClient client(url, within(seconds(20)));
    client.enumerateInstances(kDrive, {{"ElementName"}}, "root/other");
    const std::string request = asked.server.requests().at(0);
    for (const char* part :
         {"POST /door HTTP/1.1\r\n", "\r\nHost: 127.0.0.1:", "\r\nCIMOperation: MethodCall\r\n",
          "\r\nCIMMethod: EnumerateInstances\r\n", "\r\nCIMObject: root%2Fother\r\n",
          "\r\nContent-Type: application/xml; charset=\"utf-8\"\r\n", "\r\nTE: trailers\r\n",
          "\r\nAuthorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n",
          "<IMETHODCALL NAME=\"EnumerateInstances\"><LOCALNAMESPACEPATH><NAMESPACE NAME=\"root\"",
          "<NAMESPACE NAME=\"other\"",
          "<IPARAMVALUE NAME=\"ClassName\"><CLASSNAME NAME=\"Tovexa_PlexorStorageExtent\"",
          "<IPARAMVALUE NAME=\"LocalOnly\"><VALUE>FALSE</VALUE>",
          "<IPARAMVALUE NAME=\"DeepInheritance\"><VALUE>TRUE</VALUE>",
          "<IPARAMVALUE NAME=\"PropertyList\"><VALUE.ARRAY><VALUE>ElementName</VALUE>"}) {
        EXPECT_TRUE(holds(request, part)) << part << "\n" << request;
    }
}

TEST(WbemClient, EncodesCredentialsOfAnyLength) {
    const Asked asked(http(cimInstances("")));
    for (const char* user : {"a", "ab", "abc"}) {
        WbemUrl url = parseWbemUrl(asked.server.url());
        url.credentials = Credentials{user, ""};
        WbemClient(url, within(seconds(20))).enumerateInstances(kDrive);
    }
    const auto requests = asked.server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(holds(requests[0], "Authorization: Basic YTo=\r\n")) << requests[0];
    EXPECT_TRUE(holds(requests[1], "Authorization: Basic YWI6\r\n")) << requests[1];
    EXPECT_TRUE(holds(requests[2], "Authorization: Basic YWJjOg==\r\n")) << requests[2];
}

TEST(WbemClient, ReadsNamesAndSingleInstances) {
    const std::string name =
        "<INSTANCENAME CLASSNAME=\"X\"><KEYBINDING NAME=\"K\"><KEYVALUE VALUETYPE=\"numeric\">7"
        "</KEYVALUE></KEYBINDING></INSTANCENAME>";
    const Asked names(http(cimInstances(
        name +
            "<OBJECTPATH><INSTANCEPATH><NAMESPACEPATH><HOST>h</HOST><LOCALNAMESPACEPATH>"
            "<NAMESPACE NAME=\"root\"/></LOCALNAMESPACEPATH></NAMESPACEPATH>" +
            name + "</INSTANCEPATH></OBJECTPATH>",
        "EnumerateInstanceNames")));
    const Response response = names.client(within(seconds(20))).enumerateInstanceNames("X");
    ASSERT_EQ(response.paths.size(), 2u);
    EXPECT_EQ(response.paths[0].text(), "root/cimv2:X.K=7");
    EXPECT_EQ(response.paths[1].text(), "root:X.K=7");

    const Asked one(
        http(cimInstances("<INSTANCE CLASSNAME=\"X\"><PROPERTY NAME=\"P\" "
                          "TYPE=\"boolean\"><VALUE>true</VALUE></PROPERTY>"
                          "</INSTANCE>",
                          "GetInstance")));
    const Response got = one.client(within(seconds(20))).getInstance(response.paths[0]);
    ASSERT_EQ(got.instances.size(), 1u);
    EXPECT_EQ(got.instances[0].path, response.paths[0]);
    EXPECT_EQ(*got.instances[0].find("p"), CimValue::boolean(true));
    EXPECT_TRUE(holds(one.server.requests().at(0),
                      "<KEYBINDING NAME=\"K\"><KEYVALUE VALUETYPE=\"numeric\">7</KEYVALUE>"));
}

TEST(WbemClient, BearsOtherFormsOfAnInstance) {
    const std::string instance =
        "<INSTANCE CLASSNAME=\"D\"><PROPERTY NAME=\"N\" TYPE=\"string\"/>"
        "<PROPERTY NAME=\"DeviceID\" TYPE=\"string\"><VALUE>x</VALUE></PROPERTY></INSTANCE>";
    const std::string name = "<INSTANCENAME CLASSNAME=\"D\"/>";
    const std::string local =
        "<LOCALINSTANCEPATH><LOCALNAMESPACEPATH><NAMESPACE NAME=\"a\"/><NAMESPACE NAME=\"b\"/>"
        "</LOCALNAMESPACEPATH>" +
        name + "</LOCALINSTANCEPATH>";
    const Asked asked(http(cimInstances(
        "<!-- any order --><VALUE.NAMEDINSTANCE>" + instance + name + "</VALUE.NAMEDINSTANCE>" +
        "<VALUE.OBJECTWITHLOCALPATH>" + local + instance + "</VALUE.OBJECTWITHLOCALPATH>" +
        "<VALUE.OBJECT>" + instance + "</VALUE.OBJECT>" + instance)));
    const Response response = asked.drives();
    ASSERT_EQ(response.instances.size(), 4u);
    for (const Instance& each : response.instances) {
        EXPECT_EQ(each.find("DeviceID")->asString(), "x");
        EXPECT_TRUE(each.find("N")->isNull);
        EXPECT_TRUE(each.path.keys.empty());
        EXPECT_EQ(each.path.className, "D");
    }
    EXPECT_EQ(response.instances[1].path.nameSpace, "a/b");
    EXPECT_EQ(response.instances[2].path.nameSpace, "root/cimv2");
}

TEST(WbemClient, NothingIsAnAnswer) {
    EXPECT_TRUE(Asked(http(cimInstances(""))).drives().instances.empty());
    EXPECT_TRUE(Asked(http(cimResponse(""))).drives().instances.empty());
}

TEST(WbemClient, StatusIsPassedOn) {
    const Response response = Asked(http(cimError(5, "no &lt;such&gt; class"))).drives();
    EXPECT_EQ(response.rc, CMPI_RC_ERR_INVALID_CLASS);
    EXPECT_EQ(response.message, "no <such> class");
    for (const char* code : {"0", "-3", "99999999999", "x", ""}) {
        const Asked asked(http(cimResponse("<ERROR CODE=\"" + std::string(code) + "\"/>")));
        EXPECT_EQ(asked.drives().rc, CMPI_RC_ERR_FAILED) << code;
        EXPECT_FALSE(asked.drives().message);
    }
}

TEST(WbemClient, HttpStatusesAreExplained) {
    EXPECT_EQ(Asked(http("", "401 Unauthorized", "WWW-Authenticate: Basic\r\n")).failure(),
              "HTTP status 401 Unauthorized: user name or password are missing or wrong");
    EXPECT_EQ(Asked(http("<html>", "500 Internal Server Error")).failure(),
              "HTTP status 500 Internal Server Error");
    EXPECT_EQ(Asked(http("", "400 Bad Request", "CIMError: request-not-valid\r\n")).failure(),
              "HTTP status 400 Bad Request, CIMError request-not-valid");
    EXPECT_EQ(Asked(http("", "301 Moved", "Location: https://other/\r\n")).failure(),
              "HTTP status 301 Moved: it is at https://other/");
    EXPECT_EQ(Asked("HTTP/1.1 204 \r\n\r\n").failure(), "HTTP status 204 No Content");
}

TEST(WbemClient, HeadersOfServersAreNoTerminalCommands) {
    for (const char* status : {"500 \x1b[2J\x07 red", "500 \x9b[J"}) {
        const std::string text = Asked(http("", status)).failure();
        EXPECT_NE(text, "");
        EXPECT_EQ(text.find_first_of("\x1b\x07\x9b"), std::string::npos) << text;
    }
    EXPECT_EQ(Asked(http("", "500 a\tb")).failure(), "HTTP status 500 a b");
    EXPECT_LT(Asked(http("", "500 " + std::string(5000, 'x'))).failure().size(), 300u);
}

TEST(WbemClient, BodiesComeInAnyForm) {
    const std::string body = cimInstances(drive("d"));
    std::string chunks;
    for (std::size_t at = 0; at < body.size(); at += 100) {
        const std::string part = body.substr(at, 100);
        chunks += (part.size() == 100 ? "64;x=y"
                                      : std::string(1, "0123456789abcdef"[part.size() / 16]) +
                                            "0123456789abcdef"[part.size() % 16]) +
                  "\r\n" + part + "\r\n";
    }
    for (const std::string& answer :
         {"HTTP/1.1 200 OK\r\n\r\n" + body,
          "HTTP/1.0 200 OK\r\nCONTENT-TYPE: text/plain\r\n\r\n" + body,
          "HTTP/1.1 100 Continue\r\n\r\n" + http(body), http("\xef\xbb\xbf" + body),
          http(body) + "and more", http(body, "200 OK", "Content-Encoding: identity\r\n"),
          "HTTP/1.1 200 OK\r\ntransfer-encoding: Chunked\r\n\r\n" + chunks +
              "0\r\nX-Checksum: none\r\nCIMStatusCode: 0\r\n\r\n"}) {
        const Asked asked(answer);
        ASSERT_EQ(asked.failure(), "") << answer;
        EXPECT_EQ(asked.drives().instances.size(), 1u) << answer;
    }
}

TEST(WbemClient, RubbishIsOneLine) {
    const std::string whole = http(cimInstances(drive("d")));
    const std::string deep = http(std::string(500'000, '<'));
    std::string nested;
    for (int i = 0; i < 200'000; i++) nested += "<A>";
    std::string headers;
    for (int i = 0; i < 1000; i++) headers += "X: y\r\n";
    const std::string endless(3'000'000, 'x');
    for (const std::string& answer :
         {std::string(),
          std::string("\0\0\0", 3),
          std::string("SSH-2.0-server\r\n"),
          std::string("HTTP/1.1 2OO OK\r\n\r\n"),
          std::string("HTTP/1.1 200 OK\r\n"),
          "HTTP/1.1 200 " + endless + "\r\n\r\n",
          endless,
          "HTTP/1.1 200 OK\r\nX: " + endless,
          "HTTP/1.1 200 OK\r\n" + headers + "\r\n",
          http("", "200 OK", "Content-Length: -5\r\n"),
          std::string("HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n"),
          std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffff\r\nx"),
          std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n-1\r\nx"),
          std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nxyz\r\n0\r\n"),
          std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"),
          http(cimInstances(""), "200 OK", "Content-Encoding: gzip\r\n"),
          whole.substr(0, whole.size() / 2),
          whole.substr(0, whole.size() - 1),
          http(""),
          http("not xml"),
          http("<CIM>"),
          http("<CIM/>"),
          http("<html><body>It works</body></html>"),
          http(std::string("<CIM>\0</CIM>", 12)),
          deep,
          http(nested),
          http(cimInstances("<INSTANCENAME CLASSNAME=\"\"/>")),
          http(cimInstances("<SURPRISE/>")),
          http(cimInstances("<INSTANCE CLASSNAME=\"D\"><PROPERTY NAME=\"P\" TYPE=\"uint16\">"
                            "<VALUE>65536</VALUE></PROPERTY></INSTANCE>")),
          http("<!DOCTYPE a [<!ENTITY b \"c\"><!ENTITY d \"&b;&b;\">]><CIM>&d;</CIM>")}) {
        const std::string text = Asked(answer).failure();
        EXPECT_NE(text, "") << answer.substr(0, 200);
        EXPECT_FALSE(holds(text, "\n")) << text;
        EXPECT_LT(text.size(), 400u) << text;
    }
}

TEST(WbemClient, DamagedAnswersAreBorne) {
    std::mt19937 random(1);
    const std::string good = http(cimInstances(drive("d") + drive("e")));
    const auto damaged = [&] {
        std::string text = good;
        for (unsigned changes = random() % 4 + 1; changes > 0; changes--) {
            const std::size_t at = random() % text.size();
            const std::size_t count = std::min<std::size_t>(random() % 30 + 1, text.size() - at);
            switch (random() % 4) {
                case 0:
                    text[at] = static_cast<char>(random());
                    break;
                case 1:
                    text.erase(at, count % (text.size() - 1));
                    break;
                case 2:
                    text.insert(at, text.substr(at, count));
                    break;
                default:
                    text.resize(at + 1);
            }
        }
        return text;
    };
    std::string answer = damaged();
    const ScriptedServer server([&](const std::string&) { return answer; });
    int answers = 0, failures = 0;
    for (int i = 0; i < 2000; i++) {
        try {
            WbemClient(parseWbemUrl(server.url()), within(seconds(20))).enumerateInstances(kDrive);
            answers++;
        } catch (const WbemError&) {
            failures++;
        }
        answer = damaged();
    }
    EXPECT_GT(answers, 20);
    EXPECT_GT(failures, 500);
}

TEST(WbemClient, HugeAnswersAreRefused) {
    const std::string body = cimInstances(drive(std::string(100'000, 'x')));
    for (const std::string& answer :
         {http(body), "HTTP/1.1 200 OK\r\n\r\n" + body,
          "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nc350\r\n" +
              std::string(50'000, 'x') + "\r\nc350\r\n" + std::string(50'000, 'x') +
              "\r\n0\r\n\r\n"}) {
        const Asked asked(answer);
        WbemClientOptions options = within(seconds(20));
        options.largestAnswer = 99'999;
        try {
            asked.client(options).enumerateInstances(kDrive);
            ADD_FAILURE() << answer.substr(0, 100);
        } catch (const WbemError& error) {
            EXPECT_STREQ(error.what(), "the answer has more than 99999 bytes");
        }
    }
}

TEST(WbemClient, DeadlineEndsEverything) {
    const auto start = steady_clock::now();
    Asked silent(http(cimInstances("")));
    silent.server.setPauses(seconds(60));
    EXPECT_EQ(silent.failure(milliseconds(300)), "no answer in time");

    Asked dripping(http(cimInstances("")));
    dripping.server.setPauses({}, milliseconds(20));
    EXPECT_EQ(dripping.failure(milliseconds(300)), "no answer in time");

    std::string waits;
    for (int i = 0; i < 2'000'000; i++) waits += "HTTP/1.1 100 Continue\r\n\r\n";
    EXPECT_EQ(Asked(waits).failure(milliseconds(100)), "no answer in time");
    EXPECT_LT(steady_clock::now() - start, seconds(10));
}

TEST(WbemClient, HostsThatCannotBeReached) {
    unsigned short port = 0;
    {
        const Asked gone("");
        port = gone.server.port();
    }
    const auto failureAt = [](const std::string& url) -> std::string {
        try {
            WbemClient(parseWbemUrl(url), within(seconds(20))).enumerateInstances(kDrive);
            return "";
        } catch (const WbemError& error) {
            return error.what();
        }
    };
    EXPECT_EQ(failureAt("http://127.0.0.1:" + std::to_string(port)),
              "no connection: Connection refused");
    EXPECT_EQ(failureAt("http://no-such-host.invalid").find("the host is not known: "), 0u);
}

}  // namespace
}  // namespace testbed
