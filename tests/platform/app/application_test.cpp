// The application services: the identifier setting and the link opener behind
// World::openUrl (only http: and https:, one argument, no shell).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/core/trace.h"
#include "platform/core/url_hook.h"
#include "platform/core/world.h"

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Sends links through World::openUrl and reads the result from two places: the list the opener
// fills and the text of the trace. OpenedWorld joins these for the tests that need a world; its
// opener captures this, so the object must stay where it was built, and trace stands before world
// so that the world pointing to it is destroyed first. Other tests go to the ends of that path,
// the installed hook and the program launcher, and the last reads the application identifier from
// a world's settings.
struct OpenedWorld {
    ph::Trace trace;
    ph::World world;
    // What the opener was handed, in order of arrival; it stays empty when the world is built
    // without an opener.
    std::vector<std::string> opened;
    OpenedWorld(bool withOpener) {
        // Log lines still reach the trace, which is where the tests look for them.
        world.setLogToStderr(false);
        world.setTrace(&trace);
        if (withOpener)
            world.setUrlOpener([this](std::string_view url, std::string&) {
                // The opener gets a view, so a string of its own is built here to be compared
                // after openUrl has returned.
                opened.emplace_back(url);
                return true;
            });
    }
};

TEST(OpenUrl, OpensOnlyHttpAndHttpsLinks) {
    // Characters a shell would act on, yet the link is a valid one and has to reach the opener
    // unchanged.
    const std::string meta = "https://example.org/a?b=$(touch pwned);c=`id`|cat&d>'e'\"f\\g";
    struct Case {
        std::string url;
        bool opens;
        const char* log;  // a part of the log line
    } cases[] = {
        {"https://example.org/privacy", true, "openUrl: https://example.org/privacy"},
        {"http://example.org", true, "openUrl: http://example.org"},
        {"HTTPS://EXAMPLE.ORG/", true, "openUrl: HTTPS://EXAMPLE.ORG/"},
        {meta, true, "openUrl: https://example.org/a?b=$(touch pwned)"},
        {"ftp://example.org/file", false, "openUrl: refused \\\"ftp://example.org/file\\\": only http: and https:"},
        {"javascript:alert(1)", false, "only http: and https:"},
        {"file:///etc/passwd", false, "only http: and https:"},
        {"intent://scan/#Intent;scheme=zxing;end", false, "only http: and https:"},
        {"example.org", false, "only http: and https:"},
        {"", false, "only http: and https:"},
        {"https:example.org", false, "names its host"},
        {"https://", false, "names its host"},
        {"https:///etc/passwd", false, "names its host"},
        {"https://example.org/\n--help", false, "byte 20 is 0x0a"},
        // the host, user-info and every byte of the link
        {"http://example.org:8080/a", true, "openUrl: http://example.org:8080/a"},
        {"https://[2001:db8::1]:443/x", true, "openUrl: https://[2001:db8::1]:443/x"},
        {"https://192.0.2.7/x", true, "openUrl: https://192.0.2.7/x"},
        {"http://?x", false, "names its host"},
        {"http://#x", false, "names its host"},
        {"http://:80/", false, "names its host"},
        {"http://@/", false, "no user name or password"},
        {"https://user:pw@example.org/", false, "no user name or password"},
        {"https://example.org@evil.example/", false, "no user name or password"},
        {"http:// x", false, "the host \\\" x\\\" is not a name"},
        {"http://%00/", false, "the host \\\"%00\\\" is not a name of letters, digits, dots and hyphens"},
        {"http://exa_mple.org/", false, "is not a name of letters"},
        {"http://-example.org/", false, "is not a name of letters"},
        {"http://example..org/", false, "is not a name of letters"},
        {"http://[zz::1]/", false, "nor an IP literal"},
        {"http://example.org:0/", false, "the port \\\"0\\\" is not a number from 1 to 65535"},
        {"http://example.org:99999/", false, "is not a number from 1 to 65535"},
        {"http://example.org:/", false, "is not a number from 1 to 65535"},
        {"https://example.org/\xe2\x80\xa8x", false, "byte 20 is 0xe2"},  // U+2028, a line separator
        {"https://example.org/\xc2\x85x", false, "byte 20 is 0xc2"},      // U+0085, a C1 control
        {"https://example.org/\x7f", false, "byte 20 is 0x7f"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        // A new world for each link, so the list and the trace hold nothing from the case before.
        OpenedWorld w(true);
        w.world.openUrl(c.url);
        EXPECT_EQ(w.opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        const std::string& lines = w.trace.lines();
        // The url event belongs to accepted links; a refused one leaves a log line but no event.
        EXPECT_EQ(lines.find("\"event\":\"url\"") != std::string::npos, c.opens) << lines;
        EXPECT_NE(lines.find(c.log), std::string::npos) << lines;
    }
}

TEST(OpenUrl, HeadlessTracesAndLogsButOpensNothing) {
    OpenedWorld w(false);
    w.world.openUrl("https://example.org/rate");
    // The whole trace is compared, so a third line would fail too. No frame has run, hence the
    // zeros, and the event comes before the log line.
    EXPECT_EQ(w.trace.lines(),
              "{\"frame\":0,\"time\":0,\"real\":0,\"event\":\"url\",\"url\":\"https://example.org/rate\"}\n"
              "{\"frame\":0,\"time\":0,\"real\":0,\"event\":\"log\",\"text\":\"openUrl: https://example.org/rate "
              "(not opened: no window)\"}\n");
}

TEST(OpenUrl, AnOpenerThatFailsIsLogged) {
    // Built without the recording opener, because the test sets one of its own that fails.
    OpenedWorld w(false);
    w.world.setUrlOpener([](std::string_view, std::string& error) {
        // The text an opener leaves here ends up in the log line after "could not be opened: ".
        error = "no browser";
        return false;
    });
    w.world.openUrl("https://example.org");
    EXPECT_NE(w.trace.lines().find("openUrl: https://example.org could not be opened: no browser"), std::string::npos);
}

// The core holds the hook and decides nothing: the application's check is what refuses,
// and without one installed every link is refused, however it reads.
TEST(OpenUrl, TheCheckIsTheApplicationsAndWithoutOneNothingOpens) {
    // Kept so that it can be put back below. The hook is set without naming a world, so a change
    // to it would outlast this test.
    const ph::UrlHook installed = ph::urlHook();
    EXPECT_EQ(installed.check, &ph::isOpenableUrl);
    EXPECT_EQ(installed.open, &ph::openInSystemBrowser);

    // An empty hook has no check. The world still has an opener of its own, which shows that the
    // refusal comes before any opener is asked.
    ph::installUrlHook({});
    OpenedWorld w(true);
    w.world.openUrl("https://example.org");
    // Restored before the expectations, so a failed one cannot leave later tests without a link
    // check.
    ph::installUrlHook(installed);
    EXPECT_EQ(w.opened, std::vector<std::string>{});
    EXPECT_NE(w.trace.lines().find("openUrl: refused \\\"https://example.org\\\": no link check is installed"), std::string::npos)
        << w.trace.lines();
}

// The launcher hands the URL over as one argument: a stand-in program records what it
// got, and nothing in the URL runs.
TEST(OpenUrl, TheLauncherPassesTheUrlAsOneArgumentWithoutAShell) {
    ph::test::TempDir dir;
    fs::path program = dir.path() / "fake-open", record = dir.path() / "args.txt";
    // The script writes its argument count and then its first argument, one per line. The stream
    // is a temporary that closes at the end of this statement, so the file is complete before it
    // is run.
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << "'\n";
    ::chmod(program.c_str(), 0755);

    // Run by a shell, this would create pwned or pwned2; split at its spaces, it would raise the
    // argument count above 1.
    const std::string url = "https://example.org/?q=$(touch " + (dir.path() / "pwned").string() + ");touch " +
                            (dir.path() / "pwned2").string() + " `id` | cat & 'x' \"y\"";
    std::string error;
    // The record is read straight after this, so the test relies on the program having finished
    // when the call returns.
    ASSERT_TRUE(ph::launchWithArgument(program.string(), url, true, error)) << error;
    // A count of 1, then the link with its quotes, spaces and backticks intact.
    EXPECT_EQ(ph::test::readBytes(record), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
    EXPECT_FALSE(fs::exists(dir.path() / "pwned2"));

    // A program that does not exist is reported through the result and the error text.
    EXPECT_FALSE(ph::launchWithArgument((dir.path() / "no-such-program").string(), url, true, error));
    EXPECT_NE(error.find("cannot start"), std::string::npos) << error;
}

TEST(ApplicationId, IsASetting) {
    ph::World world;
    // Nothing has been applied to this world's settings yet, so this is the default.
    EXPECT_EQ(ph::applicationId(world), "com.prankhouse.game");
    std::vector<std::string> errors;
    ASSERT_TRUE(world.settings().apply(R"({ "app.id": "org.example.other" })", "s.json", errors));
    // The same world gives the new value, so the identifier is read from the settings at the call
    // and not fixed when the world is made.
    EXPECT_EQ(ph::applicationId(world), "org.example.other");
}

}  // namespace
