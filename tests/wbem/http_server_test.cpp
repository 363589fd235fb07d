// What the server does with connections and with HTTP that is no CIM-XML.
#include <algorithm>

#include "wbem_fixture.h"

namespace testbed {
namespace {

class Http : public WbemFixture {
protected:
    const std::string request_ =
        callRequest("EnumerateInstanceNames", classNameParameter("Served_Disk"));
};

TEST_F(Http, OnlyPostIsServed) {
    for (const char* method : {"GET", "HEAD", "PUT", "DELETE", "OPTIONS", "post"}) {
        const Reply reply = exchange(port(), std::string(method) + " /cimom HTTP/1.1\r\n\r\n");
        EXPECT_EQ(reply.status, 405) << method;
        EXPECT_EQ(reply.header("Allow"), "POST");
    }
    EXPECT_EQ(exchange(port(), "M-POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n").status, 501);
}

TEST_F(Http, AnyPathIsServed) {
    std::string request = request_;
    request.replace(request.find("/cimom"), 6, "/else/where?x");
    EXPECT_EQ(exchange(port(), request).status, 200);
}

TEST_F(Http, ConnectionIsKeptForFurtherRequests) {
    RawClient client(port());
    for (int i = 0; i < 3; i++) {
        client.send(request_);
        const Reply reply = client.receive();
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.header("Connection"), "keep-alive");
    }
    client.send(request_ + request_ + request_);
    for (int i = 0; i < 3; i++) EXPECT_EQ(client.receive().status, 200);
}

TEST_F(Http, ConnectionIsClosedWhenTheClientWishes) {
    RawClient client(port());
    std::string request = request_;
    client.send(request.insert(request.find("Host:"), "Connection: close\r\n"));
    EXPECT_EQ(client.receive().header("Connection"), "close");
    EXPECT_TRUE(client.isClosedWithin(std::chrono::seconds(5)));
}

TEST_F(Http, ClientThatHasEndedSendingStillGetsItsAnswer) {
    RawClient client(port());
    client.send(request_);
    client.endSending();
    EXPECT_EQ(client.receive().status, 200);
}

TEST_F(Http, ClientThatAsksBeforeItSendsIsToldToGoOn) {
    RawClient client(port());
    const std::size_t body = request_.find("\r\n\r\n") + 4;
    std::string head = request_.substr(0, body);
    client.send(head.insert(head.find("Host:"), "Expect: 100-continue\r\n"));
    EXPECT_EQ(client.receive().status, 100);
    client.send(request_.substr(body));
    EXPECT_EQ(client.receive().status, 200);
}

TEST_F(Http, LargeBodyIsRefusedWhileItIsSent) {
    const std::string body(10'000'000, ' ');
    RawClient client(port());
    // The rest is read and dropped, or the client might never see the answer.
    EXPECT_TRUE(client.send(httpRequest(callHeaders("EnumerateInstanceNames"), body)));
    EXPECT_EQ(client.receive().status, 413);
    EXPECT_TRUE(isAlive());
}

TEST_F(Http, BodyOfTheLimitIsTaken) {
    const std::string message =
        callMessage("EnumerateInstanceNames", classNameParameter("Served_Disk"));
    const std::string body = message + std::string(HttpLimits().body - message.size(), '\n');
    const std::string headers = callHeaders("EnumerateInstanceNames");
    EXPECT_EQ(exchange(port(), httpRequest(headers, body)).status, 200);
    EXPECT_EQ(exchange(port(), httpRequest(headers, body + "\n")).status, 413);
}

TEST_F(Http, UserAndPassword) {
    serve({}, Credentials{"Aladdin", "open sesame"});
    const auto ask = [&](const std::string& header) {
        std::string request = request_;
        return exchange(port(), request.insert(request.find("Host:"), header));
    };
    const Reply refused = ask("");
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(refused.header("WWW-Authenticate"), "Basic realm=\"plexor-testbed\"");
    EXPECT_EQ(ask("Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n").status, 200);
    EXPECT_EQ(ask("Authorization: basic QWxhZGRpbjpvcGVuIHNlc2FtZQ\r\n").status, 200);
    for (const char* wrong : {"QWxhZGRpbjpvcGVuIHNlc2FtZg==", "QWxhZGRpbjo=", "", "?",
                              "QQ==", "QWxhZGRpbjpvcGVuIHNlc2FtZUFsYWRkaW46b3BlbiBzZXNhbWU="})
        EXPECT_EQ(ask(std::string("Authorization: Basic ") + wrong + "\r\n").status, 401) << wrong;
    EXPECT_EQ(ask("Authorization: Digest QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n").status, 401);
}

TEST_F(Http, LateClientsAreClosed) {
    HttpServerOptions options;
    options.times.request = options.times.idle = std::chrono::milliseconds(300);
    serve(options);
    RawClient silent(port()), slow(port()), idle(port());
    slow.send(request_.substr(0, 50));
    idle.send(request_);
    EXPECT_EQ(idle.receive().status, 200);
    EXPECT_TRUE(silent.isClosedWithin(std::chrono::seconds(5)));
    EXPECT_TRUE(slow.isClosedWithin(std::chrono::seconds(5)));
    EXPECT_TRUE(idle.isClosedWithin(std::chrono::seconds(5)));
    EXPECT_TRUE(isAlive());
}

TEST_F(Http, NewClientsTakeThePlaceOfThoseThatWaitLongest) {
    HttpServerOptions options;
    options.connections = 3;
    serve(options);
    RawClient first(port()), second(port()), third(port());
    for (RawClient* client : {&first, &second, &third}) client->send("POST");
    EXPECT_TRUE(isAlive());
    EXPECT_TRUE(first.isClosedWithin(std::chrono::seconds(5)));
    third.send(request_.substr(4));
    EXPECT_EQ(third.receive().status, 200);
}

TEST_F(Http, ClientThatDoesNotReadHoldsUpNobody) {
    provider_.instances[0].set("Caption", CimValue::string(std::string(4'000'000, 'x')));
    HttpServerOptions options;
    options.workers = 2;
    serve(options);
    std::vector<std::unique_ptr<RawClient>> deaf;
    for (int i = 0; i < 3; i++) {
        deaf.push_back(std::make_unique<RawClient>(port()));
        deaf.back()->send(
            callRequest("EnumerateInstances",
                        classNameParameter("Served_Disk") + valueParameter("LocalOnly", "FALSE")));
    }
    EXPECT_TRUE(isAlive());
    EXPECT_GT(deaf[0]->receive().body.size(), 4'000'000U);
}

TEST_F(Http, HandlersExceptionIsAnswered) {
    HttpServerOptions options;
    options.port = 0;
    HttpServer server(options,
                      [](const HttpRequest&) -> HttpResponse { throw std::runtime_error("no"); });
    EXPECT_EQ(exchange(server.port(), request_).status, 500);
}

TEST_F(Http, PortThatIsTakenIsAnError) {
    HttpServerOptions options;
    options.port = port();
    EXPECT_THROW(HttpServer(options, [](const HttpRequest&) { return HttpResponse(); }),
                 std::runtime_error);
    options.port = 0;
    options.address = "no address";
    EXPECT_THROW(HttpServer(options, [](const HttpRequest&) { return HttpResponse(); }),
                 std::runtime_error);
}

TEST_F(Http, Ipv6IsServedWhenAsked) {
    HttpServerOptions options;
    options.port = 0;
    options.address = "::1";
    try {
        EXPECT_NE(HttpServer(options, [](const HttpRequest&) { return HttpResponse(); }).port(), 0);
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "no IPv6 here";
    }
}

}  // namespace
}  // namespace testbed
