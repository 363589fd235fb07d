// The tool's command "ask", against servers of all kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "canned_answers.h"
#include "scripted_server.h"
#include "tool_process.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::steady_clock;

class Ask : public ::testing::Test {
protected:
    Ask() : server([this](const std::string& request) { return answer(request); }) {
        unsetenv("NO_COLOR");
    }

    Outcome ask(const std::string& more) { return runTool("ask " + server.url() + " " + more); }
    Outcome check(const std::string& more = "") { return ask("--check --refresh 0.05 " + more); }

    /// Every request from now on gets this.
    void always(std::string text) {
        answer = [text = std::move(text)](const std::string&) { return text; };
    }

    SmallArray array;
    ScriptedServer::Script answer = [this](const std::string& request) {
        return array.answerTo(request);
    };
    ScriptedServer server;
};

constexpr const char* kTree =
    "Controller C0 (M)  [health ok, status ok]\n"
    "├─ Volumes (1)\n"
    "│  └─ RAID1 v Logical Volume 0 on controller C0 - OPTIMAL  [health ok, status ok]\n"
    "└─ Drives (1)\n"
    "   └─ Drive d0 on controller C0 Fw: 1 - ONLINE  [health ok, status ok]\n";

/// Without the time that the asking took.
std::string withoutTime(const std::string& output) {
    return std::regex_replace(output, std::regex(" time=[0-9]+\\.[0-9]{3}s;;;0;[0-9]+"), "");
}

/// Exit status 3 and one line that tells why, all on standard output.
void expectUnknown(const Outcome& outcome, const std::string& reason) {
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.output.find("PLEXOR UNKNOWN - "), 0u) << outcome.output;
    EXPECT_NE(outcome.output.find(reason), std::string::npos) << outcome.output;
    EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1);
    EXPECT_EQ(outcome.errors, "");
}

TEST_F(Ask, PrintsATree) {
    const Outcome outcome = ask("");
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(outcome.output, kTree);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(server.requests().size(), 6u);
}

TEST_F(Ask, PrintsJsonOfOneClass) {
    const Outcome outcome = ask("--json --class Tovexa_PlexorStorageExtent --namespace root/x");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const auto document = nlohmann::json::parse(outcome.output);
    ASSERT_EQ(document.size(), 3u);
    EXPECT_EQ(document.at("format"), 1);
    EXPECT_EQ(document.at("errors"), nlohmann::json::array());
    const auto& drive = document.at("Tovexa_PlexorStorageExtent").at(0);
    EXPECT_EQ(drive.at("path"),
              "root/x:Tovexa_PlexorStorageExtent.DeviceID=\"tvxStorageExtC0_d0\"");
    EXPECT_EQ(drive.at("properties").at("HealthState"), 5);
    const nlohmann::json verdict = {
        {"level", "ok"}, {"word", "ONLINE"}, {"reason", ""}, {"ignored", false}};
    EXPECT_EQ(drive.at("verdict"), verdict);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_NE(server.requests()[0].find("CIMObject: root%2Fx\r\n"), std::string::npos);
}

TEST_F(Ask, ColoursWhenAsked) {
    const Outcome outcome = ask("--colour always");
    EXPECT_NE(outcome.output.find("\x1b[32m  [health ok, status ok]\x1b[0m"), std::string::npos);
    array.driveState = "REBUILD";
    EXPECT_NE(ask("--color always").output.find("\x1b[33mDrive d0"), std::string::npos);
    EXPECT_EQ(ask("--colour auto").output.find('\x1b'), std::string::npos) << "no terminal";
    EXPECT_EQ(ask("--colour blue").status, 2);
}

TEST_F(Ask, KeysMayBeMissing) {
    answer = [this](const std::string& request) {
        std::string text = array.answerTo(request);
        const std::size_t body = text.find("\r\n\r\n") + 4;
        std::string message = text.substr(body);
        const std::size_t begin = message.find("<KEYBINDING"),
                          end = message.find("</INSTANCENAME>");
        if (begin != std::string::npos) message.erase(begin, end - begin);
        return http(message);
    };
    const Outcome outcome = ask("");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.output.find("Drive d0 on controller C0"), std::string::npos);
}

TEST_F(Ask, PasswordComesFromAFile) {
    const auto file = std::filesystem::path(::testing::TempDir()) / "plexor-ask-password";
    std::ofstream(file) << "open sesame\r\nmore\n";
    EXPECT_EQ(ask("--user Aladdin --password-file " + file.string()).status, 0);
    EXPECT_NE(
        server.requests().at(0).find("\r\nAuthorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"),
        std::string::npos);
    expectUnknown(check("--user a"), "a user, but no password; name its file with --password-file");
    expectUnknown(runTool("ask --check http://me@127.0.0.1:1"), "no password");
    expectUnknown(check("--password-file " + file.string()), "no user");
    std::filesystem::remove(file);
    expectUnknown(check("--user a --password-file " + file.string()),
                  "no password in " + file.string() + ": No such file or directory");
}

TEST_F(Ask, ServersThatDoNotAnswerAreOneLine) {
    always(http("", "401 Unauthorized"));
    const Outcome outcome = ask("");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.errors, "plexor-testbed: " + server.url().substr(7) +
                                  ": HTTP status 401 Unauthorized: user name or password are "
                                  "missing or wrong\n");
    const Outcome bad = runTool("ask telnet://user:secret@host");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.errors.find("secret"), std::string::npos);
    EXPECT_EQ(std::count(bad.errors.begin(), bad.errors.end(), '\n'), 1);
}

TEST_F(Ask, StatusesAreReported) {
    answer = [this](const std::string& request) {
        return request.find("\"Tovexa_PlexorBattery\"") == std::string::npos
                   ? array.answerTo(request)
                   : http(cimError(5, "no such class"));
    };
    const Outcome outcome = ask("");
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.output, kTree);
    EXPECT_EQ(outcome.errors,
              "plexor-testbed: Tovexa_PlexorBattery answered with status 5 (no such class)\n");
}

TEST_F(Ask, CheckSaysOkWarningAndCritical) {
    Outcome outcome = check();
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.output, withoutTime(outcome.output));
    EXPECT_EQ(withoutTime(outcome.output),
              "PLEXOR OK - 1 controller, 1 volume, 1 drive, 0 ports, 0 batteries"
              " | controllers=1 volumes=1 drives=1 ports=0 batteries=0 warning=0 critical=0\n");
    array.driveState = "REBUILD";
    outcome = check();
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(
        outcome.output.find("PLEXOR WARNING - 1 drive rebuilding: Drive d0 on controller C0 |"), 0u)
        << outcome.output;
    array.driveState = "FAILED";
    array.driveStatus = 6;
    array.driveHealth = 30;
    outcome = check();
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.output.find("PLEXOR CRITICAL - 1 drive failed: Drive d0 on controller C0 |"),
              0u)
        << outcome.output;
    EXPECT_EQ(check("--class Tovexa_PlexorStorageVolume").status, 0);
}

TEST_F(Ask, CheckKnowsHowManyThereShouldBe) {
    EXPECT_EQ(check("--expect volumes=1 --expect drives=1").status, 0);
    Outcome outcome =
        runTool("ask --check --no-refresh --expect volumes=1,drives=3 " + server.url());
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.output.find("PLEXOR CRITICAL - only 1 of 3 drives | controllers=1 "
                                  "volumes=1;1:1;1: drives=1;3:3;3: ports=0 "),
              0u)
        << outcome.output;
    outcome = check("--expect drives=0");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.output.find("PLEXOR WARNING - 1 drive instead of 0 | "), 0u);
    outcome = check("--expect 'drives>=0'");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.output.find(" drives=1;;0: "), std::string::npos) << outcome.output;
    EXPECT_EQ(check("--expect 'drives>=2'").status, 2);
    for (const char* wrong :
         {"drives", "drives>2", "drives=", "drives=>1", "disks=1", "software=1"})
        EXPECT_EQ(check("--expect '" + std::string(wrong) + "'").status, 3) << wrong;
}

TEST_F(Ask, CheckIsUnknownWithoutAnAnswer) {
    always(http("", "401 Unauthorized"));
    expectUnknown(check(), "HTTP status 401 Unauthorized: user name or password");
    always(http("<html>", "500 Internal Server Error"));
    expectUnknown(check(), "HTTP status 500");
    always("");
    expectUnknown(check(), "the server sent no answer");
    always(http("<html>It works</html>"));
    expectUnknown(check(), "the answer is no CIM-XML: no CIM message");
    const std::string whole = http(cimInstances(""));
    always(whole.substr(0, whole.size() - 20));
    expectUnknown(check(), "the answer ends early");
    always("HTTP/1.1 200 " + std::string(5'000'000, 'A') + "\r\n\r\n");
    expectUnknown(check(), "the answer is no HTTP: ");
    always(http(cimError(5, "no | such\nclass")));
    expectUnknown(check(),
                  "Tovexa_PlexorController and 5 more answered with status 5 (no / such class) |");
    always(http(cimInstances("")));
    expectUnknown(check(), "no controllers");
}

TEST_F(Ask, CheckIsUnknownWhenNobodyListens) {
    std::string url;
    {
        const ScriptedServer gone([](const std::string&) { return ""; });
        url = gone.url();
    }
    expectUnknown(runTool("ask --check " + url), "no connection: Connection refused");
    expectUnknown(runTool("ask --check http://no-such-host.invalid"), "the host is not known");
    expectUnknown(runTool("ask --check nonsense"), "http://[user:password@]host");
    expectUnknown(runTool("ask --check --insecure https" + url.substr(4)), "no connection");
}

TEST_F(Ask, CheckIsUnknownInTime) {
    const auto start = steady_clock::now();
    server.setPauses(seconds(60));
    expectUnknown(check("--timeout 1"), "no answer in time");
    server.setPauses({}, milliseconds(50));
    expectUnknown(check("--timeout 1"), "no answer in time");
    EXPECT_LT(steady_clock::now() - start, seconds(15));
}

TEST_F(Ask, AnswersThatTakeLongToUnderstandEndInTime) {
    std::string properties;
    for (int i = 0; i < 200'000; i++)
        properties += "<PROPERTY NAME=\"P" + std::to_string(i) + "\" TYPE=\"string\"/>";
    always(http(cimInstances("<INSTANCE CLASSNAME=\"X\">" + properties + "</INSTANCE>")));
    const auto start = steady_clock::now();
    expectUnknown(check("--timeout 1"), "no answer within 1 s");
    EXPECT_LT(steady_clock::now() - start, seconds(15));
}

TEST_F(Ask, AFailureHidesNothingCritical) {
    array.driveState = "FAILED";
    array.driveStatus = 6;
    array.driveHealth = 30;
    answer = [this](const std::string& request) {
        return request.find("\"Tovexa_PlexorBattery\"") == std::string::npos
                   ? array.answerTo(request)
                   : http("", "503 Busy");
    };
    const Outcome outcome = check();
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.output.find("HTTP status 503"), std::string::npos) << outcome.output;
    array.driveHealth = 10;
    EXPECT_EQ(check().status, 3);
}

TEST_F(Ask, UsageErrorsNameWhatIsWrongAndNoSecrets) {
    const struct {
        const char* arguments;
        const char* text;
    } cases[] = {
        {"nope",
         "there is no command nope; commands are show, watch, calls, ask, serve, "
         "page, managers, tell, scenarios;"},
        {"--bogus", "there is no option --bogus;"},
        {"",
         "a command (ask, calls, managers, page, scenarios, serve, show, tell or watch) is "
         "required;"},
        {"http://me:secret@h", "there is no command of that name;"},
        {"ask", "a URL or --hostname is required;"},
        {"ask http://h -H h", "url excludes --hostname;"},
        {"ask -w 1 http://mon:secret@h", "there is no option -w;"},
        {"ask -wsecret http://h", "there is no option -w;"},
        {"ask --password=secret http://h", "there is no option --password;"},
        {"ask http://h secret", "there is an argument too many;"},
        {"ask --timeout http://mon:secret@h", "--timeout: Value ***h not in range"},
        {"ask --class=mon:secret@h http://h", "--class: ***h not in"},
    };
    for (const auto& [arguments, text] : cases) {
        const Outcome outcome = runTool(arguments);
        EXPECT_EQ(outcome.status, 2) << arguments;
        EXPECT_EQ(outcome.output, "") << arguments;
        EXPECT_EQ(outcome.errors.find(std::string("plexor-testbed: ") + text), 0u)
            << outcome.errors;
        EXPECT_EQ(outcome.errors.find("secret"), std::string::npos) << outcome.errors;
        EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1);
    }
    for (const char* arguments : {"--version", "-V", "ask --version", "show -V", "serve --version"})
        EXPECT_EQ(runTool(arguments).output, "plexor-testbed 1.0.0\n") << arguments;
}

TEST_F(Ask, OutputThatCannotBeWrittenIsAnError) {
    const auto statusOf = [&](const std::string& more) {
        const std::string command = TOOL " ask " + server.url() + " " + more;
        return WEXITSTATUS(std::system((command + " >/dev/full 2>/dev/null").c_str()));
    };
    for (const char* more : {"", "--json", "--metrics", "--problems"})
        EXPECT_EQ(statusOf(more), 1) << more;
    EXPECT_EQ(statusOf("--check --no-refresh"), 3);
    EXPECT_EQ(statusOf("--check --no-refresh --json"), 3);
    array.driveState = "FAILED";
    array.driveStatus = 6;
    array.driveHealth = 30;
    EXPECT_EQ(statusOf("--check --no-refresh"), 2);
}

TEST_F(Ask, UrlsPathIsTheNamespace) {
    const std::string host = server.url().substr(7);
    EXPECT_EQ(runTool("ask http://" + host + "/root/nope").status, 0);
    EXPECT_NE(server.requests().at(0).find("CIMObject: root%2Fnope\r\n"), std::string::npos);
    EXPECT_NE(server.requests().at(0).find("POST /cimom HTTP/1.1"), std::string::npos);
    EXPECT_EQ(runTool("ask http://" + host + "/root/a --namespace root/b").errors,
              "plexor-testbed: the URL names one namespace and --namespace another\n");
    EXPECT_EQ(
        runTool("ask --path /other -H 127.0.0.1 -p " + host.substr(host.find(':') + 1)).status, 0);
    EXPECT_NE(server.requests().back().find("POST /other HTTP/1.1"), std::string::npos);
}

TEST_F(Ask, PluginIsACheck) {
    const auto directory = std::filesystem::path(::testing::TempDir());
    const auto link = directory / "check_plexor";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(TOOL, link);
    const std::string port = server.url().substr(server.url().rfind(':') + 1);
    const auto run = [&](const std::string& arguments) {
        const std::string command = link.string() + " " + arguments + " 2>/dev/null >" +
                                    (directory / "plugin.out").string();
        const int status = WEXITSTATUS(std::system(command.c_str()));
        std::ifstream stream(directory / "plugin.out");
        return std::to_string(status) + " " +
               std::string{std::istreambuf_iterator<char>(stream), {}};
    };
    EXPECT_EQ(run("-H 127.0.0.1 -p " + port + " -t 20 --refresh 0 --expect drives=1")
                  .find("0 PLEXOR OK - 1 controller, 1 volume, 1 drive, 0 ports, 0 batteries | "),
              0u);
    EXPECT_EQ(run("-V"), "0 check_plexor 1.0.0\n");
    EXPECT_EQ(run(""), "3 PLEXOR UNKNOWN - wrong usage\n");
    EXPECT_EQ(run("-H 127.0.0.1 -p 1 -u me"),
              "3 PLEXOR UNKNOWN - a user, but no password; name its file with --password-file\n");
    EXPECT_EQ(run("-H h/x@y"),
              "3 PLEXOR UNKNOWN - --hostname is a name or an address and nothing else\n");
    std::filesystem::remove(link);
}

TEST_F(Ask, WrongUsageOfACheckIsUnknown) {
    for (const char* arguments :
         {"ask --check", "ask --check http://h --surprise", "ask --check http://h --metrics",
          "ask --check http://h --timeout 0", "ask --check http://h --class CIM_Battery",
          "show --check"}) {
        const Outcome outcome = runTool(arguments);
        EXPECT_EQ(outcome.status, 3) << arguments;
        EXPECT_EQ(outcome.output, "PLEXOR UNKNOWN - wrong usage\n") << arguments;
        EXPECT_NE(outcome.errors, "") << arguments;
    }
    EXPECT_EQ(runTool("ask").status, 2);
    EXPECT_EQ(runTool("ask http://h --expect drives=1").status, 2) << "without a check";
    EXPECT_EQ(runTool("ask --help").status, 0);
}

}  // namespace
