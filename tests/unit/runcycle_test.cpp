/*
 * Checks that `runcycle` drives one run of the program through its hooks. `StartsubmenuClick`
 * turns the menus off, starts the voice, resets, runs the program and reports ready, then turns
 * the menus back on. Exceptions go to an error hook instead of the ready step, and the data file
 * is held open during the run. A start made during a run is ignored. The `trace` struct records
 * every hook call as text, so each test compares one event list.
 */
#include "runtime/runcycle.h"
#include "runtime/runerror.h"

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Each hook appends a label to `events`. The program hook then calls `program`, which a test can
// replace to look at the cycle mid-run, to throw, or to start again.
struct trace {
    std::vector<std::string> events;
    std::function<void()> program = [] {};
    // The lambdas are listed in the order the braced initialiser of `runcycle::hooks` takes them,
    // so reordering them would attach labels to the wrong hooks.
    runcycle::hooks hooks() {
        return {
            [this](bool on) { events.push_back(on ? "menus on" : "menus off"); },
            [this] { events.push_back("voice"); },
            [this] { events.push_back("reset"); },
            [this] {
                events.push_back("program");
                program();
            },
            [this] { events.push_back("ready"); },
            [this](const std::exception &e) {
                events.push_back(std::string("error: ") + e.what());
            },
        };
    }
};

} // namespace

TEST(runcycle, stepsinorder) {
    QTemporaryDir dir;
    trace t;
    // The data file does not exist yet, and the run still reaches "ready".
    runcycle cycle(t.hooks(), dir.filePath("data.dta").toStdString());
    EXPECT_FALSE(cycle.runstarted);
    bool runningduring = false;
    // Both flags are sampled from inside the program, the only point where the run is under way.
    t.program = [&] { runningduring = cycle.running() && cycle.runstarted; };
    cycle.StartsubmenuClick();
    EXPECT_EQ(t.events, (std::vector<std::string>{"menus off", "voice", "reset", "program",
                                                  "ready", "menus on"}));
    EXPECT_TRUE(runningduring);
    EXPECT_FALSE(cycle.running());
    EXPECT_TRUE(cycle.runstarted);
}

TEST(runcycle, anerrorendstherunwithoutthereadymessage) {
    trace t;
    runcycle cycle(t.hooks());
    t.program = [] { throw runerror("Wave 'snd99' not found"); };
    cycle.StartsubmenuClick();
    // The error takes the place of "ready", but the menus are still turned back on.
    EXPECT_EQ(t.events, (std::vector<std::string>{"menus off", "voice", "reset", "program",
                                                  "error: Wave 'snd99' not found", "menus on"}));
    EXPECT_FALSE(cycle.running());
}

TEST(runcycle, thedatafileisheldopenandleftunchanged) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("data.dta").toStdString();
    std::ofstream(path) << "10 20\n";
    trace t;
    runcycle cycle(t.hooks(), path);
    bool open = false;
    // Opening the path from inside the program shows the file is there and readable during the
    // run.
    t.program = [&] { open = std::ifstream(path).good(); };
    cycle.StartsubmenuClick();
    EXPECT_TRUE(open);
    EXPECT_EQ(t.events.back(), "menus on");
    EXPECT_EQ(t.events[t.events.size() - 2], "ready");
    std::ifstream f(path);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(f)), {}), "10 20\n");
}

TEST(runcycle, adatafilethatcannotbeopenedisanerrorofthatrun) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("data.dta").toStdString();
    ASSERT_TRUE(QDir(dir.path()).mkdir("data.dta"));
    trace t;
    runcycle cycle(t.hooks(), path);
    cycle.StartsubmenuClick();
    // Four events means menus off, voice, the error, then menus on. The data file is opened after
    // the voice and before the reset, so neither reset nor the program runs.
    ASSERT_EQ(t.events.size(), 4u);
    EXPECT_EQ(t.events[2].rfind("error: Cannot open", 0), 0u);
}

TEST(runcycle, astartinsidearundoesnothing) {
    trace t;
    runcycle cycle(t.hooks());
    int programs = 0;
    t.program = [&] {
        ++programs;
        // This nested start must return at once; the count of 1 shows the program did not run
        // again.
        cycle.StartsubmenuClick();
    };
    cycle.StartsubmenuClick();
    EXPECT_EQ(programs, 1);
}
